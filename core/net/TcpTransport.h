#pragma once
// TCP connections on a non-blocking asio context that the network manager
// polls from the frame tick: every completion runs on the polling thread.
#include "core/net/Connection.h"

#include <memory>
#include <string>

namespace tolv::net {

class TcpTransport {
public:
    TcpTransport();
    ~TcpTransport();
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    // Resolves and connects in the background; the outcome is an event.
    std::unique_ptr<Connection> open(const std::string& host, int port);
    // Runs the completions that are ready, without blocking.
    void poll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tolv::net
