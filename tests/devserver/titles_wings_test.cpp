// Titles and the wing on the development game server: what comes after entry,
// wearing and taking off, the wing stages and strengthening, kept over a restart.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/TitlesWings.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::textOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;

// Plays a character over TCP against the development backend and checks its titles and its worn
// wing from the messages that arrive. play() comes first, as it stores the object id that
// nextValue() compares with. The helpers read forward through the stream and drop what they pass
// over, so a test has to read in the order the server sends. Two tests then restart the backend
// and log in again with the same token to see that the changes were kept.
class TitlesWingsTest : public devtest::BackendTest {
protected:
    // Logged in and in the game with the character (made on the first call).
    bool play(WireClient& game, const std::string& token, const std::string& name, bool create)
    {
        // With create set, "Tit" is passed on as "Tit/1/1"; otherwise the creation text is empty
        // and the existing character is entered.
        auto entered = enterOverTcp(game, token, create ? name + "/1/1" : "", name);
        if (!entered) return false;
        objId = intOf(*entered, "ObjID");
        return true;
    }
    // The next int value of that type.
    std::optional<std::int64_t> nextValue(WireClient& game, int type)
    {
        std::optional<WireMessage> m;
        // Values of other types read here are gone for later calls. An empty result means that no
        // matching message came, which differs from a value of 0.
        while ((m = game.expect(id::SM_INTVALUE_CHANGED)) && intOf(*m, "Type") != type) {}
        if (!m) return std::nullopt;
        EXPECT_EQ(intOf(*m, "ObjID"), objId);
        return intOf(*m, "Value");
    }
    std::vector<std::int64_t> ownedTitles(WireClient& game)
    {
        std::vector<std::int64_t> ids;
        auto list = game.expect(id::SM_TITLE_LIST);
        if (!list) return ids;
        // The first column of a row is the title's id. Without a list the result is empty, which
        // fails the callers' comparison.
        for (const auto& row : list->field("TitleInfoVec")->asList()) ids.push_back(row.at(0).asInt());
        return ids;
    }
    // A value of the worn wing's record in an equipment message (slot 11).
    static std::optional<std::int64_t> wingValue(const WireMessage& m, const char* name)
    {
        // A record holds its values without names, so the shape from the message's schema is
        // needed to find "Pos" or another field.
        const tolv::wire::RecordSpec* shape = m.schema->body.fields[0].record;
        auto pick = [&](const tolv::wire::WireRecord& r) -> std::optional<std::int64_t> {
            if (tolv::wire::fieldOf(*shape, r, "Pos")->asInt() != kWingSlot) return std::nullopt;
            return tolv::wire::fieldOf(*shape, r, name)->asInt();
        };
        // An equipment list holds many records and an update may hold a single one; both forms are
        // accepted, so one helper serves both messages.
        const tolv::wire::WireValue& items = m.fields[0];
        if (items.isList())
            for (const auto& r : items.asList())
                if (auto v = pick(r)) return v;
        if (items.isRecord()) return pick(items.asRecord());
        return std::nullopt;
    }
    // The answer to one strengthening; the wing's new record (sent before it) in update.
    std::int64_t strengthen(WireClient& game, std::int64_t recog, int operCode, WireMessage* ack = nullptr,
                            std::optional<WireMessage>* update = nullptr)
    {
        game.send(clientMessage(id::CM_REQ_STRENGTHWING, {{"EquipRecogId", recog}, {"OperCode", operCode}}));
        // Reads up to the acknowledgement and picks up the equipment record and the ingot balance
        // on the way, since both would be lost once passed. If either does not come, update or
        // ingots keeps its earlier value.
        while (auto m = game.receive()) {
            if (m->id == id::SM_EQUIP_ADD && update) *update = *m;
            if (m->id == id::SM_INTVALUE_CHANGED && intOf(*m, "Type") == codes::INTVALUE_GAMEGOLD)
                ingots = intOf(*m, "Value");
            if (m->id != id::SM_ACK_STRENGTHWING) continue;
            if (ack) *ack = *m;
            return intOf(*m, "OperCode");
        }
        // The messages ended without an acknowledgement; this is the test's own value, not a code
        // from the server.
        return -1;
    }
    // Stays -1 until strengthen() meets a balance message, so it is the last balance seen there
    // and not a query.
    std::int64_t ingots = -1;
    static constexpr int kWingSlot = 11;
    std::int64_t objId = 0;
};

TEST_F(TitlesWingsTest, EntryBringsTheConfigurationTwoTitlesAndTheWornOneWhichIsKept)
{
    const std::string token = guestToken("dev-titles");
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, "Tit", true));
        auto config = game.expect(id::SM_CLIENT_CONFIG);
        ASSERT_TRUE(config);
        EXPECT_EQ(intOf(*config, "Type"), codes::kClientConfigTitle);
        const json rows = json::parse(textOf(*config, "ConfigStr"));
        ASSERT_EQ(rows.size(), 6u);
        for (const json& row : rows) {
            // The defaults are chosen to fail these checks, so a missing key is reported like an
            // empty value.
            EXPECT_GT(row.value("id", 0), 0);
            EXPECT_NE(row.value("abildesc", "").find("<font"), std::string::npos) << "rich text";
            EXPECT_FALSE(row.value("abilexdesc", "").empty());
        }
        EXPECT_EQ(ownedTitles(game), (std::vector<std::int64_t>{1, 4}));
        EXPECT_EQ(nextValue(game, codes::INTVALUE_CUR_TITLEID), 0);

        game.send(clientMessage(id::CM_TITLE_CURRENT, {{"TitleID", 3}})); // not owned: no answer
        // An answer to the unowned title 3 would be read first by the next line and show up as 3
        // instead of 4.
        game.send(clientMessage(id::CM_TITLE_CURRENT, {{"TitleID", 4}}));
        EXPECT_EQ(nextValue(game, codes::INTVALUE_CUR_TITLEID), 4);
        // Id 0 takes the title off.
        game.send(clientMessage(id::CM_TITLE_CURRENT, {{"TitleID", 0}}));
        EXPECT_EQ(nextValue(game, codes::INTVALUE_CUR_TITLEID), 0);
        // Ends on a title other than 0, so that the check after the restart can tell a kept title
        // from the starting state.
        game.send(clientMessage(id::CM_TITLE_CURRENT, {{"TitleID", 1}}));
        EXPECT_EQ(nextValue(game, codes::INTVALUE_CUR_TITLEID), 1);
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, token, "Tit", false));
    EXPECT_EQ(ownedTitles(game), (std::vector<std::int64_t>{1, 4})) << "the starter titles come once";
    EXPECT_EQ(nextValue(game, codes::INTVALUE_CUR_TITLEID), 1);
}

