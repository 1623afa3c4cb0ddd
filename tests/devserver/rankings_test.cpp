// The development leaderboards: boards of the cast and the characters in order of each
// kind, a version per kind raised only when its board changes (the list sent only for
// an older version), and the asker's own place always, -1 off the board.
#include "core/wire/MessageIds.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Rankings.h"
#include "devserver/features/SpendRanking.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
using devserver::Rankings;
using tolv::wire::WireMessage;

class RankingsTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
    }
    std::unique_ptr<devtest::GameLink> enter(const std::string& device, const std::string& name)
    {
        return devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken(device), name);
    }
    static std::vector<WireMessage> query(devtest::GameLink& link, int kind, std::int64_t version)
    {
        return link.send(devtest::clientMessage(id::CM_RANKING_QUERY, {{"RankType", kind}, {"RankVersion", version}}));
    }
    static WireMessage jsonCall(int module, int func)
    {
        return devtest::clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", module}, {"FuncID", func}, {"JsonData", "{}"}});
    }
    // The record of the first JSON reply of the function among the messages.
    static nlohmann::json replyOf(const std::vector<WireMessage>& messages, int func)
    {
        for (const WireMessage& m : messages)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == func)
                return nlohmann::json::parse(devtest::textOf(m, "JsonData"));
        return nullptr;
    }
    void exec(const std::string& sql)
    {
        backend_.world()->store().withDb([&](devserver::sql::Database& db) { ASSERT_TRUE(db.exec(sql.c_str())); });
    }
    std::int64_t scalar(const char* sql)
    {
        std::int64_t value = -1;
        backend_.world()->store().withDb([&](devserver::sql::Database& db) {
            auto st = db.prepare(sql);
            if (st.step()) value = st.intAt(0);
        });
        return value;
    }
    void setLevel(const std::string& name, int level)
    {
        backend_.world()->store().withDb([&](devserver::sql::Database& db) {
            auto st = db.prepare("UPDATE characters SET level = ?2 WHERE name = ?1");
            st.bind(1, name).bind(2, std::int64_t{level});
            ASSERT_TRUE(st.run());
        });
    }
};

TEST_F(RankingsTest, BoardsOrderTheCastAndCharactersByTheirKind)
{
    auto link = enter("phone-1", "新秀");
    ASSERT_TRUE(link);
    setLevel("新秀", 59);
    devserver::Store& store = backend_.world()->store();
    const auto levels = Rankings::board(store, Rankings::kLevel);
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0].name, "风清扬"); // 60
    EXPECT_EQ(levels[1].name, "新秀");   // 59, a character among the cast
    EXPECT_EQ(levels[1].value, 59);
    EXPECT_EQ(levels[1].guild, "");
    EXPECT_EQ(levels[2].name, "狂龙"); // 58
    for (int kind : {Rankings::kCombatScore, Rankings::kArena}) {
        const auto scores = Rankings::board(store, kind);
        ASSERT_GE(scores.size(), 2u);
        EXPECT_EQ(scores[0].name, "风清扬");
        EXPECT_EQ(scores[0].value, 95400);
        for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_GE(scores[i - 1].value, scores[i].value);
    }
    EXPECT_LE(levels.size(), Rankings::kBoardRows);
    EXPECT_TRUE(Rankings::board(store, 2).empty()); // the per-career kinds are not kept
}

TEST_F(RankingsTest, AListOnlyForAnOlderVersionEachKindItsOwnAndAlwaysTheOwnPlace)
{
    auto link = enter("phone-1", "新秀");
    ASSERT_TRUE(link);
    auto first = query(*link, Rankings::kLevel, 0);
    const WireMessage* list = devtest::findIn(first, id::SM_RANKING_QUERY);
    ASSERT_NE(list, nullptr);
    const std::int64_t v1 = devtest::intOf(*list, "RankVersion");
    EXPECT_GE(v1, 1);
    EXPECT_EQ(list->field("RankInfoVec")->asList().size(), 32u); // the cast of 31 and the character
    const WireMessage* self = devtest::findIn(first, id::SM_RANKING_QUERY_SELF);
    ASSERT_NE(self, nullptr);
    const std::int64_t place = devtest::intOf(*self, "RankIdx");
    EXPECT_GE(place, 1);
    EXPECT_EQ(list->field("RankInfoVec")->asList().at(place - 1)[1].asText(), "新秀");

    // Current: no list, still the place.
    auto again = query(*link, Rankings::kLevel, v1);
    EXPECT_EQ(devtest::findIn(again, id::SM_RANKING_QUERY), nullptr);
    ASSERT_NE(devtest::findIn(again, id::SM_RANKING_QUERY_SELF), nullptr);

    // A level change raises the level board's version and leaves the combat-score one alone.
    auto scoreFirst = query(*link, Rankings::kCombatScore, 0);
    const std::int64_t s1 = devtest::intOf(*devtest::findIn(scoreFirst, id::SM_RANKING_QUERY), "RankVersion");
    setLevel("新秀", 59);
    auto raised = query(*link, Rankings::kLevel, v1);
    const WireMessage* newer = devtest::findIn(raised, id::SM_RANKING_QUERY);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(devtest::intOf(*newer, "RankVersion"), v1 + 1);
    EXPECT_EQ(devtest::intOf(*devtest::findIn(raised, id::SM_RANKING_QUERY_SELF), "RankIdx"), 2);
    // The character's score follows its level, so that board changed too; a second ask is current.
    auto scoreNow = query(*link, Rankings::kCombatScore, 0);
    const std::int64_t s2 = devtest::intOf(*devtest::findIn(scoreNow, id::SM_RANKING_QUERY), "RankVersion");
    EXPECT_EQ(s2, s1 + 1);
    EXPECT_EQ(devtest::findIn(query(*link, Rankings::kCombatScore, s2), id::SM_RANKING_QUERY), nullptr);
}

