/*
 * Accepts connections on loopback ports and runs each one as a Connection around a FrameSession,
 * all on one io_context thread. Received bytes go into the session, which is pumped a few frames
 * at a time; its replies and close requests come back through callbacks that post onto that thread
 * through PostGate. So a connection's queue and flags need no lock. The order of use is bind() for
 * each port, run() once with the handlers, then stop().
 */
#include "devserver/TcpServers.h"

#include "devserver/Log.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {

using asio::ip::tcp;

namespace {

// Posts onto the socket thread for as long as the servers run; sessions may
// outlive them when an embedding client still holds one.
class PostGate {
public:
    explicit PostGate(asio::io_context& io) : io_(&io) {}

    template <typename Fn> void post(Fn&& fn)
    {
        // Held across the post, so that shut() cannot return while another thread is still using
        // the io_context. After shut() the work is dropped.
        std::lock_guard lock(mutex_);
        if (io_) asio::post(*io_, std::forward<Fn>(fn));
    }

    void shut()
    {
        std::lock_guard lock(mutex_);
        io_ = nullptr;
    }

private:
    std::mutex mutex_;
    asio::io_context* io_;
};

// One link. Pending reads, writes and reposted pumps hold a shared_ptr and so keep it alive; the
// idle timer and the session's callbacks hold weak ones. closing_ means no new replies are taken
// but the queued ones still go out; closed_ means the socket is gone.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<PostGate> gate, const LinkLimits& limits)
        : socket_(std::move(socket)), idle_(socket_.get_executor()), gate_(std::move(gate)), limits_(limits)
    {}

    void start(GameServerHandler& handler)
    {
        // frames_ belongs to this object and stores these callbacks, so a shared_ptr in them would
        // be a cycle that keeps the connection forever.
        std::weak_ptr<Connection> weak = weak_from_this();
        std::shared_ptr<PostGate> gate = gate_;
        frames_ = std::make_unique<FrameSession>(
            handler,
            [weak, gate](Bytes frame) {
                gate->post([weak, frame = std::move(frame)]() mutable {
                    if (auto self = weak.lock()) self->queue(std::move(frame));
                });
            },
            [weak, gate] {
                gate->post([weak] {
                    if (auto self = weak.lock()) self->closeAfterWrites();
                });
            });
        armIdle();
        read();
    }

private:
    void read()
    {
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buffer_), [self](const asio::error_code& ec, std::size_t n) {
            if (ec || self->closed_) {
                self->finish();
                return;
            }
            self->armIdle();
            self->frames_->take({self->buffer_.data(), n});
            self->pump();
        });
    }

    // A few frames, then the others' turn; the next read waits until these are handled.
    void pump()
    {
        if (closed_) return;
        switch (frames_->pump(limits_.framesPerTurn)) {
        case FrameSession::Pumped::Fatal:
            finish();
            return;
        case FrameSession::Pumped::Idle:
            read();
            return;
        case FrameSession::Pumped::More:
            // Reposting puts this link behind the handlers already waiting. No read is pending
            // meanwhile, so a fast sender is held back by its own unhandled frames.
            asio::post(socket_.get_executor(), [self = shared_from_this()] { self->pump(); });
            return;
        }
    }

    void armIdle()
    {
        // Setting a new expiry cancels the earlier wait; its handler then gets an error and
        // returns without closing the link.
        idle_.expires_after(limits_.idle);
        idle_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
            auto self = weak.lock();
            if (ec || !self || self->closed_) return;
            logInfo("game servers: closing a link idle for ", self->limits_.idle.count(), " ms");
            self->finish();
        });
    }

    void queue(Bytes frame)
    {
        if (closed_ || closing_) return;
        // A peer that does not read its replies is not kept in memory.
        if (queued_ + frame.size() > limits_.writeCap) {
            logWarn("game servers: closing a link with ", queued_, " bytes of replies unread");
            finish();
            return;
        }
        // queued_ includes the frame being written until its write completes. With the default cap
        // of 8388608 and 8388600 bytes queued, a frame of 8 bytes still fits and one of 9 closes
        // the link.
        queued_ += frame.size();
        out_.push_back(std::move(frame));
        // A size of 1 means no write was running. Otherwise write()'s completion takes the next
        // frame, which keeps two async_write calls from mixing their bytes.
        if (out_.size() == 1) write();
    }

    void write()
    {
        auto self = shared_from_this();
        asio::async_write(socket_, asio::buffer(out_.front()),
                          [self](const asio::error_code& ec, std::size_t) {
                              // closed_ is checked before front() is used, because finish() has
                              // emptied out_ by then.
                              if (ec || self->closed_) {
                                  self->finish();
                                  return;
                              }
                              self->queued_ -= self->out_.front().size();
                              self->out_.pop_front();
                              if (!self->out_.empty())
                                  self->write();
                              else if (self->closing_)
                                  self->finish();
                          });
    }

    void closeAfterWrites()
    {
        closing_ = true;
        if (out_.empty()) finish();
    }

    void finish()
    {
        // A read error, a write error, the idle timer and the session can each end the link, and
        // closing the socket makes pending operations come back here with an error. Only the first
        // call does the work, so the session hears closed() once.
        if (closed_) return;
        closed_ = true;
        asio::error_code ignored;
        idle_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        out_.clear();
        queued_ = 0;
        frames_->closed();
    }

    tcp::socket socket_;
    asio::steady_timer idle_;
    std::shared_ptr<PostGate> gate_;
    LinkLimits limits_;
    std::unique_ptr<FrameSession> frames_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::deque<Bytes> out_;
    std::size_t queued_ = 0;
    bool closing_ = false;
    bool closed_ = false;
};

