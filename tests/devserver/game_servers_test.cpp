/*
 * Plays a game client against the gateway, login server and game server and checks the messages
 * that come back. Most tests take the same road: an area choice on a login link gives a session
 * number, the game link presents it and then an access token, and after that characters are
 * listed, made and selected. Messages must be read in the order they are sent, since reading on to
 * one passes over those before it. Some tests restart the backend to see what is kept. The last
 * ones use mailbox links, held sends and the list text without sockets.
 */
#include "core/wire/Codec.h"
#include "core/wire/MessageIds.h"
#include "devserver/GameCatalog.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServers.h"
#include "devserver/features/HudEvents.h"
#include "devserver/features/LevelGifts.h"
#include "devserver/features/Wallet.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <algorithm>
#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::textOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;

// Holds the steps the tests share on the way into the game. characterList and create work on a
// link that enter has already brought to an accepted login.
class GameServersTest : public devtest::BackendTest {
protected:
    // Login server: area selection gives a session number for the game server.
    std::int64_t selectArea(int areaId)
    {
        WireClient login;
        EXPECT_TRUE(login.connect(backend_.loginPort()));
        login.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", areaId}}));
        // The login server sends its rules window first, so this reads past that to the area
        // answer.
        auto reply = login.expect(id::SM_SELECT_AREA);
        if (!reply) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and 0 returned.
            ADD_FAILURE() << "no SM_SELECT_AREA";
            return 0;
        }
        EXPECT_EQ(textOf(*reply, "GateIP"), "127.0.0.1");
        EXPECT_EQ(intOf(*reply, "Port"), backend_.gamePort());
        return intOf(*reply, "SessionID");
    }

    // The game server's road up to an accepted login, with the given access token.
    bool enter(WireClient& game, const std::string& token, int areaId = 3)
    {
        // Each entry fetches its own session number, because a number serves a single game
        // connect.
        std::int64_t session = selectArea(areaId);
        if (!game.connect(backend_.gamePort())) return false;
        game.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", session}}));
        auto auth = game.expect(id::SM_OPENWINDOW);
        // The authentication window is the sign that the session number was accepted; a refusal is
        // a window as well, but of the message box type, so the type has to be compared.
        if (!auth || intOf(*auth, "WinType") != codes::cwAuthenWindow) return false;
        // The token stands before the double slash and the client's other login fields follow it,
        // parted by single slashes.
        game.send(clientMessage(id::CM_LOGIN, {{"LoginInfo", token + "//phone-1/0/1/2/0"}}));
        auto ack = game.expect(id::SM_LOGIN_ACK);
        return ack && intOf(*ack, "ErrorCode") == codes::kLoginAccepted;
    }

    std::string characterList(WireClient& game)
    {
        game.send(clientMessage(id::CM_DB_QUERYCHR));
        auto list = game.expect(id::SM_DB_QUERYCHR_ACK);
        return list ? textOf(*list, "CharInfo") : "<no reply>";
    }

    // Creation succeeds with a list; a refusal is a message box and no list.
    std::optional<WireMessage> create(WireClient& game, const std::string& info)
    {
        game.send(clientMessage(id::CM_DB_CREATECHR, {{"CreateCharInfo", info}}));
        // Takes the very next message instead of waiting for a list, so the caller can tell a list
        // from a message box by its id.
        return game.receive();
    }
};

TEST_F(GameServersTest, GatewayListsMoreThanEightAreasWithARecommendedOne)
{
    WireClient gateway;
    ASSERT_TRUE(gateway.connect(backend_.gatewayPort()));
    gateway.send(clientMessage(id::CM_REQ_SERVERLIST, {{"ChannelID", 1}}));
    auto reply = gateway.expect(id::SM_ACK_SERVERLIST);
    ASSERT_TRUE(reply);
    const auto& entries = reply->field("ServerList")->asList();
    ASSERT_GT(entries.size(), 8u);

    // The list entries are records without names of their own; the schema of the message's first
    // body field is what lets value find a field by name.
    const auto& schema = *reply->schema->body.fields[0].record;
    auto value = [&](const tolv::wire::WireRecord& e, const char* name) {
        return tolv::wire::fieldOf(schema, e, name);
    };
    int recommended = 0;
    std::vector<std::int64_t> ids;
    for (const auto& e : entries) {
        // Param2 is a set of bits, so the recommended mark is tested with a mask and may stand
        // beside others.
        if (value(e, "Param2")->asInt() & codes::recommend) ++recommended;
        ids.push_back(value(e, "ServerID")->asInt());
        EXPECT_FALSE(value(e, "ServerName")->asText().empty());
        EXPECT_EQ(value(e, "LoginGateIP")->asText(), "127.0.0.1");
        EXPECT_EQ(value(e, "LoginGatePort")->asInt(), backend_.loginPort());
    }
    EXPECT_GE(recommended, 1);
    // Sorting brings equal ids next to each other, which is what adjacent_find needs to see a
    // repeat.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "area ids repeat";
}

