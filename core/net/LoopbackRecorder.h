#pragma once
// A loopback server for tests: records every client message, lets the test
// push server messages and raw bytes, refuse connections and drop the link.
//
//   auto server = LoopbackRecorder::install("game.test", 7000);
//   NetManager::getInstance()->connectGameServer("game.test", 7000);
//   engine::io::pollAll();                       // GAME_SERVER_CONNECTED
//   server->push(*SM_EnterGame::create());
#include "core/net/Loopback.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolv {

class LoopbackRecorder : public LoopbackServer {
public:
    // A new recorder registered for the address and port (0: every port).
    static std::shared_ptr<LoopbackRecorder> install(const std::string& address, int port = 0);

    // Later connections fail while set.
    bool refuseConnections = false;
    // Runs for every client message after it is recorded, e.g. to answer it.
    std::function<void(LoopbackPeer& peer, const wire::WireMessage& message)> onReceive;

    const std::vector<wire::WireMessage>& received() const { return received_; }
    std::vector<int> receivedIds() const;
    void clearReceived() { received_.clear(); }
    int connectionCount() const { return connections_; }

    // The latest link while it is open, else null.
    LoopbackPeer* peer() const;
    bool push(const NetMsgObject& message);
    bool push(const wire::WireMessage& message);
    bool pushRaw(wire::Bytes bytes);
    // The client sees its link lost.
    void dropLink();

    bool acceptConnection(const std::shared_ptr<LoopbackPeer>& peer) override;
    void onMessage(const std::shared_ptr<LoopbackPeer>& peer, const wire::WireMessage& message) override;

private:
    std::vector<wire::WireMessage> received_;
    std::weak_ptr<LoopbackPeer> peer_;
    int connections_ = 0;
};

} // namespace tolv
