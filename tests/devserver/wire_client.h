#pragma once
// A blocking test client for one game-server link over TCP, with bounded waits.
#include "core/wire/Codec.h"

#include <chrono>
#include <optional>
#include <string>

namespace devtest {

class WireClient {
public:
    WireClient() = default;
    ~WireClient();
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    bool connect(int port);
    bool send(const tolv::wire::WireMessage& message);
    bool sendRaw(const tolv::wire::Bytes& bytes);
    // The next server message, or none when nothing comes in time or the link closed.
    std::optional<tolv::wire::WireMessage> receive(std::chrono::milliseconds wait = std::chrono::seconds(3));
    // Skips messages until one with the number arrives.
    std::optional<tolv::wire::WireMessage> expect(int number,
                                                  std::chrono::milliseconds wait = std::chrono::seconds(3));
    // True when the server closed the link (after what it sent).
    bool closedByServer(std::chrono::milliseconds wait = std::chrono::seconds(3));
    void close();

private:
    bool fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    bool eof_ = false;
    tolv::wire::FrameDecoder decoder_{tolv::wire::Direction::ServerToClient};
};

// A client message of the table with the named fields set.
tolv::wire::WireMessage
clientMessage(int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields = {});

} // namespace devtest
