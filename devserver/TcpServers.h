#pragma once
// The game servers on TCP: one listening socket on 127.0.0.1 per server, all
// served by one socket thread. Each link gets a few frames per turn, so a flood on
// one cannot hold up the others; a link that sends nothing for the idle time, or
// leaves more than the write cap of replies unread, is closed.
#include "devserver/GameServerHandler.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct LinkLimits {
    std::chrono::milliseconds idle{std::chrono::minutes(15)};
    std::size_t writeCap = 8u << 20; // bytes of replies queued for one link
    std::size_t framesPerTurn = 16;
};

class TcpServers {
public:
    static constexpr std::chrono::milliseconds kFirstAcceptBackoff{50};
    static constexpr std::chrono::milliseconds kLastAcceptBackoff{2000};

    explicit TcpServers(LinkLimits limits = {});
    ~TcpServers();
    TcpServers(const TcpServers&) = delete;
    TcpServers& operator=(const TcpServers&) = delete;

    // Binds a listening socket now (port 0: any free one) and gives the port;
    // connections are taken once run() has started. None, with the reason, on failure.
    std::optional<int> bind(int port, std::string* error);
    // Starts taking connections: the handlers serve the sockets in the order they were bound.
    void run(std::vector<std::shared_ptr<GameServerHandler>> handlers);
    // Closes every socket and joins the thread; sessions see no more messages.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
