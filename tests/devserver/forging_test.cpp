// Strengthening worn equipment on the development game server: the price of every level
// on the way, the offer for what is missing and its purchase, the role level's cap and
// the refusals, kept for the next stay.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServers.h"
#include "devserver/features/Forging.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Strength.h"
#include "devserver/features/Wallet.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::Items;
using devserver::Wallet;
using devtest::clientMessage;
using devtest::intOf;
using tolv::wire::WireMessage;

class ForgingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(store->open(dir.path() + "/game.db", &error)) << error;
        player.roleId = 41;
        player.level = 5;
        enter();
    }
    // A new stay of the character: its features entered afresh from the store.
    void enter()
    {
        features.clear();
        features.push_back(std::make_unique<Wallet>());
        features.push_back(std::make_unique<Items>());
        features.push_back(std::make_unique<devserver::Forging>());
        ctx = std::make_unique<devserver::PlayerContext>(devserver::PlayerContext{
            world, player, state, 1, 1, [this](const WireMessage& m) { sent.push_back(m); }, &features});
        for (auto& f : features) f->onEnter(*ctx);
        sent.clear();
    }
    // The answer to one request (an empty message when none came).
    WireMessage strengthen(std::int64_t recog, int target, int operCode)
    {
        sent.clear();
        const WireMessage request = clientMessage(
            id::CM_REQ_STRENGTHEQUIP, {{"EquipRecogId", recog}, {"StrengthTargLv", target}, {"OperCode", operCode}});
        for (auto& f : features)
            if (f->onMessage(*ctx, request)) break;
        for (const WireMessage& m : sent)
            if (m.id == id::SM_ACK_STRENGTHEQUIP) return m;
        return {};
    }
    const Items::Instance& weapon() { return *ctx->feature<Items>()->worn(devserver::slot::WEAPON); }
    int luck()
    {
        for (const Items::Ability& a : weapon().abilities)
            if (a.id == devserver::ability::kLuck) return a.base;
        return 0;
    }
    void setLuck(int value)
    {
        ctx->feature<Items>()->changeWorn(*ctx, devserver::slot::WEAPON, [value](Items::Instance& item) {
            std::erase_if(item.abilities, [](const Items::Ability& a) { return a.id == devserver::ability::kLuck; });
            item.abilities.push_back({devserver::ability::kLuck, value, 0, 0});
        });
    }
    // The answer's value of a rate query (number 1266) or a blessing (1267).
    std::int64_t bless(int number, int oil, int luckItems, int protect)
    {
        sent.clear();
        const WireMessage request =
            clientMessage(number, {{"OilItemNum", oil}, {"AddLuckItemNum", luckItems}, {"ProtectUnluckItemNum", protect}});
        for (auto& f : features)
            if (f->onMessage(*ctx, request)) break;
        for (const WireMessage& m : sent) {
            if (m.id == id::SM_ACK_ADDLUCKPROP) return intOf(m, "SuccessProp");
            if (m.id == id::SM_ACK_ADDLUCK) return intOf(m, "RetCode");
        }
        return -100;
    }
    std::int64_t held(int itemId) { return Items::countIn(*ctx, itemId); }
    // The JSON answer of an infusion function.
    nlohmann::json soul(int func, const nlohmann::json& request = nlohmann::json::object())
    {
        sent.clear();
        for (auto& f : features)
            if (f->onJson(*ctx, codes::MODULE_ID_EQUIP_ZHULING, func, request)) break;
        for (const WireMessage& m : sent)
            if (m.id == id::SM_ACK_JSONFUNCTION) return nlohmann::json::parse(devtest::textOf(m, "JsonData"));
        return nullptr;
    }
    std::int64_t stones() { return Items::countIn(*ctx, devserver::itemid::kStrengthStone); }
    std::int64_t amount(Wallet::Kind kind) { return ctx->feature<Wallet>()->amount(kind); }

    devtest::TempDir dir;
    std::shared_ptr<devserver::Store> store = std::make_shared<devserver::Store>();
    devserver::GameWorld world{store, {}, false};
    devserver::PlayerView player;
    devserver::CharacterState state;
    std::vector<WireMessage> sent;
    std::vector<std::unique_ptr<devserver::GameFeature>> features;
    std::unique_ptr<devserver::PlayerContext> ctx;
};

