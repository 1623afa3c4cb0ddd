/*
 * Supplies a Connection that carries no data and reports a single Failed event with the given
 * reason, unless it is closed first. The manager thus learns of the failure at its poll, like any
 * other event.
 */
#include "core/net/Connection.h"

namespace tolv::net {
namespace {

class FailedConnection final : public Connection {
public:
    explicit FailedConnection(std::string reason) : reason_(std::move(reason)) {}

    void send(wire::Bytes) override {}
    void close() override { done_ = true; }
    void readiness(engine::io::Readiness& r) const override
    {
        // While the event waits, a poll is wanted at once; afterwards nothing is asked for, so the
        // frame loop can sleep.
        if (!done_) r.within(0);
    }
    std::optional<LinkEvent> takeEvent() override
    {
        if (done_) return std::nullopt;
        done_ = true;
        return LinkEvent{LinkEvent::Kind::Failed, {}, reason_};
    }

private:
    std::string reason_;
    bool done_ = false;
};

} // namespace

std::unique_ptr<Connection> makeFailedConnection(std::string reason)
{
    return std::make_unique<FailedConnection>(std::move(reason));
}

} // namespace tolv::net