TEST_F(TitlesWingsTest, TheWingStagesAreFourContiguousStagesAndAStrengtheningWithoutAWingIsRefused)
{
    WireClient game;
    ASSERT_TRUE(play(game, guestToken("dev-wing"), "Wig", true));
    game.send(clientMessage(id::CM_REQ_JSONFUNCTION,
                            {{"ModuleID", codes::MODULE_ID_WING}, {"FuncID", codes::kWingStageFunc}, {"JsonData", ""}}));
    std::optional<WireMessage> reply;
    // Passes over function replies that belong to other modules.
    while ((reply = game.expect(id::SM_ACK_JSONFUNCTION)) && intOf(*reply, "ModuleID") != codes::MODULE_ID_WING) {}
    ASSERT_TRUE(reply);
    const json stages = json::parse(textOf(*reply, "JsonData"));
    ASSERT_EQ(stages.size(), 4u);
    // Each stage must begin one level after the end of the one before, starting at 0: a stage
    // ending at 9 requires the next to begin at 10. A gap or an overlap fails.
    int next = 0;
    for (const json& s : stages) {
        EXPECT_EQ(s.value("StrengthLvMin", -1), next);
        next = s.value("StrengthLvMax", -1) + 1;
        EXPECT_FALSE(s.value("ShowName", "").empty());
    }
    // A refusal is still acknowledged, so a code comes back here and not the -1 of a missing
    // answer.
    EXPECT_EQ(strengthen(game, 12345, 0), codes::kWingRefused) << "not the worn wing";
}

TEST_F(TitlesWingsTest, TheWornWingIsStrengthenedBoughtForAndKeptOverARestart)
{
    const std::string token = guestToken("dev-wing-up");
    std::int64_t recog = 0;
    {
        WireClient game;
        ASSERT_TRUE(play(game, token, "Wup", true));
        auto worn = game.expect(id::SM_EQUIP_LIST);
        ASSERT_TRUE(worn);
        // A missing wing becomes 0 and stops the test at the next line. The id is needed for each
        // strengthening and is compared again after the restart.
        recog = wingValue(*worn, "RecogID").value_or(0);
        ASSERT_GT(recog, 0);
        ASSERT_EQ(wingValue(*worn, "StrengthRealLv"), 3);

        // Levels 3 and 4 are paid with the starter gold and feathers.
        for (int level : {4, 5}) {
            // Declared inside the loop, so a record from the previous level cannot pass for a
            // missing one.
            std::optional<WireMessage> update;
            ASSERT_EQ(strengthen(game, recog, 0, nullptr, &update), codes::kWingStrengthened);
            ASSERT_TRUE(update);
            EXPECT_EQ(wingValue(*update, "StrengthRealLv"), level);
        }
        WireMessage ack;
        // With OperCode 0 missing material is not bought; the acknowledgement names what is
        // lacking and the level stays at 5. NeedGoldNum is 0 because only the 3 feathers are
        // short.
        ASSERT_EQ(strengthen(game, recog, 0, &ack), codes::kWingBuyMissing) << "the feathers are used up";
        EXPECT_EQ(intOf(ack, "NeedGoldNum"), 0);
        EXPECT_EQ(intOf(ack, "NeedItemID"), 7320);
        EXPECT_EQ(intOf(ack, "NeedItemNum"), 3);
        EXPECT_EQ(intOf(ack, "NeedYBNum"), 3 * devserver::TitlesWings::kIngotsPerMaterial);
        std::optional<WireMessage> update;
        ASSERT_EQ(strengthen(game, recog, 1, nullptr, &update), codes::kWingStrengthened) << "bought with ingots";
        // 3 feathers at 10 ingots each cost 30, which leaves 70.
        EXPECT_EQ(ingots, 100 - 30);
        ASSERT_TRUE(update);
        EXPECT_EQ(wingValue(*update, "StrengthRealLv"), 6);
        // This step to level 7 costs 40 and leaves 30, too little for the next one.
        ASSERT_EQ(strengthen(game, recog, 1), codes::kWingStrengthened);
        EXPECT_EQ(strengthen(game, recog, 1), codes::kWingIngotsShort) << "30 ingots left, 40 asked";
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, token, "Wup", false));
    auto worn = game.expect(id::SM_EQUIP_LIST);
    ASSERT_TRUE(worn);
    // From level 3, two steps paid with feathers and two with ingots give 7; the refused attempts
    // added nothing.
    EXPECT_EQ(wingValue(*worn, "StrengthRealLv"), 7);
    EXPECT_EQ(wingValue(*worn, "RecogID"), recog);
}

} // namespace
