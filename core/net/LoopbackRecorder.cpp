/*
 * Plays the server's side of an in-process link, keeping a copy of each client message. An
 * accepted connection becomes the current peer, and pushes and the link drop look it up through
 * peer(), so they reach only the latest accepted link and do nothing once it has closed.
 */
#include "core/net/LoopbackRecorder.h"

namespace tolv {

std::shared_ptr<LoopbackRecorder> LoopbackRecorder::install(const std::string& address, int port)
{
    auto server = std::make_shared<LoopbackRecorder>();
    registerLoopbackEndpoint(address, port, server);
    return server;
}

std::vector<int> LoopbackRecorder::receivedIds() const
{
    std::vector<int> ids;
    ids.reserve(received_.size());
    for (const auto& m : received_) ids.push_back(m.id);
    return ids;
}

LoopbackPeer* LoopbackRecorder::peer() const
{
    auto p = peer_.lock();
    // The raw pointer does not keep the peer alive, so fetch it anew for each use.
    return p && p->isOpen() ? p.get() : nullptr;
}

bool LoopbackRecorder::push(const NetMsgObject& message)
{
    return push(message.toWire());
}

bool LoopbackRecorder::push(const wire::WireMessage& message)
{
    LoopbackPeer* p = peer();
    return p && p->send(message);
}

bool LoopbackRecorder::pushRaw(wire::Bytes bytes)
{
    LoopbackPeer* p = peer();
    if (!p) return false;
    p->sendRaw(std::move(bytes));
    return true;
}

void LoopbackRecorder::dropLink()
{
    if (LoopbackPeer* p = peer()) p->close();
}

bool LoopbackRecorder::acceptConnection(const std::shared_ptr<LoopbackPeer>& peer)
{
    // A refusal leaves the earlier peer and the count unchanged.
    if (refuseConnections) return false;
    peer_ = peer;
    ++connections_;
    return true;
}

void LoopbackRecorder::onMessage(const std::shared_ptr<LoopbackPeer>& peer, const wire::WireMessage& message)
{
    received_.push_back(message);
    // The callback gets the caller's message, not the stored copy, so it may call clearReceived().
    if (onReceive) onReceive(*peer, message);
}

} // namespace tolv
