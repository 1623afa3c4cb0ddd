/*
 * Talks to a game server on the loopback address: messages go out as encoded frames, and incoming
 * bytes pass through a decoder that hands back whole messages. Reading is layered, with fill
 * making one bounded read, receive taking frames from the decoder before asking for more, and
 * expect filtering by number. connect has to come first, and it drops the old socket,
 * end-of-stream mark and half-read frame.
 */
#include "wire_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devtest {

using tolv::wire::WireMessage;

WireClient::~WireClient()
{
    close();
}

bool WireClient::connect(int port)
{
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    eof_ = false;
    decoder_.reset();
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

// The socket may take only part of the bytes, so this loops until all are gone. MSG_NOSIGNAL turns
// a closed peer into a false result instead of a signal that would end the test process.
bool WireClient::sendRaw(const tolv::wire::Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WireClient::send(const WireMessage& message)
{
    auto encoded = tolv::wire::encodeFrame(tolv::wire::Direction::ClientToServer, message);
    return encoded.ok() && sendRaw(encoded.frame);
}

// False can mean a timeout or a dead link; only the latter sets eof_, which is how closedByServer
// tells them apart.
bool WireClient::fill(std::chrono::steady_clock::time_point deadline)
{
    if (fd_ < 0 || eof_) return false;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    std::uint8_t buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    decoder_.feed({buf, static_cast<std::size_t>(n)});
    return true;
}

std::optional<WireMessage> WireClient::receive(std::chrono::milliseconds wait)
{
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        while (auto frame = decoder_.next())
            if (frame->status == tolv::wire::FrameStatus::Message) return std::move(frame->message);
        if (!fill(deadline)) return std::nullopt;
    }
}

std::optional<WireMessage> WireClient::expect(int number, std::chrono::milliseconds wait)
{
    auto deadline = std::chrono::steady_clock::now() + wait;
    // The remaining time is worked out anew each round, so skipped messages do not extend the
    // wait. They are gone for later calls.
    while (auto m = receive(std::chrono::duration_cast<std::chrono::milliseconds>(
               deadline - std::chrono::steady_clock::now()))) {
        if (m->id == number) return m;
    }
    return std::nullopt;
}

bool WireClient::closedByServer(std::chrono::milliseconds wait)
{
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (!eof_ && fill(deadline)) {}
    return eof_;
}

void WireClient::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// An unknown number gives an empty message, and a field name the message lacks is passed over
// silently.
WireMessage clientMessage(int number,
                          std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields)
{
    auto message = WireMessage::make(tolv::wire::Direction::ClientToServer, number);
    if (!message) return {};
    for (const auto& [name, value] : fields)
        if (auto* slot = message->field(name)) *slot = value;
    return *message;
}

} // namespace devtest
