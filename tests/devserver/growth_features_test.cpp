// Meridians and the two strengths as a client reaches them in the game: each
// upgrade with its codes and the ingot purchase, kept over a restart.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServerHandler.h"
#include "devserver/GameServers.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Meridians.h"
#include "devserver/features/Strength.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <map>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::findIn;
using devtest::intOf;
using nlohmann::json;
using tolv::wire::WireMessage;

// Drives one character through an in-process backend and checks what the server answers. Every
// message that send receives is appended to seen_, and bagCount, recogOf and player_level work out
// their answers by replaying that log instead of asking the server. They therefore know only what
// has been received since the last play.
class GrowthTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a data directory.
        ASSERT_FALSE(data_.path().empty());
        startBackend(inProcess());
    }
    devserver::Options inProcess() const
    {
        devserver::Options o = options();
        // The tests hand the server object straight to enterGame, so no TCP game servers are
        // started.
        o.tcpGameServers = false;
        return o;
    }
    void restart()
    {
        // The link was made from the backend's servers, so it is released before they stop.
        // Afterwards game_ is null until play is called again, so nothing may be sent in between.
        game_.reset();
        backend_.stop();
        startBackend(inProcess());
    }

    // Into the game as a new (or, with create false, the existing) character.
    void play(const std::string& device, const std::string& name, bool create = true)
    {
        game_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken(device), name,
                                   create, &entry_);
        ASSERT_TRUE(game_);
        // Assignment, not appending: messages from before a restart are dropped, so counts and
        // levels start from the new entry.
        seen_ = entry_;
    }
    // One message to the game server: its replies, also kept in seen_.
    std::vector<WireMessage> send(const WireMessage& m)
    {
        auto mail = game_->send(m);
        seen_.insert(seen_.end(), mail.begin(), mail.end());
        return mail;
    }

    // Returns a copy because the reply found points into mail, which dies here. With no matching
    // reply the result is an empty message, so a test that expects silence must look at send's
    // result itself.
    WireMessage meridian(int number, const WireMessage& request)
    {
        const auto mail = send(request);
        const WireMessage* reply = findIn(mail, number);
        return reply ? *reply : WireMessage{};
    }
    // Code 0 pays with what the character owns and is answered with an offer when that falls
    // short; code 1 also buys the missing part with ingots.
    WireMessage upgradeMeridian(int operCode)
    {
        return meridian(id::SM_ACK_UPGRADE_JINGMAI,
                        clientMessage(id::CM_REQ_UPGRADE_JINGMAI, {{"OperCode", operCode}}));
    }
    // Point 0 asks for the next point to open; any other valid id asks for that very point.
    WireMessage queryMeridian(int point)
    {
        return meridian(id::SM_ACK_JINGMAIINFO, clientMessage(id::CM_REQ_JINGMAIINFO, {{"XueWeiID", point}}));
    }

    // A null argument travels as an empty string, not as the text "null". Without a reply the
    // result is a null json, on which value() throws, so a missing answer still fails the test.
    json callJson(int module, int func, const json& data = nullptr)
    {
        const auto mail = send(clientMessage(id::CM_REQ_JSONFUNCTION,
                                             {{"ModuleID", module},
                                              {"FuncID", func},
                                              {"JsonData", data.is_null() ? std::string() : data.dump()}}));
        // Both ids are compared because other function messages may arrive in the same batch.
        // Parsing with exceptions off yields a discarded value for malformed text.
        for (const auto& m : mail)
            if (m.id == id::SM_ACK_JSONFUNCTION && intOf(m, "ModuleID") == module &&
                intOf(m, "FuncID") == func)
                return json::parse(m.field("JsonData")->asText(), nullptr, false);
        return nullptr;
    }

    // A bag stack's count as the server last reported it (entry list, then adds and changes).
    std::int64_t bagCount(int itemId)
    {
        // List items are positional records without field names, so the record layout of
        // SM_BAGITEM_ADD is borrowed to look fields up by name.
        const auto* shape = tolv::wire::findMessage("SM_BAGITEM_ADD")->body.fields[0].record;
        auto field = [&](const tolv::wire::WireRecord& item, const char* name) {
            const auto* v = tolv::wire::fieldOf(*shape, item, name);
            return v ? v->asInt() : -1;
        };
        // Stacks are tracked by RecogID: a change message is read only for its RecogID and Count,
        // so the item a stack holds has to be remembered from the list.
        std::map<std::int64_t, std::int64_t> byRecog;
        std::map<std::int64_t, std::int64_t> itemOf;
        for (const auto& m : seen_) {
            if (m.id == id::SM_BAGITEM_LIST)
                for (const auto& item : m.field("Items")->asList()) {
                    itemOf[field(item, "RecogID")] = field(item, "ItemID");
                    byRecog[field(item, "RecogID")] = field(item, "Count");
                }
            // Later messages overwrite earlier ones, so seen_ must stay in arrival order: a stack
            // listed with 5 and then changed to 4 counts as 4.
            if (m.id == id::SM_ITEM_CHANGE) byRecog[intOf(m, "RecogID")] = intOf(m, "Count");
        }
        std::int64_t total = 0;
        // Adds up all stacks of the item. A stack without a list entry gets item 0 from the map
        // and so stays out of other items' totals.
        for (auto [recog, count] : byRecog)
            if (itemOf[recog] == itemId) total += count;
        return total;
    }
    // The RecogID of the first listed stack of the item, or 0 if there is none. Only bag lists are
    // searched, so the answer does not show whether the stack has since been used up or dropped.
    std::int64_t recogOf(int itemId)
    {
        const auto* shape = tolv::wire::findMessage("SM_BAGITEM_ADD")->body.fields[0].record;
        for (const auto& m : seen_)
            if (m.id == id::SM_BAGITEM_LIST)
                for (const auto& item : m.field("Items")->asList())
                    if (tolv::wire::fieldOf(*shape, item, "ItemID")->asInt() == itemId)
                        return tolv::wire::fieldOf(*shape, item, "RecogID")->asInt();
        return 0;
    }

    // The role level as the server last reported it.
    std::int64_t player_level()
    {
        // Level 1 is assumed until a level message arrives; after that the last one counts.
        std::int64_t level = 1;
        for (const auto& m : seen_)
            if (m.id == id::SM_INTVALUE_CHANGED && intOf(m, "Type") == codes::INTVALUE_LEVEL)
                level = intOf(m, "Value");
        return level;
    }

    std::unique_ptr<devtest::GameLink> game_;
    // All messages of the current session in arrival order, beginning with those of the entry.
    std::vector<WireMessage> seen_;
    // The entry's messages alone, so that a test can tell what the server sent unasked from later
    // replies.
    std::vector<WireMessage> entry_;
};