TEST_F(ForgingTest, EveryLevelOnTheWayIsPricedAndWhatIsMissingIsBoughtWithIngots)
{
    const std::int64_t recog = weapon().recogId;
    ASSERT_EQ(weapon().strengthLv, 0);
    ASSERT_EQ(stones(), 3);
    const std::int64_t gold = Wallet::goldOf(*ctx), ingots = amount(Wallet::Ingot);

    // Levels 1 to 3 cost 500 + 1000 + 1500 gold and 1 + 1 + 2 stones: one stone short.
    WireMessage offer = strengthen(recog, 3, 0);
    EXPECT_EQ(intOf(offer, "OperCode"), codes::kStrengthenBuyMissing);
    EXPECT_EQ(intOf(offer, "EquipRecogId"), recog);
    EXPECT_EQ(intOf(offer, "StrengthTargLv"), 3);
    EXPECT_EQ(intOf(offer, "NeedGoldNum"), 0);
    EXPECT_EQ(intOf(offer, "NeedStoneNum"), 1);
    EXPECT_EQ(intOf(offer, "NeedYBNum"), devserver::Strength::ingotPrice(0, 1));
    EXPECT_EQ(weapon().strengthLv, 0) << "an offer changes nothing";

    EXPECT_EQ(intOf(strengthen(recog, 3, 1), "OperCode"), codes::kStrengthenDone);
    EXPECT_EQ(weapon().strengthLv, 3);
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(Wallet::goldOf(*ctx), gold - 3000);
    EXPECT_EQ(amount(Wallet::BindGold), Wallet::kStart[Wallet::BindGold] - 3000) << "bound gold first";
    EXPECT_EQ(amount(Wallet::Ingot), ingots - devserver::Strength::ingotPrice(0, 1));
    bool redrawn = false;
    for (const WireMessage& m : sent) redrawn |= m.id == id::SM_EQUIP_ADD;
    EXPECT_TRUE(redrawn) << "the new record comes before the answer";

    // A target past the role level stops at it.
    offer = strengthen(recog, 99, 0);
    EXPECT_EQ(intOf(offer, "NeedStoneNum"), 2 + 3);
    EXPECT_EQ(intOf(strengthen(recog, 99, 1), "OperCode"), codes::kStrengthenDone);
    EXPECT_EQ(weapon().strengthLv, 5);

    enter();
    EXPECT_EQ(weapon().strengthLv, 5) << "kept for the next stay";
    EXPECT_EQ(weapon().strengthRealLv, 5);
}

TEST_F(ForgingTest, RefusalsChangeNothing)
{
    const std::int64_t recog = weapon().recogId;
    const std::int64_t wing = ctx->feature<Items>()->worn(devserver::slot::WING)->recogId;
    struct Case {
        const char* what;
        std::int64_t recog;
        int level, target, operCode, code;
    } const cases[] = {
        {"the wing has its own road", wing, 5, 1, 0, codes::kStrengthenRefused},
        {"an item not worn", 987654, 5, 1, 0, codes::kStrengthenRefused},
        {"an unknown operation", recog, 5, 1, 7, codes::kStrengthenRefused},
        {"at the role level", recog, 0, 1, 0, codes::kStrengthenRefused},
        {"more ingots than the player has", recog, 60, 60, 1, codes::kStrengthenIngotsShort},
    };
    for (const Case& c : cases) {
        player.level = c.level;
        const std::int64_t gold = Wallet::goldOf(*ctx), ingots = amount(Wallet::Ingot);
        EXPECT_EQ(intOf(strengthen(c.recog, c.target, c.operCode), "OperCode"), c.code) << c.what;
        EXPECT_EQ(weapon().strengthLv, 0) << c.what;
        EXPECT_EQ(Wallet::goldOf(*ctx), gold) << c.what;
        EXPECT_EQ(amount(Wallet::Ingot), ingots) << c.what;
        EXPECT_EQ(stones(), 3) << c.what;
    }
}