TEST_F(RankingsTest, OffTheBoardIsMinusOneAndAnUnknownKindGetsNothing)
{
    // Fifty stronger characters push a level-1 newcomer off.
    devserver::Store& store = backend_.world()->store();
    auto link = enter("phone-1", "新秀");
    ASSERT_TRUE(link);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(enter("phone-x" + std::to_string(i), "高手" + std::to_string(i)));
    store.withDb([&](devserver::sql::Database& db) {
        ASSERT_TRUE(db.exec("UPDATE characters SET level = 70 WHERE name LIKE '高手%'"));
    });
    auto reply = query(*link, Rankings::kLevel, 0);
    EXPECT_EQ(devtest::intOf(*devtest::findIn(reply, id::SM_RANKING_QUERY_SELF), "RankIdx"), -1);
    EXPECT_EQ(devtest::findIn(reply, id::SM_RANKING_QUERY)->field("RankInfoVec")->asList().size(), Rankings::kBoardRows);
    EXPECT_TRUE(query(*link, 2, 0).empty());
    EXPECT_TRUE(query(*link, 99, 0).empty());
}

TEST_F(RankingsTest, SpendBoardsFromRechargeTotalsAndIngotsSpentAboveTheirLeast)
{
    namespace fn = devserver::codes::IMPERIAL_RANK_FUNCID;
    constexpr int kModule = devserver::codes::MODULE_ID_ORDER_RECHARGE_CONSUME;
    auto link = enter("phone-1", "新秀");
    ASSERT_TRUE(link);
    auto conf = replyOf(link->send(jsonCall(kModule, fn::FUN_RECHARGE_CONF)), fn::FUN_RECHARGE_CONF);
    EXPECT_EQ(conf["minValue"], devserver::SpendRanking::kRechargeMin);
    EXPECT_EQ(conf["entryList"].size(), 5u);
    EXPECT_LE(conf["entryList"][0]["award"].size(), 3u);

    // Not yet on the board: no place; the cast's top five.
    auto data = replyOf(link->send(jsonCall(kModule, fn::FUN_RECHARGE_DATA)), fn::FUN_RECHARGE_DATA);
    EXPECT_FALSE(data.contains("myRank"));
    ASSERT_TRUE(data["rankList"].is_array());
    EXPECT_LE(data["rankList"].size(), 5u);
    EXPECT_EQ(data["rankList"][0]["name"], "风清扬");

    // 500 yuan recharged (50 000 fen): first, counted in tenths of a yuan.
    exec("INSERT INTO recharge_totals (character_id, total_fen, vip_level, first_state) "
         "SELECT id, 50000, 4, 0 FROM characters WHERE name = '新秀'");
    data = replyOf(link->send(jsonCall(kModule, fn::FUN_RECHARGE_DATA)), fn::FUN_RECHARGE_DATA);
    EXPECT_EQ(data["myRank"], 3); // 5000 tenths, under the cast's 19 800 and 9 800
    const auto places = devserver::SpendRanking::ranking(backend_.world()->store(), devserver::SpendRanking::RechargeBoard);
    for (const auto& p : places) EXPECT_GE(p.amount, devserver::SpendRanking::kRechargeMin) << p.name;

    // Ingots spent through the wallet are counted; under the least amount, no place.
    link->send(jsonCall(devserver::codes::MODULE_ID_EXTEND_CAPACITY, devserver::codes::REQ_BAG_EXTEND));
    EXPECT_EQ(scalar("SELECT ingot FROM wallet_spent"), 20);
    data = replyOf(link->send(jsonCall(kModule, fn::FUN_CONSUME_DATA)), fn::FUN_CONSUME_DATA);
    EXPECT_FALSE(data.contains("myRank"));
    exec("UPDATE wallet_spent SET ingot = 20000");
    data = replyOf(link->send(jsonCall(kModule, fn::FUN_CONSUME_DATA)), fn::FUN_CONSUME_DATA);
    EXPECT_EQ(data["myRank"], 1);
    EXPECT_EQ(data["rankList"][0]["name"], "新秀");
}

} // namespace