TEST_F(GameServersTest, LoginServerOpensItsRulesWindowBeforeTheAreaAnswer)
{
    WireClient login;
    ASSERT_TRUE(login.connect(backend_.loginPort()));
    login.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 2}}));
    auto rules = login.receive();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->id, id::SM_OPENWINDOW);
    EXPECT_EQ(intOf(*rules, "WinType"), codes::cwWarRule);
    // The answer comes whether or not the window was closed.
    auto area = login.receive();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->id, id::SM_SELECT_AREA);
    EXPECT_GT(intOf(*area, "SessionID"), 0);

    // The same link is used again after a good answer; an unknown area gets a message box and then
    // the link is closed.
    login.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 999}}));
    auto refused = login.expect(id::SM_OPENWINDOW);
    ASSERT_TRUE(refused);
    EXPECT_EQ(intOf(*refused, "WinType"), codes::cwMessageBox);
    EXPECT_TRUE(login.closedByServer());
}

TEST_F(GameServersTest, CharactersAreCreatedListedDeletedAndSelected)
{
    WireClient game;
    ASSERT_TRUE(enter(game, guestToken("dev-road")));
    EXPECT_EQ(characterList(game), "");

    auto made = create(game, "道长/3/2");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->id, id::SM_DB_QUERYCHR_ACK);
    // The list puts a 1 between the name and the two numbers asked for, so 3/2 comes back as
    // 1/3/2. The number after the last # is the index of the character played last, 0 while none
    // has been.
    EXPECT_EQ(textOf(*made, "CharInfo"), "道长/1/3/2#0");

    made = create(game, "Warrior/1/1");
    ASSERT_TRUE(made);
    EXPECT_EQ(textOf(*made, "CharInfo"), "道长/1/3/2#Warrior/1/1/1#0");
    // Two characters fill the area.
    auto full = create(game, "Third/2/1");
    ASSERT_TRUE(full);
    // A third creation is refused by count: its name and numbers are of the kind accepted
    // elsewhere.
    EXPECT_EQ(intOf(*full, "WinType"), codes::cwMessageBox);

    // Selecting marks the character played last, and enters the game.
    game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Warrior"}}));
    ASSERT_TRUE(game.expect(id::SM_ENTERGAME));
    auto pushed = game.expect(id::SM_ACK_JSONFUNCTION);
    ASSERT_TRUE(pushed);
    // Warrior is the second entry, so its index counted from 0 is 1. The list is still answered on
    // a link that has entered the game.
    EXPECT_EQ(characterList(game), "道长/1/3/2#Warrior/1/1/1#1");

    // In the game a JSON request gets its module's record with the same ids.
    game.send(clientMessage(id::CM_REQ_JSONFUNCTION,
                            {{"ModuleID", codes::MODULE_ID_FLYINGSHOES}, {"FuncID", 4}, {"JsonData", ""}}));
    std::optional<WireMessage> answer;
    // Entry pushes JSON replies of other modules too, so this reads on to the one asked about; it
    // also ends when no further reply comes, and the assertion below reports that.
    while ((answer = game.expect(id::SM_ACK_JSONFUNCTION)) &&
           intOf(*answer, "ModuleID") != codes::MODULE_ID_FLYINGSHOES) {}
    ASSERT_TRUE(answer);
    EXPECT_EQ(intOf(*answer, "FuncID"), 4);
    // Parsing without exceptions gives a discarded value for broken text, and contains is then
    // false, so bad JSON fails the expectation and does not throw.
    EXPECT_TRUE(json::parse(textOf(*answer, "JsonData"), nullptr, false).contains("ShoesNum"));

    // A new link deletes on the character screens.
    WireClient again;
    ASSERT_TRUE(enter(again, guestToken("dev-road")));
    again.send(clientMessage(id::CM_DB_DELETECHR, {{"CharName", "道长"}}));
    auto after = again.expect(id::SM_DB_QUERYCHR_ACK);
    ASSERT_TRUE(after);
    // With the first entry gone, Warrior moves from index 1 to 0 and the closing number follows
    // it, so the mark belongs to the character and not to the position.
    EXPECT_EQ(textOf(*after, "CharInfo"), "Warrior/1/1/1#0");
}

TEST_F(GameServersTest, CreationRefusesBadNamesWithAMessageAndNoList)
{
    WireClient game;
    ASSERT_TRUE(enter(game, guestToken("dev-names")));
    WireClient other;
    ASSERT_TRUE(enter(other, guestToken("dev-names-2")));
    auto taken = create(other, "Taken/1/1");
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->id, id::SM_DB_QUERYCHR_ACK);

    // In turn: a slash in the name, no name, the list's own separator, a name held by another
    // account in the area, a first number of 4, a second number of 3, a missing number, a word for
    // a number, a control character, and a name of 40 letters.
    const std::vector<std::string> refused = {
        "a/b/1/1",  "/1/1",   "x#y/1/1",    "Taken/1/1",     "Name/4/1",
        "Name/1/3", "Name/1", "Name/one/1", "Tab\tName/1/1", std::string(40, 'n') + "/1/1"};
    for (const std::string& info : refused) {
        auto reply = create(game, info);
        ASSERT_TRUE(reply) << info;
        EXPECT_EQ(reply->id, id::SM_OPENWINDOW) << info;
        EXPECT_EQ(intOf(*reply, "WinType"), codes::cwMessageBox) << info;
        // The box must carry text, since it is the player's sole word on why creation failed.
        EXPECT_FALSE(textOf(*reply, "Info").empty()) << info;
    }
    // Ten refusals in a row leave no character behind and leave the link usable.
    EXPECT_EQ(characterList(game), "");
    // The same name on another area is free.
    WireClient elsewhere;
    // enter uses area 3 unless told otherwise, so both earlier clients were there; area 5 has its
    // own set of names, and Taken can be made again.
    ASSERT_TRUE(enter(elsewhere, guestToken("dev-names"), 5));
    auto made = create(elsewhere, "Taken/1/1");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, id::SM_DB_QUERYCHR_ACK);
}

