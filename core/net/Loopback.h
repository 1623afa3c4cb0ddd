#pragma once
// In-process servers: a connection to a registered address goes to a server
// object in this process instead of the network. The bytes still pass
// through the codec both ways, so the client behaves as it does over TCP.
// Used by tests and by the development backend embedded in the client.
#include "core/msg/MsgObject.h"
#include "core/wire/Codec.h"

#include <memory>
#include <string>

namespace tolv {

// The server's end of one client link.
class LoopbackPeer {
public:
    virtual ~LoopbackPeer() = default;
    // Encodes a server message and queues it for the client; false when it
    // does not encode or the link is closed.
    virtual bool send(const wire::WireMessage& message) = 0;
    bool send(const NetMsgObject& message) { return send(message.toWire()); }
    // Any bytes at all, for exercising the client's decoder.
    virtual void sendRaw(wire::Bytes bytes) = 0;
    // The client sees its link lost after the bytes already queued.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

class LoopbackServer {
public:
    virtual ~LoopbackServer() = default;
    // A client link arrives; false refuses it (the client's connect fails).
    virtual bool acceptConnection(const std::shared_ptr<LoopbackPeer>& peer);
    // A decoded client message.
    virtual void onMessage(const std::shared_ptr<LoopbackPeer>& peer, const wire::WireMessage& message) = 0;
    // The client closed the link.
    virtual void onClosed(const std::shared_ptr<LoopbackPeer>& peer);
};

// The endpoint resolver: connections to this address and port go to the
// server. Port 0 takes every port of the address.
void registerLoopbackEndpoint(const std::string& address, int port, std::shared_ptr<LoopbackServer> server);
void unregisterLoopbackEndpoint(const std::string& address, int port);
void clearLoopbackEndpoints();
// An exact address and port first, then the address with port 0; null for none.
std::shared_ptr<LoopbackServer> findLoopbackEndpoint(const std::string& address, int port);

namespace net {
class Connection;
// The client's end of a new link to the server; it connects at the first poll.
std::unique_ptr<Connection> openLoopbackConnection(std::shared_ptr<LoopbackServer> server);
} // namespace net

} // namespace tolv