TEST_F(ForgingTest, BlessingSpendsOilTheLuckItemRaisesTheRateAndProtectionKeepsTheLuck)
{
    using devserver::Forging;
    namespace item = devserver::itemid;
    ASSERT_EQ(luck(), 0);
    ASSERT_EQ(held(item::kBlessingOil), 10);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 1, 0, 0), 100);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 0, 1, 1), 0) << "no oil, no chance";
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 1, 0, 0), codes::kBlessDone) << "sure at luck 0";
    EXPECT_EQ(luck(), 1);
    EXPECT_EQ(held(item::kBlessingOil), 9);
    EXPECT_EQ(held(item::kLuckItem), 3) << "only what is put in is spent";

    setLuck(8);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 1, 0, 0), Forging::blessRate(8, false));
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 1, 1, 0), Forging::blessRate(8, true));
    EXPECT_LT(Forging::blessRate(8, false), Forging::blessRate(8, true));
    // Protected, a failure keeps the luck; the first unprotected failure lowers it.
    std::int64_t code = codes::kBlessDone;
    for (int i = 0; i < 30 && code == codes::kBlessDone && luck() == 8; ++i) code = bless(id::CM_REQ_ADDLUCK, 1, 0, 1);
    if (code == codes::kBlessFailedKept) {
        EXPECT_EQ(luck(), 8);
    }
    setLuck(8);
    code = codes::kBlessDone;
    for (int i = 0; i < 30 && luck() >= 8 && luck() < 9; ++i) code = bless(id::CM_REQ_ADDLUCK, 1, 0, 0);
    EXPECT_TRUE((code == codes::kBlessDone && luck() == 9) || (code == codes::kBlessFailedLowered && luck() == 7))
        << code << " " << luck();

    setLuck(9);
    const std::int64_t oil = held(item::kBlessingOil);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 1, 1, 1), codes::kBlessAtMax);
    EXPECT_EQ(held(item::kBlessingOil), oil) << "a refusal spends nothing";
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 0, 1, 0), codes::kBlessNoOil);

    setLuck(-3);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 1, 0, 0), codes::kBlessDone);
    EXPECT_EQ(luck(), -2) << "a curse is lifted one step at a time";
    enter();
    EXPECT_EQ(luck(), -2) << "kept for the next stay";
}

TEST_F(ForgingTest, InfusionRaisesTheSoulWithStonesAndRecyclingGivesThemBack)
{
    using devserver::Forging;
    const int stone = devserver::itemid::kSpiritStone;
    ASSERT_EQ(held(stone), 5);
    nlohmann::json info = soul(codes::FUNC_ZHULING_QUERY);
    EXPECT_EQ(info.value("curLv", -1), 0);
    EXPECT_EQ(info.value("maxLv", -1), 10);
    EXPECT_EQ(info.value("nextChangeShowLv", -1), 5);
    EXPECT_EQ(info["nextAbility"][0].value("value", -1), Forging::kSoulBonusPerLevel);

    // Levels 1 to 4 take 1 + 1 + 1 + 2 stones; the fifth finds 2 missing and buys them.
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", 0}}).value("retCode", 0), 1) << level;
    EXPECT_EQ(weapon().soulLevel, 4);
    EXPECT_EQ(held(stone), 0);
    const nlohmann::json offer = soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", 0}});
    EXPECT_EQ(offer.value("retCode", 0), -3);
    EXPECT_EQ(offer.value("nextNeedBuyItemNum", 0), 2);
    EXPECT_EQ(offer.value("needYB", 0), 10);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", "1"}}).value("retCode", 1), 0) << "text is no operation";
    EXPECT_EQ(soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", 1}}).value("retCode", 0), 1);
    EXPECT_EQ(weapon().soulLevel, 5);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_QUERY).value("recycleStoneNum", 0), Forging::soulStonesUpTo(5));

    // Gold gives 70 % of the 7 stones back, and the soul starts again from 0.
    const std::int64_t gold = Wallet::goldOf(*ctx);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_RECYCLE, {{"opertype", 0}}).value("retCode", 0), 1);
    EXPECT_EQ(weapon().soulLevel, 0);
    EXPECT_EQ(held(stone), 7 * 7 / 10);
    EXPECT_EQ(Wallet::goldOf(*ctx), gold - 5000);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_RECYCLE, {{"opertype", 1}}).value("retCode", 0), -2);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_RECYCLE, {{"opertype", 2}}).value("retCode", 1), 0);
    enter();
    EXPECT_EQ(weapon().soulLevel, 0);
    EXPECT_EQ(held(stone), 4);
}

} // namespace
