// The game server's link after a login, with a character in the game: either the raw
// bytes of the input as the socket would hand them over, or client messages of the
// table built from it (a message picked, its numbers and texts taken from the bytes),
// so that the handlers behind the framing are reached as well.
#include "FuzzHarness.h"
#include "core/wire/MessageIds.h"
#include "core/wire/Schema.h"
#include "devserver/GameServers.h"
#include "devserver/GameWorld.h"
#include "devserver/Store.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireMessage;

// The server side, built once and kept for the whole process: what one input changes in the store
// or the world is still there for the next.
struct Game {
    std::shared_ptr<devserver::Store> store = std::make_shared<devserver::Store>();
    std::shared_ptr<devserver::GameWorld> world;
    std::shared_ptr<devserver::GameServerHandler> login, game;
    std::string token;
    std::vector<const tolv::wire::MessageSpec*> clientMessages;

    Game()
    {
        if (!store->open(":memory:", nullptr)) fuzz::fail("no store");
        world = std::make_shared<devserver::GameWorld>(store, devserver::GameAddresses{}, false);
        // Both servers share one world, so the session id handed out by the login server means
        // something to the game server.
        login = devserver::makeLoginServer(world);
        game = devserver::makeGameServer(world);
        auto account = store->guestAccount("fuzz-device");
        if (!account) fuzz::fail("no account");
        token = store->issueToken(account->id);
        // The name must match the one sent with CM_SELECTCHR below.
        if (store->createCharacter(account->id, 1, "Fuzzed", 1, 1) != devserver::StoreResult::Done)
            fuzz::fail("no character");
        for (const auto& schema : tolv::wire::allMessages())
            if (schema.direction == tolv::wire::Direction::ClientToServer) clientMessages.push_back(&schema);
    }
};

Game& theGame()
{
    static Game game;
    return game;
}

// Builds a client message with the given fields set. A number that is not in the table stops the
// run, but a field name the message lacks is passed over.
WireMessage message(int number, std::initializer_list<std::pair<const char*, tolv::wire::WireValue>> fields)
{
    auto m = WireMessage::make(tolv::wire::Direction::ClientToServer, number);
    if (!m) fuzz::fail("a login message is not in the table");
    for (const auto& [name, value] : fields)
        if (auto* slot = m->field(name)) *slot = value;
    return *m;
}

// Gives no bytes when the encoder refuses the message, so that a value it cannot carry does not
// end the run.
tolv::wire::Bytes frame(const WireMessage& m)
{
    auto encoded = tolv::wire::encodeFrame(tolv::wire::Direction::ClientToServer, m);
    return encoded.ok() ? encoded.frame : tolv::wire::Bytes{};
}

// Reads the input front to back; zeros once it runs out.
struct Reader {
    std::string_view rest;
    bool done() const { return rest.empty(); }
    std::uint8_t byte()
    {
        if (rest.empty()) return 0;
        auto b = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    std::int64_t number()
    {
        // Small values mostly, now and then any 64-bit one.
        const std::uint8_t kind = byte();
        // Kinds below 0xF0 are the number itself as a signed byte: 0x05 gives 5, 0x80 gives -128
        // and 0xEF gives -17. From 0xF0 on, eight more bytes follow, highest first.
        if (kind < 0xF0) return static_cast<std::int8_t>(kind);
        std::int64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
        return v;
    }
    std::string text()
    {
        const std::size_t n = std::min<std::size_t>(byte(), rest.size());
        std::string out(rest.substr(0, n));
        rest.remove_prefix(n);
        return out;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Comes before theGame(), so that building the servers on the first run is silent too.
    fuzz::quietLogs();
    Game& g = theGame();
    const auto [pick, body] = fuzz::split(data, size);

    // Into the game through the login server, as a client would.
    std::int64_t sessionId = 0;
    {
        // The login server's session is driven with messages, without framing, and its replies
        // gather in the mailbox. The session id is taken from the SM_SELECT_AREA reply; without
        // one it stays 0.
        auto box = std::make_shared<devserver::MailboxLink>();
        auto area = g.login->openSession(box);
        area->onMessage(message(id::CM_SELECT_SERVER, {{"AreaID", 1}}));
        for (const auto& m : box->take().messages)
            if (m.id == id::SM_SELECT_AREA) sessionId = m.field("SessionID")->asInt();
        area->onClosed();
    }
    std::size_t written = 0;
    devserver::FrameSession link(
        *g.game, [&](tolv::wire::Bytes f) { written += f.size(); }, [] {});
    // The order is that of a login: the session id ties the link to the login server's answer, the
    // token names the account, then the character is chosen. Bit 1 of pick sends an empty name
    // instead, so pick 2 goes on without naming a character and pick 0 names "Fuzzed".
    for (const WireMessage& m :
         {message(id::CM_GAME_CONNECT, {{"SessionID", sessionId}}),
          message(id::CM_LOGIN, {{"LoginInfo", g.token + "//fuzz/0/1/2/0"}}),
          message(id::CM_SELECTCHR, {{"SelectCharInfo", std::string(pick & 2 ? "" : "Fuzzed")}})}) {
        const auto bytes = frame(m);
        if (!link.feed(bytes)) fuzz::fail("the login was refused as a fatal frame");
    }

    // An empty input gives pick 0, so an odd pick means that there is at least one byte and size -
    // 1 cannot wrap around.
    if (pick & 1) {
        // The result is not looked at, as raw bytes may rightly be refused.
        link.feed({data + 1, size - 1});
    } else {
        Reader in{body};
        // Each round takes at least one byte, so the loop ends with the input. A message that is
        // cut short is filled up with zeros and empty texts.
        while (!in.done()) {
            const std::uint16_t which = static_cast<std::uint16_t>(in.byte() << 8 | in.byte());
            // The remainder keeps the index in range for any two bytes, given that the table has
            // at least one client message.
            const auto* schema = g.clientMessages[which % g.clientMessages.size()];
            auto m = WireMessage::make(tolv::wire::Direction::ClientToServer, schema->number);
            if (!m) continue;
            for (const auto& field : schema->body.fields) {
                auto* slot = m->field(field.name);
                if (!slot) continue;
                // Numbers and flags draw on the same reader; fields of other kinds than these and
                // texts keep the value that make() gave them.
                if (field.kind == tolv::wire::FieldKind::Int || field.kind == tolv::wire::FieldKind::Bool)
                    *slot = in.number();
                else if (field.kind == tolv::wire::FieldKind::Text)
                    *slot = in.text();
            }
            // A false result ends the run's messages, as in the login above, where it counts as a
            // fatal frame.
            if (!link.feed(frame(*m))) break;
        }
    }
    // Reached on both ways through, also after a refused frame: the next run logs in with the same
    // account and character.
    link.closed();
    return 0;
}
