#pragma once
// Base classes of everything the message centre hands to listeners.
#include "core/wire/WireMessage.h"
#include "engine/base/Ref.h"

namespace tolv {

// A message or local payload. Valid during the listener call; a listener
// that keeps it longer retains it and releases it when done.
class MsgObject : public engine::Ref {
protected:
    MsgObject() = default;
};

// A client request or a server message of the wire table.
class NetMsgObject : public MsgObject {
public:
    virtual int getMsgID() const = 0;
    virtual wire::Direction getDirection() const = 0;
    virtual wire::WireMessage toWire() const = 0;
};

// The payload as the type the listener expects, or null.
template <class T> T* msgCast(MsgObject* msg)
{
    return dynamic_cast<T*>(msg);
}

} // namespace tolv