TEST_F(GameServersTest, SecondLoginOfTheSameAccountKicksTheFirstOff)
{
    const std::string token = guestToken("dev-kick");
    WireClient first;
    ASSERT_TRUE(enter(first, token));
    ASSERT_TRUE(create(first, "Kicked/1/1"));
    first.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Kicked"}}));
    ASSERT_TRUE(first.expect(id::SM_ENTERGAME));

    WireClient second;
    // The same device code gives a token for the same account, which is what makes this a second
    // login and not a stranger's.
    ASSERT_TRUE(enter(second, guestToken("dev-kick")));
    // The kick-off message has to arrive before the link closes, so the client can tell it from a
    // lost connection.
    ASSERT_TRUE(first.expect(id::SM_KICKOFF));
    EXPECT_TRUE(first.closedByServer());
    // The newer link carries on.
    EXPECT_EQ(characterList(second), "Kicked/1/1/1#0");

    // Another account is not touched.
    WireClient stranger;
    ASSERT_TRUE(enter(stranger, guestToken("dev-other")));
    // Waits 200 ms for a message that must not come; the wait is kept short because the full time
    // passes whenever the test succeeds.
    EXPECT_FALSE(second.expect(id::SM_KICKOFF, std::chrono::milliseconds(200)));
}

TEST_F(GameServersTest, BadSessionAndBadTokenAreRefused)
{
    WireClient game;
    ASSERT_TRUE(game.connect(backend_.gamePort()));
    game.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", 12345}}));
    // The refusal uses the same message id as the authentication window, so the window type is
    // what tells them apart.
    auto refused = game.expect(id::SM_OPENWINDOW);
    ASSERT_TRUE(refused);
    EXPECT_EQ(intOf(*refused, "WinType"), codes::cwMessageBox);
    EXPECT_TRUE(game.closedByServer());

    // A session number serves one game connect.
    std::int64_t session = selectArea(1);
    WireClient once, twice;
    ASSERT_TRUE(once.connect(backend_.gamePort()));
    once.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", session}}));
    auto auth = once.expect(id::SM_OPENWINDOW);
    ASSERT_TRUE(auth);
    EXPECT_EQ(intOf(*auth, "WinType"), codes::cwAuthenWindow);
    ASSERT_TRUE(twice.connect(backend_.gamePort()));
    twice.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", session}}));
    // The first connect used the number up, so the second is closed although the number was a real
    // one moments ago.
    EXPECT_TRUE(twice.closedByServer());

    // The session is good here and only the token is wrong, so the refusal comes from the login
    // step and as a login answer with another code.
    once.send(clientMessage(id::CM_LOGIN, {{"LoginInfo", "forged-token//phone/0/1/2/0"}}));
    auto ack = once.expect(id::SM_LOGIN_ACK);
    ASSERT_TRUE(ack);
    EXPECT_NE(intOf(*ack, "ErrorCode"), codes::kLoginAccepted);
    // Nothing of the account is served after a refusal.
    once.send(clientMessage(id::CM_DB_QUERYCHR));
    // Holds both for a link that stays open and silent and for one that is closed, since no list
    // arrives in either case.
    EXPECT_FALSE(once.expect(id::SM_DB_QUERYCHR_ACK, std::chrono::milliseconds(200)));
}

TEST_F(GameServersTest, BrokenFramesAreDroppedAndAFatalOneClosesTheLink)
{
    WireClient gateway;
    ASSERT_TRUE(gateway.connect(backend_.gatewayPort()));
    // Unknown message number 999: dropped, the link stays.
    gateway.sendRaw({0, 0, 0, 3, tolv::wire::kProtocolVersion, 0x03, 0xE7});
    // The four length bytes above give 3, for the version byte and the two bytes of the number,
    // 0x03E7, which is 999. Because the length is known, the server can step over the frame and
    // read this request after it.
    gateway.send(clientMessage(id::CM_REQ_SERVERLIST, {{"ChannelID", 1}}));
    EXPECT_TRUE(gateway.expect(id::SM_ACK_SERVERLIST));
    // Another protocol version cannot be framed any further.
    gateway.sendRaw({0, 0, 0, 3, 9, 0, 150});
    // The frame above has the same shape but names version 9, so the bytes behind it cannot be
    // read with confidence and the link is given up.
    EXPECT_TRUE(gateway.closedByServer());
}

