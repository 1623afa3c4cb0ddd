#pragma once
// One transport connection as the network manager drives it: it queues
// frames to send and reports what happened as events, which the manager
// takes at its poll. No event is ever raised inside a call of the manager.
#include "core/wire/Codec.h"
#include "engine/base/IoPoll.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace tolv::net {

struct LinkEvent {
    enum class Kind {
        Up,     // connected
        Failed, // the connection could not be made; the last event
        Bytes,  // bytes received
        Closed, // lost after it was up; the last event
    };
    Kind kind;
    wire::Bytes bytes;
    std::string reason;
};

class Connection {
public:
    virtual ~Connection() = default;
    // Queued until the connection is up; dropped if it never comes up.
    virtual void send(wire::Bytes frame) = 0;
    // Closes without any further event.
    virtual void close() = 0;
    // Moves the connection forward; called once per poll before taking events.
    virtual void poll() {}
    virtual std::optional<LinkEvent> takeEvent() = 0;
    // What would give the next poll work, for the frame loop's sleep; by default
    // the connection wants a poll every frame.
    virtual void readiness(engine::io::Readiness& r) const { r.within(0); }
};

// A connection that fails at once, for addresses that cannot be tried.
std::unique_ptr<Connection> makeFailedConnection(std::string reason);

} // namespace tolv::net
