/*
 * Joins a client Connection to a server object in the same process through one shared pipe with a
 * queue for each direction. Client frames wait in toServer_ until a poll pumps them through the
 * decoder into onMessage; server messages are encoded and wait in toClient_ as events until
 * takeEvent. The pipe goes from Connecting to Open or Closed and never back, and both ends check
 * that state before queueing. A table maps address and port to servers. Nothing here takes a lock,
 * so it all has to run on one thread.
 */
#include "core/net/Loopback.h"

#include "core/net/Connection.h"
#include "engine/base/Log.h"

#include <map>
#include <utility>

namespace tolv {

bool LoopbackServer::acceptConnection(const std::shared_ptr<LoopbackPeer>&)
{
    return true;
}

void LoopbackServer::onClosed(const std::shared_ptr<LoopbackPeer>&) {}

namespace {

std::map<std::pair<std::string, int>, std::shared_ptr<LoopbackServer>>& endpoints()
{
    // Created on first use, so a registration made during static initialization does not depend on
    // the order of source files.
    static std::map<std::pair<std::string, int>, std::shared_ptr<LoopbackServer>> table;
    return table;
}

using net::LinkEvent;

// Both ends of one loopback link.
class LoopbackPipe final : public LoopbackPeer, public std::enable_shared_from_this<LoopbackPipe> {
public:
    // The pipe must be owned by a shared_ptr, because the server callbacks receive
    // shared_from_this().
    explicit LoopbackPipe(std::shared_ptr<LoopbackServer> server) : server_(std::move(server)) {}

    // ---- server end
    bool send(const wire::WireMessage& message) override
    {
        // Connecting passes this test, so a server can already send from inside acceptConnection.
        if (state_ == State::Closed) return false;
        wire::EncodeResult encoded = wire::encodeFrame(wire::Direction::ServerToClient, message);
        if (!encoded.ok()) {
            engine::logError("loopback: server message not sent: ", encoded.error);
            return false;
        }
        toClient_.push_back({LinkEvent::Kind::Bytes, std::move(encoded.frame), {}});
        return true;
    }

    void sendRaw(wire::Bytes bytes) override
    {
        if (state_ != State::Closed) toClient_.push_back({LinkEvent::Kind::Bytes, std::move(bytes), {}});
    }

    void close() override
    {
        if (state_ == State::Closed) return;
        bool wasOpen = state_ == State::Open;
        state_ = State::Closed;
        // A link closed while still connecting queues nothing here; accept() sees the state and
        // reports Failed instead.
        if (wasOpen) toClient_.push_back({LinkEvent::Kind::Closed, {}, "closed by the server"});
    }

    bool isOpen() const override { return state_ == State::Open; }

    // ---- client end
    void clientSend(wire::Bytes frame)
    {
        if (state_ != State::Closed) toServer_.push_back(std::move(frame));
    }

    void clientClose()
    {
        bool wasOpen = state_ == State::Open;
        // The state changes before onClosed runs, so a send from that callback returns false. A
        // link that was refused, or that the server closed itself, gets no onClosed.
        state_ = State::Closed;
        toClient_.clear();
        toServer_.clear();
        if (wasOpen) guarded("onClosed", [&] { server_->onClosed(shared_from_this()); });
    }

    // Both ends queue on the screen thread: what is queued is all the next pump has.
    bool hasWork() const { return state_ == State::Connecting || !toClient_.empty() || !toServer_.empty(); }

    std::optional<LinkEvent> takeEvent()
    {
        if (toClient_.empty()) return std::nullopt;
        LinkEvent e = std::move(toClient_.front());
        toClient_.pop_front();
        return e;
    }

    // Connects on the first call, then hands the client's frames to the server.
    void pump()
    {
        if (state_ == State::Connecting) accept();
        while (state_ == State::Open && !toServer_.empty()) {
            wire::Bytes bytes = std::move(toServer_.front());
            toServer_.pop_front();
            decoder_.feed(bytes);
            // One chunk may complete no frame or several, so the decoder is drained each time. The
            // state is checked again because onMessage may close the link, and later frames must
            // then not be delivered.
            while (state_ == State::Open) {
                auto frame = decoder_.next();
                if (!frame) break;
                deliver(*frame);
            }
        }
    }

private:
    enum class State { Connecting, Open, Closed };