TEST_F(GameServersTest, AccountsCharactersAndKeysOutliveARestart)
{
    json firstGuest = getJson("/oauth/login.html?" + devtest::signedQuery({{"app_id", "2"},
                                                                           {"dev_code", "dev-persist"},
                                                                           {"username", ""},
                                                                           {"userpass", ""},
                                                                           {"plat_type", "2"},
                                                                           {"login_type", "2"}},
                                                                          backend_.keys().signKey));
    // A copy is taken because the restart below is what the keys are compared across.
    const devserver::ServiceKeys keysBefore = backend_.keys();
    {
        // The client lives in its own scope so that its link is gone before the backend restarts.
        WireClient game;
        ASSERT_TRUE(enter(game, firstGuest.value("access_token", "")));
        ASSERT_TRUE(create(game, "Lasting/2/2"));
        game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Lasting"}}));
        ASSERT_TRUE(game.expect(id::SM_ENTERGAME));
    }

    restartBackend();
    EXPECT_EQ(backend_.keys().signKey, keysBefore.signKey);
    EXPECT_EQ(backend_.keys().passwordSuffix, keysBefore.passwordSuffix);

    // A token granted before the restart still logs in, and the same guest comes back.
    WireClient game;
    // The token is the one from the first reply, not a newly granted one, so this also shows that
    // tokens are kept.
    ASSERT_TRUE(enter(game, firstGuest.value("access_token", "")));
    EXPECT_EQ(characterList(game), "Lasting/1/2/2#0");
    json againGuest = getJson("/oauth/login.html?" + devtest::signedQuery({{"app_id", "2"},
                                                                           {"dev_code", "dev-persist"},
                                                                           {"username", ""},
                                                                           {"userpass", ""},
                                                                           {"plat_type", "2"},
                                                                           {"login_type", "2"}},
                                                                          backend_.keys().signKey));
    // The two defaults differ on purpose: if both replies lacked a username, equal defaults would
    // let the comparison pass.
    EXPECT_EQ(againGuest.value("username", "?"), firstGuest.value("username", "!"));
}

TEST_F(GameServersTest, EntrySendsTheWorldAndTheAttackModeIsAnsweredAndKept)
{
    const std::string token = guestToken("dev-world");
    auto play = [&](WireClient& game) {
        game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Seer"}}));
        return game.expect(id::SM_ENTERGAME);
    };
    std::int64_t objId = 0;
    {
        WireClient game;
        ASSERT_TRUE(enter(game, token));
        ASSERT_TRUE(create(game, "Seer/2/1"));
        auto entered = play(game);
        ASSERT_TRUE(entered);
        // Kept to check further down that the attack mode answer names the player's own object.
        objId = intOf(*entered, "ObjID");
        // Ability, health, map and surroundings are awaited in the order they are sent; swapping
        // two of these reads would pass over a message and then wait for it in vain.
        auto ability = game.expect(id::SM_PLAYER_ABILITY);
        ASSERT_TRUE(ability);
        EXPECT_GT(intOf(*ability, "NextExp"), 0);
        auto hpmp = game.expect(id::SM_HPMPCHANGED);
        ASSERT_TRUE(hpmp);
        EXPECT_GT(intOf(*hpmp, "MaxMP"), 0);
        auto map = game.expect(id::SM_MAPINFO);
        ASSERT_TRUE(map);
        EXPECT_FALSE(textOf(*map, "MapDesc").empty());
        std::vector<std::int64_t> types;
        bool twoLineName = false, masterNamed = false;
        // Five objects are read and their traits gathered before anything is judged, so the order
        // in which they appear is free.
        for (int i = 0; i < 5; ++i) {
            auto seen = game.expect(id::SM_APPEAR);
            ASSERT_TRUE(seen);
            types.push_back(intOf(*seen, "Type"));
            twoLineName |= textOf(*seen, "Name").find('\n') != std::string::npos;
            // A master's name counts on a pet alone, so some other object with that field filled
            // does not satisfy the check.
            masterNamed |= intOf(*seen, "Type") == codes::kObjPet && !textOf(*seen, "MasterName").empty();
        }
        EXPECT_TRUE(twoLineName);
        EXPECT_TRUE(masterNamed);
        for (int type : {codes::kObjMonster, codes::kObjNpc, codes::kObjPet, codes::kObjPlayer})
            EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;

        // Both modes go out before any answer is read. Were 7 answered, its value would be the
        // first confirmation found and the comparison with 3 would fail.
        for (int mode : {7, 3}) game.send(clientMessage(id::CM_SWITCHATTACKMODE, {{"Mode", mode}}));
        std::optional<WireMessage> confirmed;
        // The same message id carries other values as well, so it is the type that picks out the
        // attack mode.
        while ((confirmed = game.expect(id::SM_INTVALUE_CHANGED)) &&
               intOf(*confirmed, "Type") != codes::INTVALUE_ATTACKMODE) {}
        ASSERT_TRUE(confirmed);
        EXPECT_EQ(intOf(*confirmed, "ObjID"), objId);
        EXPECT_EQ(intOf(*confirmed, "Value"), 3) << "mode 7 is not offered and gets no answer";
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(enter(game, token));
    ASSERT_TRUE(play(game));
    std::optional<WireMessage> mode;
    // No mode is sent on this link, so the 3 found here comes from what was stored before the
    // restart.
    while ((mode = game.expect(id::SM_INTVALUE_CHANGED)) && intOf(*mode, "Type") != codes::INTVALUE_ATTACKMODE) {}
    ASSERT_TRUE(mode);
    EXPECT_EQ(intOf(*mode, "Value"), 3);
}

TEST_F(GameServersTest, TheExperienceButtonGivesExperienceAndALevelWithATitle)
{
    WireClient game;
    ASSERT_TRUE(enter(game, guestToken("dev-exp")));
    ASSERT_TRUE(create(game, "Gainer/1/1"));
    game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Gainer"}}));
    ASSERT_TRUE(game.expect(id::SM_ENTERGAME));
    std::optional<WireMessage> shown;
    // Reads past the other modules' entry replies to the first one of the user interface, which
    // must be the experience button.
    while ((shown = game.expect(id::SM_ACK_JSONFUNCTION)) && intOf(*shown, "ModuleID") != codes::MODULE_ID_UI) {}
    ASSERT_TRUE(shown);
    EXPECT_EQ(intOf(*shown, "FuncID"), codes::SHOW_BUTTON);
    EXPECT_EQ(json::parse(textOf(*shown, "JsonData")).value("btnid", ""), devserver::kDevExpButton);

    // Level 1 needs 1000: four clicks of 300 cross it.
    for (int i = 0; i < 4; ++i)
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_UI},
                                                          {"FuncID", codes::CLICK_BUTTON},
                                                          {"JsonData", json{{"btnid", "dev_exp"}}.dump()}}));
    // This is the gain of the first click, 300; the other three clicks are already on their way.
    auto gain = game.expect(id::SM_ADD_EXP);
    ASSERT_TRUE(gain);
    EXPECT_EQ(intOf(*gain, "AddExp"), devserver::kDevExpGain);
    // The level is crossed by the fourth click, as 900 is short of 1000. Waiting for its title
    // passes over what the earlier clicks brought, so the next experience value is the one left
    // after the level.
    auto title = game.expect(id::SM_TITLE_ADD);
    ASSERT_TRUE(title);
    std::optional<WireMessage> exp;
    while ((exp = game.expect(id::SM_INTVALUE_CHANGED)) && intOf(*exp, "Type") != codes::INTVALUE_EXP) {}
    ASSERT_TRUE(exp);
    EXPECT_EQ(intOf(*exp, "Value"), 200) << "1200 less the 1000 of level 1";

    // A gift code once per character.
    for (int expected : {1, 0}) {
        // The same code is sent twice: the first request must give result 1 and the second 0.
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_UI},
                                                          {"FuncID", codes::EXCHANGE_CODE},
                                                          {"JsonData", json{{"code", "DEV-GIFT-1"}}.dump()}}));
        std::optional<WireMessage> answer;
        while ((answer = game.expect(id::SM_ACK_JSONFUNCTION)) && intOf(*answer, "FuncID") != codes::EXCHANGE_CODE) {}
        ASSERT_TRUE(answer);
        // A reply without a result reads as -1, which matches neither expected value.
        EXPECT_EQ(json::parse(textOf(*answer, "JsonData")).value("result", -1), expected);
    }
    // The code was handled twice by now, accepted and refused, and neither path may write it to
    // the log.
    for (const std::string& line : log_.lines()) EXPECT_EQ(line.find("DEV-GIFT-1"), std::string::npos) << line;
}

