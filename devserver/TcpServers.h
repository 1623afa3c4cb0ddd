#pragma once
// The game servers on TCP: one listening socket on 127.0.0.1 per server, all
// served by one socket thread.
#include "devserver/GameServerHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class TcpServers {
public:
    TcpServers();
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
