/*
 * Runs TCP links on asio without blocking the caller. Opening a link starts a chain of lookup,
 * connect and then reads and writes, whose completions run only inside TcpTransport::poll() and
 * leave their results in an event queue. The owner of the connection takes those events one at a
 * time, and taking bytes also restarts a paused read. Each connection shares its state with the
 * pending completions, so the state lives until the last of them has run.
 */
#include "core/net/TcpTransport.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <asio.hpp>

namespace tolv::net {
namespace {

using asio::ip::tcp;

// Shared with the pending completions, which may outlive the connection
// object: after close() they find `closed` set and do nothing.
struct TcpState : std::enable_shared_from_this<TcpState> {
    // start() and the other async steps call shared_from_this(), so the state must already be
    // owned by a shared_ptr, as open() arranges.
    explicit TcpState(asio::io_context& io) : socket(io), resolver(io) {}

    tcp::socket socket;
    tcp::resolver resolver;
    std::deque<LinkEvent> events;
    std::deque<wire::Bytes> writes;
    std::array<std::uint8_t, 16 * 1024> readBuf{};
    // Received bytes not yet taken. Past the cap reading pauses until the manager has taken
    // them, so a server that sends faster than the client handles meets TCP's flow control
    // rather than growing memory.
    static constexpr std::size_t kMaxQueuedBytes = 2 * wire::kMaxFrameBytes;
    std::size_t queuedBytes = 0;
    bool up = false, closed = false, writing = false, reading = false, connecting = false;

    void start(const std::string& host, int port)
    {
        resolver.async_resolve(
            host, std::to_string(port),
            [self = shared_from_this()](const asio::error_code& ec, tcp::resolver::results_type results) {
                if (self->closed) return;
                if (ec) return self->fail("cannot resolve the address: " + ec.message());
                self->connect(results);
            });
    }

    void connect(const tcp::resolver::results_type& results)
    {
        connecting = true;
        asio::async_connect(socket, results,
                            [self = shared_from_this()](const asio::error_code& ec, const tcp::endpoint&) {
                                if (self->closed) return;
                                self->connecting = false;
                                if (ec) return self->fail("cannot connect: " + ec.message());
                                asio::error_code ignored;
                                self->socket.set_option(tcp::no_delay(true), ignored);
                                self->up = true;
                                // Up is queued before the first read starts, so it comes ahead of
                                // any bytes. The write() below sends the frames that were queued
                                // while the link was still connecting.
                                self->events.push_back({LinkEvent::Kind::Up, {}, {}});
                                self->read();
                                self->write();
                            });
    }

    void read()
    {
        // At most one read is pending, since all reads share readBuf. The cap is tested before a
        // read, not after: with one byte of room left, a read may still add 16384 bytes.
        if (reading || closed || queuedBytes >= kMaxQueuedBytes) return;
        reading = true;
        socket.async_read_some(asio::buffer(readBuf), [self = shared_from_this()](const asio::error_code& ec,
                                                                                  std::size_t n) {
            self->reading = false;
            if (self->closed) return;
            // Bytes that arrive together with an error are queued first, so the owner sees them
            // before the Closed event.
            if (n > 0) {
                self->events.push_back({LinkEvent::Kind::Bytes,
                                        wire::Bytes(self->readBuf.begin(),
                                                    self->readBuf.begin() + static_cast<std::ptrdiff_t>(n)),
                                        {}});
                self->queuedBytes += n;
            }
            if (ec) return self->lose(ec == asio::error::eof ? "closed by the server" : ec.message());
            self->read();
        });
    }

    void taken(const LinkEvent& e)
    {
        // Events other than Bytes carry no bytes and subtract nothing; the min keeps the unsigned
        // count from wrapping below zero.
        queuedBytes -= std::min(queuedBytes, e.bytes.size());
        if (up) read();
    }

    void write()
    {
        // One frame is written at a time, because overlapping async_write calls could mix their
        // bytes on the stream. The frame stays at the front of the deque until its write
        // completes, and frames added behind it do not move it.
        if (writing || writes.empty() || !up) return;
        writing = true;
        asio::async_write(socket, asio::buffer(writes.front()),
                          [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                              if (self->closed) return;
                              self->writing = false;
                              if (ec) return self->lose("cannot send: " + ec.message());
                              self->writes.pop_front();
                              self->write();
                          });
    }

    void fail(std::string reason)
    {
        shut();
        events.push_back({LinkEvent::Kind::Failed, {}, std::move(reason)});
    }

    void lose(std::string reason)
    {
        // Events already queued stay ahead of Closed, so received data can still be taken after
        // the socket is shut.
        shut();
        events.push_back({LinkEvent::Kind::Closed, {}, std::move(reason)});
    }

    // Stops all I/O; completions still pending see `closed` and return.
    void shut()
    {
        closed = true;
        writes.clear();
        asio::error_code ignored;
        resolver.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }
};

class TcpConnection final : public Connection {
public:
    explicit TcpConnection(std::shared_ptr<TcpState> state) : state_(std::move(state)) {}
    ~TcpConnection() override { close(); }

    void send(wire::Bytes frame) override
    {
        if (state_->closed) return;
        state_->writes.push_back(std::move(frame));
        state_->write();
    }

    void close() override
    {
        if (!state_->closed) state_->shut();
        // Clearing the queue drops even unread bytes and a waiting Closed event: a link closed by
        // its owner reports nothing more.
        state_->events.clear();
    }

    // The socket's readiness is what completes asio's operations at the next poll;
    // the name lookup runs on asio's own thread and is polled for every frame.
    void readiness(engine::io::Readiness& r) const override
    {
        TcpState& s = *state_;
        // Queued events, or a lookup still running, ask for a poll at once, as no socket would
        // signal either of them.
        if (!s.events.empty() || (!s.closed && !s.up && !s.connecting)) return r.within(0);
        if (s.closed || !s.socket.is_open()) return;
        const int fd = static_cast<int>(s.socket.native_handle());
        if (s.up) r.watchRead(fd);
        // A finished connect shows up as the socket becoming writable, just as room for more
        // output does.
        if (s.connecting || s.writing) r.watchWrite(fd);
    }

    std::optional<LinkEvent> takeEvent() override
    {
        if (state_->events.empty()) return std::nullopt;
        LinkEvent e = std::move(state_->events.front());
        state_->events.pop_front();
        state_->taken(e);
        return e;
    }

private:
    std::shared_ptr<TcpState> state_;
};

} // namespace

struct TcpTransport::Impl {
    // Sockets and resolvers refer to this context, so connections must be destroyed before the
    // transport.
    asio::io_context io;
};

TcpTransport::TcpTransport() : impl_(std::make_unique<Impl>()) {}

TcpTransport::~TcpTransport() = default;

std::unique_ptr<Connection> TcpTransport::open(const std::string& host, int port)
{
    auto state = std::make_shared<TcpState>(impl_->io);
    state->start(host, port);
    return std::make_unique<TcpConnection>(std::move(state));
}

void TcpTransport::poll()
{
    try {
        // A context that runs out of work stops, and later polls would then run nothing; restart()
        // clears that state. The poll runs only the handlers that are ready and does not wait.
        impl_->io.restart();
        impl_->io.poll();
    } catch (const std::exception& e) {
        engine::logError("net: TCP poll failed: ", e.what());
    }
}

} // namespace tolv::net