// JSON replies and client tips the server sends until the first of the given module and function.
struct Seen {
    // When readUntil finds what it waits for, that reply is the last element, which is why the
    // tests look at back().
    std::vector<json> replies; // {"module", "func", "data"}
    std::vector<std::int64_t> tipPanels;
    std::vector<std::pair<std::int64_t, std::int64_t>> intValues; // type, value
};
// Collects until the wanted reply or until nothing more arrives. A missing reply is therefore no
// failure here; the caller has to check the result, for example with has.
Seen readUntil(WireClient& game, int module, int func)
{
    Seen seen;
    while (auto m = game.receive()) {
        if (m->id == id::SM_MOBILE_CLIENT_TIP) seen.tipPanels.push_back(intOf(*m, "Param1"));
        if (m->id == id::SM_INTVALUE_CHANGED) seen.intValues.emplace_back(intOf(*m, "Type"), intOf(*m, "Value"));
        // Tips and values have been noted by now; everything but a JSON reply ends its turn here,
        // since it has no module or function to compare.
        if (m->id != id::SM_ACK_JSONFUNCTION) continue;
        seen.replies.push_back({{"module", intOf(*m, "ModuleID")},
                                {"func", intOf(*m, "FuncID")},
                                {"data", json::parse(textOf(*m, "JsonData"), nullptr, false)}});
        // The wanted reply is stored before the loop stops, and whatever the server sent after it
        // stays unread for the next call.
        if (intOf(*m, "ModuleID") == module && intOf(*m, "FuncID") == func) break;
    }
    return seen;
}
bool has(const Seen& seen, int module, int func)
{
    return std::any_of(seen.replies.begin(), seen.replies.end(),
                       [&](const json& r) { return r["module"] == module && r["func"] == func; });
}
// Takes the button id as JSON, so an id of whatever type the server gave a button is sent back
// unchanged.
WireMessage click(const json& button)
{
    return clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_UI},
                                                   {"FuncID", codes::CLICK_BUTTON},
                                                   {"JsonData", json{{"btnid", button}}.dump()}});
}