// Roads are ten points long: points 1 to 20 make up roads 1 and 2, and point 21 begins road 3.
TEST_F(GrowthTest, AMeridianRoadIsCompletedWithBoughtStonesAndKeptOverARestart)
{
    play("dev-meridian", "Pulse");
    // A new character is asked the first point; an id outside the map gets nothing.
    WireMessage first = queryMeridian(0);
    EXPECT_EQ(intOf(first, "RetCode"), 1);
    EXPECT_EQ(intOf(first, "OpenXueWeiID"), 0);
    EXPECT_EQ(intOf(first, "QueryXueWeiID"), 1);
    EXPECT_EQ(first.field("JingMaiAbility")->asList().size(), 2u);
    // The batch is searched directly because queryMeridian would turn the missing reply into an
    // empty message.
    EXPECT_FALSE(
        findIn(send(clientMessage(id::CM_REQ_JINGMAIINFO, {{"XueWeiID", 121}})), id::SM_ACK_JINGMAIINFO));

    // The starter kit's 30 blood stones open roads 1 and 2; point 21 then offers the purchase.
    std::int64_t road2Skill = 0;
    // Each reply already describes the following point: opening 19 shows the skill of point 20
    // (601, road 2), and opening 20 shows that of point 21 (602, road 3).
    for (int p = 1; p <= 20; ++p) {
        const WireMessage done = upgradeMeridian(0);
        ASSERT_EQ(intOf(done, "RetCode"), 1) << p;
        EXPECT_EQ(intOf(done, "OpenXueWeiID"), p);
        EXPECT_EQ(intOf(done, "QueryXueWeiID"), p + 1) << "the reply describes the next point";
        if (p == 19) road2Skill = intOf(done, "PrizeSkillID");
        if (p == 20) {
            EXPECT_EQ(intOf(done, "PrizeSkillID"), 602) << "the next point is road 3's";
        }
    }
    const WireMessage offer = upgradeMeridian(0);
    EXPECT_EQ(intOf(offer, "RetCode"), -2);
    EXPECT_EQ(intOf(offer, "NeedGoldNum"), 0) << "gold suffices";
    EXPECT_EQ(intOf(offer, "NeedBloodStoneNum"), 3) << "the bag has none left";
    // The price is worked out from the shortfall, here no gold and 3 stones, which are the two
    // numbers checked above.
    EXPECT_EQ(intOf(offer, "NeedYBNum"), devserver::Meridians::ingotPrice(0, 3));
    EXPECT_EQ(intOf(offer, "OpenXueWeiID"), 20) << "a refused upgrade opens nothing";
    const WireMessage bought = upgradeMeridian(1);
    EXPECT_EQ(intOf(bought, "RetCode"), 1);
    EXPECT_EQ(intOf(bought, "OpenXueWeiID"), 21);
    EXPECT_EQ(road2Skill, 601) << "point 20 is still road 2's";

    // Buying on until the ingots run short.
    int opened = 21;
    // The count is compared first, so no upgrade is sent once 30 points are open, and a refused
    // one is not counted. That keeps opened equal to the server's own number for the check after
    // the restart.
    std::int64_t code = 1;
    while (opened < 30 && (code = intOf(upgradeMeridian(1), "RetCode")) == 1) ++opened;
    // Had the ingots lasted to point 30, code would still be 1 and this would fail.
    EXPECT_EQ(code, -3);
    EXPECT_GT(opened, 21);

    restart();
    play("dev-meridian", "Pulse", false);
    const WireMessage again = queryMeridian(0);
    EXPECT_EQ(intOf(again, "OpenXueWeiID"), opened);
    EXPECT_EQ(intOf(again, "QueryXueWeiID"), opened + 1);
    // Asking for point 5, which is long open, describes point 5 and not the next one to open.
    EXPECT_EQ(intOf(queryMeridian(5), "QueryXueWeiID"), 5);
}