    void accept()
    {
        // Stays false if the server throws, so an exception counts as a refusal.
        bool accepted = false;
        guarded("acceptConnection", [&] { accepted = server_->acceptConnection(shared_from_this()); });
        // The state test covers a server that calls close() while accepting and still returns
        // true.
        if (accepted && state_ == State::Connecting) {
            state_ = State::Open;
            // Anything the server queued while accepting comes after the link is up.
            toClient_.push_front({LinkEvent::Kind::Up, {}, {}});
        } else {
            state_ = State::Closed;
            // Drops what the server queued while accepting, so that Failed is the only event the
            // client gets.
            toClient_.clear();
            toClient_.push_back({LinkEvent::Kind::Failed, {}, "refused by the loopback server"});
        }
    }

    void deliver(const wire::DecodedFrame& frame)
    {
        switch (frame.status) {
        case wire::FrameStatus::Message:
            guarded("onMessage", [&] { server_->onMessage(shared_from_this(), frame.message); });
            break;
        case wire::FrameStatus::Dropped:
            engine::logWarn("loopback: client frame dropped: ", frame.error);
            break;
        case wire::FrameStatus::Fatal:
            engine::logError("loopback: client stream broken: ", frame.error);
            close();
            break;
        }
    }

    // A server that throws is a bug in the server, not a reason to take the client down.
    template <class F> void guarded(const char* what, F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            engine::logError("loopback: server ", what, " failed: ", e.what());
        } catch (...) {
            engine::logError("loopback: server ", what, " failed");
        }
    }

    std::shared_ptr<LoopbackServer> server_;
    State state_ = State::Connecting;
    std::deque<LinkEvent> toClient_;
    std::deque<wire::Bytes> toServer_;
    wire::FrameDecoder decoder_{wire::Direction::ClientToServer};
};

class LoopbackConnection final : public net::Connection {
public:
    explicit LoopbackConnection(std::shared_ptr<LoopbackServer> server)
        : pipe_(std::make_shared<LoopbackPipe>(std::move(server)))
    {}
    // Dropping the connection without closing it still tells the server; closed_ makes a second
    // close do nothing.
    ~LoopbackConnection() override { close(); }

    void send(wire::Bytes frame) override { pipe_->clientSend(std::move(frame)); }
    void close() override
    {
        if (!closed_) pipe_->clientClose();
        closed_ = true;
    }
    void poll() override
    {
        if (!closed_) pipe_->pump();
    }
    std::optional<LinkEvent> takeEvent() override { return closed_ ? std::nullopt : pipe_->takeEvent(); }
    void readiness(engine::io::Readiness& r) const override
    {
        // An idle link asks for nothing, so it does not keep the frame loop awake.
        if (!closed_ && pipe_->hasWork()) r.within(0);
    }

private:
    std::shared_ptr<LoopbackPipe> pipe_;
    bool closed_ = false;
};

} // namespace

void registerLoopbackEndpoint(const std::string& address, int port, std::shared_ptr<LoopbackServer> server)
{
    // Keeps null out of the table, so a null from findLoopbackEndpoint means that nothing is
    // registered.
    if (!server) return unregisterLoopbackEndpoint(address, port);
    // Replaces an earlier entry for the same key. Links already made keep their old server, which
    // their pipe owns a share of.
    endpoints()[{address, port}] = std::move(server);
}

void unregisterLoopbackEndpoint(const std::string& address, int port)
{
    endpoints().erase({address, port});
}

void clearLoopbackEndpoints()
{
    endpoints().clear();
}

std::shared_ptr<LoopbackServer> findLoopbackEndpoint(const std::string& address, int port)
{
    auto& table = endpoints();
    auto it = table.find({address, port});
    // With ports 0 and 80 registered for an address, port 80 finds its own entry and port 81 falls
    // back to the entry for 0.
    if (it == table.end()) it = table.find({address, 0});
    return it == table.end() ? nullptr : it->second;
}

namespace net {

std::unique_ptr<Connection> openLoopbackConnection(std::shared_ptr<LoopbackServer> server)
{
    return std::make_unique<LoopbackConnection>(std::move(server));
}

} // namespace net

} // namespace tolv