TEST_F(GameServersTest, DevelopmentButtonsBringTheEventsAndTheOptionBringsThemAtEntry)
{
    const std::string token = guestToken("dev-events");
    {
        WireClient game;
        ASSERT_TRUE(enter(game, token));
        ASSERT_TRUE(create(game, "Eventful/1/1"));
        game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Eventful"}}));
        Seen entry = readUntil(game, codes::MODULE_ID_UI, codes::SHOW_BUTTON);
        // The catalogue's buttons come first; read on to the event button and the tips after it.
        while (entry.replies.back()["data"].value("btnid", json()) != devserver::HudEvents::kEventButton) {
            Seen more = readUntil(game, codes::MODULE_ID_UI, codes::SHOW_BUTTON);
            // Without this the loop would go on for ever if the event button were not shown, as
            // the last reply would stay the same.
            ASSERT_FALSE(more.replies.empty());
            entry.replies.insert(entry.replies.end(), more.replies.begin(), more.replies.end());
        }
        EXPECT_FALSE(has(entry, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_BASE)) << "not without the option";

        // The event button brings one event a tap, then shows the next one's caption.
        struct Turn {
            int module, func;
            const char* nextCaption;
        };
        // Each row pairs the event a tap must bring with the caption shown after it. The first tap
        // brings the challenge and the button then names the second event; the fourth brings the
        // warning and announces the prize.
        const Turn turns[] = {{codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_BASE, "采集"},
                              {codes::MODULE_ID_UI, codes::SHOW_PROGRESS_BAR, "竞技"},
                              {codes::MODULE_ID_PVP_RANKING, codes::FUNC_ID_SHOW_PVP_COUNTDOWN, "警告"},
                              {codes::MODULE_ID_GROUPCOPY, codes::FUNC_WARNING_INFO, "奖励"}};
        for (const Turn& t : turns) {
            game.send(click(devserver::HudEvents::kEventButton));
            // The button is shown again after its event, so reading up to it gathers the event as
            // well.
            Seen seen = readUntil(game, codes::MODULE_ID_UI, codes::SHOW_BUTTON);
            EXPECT_TRUE(has(seen, t.module, t.func)) << t.nextCaption;
            EXPECT_EQ(seen.replies.back()["data"].value("caption", ""), t.nextCaption);
        }
        game.send(click(devserver::HudEvents::kEventButton));
        Seen prize = readUntil(game, codes::MODULE_ID_UI, codes::SHOW_BUTTON);
        const std::vector<std::pair<std::int64_t, std::int64_t>> prizeValues = {
            {codes::INTVALUE_TEMPPRIZE_ITEMID, devserver::HudEvents::kPrizeItem},
            {codes::INTVALUE_TEMPPRIZE_ITEMNUM, devserver::HudEvents::kPrizeCount}};
        // Compares the whole list, so the item must come before its count and no other value may
        // be sent between the tap and the button.
        EXPECT_EQ(prize.intValues, prizeValues);

        game.send(click(devserver::kDevBossButton));
        Seen boss = readUntil(game, codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_BOSS_TIGGER);
        ASSERT_FALSE(boss.replies.empty());
        EXPECT_EQ(boss.replies.back()["data"].value("lefttime", 0), devserver::kDevBossSeconds);
        // The challenge's time runs out on the client: the server ends it.
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_COOPERATE_CHALLENGE},
                                                          {"FuncID", codes::REQ_CHALLENGE_REWARD},
                                                          {"JsonData", ""}}));
        EXPECT_FALSE(readUntil(game, codes::MODULE_ID_COOPERATE_CHALLENGE, codes::DELETE_CHALLENGE).replies.empty());
    }

    // The backend is stopped and started by hand because one option has to change in between.
    backend_.stop();
    devserver::Options o = options();
    o.devEventsAtEntry = true;
    startBackend(o);
    WireClient game;
    ASSERT_TRUE(enter(game, token));
    game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Eventful"}}));
    // The warning is the last of the entry events checked, so reading up to it has to bring the
    // others; one sent later would count as missing.
    Seen entry = readUntil(game, codes::MODULE_ID_GROUPCOPY, codes::FUNC_WARNING_INFO);
    for (auto [module, func] : {std::pair{codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_BOSS_TIGGER},
                                {codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_BASE},
                                {codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_TIP_INFO},
                                {codes::MODULE_ID_UI, codes::SHOW_PROGRESS_BAR},
                                {codes::MODULE_ID_PVP_RANKING, codes::FUNC_ID_SHOW_PVP_COUNTDOWN},
                                {codes::MODULE_ID_GROUPCOPY, codes::FUNC_WARNING_INFO}})
        EXPECT_TRUE(has(entry, module, func)) << module << "/" << func;
    // The panels must come in this order, and all before the warning, where reading stopped.
    EXPECT_EQ(entry.tipPanels, (std::vector<std::int64_t>{codes::kPanelBag, codes::kPanelShop, codes::kPanelActivity}));
}