// Needs no backend, as the point data comes from a static function.
TEST(MeridianPrices, LevelNeedsAndRoadSkillsFollowThePoint)
{
    // Point 31 is the first of road 4, and point 120 below is the last of road 12.
    const auto p31 = devserver::Meridians::point(31, 1);
    EXPECT_EQ(p31.needLevel, 2);
    EXPECT_EQ(devserver::Meridians::point(100, 1).skill, 609) << "road 10 teaches the career's own skill";
    EXPECT_EQ(devserver::Meridians::point(120, 3).skill, 617);
}

TEST_F(GrowthTest, BothStrengthsUpgradeTheHpMpOneThroughThePurchaseAndBothAreKept)
{
    play("dev-strength", "Sturdy");
    // HP/MP: the first level is paid from the bag's strong blood.
    json hpmp = callJson(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_QUERY);
    EXPECT_EQ(hpmp.value("curLv", -1), 0);
    EXPECT_EQ(hpmp.value("nextNeedItemID", 0), devserver::itemid::kStrongBlood);
    EXPECT_EQ(hpmp["curAbility"].size(), 2u);
    // Remembered as a baseline, so the check below holds whatever amount the character starts
    // with.
    const std::int64_t blood = bagCount(devserver::itemid::kStrongBlood);
    ASSERT_GT(blood, 0);
    EXPECT_EQ(callJson(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_UPGRADE, {{"opertype", 0}})
                  .value("retCode", 0),
              1);
    EXPECT_EQ(bagCount(devserver::itemid::kStrongBlood), blood - 1);
    // Strength level 1 already equals role level 1. The purchase code is used to show that paying
    // does not lift the limit.
    EXPECT_EQ(callJson(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_UPGRADE, {{"opertype", 1}})
                  .value("retCode", 0),
              -1)
        << "the level may not pass the role level";

    // Inner strength: no experience until a pill is used.
    json inner = callJson(codes::MODULE_ID_INNER_STRENGTH, codes::FUNC_STRENGTH_QUERY);
    EXPECT_EQ(inner.value("curTotalExp", -1), 0);
    EXPECT_EQ(inner.value("nextNeedExp", 0), devserver::Strength::innerNeed(0));
    // The inner strength is paid with experience, so the request carries no opertype; -2 means too
    // little of it.
    EXPECT_EQ(callJson(codes::MODULE_ID_INNER_STRENGTH, codes::FUNC_STRENGTH_UPGRADE).value("retCode", 0),
              -2);
    send(clientMessage(id::CM_USEITEM,
                       {{"RecogID", recogOf(devserver::itemid::kInnerStrengthPill)}, {"UseCount", 1}}));
    // One pill gives 100 experience, which is enough for the first level.
    EXPECT_EQ(callJson(codes::MODULE_ID_INNER_STRENGTH, codes::FUNC_STRENGTH_QUERY).value("curTotalExp", -1),
              100);
    EXPECT_EQ(callJson(codes::MODULE_ID_INNER_STRENGTH, codes::FUNC_STRENGTH_UPGRADE).value("retCode", 0), 1);

    // A level up, then without the strong blood: the offer, and the purchase covers it.
    for (int i = 0; i < 20 && player_level() < 2; ++i)
        send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_UI},
                                                     {"FuncID", codes::CLICK_BUTTON},
                                                     {"JsonData", json{{"btnid", "dev_exp"}}.dump()}}));
    // The loop gives up after 20 presses, so a button that grants nothing ends in this failure
    // instead of a hang. Role level 2 is required for the second strength level below.
    ASSERT_EQ(player_level(), 2);
    // The stack keeps the RecogID it had in the entry list although one piece has been spent, so
    // the whole rest is dropped and exactly one piece is missing next.
    send(clientMessage(id::CM_DROPITEM, {{"RecogID", recogOf(devserver::itemid::kStrongBlood)}}));
    json offer = callJson(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_UPGRADE, {{"opertype", 0}});
    EXPECT_EQ(offer.value("retCode", 0), -2);
    EXPECT_EQ(offer.value("nextNeedBuyGoldNum", -1), 0);
    EXPECT_EQ(offer.value("nextNeedBuyItemNum", -1), 1);
    EXPECT_EQ(offer.value("needYB", 0), devserver::Strength::ingotPrice(0, 1));
    EXPECT_EQ(callJson(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_UPGRADE, {{"opertype", 1}})
                  .value("retCode", 0),
              1);

    restart();
    play("dev-strength", "Sturdy", false);
    EXPECT_EQ(callJson(codes::MODULE_ID_HPMP_STRENGTH, codes::FUNC_STRENGTH_QUERY).value("curLv", -1), 2);
    EXPECT_EQ(callJson(codes::MODULE_ID_INNER_STRENGTH, codes::FUNC_STRENGTH_QUERY).value("curLv", -1), 1);
    bool expSent = false;
    // entry_ is searched and not seen_, because replies to the queries just made must not satisfy
    // this check.
    for (const auto& m : entry_)
        expSent |=
            m.id == id::SM_INTVALUE_CHANGED && intOf(m, "Type") == codes::INTVALUE_STORE_INNERSTRENGTH_EXP;
    EXPECT_TRUE(expSent) << "the entry tells the client its inner-strength experience";
}

} // namespace

