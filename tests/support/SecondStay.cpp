/*
 * Brings another character into the game by calling the backend's sessions directly, with
 * mailboxes as their links. The constructor gets an account and token from the store, an area from
 * the login server, and then connects, logs in, creates and selects the character on the game
 * server. Each step needs the one before, and a missing result ends the constructor before
 * entered_ is assigned. Afterwards send() passes messages in, while take() and find() share seen_
 * for replies fetched but not yet handed out.
 */
#include "support/SecondStay.h"

#include "core/wire/MessageIds.h"
#include "devserver/Backend.h"
#include "devserver/GameServerHandler.h"


namespace testsupport {

namespace id = tolv::wire::id;
using tolv::wire::WireMessage;

namespace {

// An unknown number gives an empty message, and a field name the message lacks is skipped without
// notice.
WireMessage clientMessage(int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields)
{
    auto message = WireMessage::make(tolv::wire::Direction::ClientToServer, number);
    if (!message) return {};
    for (const auto& [name, value] : fields)
        if (auto* slot = message->field(name)) *slot = value;
    return *message;
}

// The result points into the given vector, so callers keep that vector in a named local for as
// long as they use it.
const WireMessage* findIn(const std::vector<WireMessage>& messages, int number)
{
    for (const WireMessage& m : messages)
        if (m.id == number) return &m;
    return nullptr;
}

// -1 stands for a missing or non-integer field, so a login reply without an ErrorCode counts as
// refused.
std::int64_t intIn(const WireMessage& m, const char* name)
{
    const auto* v = m.field(name);
    return v && v->isInt() ? v->asInt() : -1;
}

std::string textIn(const WireMessage& m, const char* name)
{
    const auto* v = m.field(name);
    return v && v->isText() ? v->asText() : std::string();
}

} // namespace

std::vector<WireMessage> SecondStay::exchange(
    const std::shared_ptr<devserver::GameSession>& session, const std::shared_ptr<devserver::MailboxLink>& box,
    int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields)
{
    session->onMessage(clientMessage(number, fields));
    // Emptying the mailbox also returns whatever lay there before this message.
    return box->take().messages;
}

SecondStay::SecondStay(devserver::Backend& backend, const std::string& device, const std::string& name)
    : name_(name)
{
    devserver::Store& store = backend.world()->store();
    const auto account = store.guestAccount(device);
    if (!account) return;
    const std::string token = store.issueToken(account->id);

    auto areaBox = std::make_shared<devserver::MailboxLink>();
    auto area = backend.loginServer()->openSession(areaBox);
    if (!area) return;
    const auto selected = exchange(area, areaBox, id::CM_SELECT_SERVER, {{"AreaID", std::int64_t{1}}});
    const WireMessage* where = findIn(selected, id::SM_SELECT_AREA);
    // Closed before the check, so the area session ends on either outcome; where points into
    // selected and stays valid.
    area->onClosed();
    if (!where) return;

    box_ = std::make_shared<devserver::MailboxLink>();
    session_ = backend.gameServer()->openSession(box_);
    if (!session_) return;
    exchange(session_, box_, id::CM_GAME_CONNECT, {{"SessionID", intIn(*where, "SessionID")}});
    const auto ack = exchange(session_, box_, id::CM_LOGIN, {{"LoginInfo", token + "//" + device + "/0/1/2/0"}});
    const WireMessage* login = findIn(ack, id::SM_LOGIN_ACK);
    if (!login || intIn(*login, "ErrorCode") != 0) return;
    // The reply is not examined: whether the stay succeeded is decided by SM_ENTERGAME after the
    // selection.
    exchange(session_, box_, id::CM_DB_CREATECHR, {{"CreateCharInfo", name + "/1/1"}});
    const auto entered = exchange(session_, box_, id::CM_SELECTCHR, {{"SelectCharInfo", name}});
    entered_ = findIn(entered, id::SM_ENTERGAME) != nullptr;
}

SecondStay::~SecondStay()
{
    if (session_) session_->onClosed();
}

void SecondStay::send(int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields)
{
    if (session_) session_->onMessage(clientMessage(number, fields));
}

std::vector<WireMessage> SecondStay::take()
{
    std::vector<WireMessage> got = box_ ? box_->take().messages : std::vector<WireMessage>{};
    // Messages that find() put back are older than those in the mailbox, so they come first.
    std::vector<WireMessage> all = std::move(seen_);
    seen_.clear();
    all.insert(all.end(), got.begin(), got.end());
    return all;
}

std::optional<WireMessage> SecondStay::find(int number, const char* field, const std::string& text)
{
    std::optional<WireMessage> hit;
    for (WireMessage& m : take()) {
        // Only the first match is taken out. With A, B, B waiting, a search for B returns the
        // first B and leaves A, B in order for later calls.
        if (!hit && m.id == number && textIn(m, field) == text)
            hit = std::move(m);
        else
            seen_.push_back(std::move(m));
    }
    return hit;
}

} // namespace testsupport