TEST_F(GameServersTest, PacksAreBoughtWithIngotsOnceAndNotOfferedAgain)
{
    const std::string token = guestToken("dev-packs");
    // Selects the character and reads up to the material gifts, so the pack offer and the ingot
    // value must have been sent by then to be found.
    auto play = [&](WireClient& game) {
        game.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", "Buyer"}}));
        return readUntil(game, codes::MODULE_ID_RESOURCE_GIFT, codes::FUN_SEND_GIFT_INFO);
    };
    auto ask = [&](WireClient& game, int module, int func, const json& data) {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION,
                                {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.dump()}}));
        // The answer carries the module and function of the request, so the same pair serves as
        // the stopping mark.
        Seen seen = readUntil(game, module, func);
        return seen;
    };
    // Gathers the ids from every offer update in the record, in order; an entry without an id
    // shows up as -1 and spoils the comparison.
    auto offered = [](const Seen& seen) {
        json ids = json::array();
        for (const json& r : seen.replies)
            if (r["module"] == codes::MODULE_ID_LEVEL_BUY && r["func"] == codes::FUN_UPDATE_CURR_GIFTID)
                for (const json& e : r["data"].value("Info", json::array())) ids.push_back(e.value("id", -1));
        return ids;
    };
    auto result = [](const Seen& seen) { return seen.replies.back()["data"].value("retcode", 99); };
    auto ingots = [](const Seen& seen) {
        // The last value wins, as the balance may be sent more than once; -1 means that none came.
        std::int64_t last = -1;
        for (auto [type, value] : seen.intValues)
            if (type == codes::INTVALUE_GAMEGOLD) last = value;
        return last;
    };
    {
        WireClient game;
        ASSERT_TRUE(enter(game, token));
        ASSERT_TRUE(create(game, "Buyer/3/2"));
        Seen entry = play(game);
        EXPECT_EQ(offered(entry), json::array({501, 502}));
        EXPECT_EQ(entry.replies.back()["data"].size(), 1u) << "the material gift";

        Seen record = ask(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_QUERY_GIFT, {{"id", 502}});
        ASSERT_EQ(record.replies.back()["data"].size(), 1u);
        EXPECT_EQ(record.replies.back()["data"][0].value("needyb", 0), 80);
        EXPECT_EQ(record.replies.back()["data"][0].value("buygifts", json::array()).size(), 6u);
        // The id as a string is not taken for the number 502: the answer still comes, but empty.
        EXPECT_TRUE(ask(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_QUERY_GIFT, {{"id", "502"}})
                        .replies.back()["data"]
                        .empty());

        // 100 ingots to start: 80 for one pack, then too few for the other.
        Seen bought = ask(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_BUY_GIFT, {{"id", 502}});
        EXPECT_EQ(result(bought), devserver::LevelGifts::kBought);
        // 100 less 80 leaves 20, sent ahead of the purchase result, as that is where reading
        // stopped.
        EXPECT_EQ(ingots(bought), devserver::Wallet::kStart[devserver::Wallet::Ingot] - 80);
        // The shortened offer follows the result, so it takes a read of its own.
        EXPECT_EQ(offered(readUntil(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_UPDATE_CURR_GIFTID)),
                  json::array({501}));
        // The 20 ingots left would not pay for this pack either, so the answer shows that the
        // offer is checked before the balance.
        EXPECT_EQ(result(ask(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_BUY_GIFT, {{"id", 502}})),
                  devserver::LevelGifts::kNotOffered);
        // This pack is still on offer, so here it is the balance that decides.
        EXPECT_EQ(result(ask(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_BUY_GIFT, {{"id", 501}})),
                  devserver::LevelGifts::kTooFewIngots);
        EXPECT_EQ(result(ask(game, codes::MODULE_ID_RESOURCE_GIFT, codes::FUN_BUY_MATERIAL_GIFT, {{"id", 1}})),
                  devserver::LevelGifts::kTooFewIngots);
        // An array has no id to look up; it is answered like a pack that is not on offer.
        EXPECT_EQ(result(ask(game, codes::MODULE_ID_LEVEL_BUY, codes::FUN_BUY_GIFT, json::array())),
                  devserver::LevelGifts::kNotOffered);
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(enter(game, token));
    Seen entry = play(game);
    EXPECT_EQ(offered(entry), json::array({501})) << "the bought pack is kept per character";
    // The balance of 20 is kept across the restart; a wallet filled afresh would show 100.
    EXPECT_EQ(ingots(entry), 20);
}

