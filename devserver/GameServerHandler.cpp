/*
 * Puts a per-thread hold between sessions and their client links, and turns a client byte stream
 * into session calls. send() and close() first ask held(): with a hold open on the thread the call
 * is queued, otherwise it goes straight to deliver() or end(). The outermost HeldSends flushes
 * that queue in order when it ends. MailboxLink stores messages for its owner, while FrameSession
 * decodes incoming bytes for a GameSession and encodes the replies through FrameLink.
 */
#include "devserver/GameServerHandler.h"

#include "devserver/Log.h"

#include <cstdint>
#include <optional>

namespace devserver {

namespace {

// A held message, or the link's end when there is none.
struct Held {
    // Weak, so a queued message does not keep a link alive; one that is gone by the flush is
    // skipped.
    std::weak_ptr<SessionLink> link;
    std::optional<WireMessage> message;
};
thread_local int heldDepth = 0;
thread_local std::vector<Held> heldSends;

} // namespace

bool SessionLink::held(const WireMessage* message)
{
    if (heldDepth == 0) return false;
    std::weak_ptr<SessionLink> self = weak_from_this();
    if (self.expired()) return false; // not shared: nothing could keep it for later
    heldSends.push_back({std::move(self), message ? std::optional(*message) : std::nullopt});
    return true;
}

void SessionLink::send(const WireMessage& message)
{
    if (!held(&message)) deliver(message);
}

void SessionLink::close()
{
    if (!held(nullptr)) end();
}

HeldSends::HeldSends()
{
    ++heldDepth;
}

HeldSends::~HeldSends()
{
    if (--heldDepth > 0) return;
    // The queue is moved out first, so a hold opened during delivery can queue again without
    // disturbing this loop.
    std::vector<Held> due = std::move(heldSends);
    heldSends.clear();
    for (Held& held : due) {
        const std::shared_ptr<SessionLink> link = held.link.lock();
        if (!link) continue; // the client went away meanwhile
        // An exception leaving a destructor would end the process; caught per entry, it costs one
        // message and the rest still go out.
        try {
            if (held.message)
                link->deliver(*held.message);
            else
                link->end();
        } catch (const std::exception& e) {
            logError("game link: a held message was not sent: ", e.what());
        }
    }
}

void MailboxLink::deliver(const WireMessage& message)
{
    std::lock_guard lock(mutex_);
    if (!closed_) messages_.push_back(message);
}

void MailboxLink::end()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
}

MailboxLink::Mail MailboxLink::take()
{
    std::lock_guard lock(mutex_);
    Mail mail{std::move(messages_), closed_};
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    messages_.clear();
    return mail;
}

namespace {

class FrameLink final : public SessionLink {
public:
    FrameLink(FrameSession::Writer write, FrameSession::Closer close)
        : write_(std::move(write)), close_(std::move(close))
    {}

    void deliver(const WireMessage& message) override
    {
        tolv::wire::EncodeResult encoded =
            tolv::wire::encodeFrame(tolv::wire::Direction::ServerToClient, message);
        if (!encoded.ok()) {
            logError("game link: message ", message.id, " not sent: ", encoded.error);
            return;
        }
        write_(std::move(encoded.frame));
    }

    void end() override { close_(); }

private:
    FrameSession::Writer write_;
    FrameSession::Closer close_;
};

} // namespace

FrameSession::FrameSession(GameServerHandler& handler, Writer write, Closer close)
    : session_(handler.openSession(std::make_shared<FrameLink>(std::move(write), std::move(close))))
{}

FrameSession::~FrameSession()
{
    closed();
}

bool FrameSession::feed(std::span<const std::uint8_t> bytes)
{
    take(bytes);
    Pumped pumped;
    while ((pumped = pump(SIZE_MAX)) == Pumped::More) {}
    return pumped != Pumped::Fatal;
}

void FrameSession::take(std::span<const std::uint8_t> bytes)
{
    if (!closed_) decoder_.feed(bytes);
}

FrameSession::Pumped FrameSession::pump(std::size_t frames)
{
    if (closed_) return Pumped::Fatal;
    // With three whole frames waiting, pump(2) handles two and returns More; the next call handles
    // the third and returns Idle. Dropped frames count towards the limit too.
    for (std::size_t handled = 0; handled < frames; ++handled) {
        auto frame = decoder_.next();
        if (!frame) return decoder_.failed() ? Pumped::Fatal : Pumped::Idle;
        switch (frame->status) {
        case tolv::wire::FrameStatus::Message:
            session_->onMessage(frame->message);
            break;
        case tolv::wire::FrameStatus::Dropped:
            logWarn("game link: frame ", frame->number, " dropped: ", frame->error);
            break;
        case tolv::wire::FrameStatus::Fatal:
            logWarn("game link: closing, ", frame->error);
            return Pumped::Fatal;
        }
    }
    return Pumped::More;
}

void FrameSession::closed()
{
    if (closed_) return;
    // Set before the call, so the destructor's closed() does not report the end a second time.
    closed_ = true;
    session_->onClosed();
}

} // namespace devserver