namespace {

// Pills that another feature reports as used raise the inner strength, which then levels.
TEST(StrengthFeature, UsedPillsGiveInnerExperienceThatTheUpgradeSpends)
{
    // Runs the feature on a hand-built context without a server. The directory is declared first
    // and so destroyed last, after the store and world that use its file.
    devtest::TempDir dir;
    auto store = std::make_shared<devserver::Store>();
    std::string error;
    ASSERT_TRUE(store->open(dir.path() + "/game.db", &error)) << error;
    devserver::GameWorld world(store, {}, false);
    devserver::PlayerView player;
    // The role id is the key under which the levels are loaded again at the end.
    player.roleId = 41;
    player.level = 5;
    devserver::CharacterState state;
    std::vector<WireMessage> sent;
    // The context keeps a pointer to this list, so the list must outlive it; feature() finds the
    // strength in it by type.
    std::vector<std::unique_ptr<devserver::GameFeature>> features;
    features.push_back(std::make_unique<devserver::Strength>());
    devserver::PlayerContext ctx{
        world, player, state, 1, 1, [&](const WireMessage& m) { sent.push_back(m); }, &features};
    auto* strength = ctx.feature<devserver::Strength>();
    strength->onEnter(ctx);

    // -1 means that no experience message was sent at all, which keeps it apart from a reported 0.
    auto lastExp = [&] {
        std::int64_t exp = -1;
        for (const auto& m : sent)
            if (m.id == id::SM_INTVALUE_CHANGED &&
                intOf(m, "Type") == codes::INTVALUE_STORE_INNERSTRENGTH_EXP)
                exp = intOf(m, "Value");
        return exp;
    };
    EXPECT_EQ(lastExp(), 0);
    // Two pills give 2 * 100 = 200. The other item adds nothing, and the negative count is
    // ignored; if it were counted, the total would fall to -100.
    ctx.broadcast("item_used", {{"item", 6101}, {"count", 2}});
    ctx.broadcast("item_used", {{"item", 6031}, {"count", 5}}); // no pill
    ctx.broadcast("item_used", {{"item", 6101}, {"count", -3}});
    EXPECT_EQ(lastExp(), 200);
    // The first level costs 100 of the 200, which leaves the 100 checked below.
    ASSERT_TRUE(
        strength->onJson(ctx, codes::MODULE_ID_INNER_STRENGTH, codes::FUNC_STRENGTH_UPGRADE, nullptr));
    EXPECT_EQ(strength->levels().inner, 1);
    EXPECT_EQ(lastExp(), 100);

    // Read back through the static loader, independent of the feature object: the upgrade itself
    // has stored the levels, with no leave or save step in between.
    const auto kept = devserver::Strength::load(*store, 41);
    EXPECT_EQ(kept.inner, 1);
    EXPECT_EQ(kept.innerExp, 100);
}

} // namespace