// What a thread sends while it holds its sends goes out in order when the outermost hold
// ends, a close after it; a link gone meanwhile gets nothing; another thread is not held.
TEST(HeldSends, GoOutInOrderWhenTheOutermostHoldEnds)
{
    // The channel number serves as a label, so a message can be recognised when it is taken out of
    // a mailbox.
    auto channel = [](int n) { return clientMessage(id::CM_REQ_SERVERLIST, {{"ChannelID", n}}); };
    auto channels = [](const devserver::MailboxLink::Mail& mail) {
        std::vector<std::int64_t> out;
        for (const WireMessage& m : mail.messages) out.push_back(intOf(m, "ChannelID"));
        return out;
    };
    auto box = std::make_shared<devserver::MailboxLink>();
    auto gone = std::make_shared<devserver::MailboxLink>();
    {
        const devserver::HeldSends outer;
        box->send(channel(1));
        {
            const devserver::HeldSends inner;
            box->send(channel(2));
            gone->send(channel(9));
        }
        // The hold belongs to the thread that made it, so this message goes straight out. Joining
        // makes sure it is in the box before the next line looks.
        std::thread([&] { box->send(channel(3)); }).join();
        // Messages 1 and 2 are still held although the inner hold has ended; ending a nested hold
        // releases nothing.
        EXPECT_EQ(channels(box->take()), std::vector<std::int64_t>{3});
        box->close();
        // Drops the test's reference while message 9 is still held for this link, so ending the
        // outer hold has to cope with a receiver that is gone.
        gone.reset();
        const auto early = box->take();
        EXPECT_TRUE(early.messages.empty());
        // The close is held like the messages. Done at once, it would shut the box before 1 and 2
        // arrived, and they would be lost.
        EXPECT_FALSE(early.closed);
    }
    const auto mail = box->take();
    // Taking empties the box, so message 3 is not seen again here.
    EXPECT_EQ(channels(mail), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(mail.closed);
    box->send(channel(4));
    EXPECT_TRUE(box->take().messages.empty()) << "closed";
}

// The same servers without sockets, as an embedding client reaches them.
class InProcessTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data_.path().empty());
        devserver::Options o = options();
        o.tcpGameServers = false;
        // With the TCP servers off, these numbers are just what the servers report to the client,
        // so fixed values can be compared below.
        o.gatewayPort = 4300;
        o.loginPort = 4301;
        o.gamePort = 4302;
        startBackend(o);
    }

    // Stands in for a client's connection: the session takes messages in and the box collects what
    // the server sends back.
    struct Link {
        std::shared_ptr<devserver::MailboxLink> box = std::make_shared<devserver::MailboxLink>();
        std::shared_ptr<devserver::GameSession> session;
        // Sends one client message and gives what the server sent since the last call.
        devserver::MailboxLink::Mail send(const WireMessage& m)
        {
            session->onMessage(m);
            // The mailbox is read as soon as the message is handled, with no waiting, so the
            // answer has to be there when onMessage returns.
            return box->take();
        }
    };

    Link open(const std::shared_ptr<devserver::GameServerHandler>& handler)
    {
        Link link;
        link.session = handler->openSession(link.box);
        return link;
    }
};

TEST_F(InProcessTest, RoadWithoutSocketsAndKickOffThroughTheMailbox)
{
    EXPECT_EQ(backend_.gamePort(), 4302);
    Link gateway = open(backend_.gateway());
    auto list = gateway.send(clientMessage(id::CM_REQ_SERVERLIST, {{"ChannelID", 1}}));
    ASSERT_EQ(list.messages.size(), 1u);
    EXPECT_GT(list.messages[0].field("ServerList")->asList().size(), 8u);

    const std::string token = guestToken("dev-embedded");
    // A failed fatal assertion in this lambda leaves the lambda alone, and the test itself goes
    // on.
    auto enterGame = [&](Link& game) {
        Link login = open(backend_.loginServer());
        auto area = login.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 1}}));
        ASSERT_FALSE(area.messages.empty());
        // The rules window comes before the area answer, so the answer is the last message.
        const WireMessage& select = area.messages.back();
        ASSERT_EQ(select.id, id::SM_SELECT_AREA);
        EXPECT_EQ(intOf(select, "Port"), 4302);
        auto auth =
            game.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", intOf(select, "SessionID")}}));
        ASSERT_EQ(auth.messages.size(), 1u);
        auto ack = game.send(clientMessage(id::CM_LOGIN, {{"LoginInfo", token + "//p/0/1/2/0"}}));
        ASSERT_EQ(ack.messages.size(), 1u);
        EXPECT_EQ(intOf(ack.messages[0], "ErrorCode"), codes::kLoginAccepted);
    };

    Link first = open(backend_.gameServer());
    enterGame(first);
    Link second = open(backend_.gameServer());
    enterGame(second);
    // The last send of the first entry emptied this box, so the one message found now was put
    // there by the second login, without the first client asking for anything.
    auto kicked = first.box->take();
    ASSERT_EQ(kicked.messages.size(), 1u);
    EXPECT_EQ(kicked.messages[0].id, id::SM_KICKOFF);
    EXPECT_TRUE(kicked.closed);
    EXPECT_FALSE(second.box->take().closed);
}

TEST(CharacterListText, FollowsTheListFormat)
{
    using devserver::Character;
    // An empty list is empty text, without even the closing index.
    EXPECT_EQ(devserver::characterListText({}), "");
    EXPECT_EQ(devserver::characterListText({Character{1, "A", 45, 1, 2, 0, 0}}), "A/45/1/2#0");
    // The last fields are 3 and 7, and the list ends in #1, the index of B, which has the larger
    // one. In the single entry above, a last field of 0 gives #0.
    EXPECT_EQ(
        devserver::characterListText({Character{1, "A", 1, 1, 1, 0, 3}, Character{2, "B", 9, 2, 1, 0, 7}}),
        "A/1/1/1#B/9/2/1#1");
}

} // namespace