// Held by unique_ptr in Impl, since the accept and retry handlers keep a reference that must stay
// good while the vector grows.
struct Listener {
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    std::chrono::milliseconds backoff = TcpServers::kFirstAcceptBackoff;
    std::shared_ptr<GameServerHandler> handler;
};

} // namespace

struct TcpServers::Impl {
    explicit Impl(LinkLimits l) : limits(l) {}

    LinkLimits limits;
    asio::io_context io;
    std::shared_ptr<PostGate> gate = std::make_shared<PostGate>(io);
    std::vector<std::unique_ptr<Listener>> listeners;
    std::thread thread;

    void accept(Listener& listener)
    {
        listener.acceptor.async_accept([this, &listener](const asio::error_code& ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors, say: the listener waits a little and takes connections again.
                logWarn("game servers: accept failed: ", ec.message(), "; again in ",
                        listener.backoff.count(), " ms");
                listener.retry.expires_after(listener.backoff);
                // The waits run 50, 100, 200, 400, 800, 1600, then 2000 ms; one accepted
                // connection sets them back to 50.
                listener.backoff = std::min(listener.backoff * 2, kLastAcceptBackoff);
                listener.retry.async_wait([this, &listener](const asio::error_code& waited) {
                    if (!waited) accept(listener);
                });
                return;
            }
            listener.backoff = kFirstAcceptBackoff;
            auto connection = std::make_shared<Connection>(std::move(socket), gate, limits);
            connection->start(*listener.handler);
            accept(listener);
        });
    }
};

TcpServers::TcpServers(LinkLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

TcpServers::~TcpServers()
{
    stop();
}

std::optional<int> TcpServers::bind(int port, std::string* error)
{
    auto listener = std::make_unique<Listener>(
        Listener{tcp::acceptor(impl_->io), asio::steady_timer(impl_->io), kFirstAcceptBackoff, nullptr});
    asio::error_code ec;
    tcp::endpoint where(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
    listener->acceptor.open(where.protocol(), ec);
    if (!ec) listener->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) listener->acceptor.bind(where, ec);
    if (!ec) listener->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        return std::nullopt;
    }
    int bound = listener->acceptor.local_endpoint().port();
    impl_->listeners.push_back(std::move(listener));
    return bound;
}

void TcpServers::run(std::vector<std::shared_ptr<GameServerHandler>> handlers)
{
    if (impl_->thread.joinable()) return;
    // Listener i gets handler i; a listener beyond the end of the handlers stays bound but accepts
    // nothing. The accepts are started before the thread, as io.run() returns at once when it has
    // no work.
    for (std::size_t i = 0; i < impl_->listeners.size() && i < handlers.size(); ++i) {
        impl_->listeners[i]->handler = std::move(handlers[i]);
        impl_->accept(*impl_->listeners[i]);
    }
    impl_->thread = std::thread([this] {
        try {
            impl_->io.run();
        } catch (const std::exception& e) {
            logError("game servers: socket thread ended: ", e.what());
        }
    });
}

void TcpServers::stop()
{
    // The gate is shut first, so no session posts to a stopped loop, and after the join no handler
    // runs while the listeners are closed. Must not be called on the socket thread, which would
    // join itself. A second call finds no thread to join.
    impl_->gate->shut();
    impl_->io.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    asio::error_code ignored;
    for (auto& listener : impl_->listeners) {
        listener->acceptor.close(ignored);
        listener->retry.cancel();
    }
}

} // namespace devserver
