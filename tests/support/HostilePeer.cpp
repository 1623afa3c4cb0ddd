#include "support/HostilePeer.h"

#include "core/wire/Codec.h"

#include <cerrno>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes lengthPrefix(std::uint32_t length)
{
    return {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
            static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
}

// What the peer writes first, before it falls silent.
Bytes greeting(HostilePeer::Fault fault)
{
    using tolv::wire::kProtocolVersion;
    switch (fault) {
    case HostilePeer::Fault::Truncated: {
        // A server list announced as 20 bytes, of which 4 come.
        Bytes b = lengthPrefix(20);
        b.insert(b.end(), {kProtocolVersion, 0x01, 0x01, 0x04});
        return b;
    }
    case HostilePeer::Fault::Oversize:
        return lengthPrefix(static_cast<std::uint32_t>(tolv::wire::kMaxFrameBytes + 1));
    case HostilePeer::Fault::BadVersion: {
        // SM_KICKOFF (255) without fields, but of version 2.
        Bytes b = lengthPrefix(3);
        b.insert(b.end(), {static_cast<std::uint8_t>(kProtocolVersion + 1), 0x00, 0xFF});
        return b;
    }
    default:
        return {};
    }
}

void nonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Starts a connect to the port; true when it completed within the wait.
bool connectsWithin(int fd, int port, int waitMs)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    nonBlocking(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, waitMs) != 1) return false;
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    return err == 0;
}

} // namespace

const char* HostilePeer::name(Fault fault)
{
    switch (fault) {
    case Fault::CloseAtOnce:
        return "closes at once";
    case Fault::Silent:
        return "stays silent";
    case Fault::Truncated:
        return "truncates a frame";
    case Fault::Oversize:
        return "sends an oversize length";
    case Fault::BadVersion:
        return "sends a bad version";
    case Fault::NoAccept:
        return "never accepts";
    }
    return "?";
}

std::string HostilePeer::clientCause(Fault fault, const std::string& timeOut)
{
    switch (fault) {
    case Fault::CloseAtOnce:
        return "link lost: ";
    case Fault::Silent:
    case Fault::Truncated:
        return "link lost: no reply within " + timeOut;
    case Fault::Oversize:
        return "link lost: frame of " + std::to_string(tolv::wire::kMaxFrameBytes + 1) +
               " bytes is over the limit";
    case Fault::BadVersion:
        return "link lost: protocol version " + std::to_string(tolv::wire::kProtocolVersion + 1);
    case Fault::NoAccept:
        return "link failed to connect: no connection within " + timeOut;
    }
    return {};
}

const std::vector<HostilePeer::Fault>& HostilePeer::allFaults()
{
    static const std::vector<Fault> all = {Fault::CloseAtOnce, Fault::Silent,     Fault::Truncated,
                                           Fault::Oversize,    Fault::BadVersion, Fault::NoAccept};
    return all;
}

HostilePeer::HostilePeer(Fault fault, std::vector<std::uint8_t> prelude)
    : fault_(fault), prelude_(std::move(prelude))
{
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Backlog 0 keeps the accept queue as short as the system allows.
    ::listen(listen_, fault == Fault::NoAccept ? 0 : 8);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    nonBlocking(listen_);

    if (fault == Fault::NoAccept) {
        // Fill the accept queue until a connect stalls: the system then drops the client's handshake.
        for (int i = 0; i < 8; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            fillers_.push_back(fd);
            if (!connectsWithin(fd, port_, 100)) break;
        }
        return;
    }
    thread_ = std::thread([this] { run(); });
}

HostilePeer::~HostilePeer()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : fillers_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
}

void HostilePeer::greet(int client)
{
    Bytes bytes = prelude_;
    const Bytes fault = greeting(fault_);
    bytes.insert(bytes.end(), fault.begin(), fault.end());
    if (!bytes.empty()) ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void HostilePeer::run()
{
    std::vector<int> clients;
    std::uint8_t buf[4096];
    while (!stop_) {
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        for (int c : clients) fds.push_back({c, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int client = ::accept(listen_, nullptr, nullptr);
            if (client >= 0) {
                ++accepted_;
                greet(client);
                if (fault_ == Fault::CloseAtOnce) {
                    ::close(client);
                } else {
                    nonBlocking(client);
                    clients.push_back(client);
                }
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
            if (n > 0) {
                received_ += static_cast<std::size_t>(n);
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                // Closed or reset: dropped, or poll would report it again at once.
                ::close(fds[i].fd);
                std::erase(clients, fds[i].fd);
            }
        }
    }
    for (int c : clients) ::close(c);
}

} // namespace testsupport
