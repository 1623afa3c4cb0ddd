#pragma once
// How the gateway, the login server and the game server meet a client link,
// whatever carries it: TCP on loopback, or an embedding client in the same
// process (no sockets).
//
// Embedding, e.g. behind the client's in-process loopback transport:
//   auto box = std::make_shared<devserver::MailboxLink>();
//   auto session = backend.gameServer()->openSession(box);
//   session->onMessage(clientMessage);            // decoded client messages, one at a time
//   for (auto& m : box->take().messages) ...      // what the server sent, in order
// and take() again from the client's frame loop: a kick-off comes from
// another client's login, on whatever thread that one runs.
#include "core/wire/Codec.h"

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace devserver {

using tolv::wire::Bytes;
using tolv::wire::WireMessage;

// The server's end of one client link. Sessions call it from any thread of
// the backend; an implementation must be thread-safe and must not call back
// into the session.
class SessionLink : public std::enable_shared_from_this<SessionLink> {
public:
    virtual ~SessionLink() = default;
    // A server message (ServerToClient table) for the client. Sent while a HeldSends
    // lives on this thread, it goes out when that ends.
    void send(const WireMessage& message);
    // Ends the link after the messages already sent, held ones included.
    void close();

protected:
    virtual void deliver(const WireMessage& message) = 0;
    virtual void end() = 0;

private:
    friend class HeldSends;
    // Kept for the end of this thread's hold, if one is open (null: the link's end).
    bool held(const WireMessage* message);
};

// What this thread sends on any link (owned by a shared_ptr) while one of these lives
// goes out in order when the outermost one ends. A turn holds its sends around its
// transaction, so that no reply reaches a client before the store has kept what the
// reply reports.
class HeldSends {
public:
    HeldSends();
    ~HeldSends();
    HeldSends(const HeldSends&) = delete;
    HeldSends& operator=(const HeldSends&) = delete;
};

// One client link as a server sees it.
class GameSession {
public:
    virtual ~GameSession() = default;
    // A client message (ClientToServer table). One at a time per session.
    virtual void onMessage(const WireMessage& message) = 0;
    // The client went away; nothing more is sent.
    virtual void onClosed() = 0;
};

class GameServerHandler {
public:
    virtual ~GameServerHandler() = default;
    virtual std::shared_ptr<GameSession> openSession(std::shared_ptr<SessionLink> link) = 0;
};

// A link whose messages wait in a thread-safe box until its owner takes them.
class MailboxLink final : public SessionLink {
public:
    struct Mail {
        std::vector<WireMessage> messages; // in the order they were sent
        bool closed = false;               // close() was called: end the link after these
    };

    Mail take();

private:
    void deliver(const WireMessage& message) override;
    void end() override;

    std::mutex mutex_;
    std::vector<WireMessage> messages_;
    bool closed_ = false;
};

// Bytes in, bytes out: cuts a client byte stream into frames for a session
// of the handler and encodes what the session sends.
class FrameSession {
public:
    // Both are called from any thread (see SessionLink).
    using Writer = std::function<void(Bytes frame)>;
    using Closer = std::function<void()>;

    FrameSession(GameServerHandler& handler, Writer write, Closer close);
    ~FrameSession();
    FrameSession(const FrameSession&) = delete;
    FrameSession& operator=(const FrameSession&) = delete;

    // Handles every whole frame of the bytes. False once the stream cannot be
    // trusted (a fatal frame): close the link.
    bool feed(std::span<const std::uint8_t> bytes);

    // The same in turns, so that one link's flood cannot hold up the others: the
    // bytes are only taken here, and pump() handles at most `frames` of them.
    void take(std::span<const std::uint8_t> bytes);
    enum class Pumped { Idle, More, Fatal }; // Idle: every whole frame taken is handled
    Pumped pump(std::size_t frames);
    // The peer went away.
    void closed();

private:
    std::shared_ptr<GameSession> session_;
    tolv::wire::FrameDecoder decoder_{tolv::wire::Direction::ClientToServer};
    bool closed_ = false;
};

} // namespace devserver
