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

// The fixture runs the features in process, without a connection. Each helper builds one request,
// offers it to the features in their order until one reports it handled, and picks the answer out
// of sent, which the context's callback fills. Tests then compare the answer with the state read
// through ctx, and call enter() again to see what outlasts a stay.
class ForgingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be open before enter(), since the features read it as they come in. A
        // fatal failure here keeps the test body from running.
        std::string error;
        ASSERT_TRUE(store->open(dir.path() + "/game.db", &error)) << error;
        player.roleId = 41;
        // Level 5 is the cap the first test runs into: a strengthening target of 99 ends at 5.
        player.level = 5;
        enter();
    }
    // A new stay of the character: its features entered afresh from the store.
    void enter()
    {
        // Dropping the old features discards whatever they held in memory. The store, world,
        // player and state members live on, so a value found after a second enter() must have
        // reached one of those.
        features.clear();
        features.push_back(std::make_unique<Wallet>());
        features.push_back(std::make_unique<Items>());
        features.push_back(std::make_unique<devserver::Forging>());
        // The context receives a pointer to the features vector, which is why the vector is filled
        // first and why both are members. The callback appends to sent for as long as this context
        // is in use.
        ctx = std::make_unique<devserver::PlayerContext>(devserver::PlayerContext{
            world, player, state, 1, 1, [this](const WireMessage& m) { sent.push_back(m); }, &features});
        for (auto& f : features) f->onEnter(*ctx);
        // Entry messages are thrown away, so that a test sees only what its own requests cause.
        sent.clear();
    }
    // The answer to one request (an empty message when none came).
    WireMessage strengthen(std::int64_t recog, int target, int operCode)
    {
        // Cleared before the request and not after the answer: everything sent along with the
        // answer can still be inspected once this returns.
        sent.clear();
        const WireMessage request = clientMessage(
            id::CM_REQ_STRENGTHEQUIP, {{"EquipRecogId", recog}, {"StrengthTargLv", target}, {"OperCode", operCode}});
        // The first feature that returns true ends the round, so one request is handled at most
        // once.
        for (auto& f : features)
            if (f->onMessage(*ctx, request)) break;
        for (const WireMessage& m : sent)
            if (m.id == id::SM_ACK_STRENGTHEQUIP) return m;
        return {};
    }
    // The slot must be filled, because the pointer is dereferenced unchecked. Ask again after
    // enter() instead of keeping the reference: the Items feature that owned the piece is gone by
    // then.
    const Items::Instance& weapon() { return *ctx->feature<Items>()->worn(devserver::slot::WEAPON); }
    int luck()
    {
        // A weapon without a luck line counts as luck 0, which is how the blessing test finds it
        // at the start.
        for (const Items::Ability& a : weapon().abilities)
            if (a.id == devserver::ability::kLuck) return a.base;
        return 0;
    }
    void setLuck(int value)
    {
        // The old luck line is erased before the new one is added. With two lines, luck() would
        // return the first, which is the old value. The second member of the new line is the base
        // that luck() reads.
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
        // The two requests have different answers, and the id tells which field holds the result:
        // a rate in SuccessProp or a code in RetCode.
        for (const WireMessage& m : sent) {
            if (m.id == id::SM_ACK_ADDLUCKPROP) return intOf(m, "SuccessProp");
            if (m.id == id::SM_ACK_ADDLUCK) return intOf(m, "RetCode");
        }
        // No answer must not look like a rate of 0, which one of the checks expects.
        return -100;
    }
    std::int64_t held(int itemId) { return Items::countIn(*ctx, itemId); }
    // The JSON answer of a function of a module.
    nlohmann::json call(int module, int func, const nlohmann::json& request = nlohmann::json::object())
    {
        // Same course as strengthen(), but through onJson, with module and function numbers in
        // place of a message id.
        sent.clear();
        for (auto& f : features)
            if (f->onJson(*ctx, module, func, request)) break;
        for (const WireMessage& m : sent)
            if (m.id == id::SM_ACK_JSONFUNCTION) return nlohmann::json::parse(devtest::textOf(m, "JsonData"));
        // With no answer the result is a JSON null, and calling value() on it throws. A request
        // nobody handled therefore fails the test even where a default would have matched.
        return nullptr;
    }
    nlohmann::json soul(int func, const nlohmann::json& request = nlohmann::json::object())
    {
        return call(codes::MODULE_ID_EQUIP_ZHULING, func, request);
    }
    nlohmann::json stars(int func, const nlohmann::json& request)
    {
        return call(codes::MODULE_ID_EQUIP_SHENGXING, func, request);
    }
    nlohmann::json refine(int func, const nlohmann::json& request)
    {
        return call(codes::MODULE_ID_EQUIP_RANDOM_ABILITY, func, request);
    }
    // The first bag piece of an item id; none when the bag has none.
    const Items::Instance* bagPiece(int itemId, bool bound)
    {
        // Both the id and the binding must match; a piece of the same id in the other binding
        // state is passed over. The pointer refers to the piece held by Items, so copy its recogId
        // before a request that may consume it.
        for (const Items::Instance* item : ctx->feature<Items>()->bagList())
            if (item->itemId == itemId && ((item->flags & devserver::flag::BIND) != 0) == bound) return item;
        return nullptr;
    }
    const Items::Instance& wornAt(int slot) { return *ctx->feature<Items>()->worn(slot); }
    int randomOf(const Items::Instance& item, int abilityId)
    {
        // Reads the random part of the line, where a kept refine is written, and not the base that
        // luck() uses. A missing line gives 0.
        for (const Items::Ability& a : item.abilities)
            if (a.id == abilityId) return a.random;
        return 0;
    }
    std::int64_t stones() { return Items::countIn(*ctx, devserver::itemid::kStrengthStone); }
    std::int64_t amount(Wallet::Kind kind) { return ctx->feature<Wallet>()->amount(kind); }

    // Members are destroyed in reverse order. Declared first, the directory goes last, after the
    // world and the store whose file lies in it.
    devtest::TempDir dir;
    std::shared_ptr<devserver::Store> store = std::make_shared<devserver::Store>();
    // The world takes the store while it is still closed; SetUp opens it before any feature is
    // entered.
    devserver::GameWorld world{store, {}, false};
    devserver::PlayerView player;
    devserver::CharacterState state;
    std::vector<WireMessage> sent;
    // Declared ahead of ctx, so the context that points to this vector is destroyed first.
    std::vector<std::unique_ptr<devserver::GameFeature>> features;
    std::unique_ptr<devserver::PlayerContext> ctx;
};

TEST_F(ForgingTest, EveryLevelOnTheWayIsPricedAndWhatIsMissingIsBoughtWithIngots)
{
    // The id is copied, since weapon() returns a reference into the live item and the requests
    // below change that item.
    const std::int64_t recog = weapon().recogId;
    ASSERT_EQ(weapon().strengthLv, 0);
    ASSERT_EQ(stones(), 3);
    const std::int64_t gold = Wallet::goldOf(*ctx), ingots = amount(Wallet::Ingot);

    // Levels 1 to 3 cost 500 + 1000 + 1500 gold and 1 + 1 + 2 stones: one stone short.
    WireMessage offer = strengthen(recog, 3, 0);
    // Four stones are needed and three are held. With OperCode 0 the shortage brings an offer;
    // OperCode 1 further down accepts the purchase.
    EXPECT_EQ(intOf(offer, "OperCode"), codes::kStrengthenBuyMissing);
    EXPECT_EQ(intOf(offer, "EquipRecogId"), recog);
    EXPECT_EQ(intOf(offer, "StrengthTargLv"), 3);
    // The Need fields name the shortage and not the price: 3000 gold is due, but the player has
    // it, so 0 is missing.
    EXPECT_EQ(intOf(offer, "NeedGoldNum"), 0);
    EXPECT_EQ(intOf(offer, "NeedStoneNum"), 1);
    EXPECT_EQ(intOf(offer, "NeedYBNum"), devserver::Strength::ingotPrice(0, 1));
    EXPECT_EQ(weapon().strengthLv, 0) << "an offer changes nothing";

    EXPECT_EQ(intOf(strengthen(recog, 3, 1), "OperCode"), codes::kStrengthenDone);
    EXPECT_EQ(weapon().strengthLv, 3);
    // The three held stones and the bought one are all used up: 3 + 1 - 4 = 0.
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(Wallet::goldOf(*ctx), gold - 3000);
    // Bound gold falls by the full 3000, the same amount as the total, so the free gold was left
    // alone.
    EXPECT_EQ(amount(Wallet::BindGold), Wallet::kStart[Wallet::BindGold] - 3000) << "bound gold first";
    EXPECT_EQ(amount(Wallet::Ingot), ingots - devserver::Strength::ingotPrice(0, 1));
    bool redrawn = false;
    // strengthen() returned a copy of the answer and left the rest of the exchange in sent, where
    // the changed item's record is looked for.
    for (const WireMessage& m : sent) redrawn |= m.id == id::SM_EQUIP_ADD;
    EXPECT_TRUE(redrawn) << "the new record comes before the answer";

    // A target past the role level stops at it.
    offer = strengthen(recog, 99, 0);
    // The weapon stands at 3 and the role level is 5, so only levels 4 and 5 are priced, at 2 and
    // 3 stones. None are left from the first purchase, so all five are missing.
    EXPECT_EQ(intOf(offer, "NeedStoneNum"), 2 + 3);
    EXPECT_EQ(intOf(strengthen(recog, 99, 1), "OperCode"), codes::kStrengthenDone);
    EXPECT_EQ(weapon().strengthLv, 5);

    enter();
    // Read from features built anew by enter(), so both level fields were saved and not just held
    // in memory.
    EXPECT_EQ(weapon().strengthLv, 5) << "kept for the next stay";
    EXPECT_EQ(weapon().strengthRealLv, 5);
}

TEST_F(ForgingTest, RefusalsChangeNothing)
{
    // Every row starts from the same weapon at level 0 with three stones, because no row may
    // change anything. A row that did would also upset the rows after it.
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
        // The level is changed without a new enter(), so the feature has to see the player's
        // current level at each request. At level 0 the unstrengthened weapon is already at its
        // cap; at 60 the cap is high enough for the price to exceed the ingots.
        player.level = c.level;
        // Taken anew for each row, so a wrong charge is reported under the row that caused it.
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
    // A query only states the rate. The oil count after the first blessing proves it: two queries
    // and one blessing bring 10 down to 9.
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 1, 0, 0), 100);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 0, 1, 1), 0) << "no oil, no chance";
    // The result can be demanded without a retry because the rate just queried was 100.
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 1, 0, 0), codes::kBlessDone) << "sure at luck 0";
    EXPECT_EQ(luck(), 1);
    EXPECT_EQ(held(item::kBlessingOil), 9);
    EXPECT_EQ(held(item::kLuckItem), 3) << "only what is put in is spent";

    // Luck is set directly to a level where a blessing may fail, so the luck item has a rate to
    // improve.
    setLuck(8);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 1, 0, 0), Forging::blessRate(8, false));
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCKPROP, 1, 1, 0), Forging::blessRate(8, true));
    EXPECT_LT(Forging::blessRate(8, false), Forging::blessRate(8, true));
    // Protected, a failure keeps the luck; the first unprotected failure lowers it.
    std::int64_t code = codes::kBlessDone;
    for (int i = 0; i < 30 && code == codes::kBlessDone && luck() == 8; ++i) code = bless(id::CM_REQ_ADDLUCK, 1, 0, 1);
    // The outcome is random. A success takes the luck to 9 and ends the loop as well, so the luck
    // is compared only when a protected failure was reported.
    if (code == codes::kBlessFailedKept) {
        EXPECT_EQ(luck(), 8);
    }
    setLuck(8);
    code = codes::kBlessDone;
    // The loop ends as soon as the luck leaves 8. Success at 9 and failure at 7 are both accepted,
    // so the test does not hang on the draw; the code must match the direction.
    for (int i = 0; i < 30 && luck() >= 8 && luck() < 9; ++i) code = bless(id::CM_REQ_ADDLUCK, 1, 0, 0);
    EXPECT_TRUE((code == codes::kBlessDone && luck() == 9) || (code == codes::kBlessFailedLowered && luck() == 7))
        << code << " " << luck();

    // At luck 9 the blessing is refused even with oil, luck item and protection all put in.
    setLuck(9);
    const std::int64_t oil = held(item::kBlessingOil);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 1, 1, 1), codes::kBlessAtMax);
    EXPECT_EQ(held(item::kBlessingOil), oil) << "a refusal spends nothing";
    // The luck is still 9 here, yet the answer is about the oil: that check comes before the one
    // for the maximum.
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 0, 1, 0), codes::kBlessNoOil);

    // Below 0 a blessing is expected to succeed at the first try, and it adds one like any other:
    // -3 becomes -2.
    setLuck(-3);
    EXPECT_EQ(bless(id::CM_REQ_ADDLUCK, 1, 0, 0), codes::kBlessDone);
    EXPECT_EQ(luck(), -2) << "a curse is lifted one step at a time";
    enter();
    EXPECT_EQ(luck(), -2) << "kept for the next stay";
}

TEST_F(ForgingTest, InfusionRaisesTheSoulWithStonesAndRecyclingGivesThemBack)
{
    using devserver::Forging;
    // The soul requests below name no slot; they act on the worn weapon, whose soulLevel is
    // compared after them.
    const int stone = devserver::itemid::kSpiritStone;
    ASSERT_EQ(held(stone), 5);
    // The defaults given to value() differ from the expected numbers throughout, so a field
    // missing from the answer cannot pass for a correct one.
    nlohmann::json info = soul(codes::FUNC_ZHULING_QUERY);
    EXPECT_EQ(info.value("curLv", -1), 0);
    EXPECT_EQ(info.value("maxLv", -1), 10);
    EXPECT_EQ(info.value("nextChangeShowLv", -1), 5);
    EXPECT_EQ(info["nextAbility"][0].value("value", -1), Forging::kSoulBonusPerLevel);

    // Levels 1 to 4 take 1 + 1 + 1 + 2 stones; the fifth finds 2 missing and buys them.
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", 0}}).value("retCode", 0), 1) << level;
    // 1 + 1 + 1 + 2 makes 5, exactly the stones the character began with, so the fifth level
    // starts from none.
    EXPECT_EQ(weapon().soulLevel, 4);
    EXPECT_EQ(held(stone), 0);
    // With opertype 0 the missing stones are only offered, 2 of them for 10, and the soul stays at
    // 4.
    const nlohmann::json offer = soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", 0}});
    EXPECT_EQ(offer.value("retCode", 0), -3);
    EXPECT_EQ(offer.value("nextNeedBuyItemNum", 0), 2);
    EXPECT_EQ(offer.value("needYB", 0), 10);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", "1"}}).value("retCode", 1), 0) << "text is no operation";
    // The same request with opertype 1 buys the two stones and uses them at once.
    EXPECT_EQ(soul(codes::FUNC_ZHULING_UPGRADE, {{"opertype", 1}}).value("retCode", 0), 1);
    EXPECT_EQ(weapon().soulLevel, 5);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_QUERY).value("recycleStoneNum", 0), Forging::soulStonesUpTo(5));

    // Gold gives 70 % of the 7 stones back, and the soul starts again from 0.
    const std::int64_t gold = Wallet::goldOf(*ctx);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_RECYCLE, {{"opertype", 0}}).value("retCode", 0), 1);
    EXPECT_EQ(weapon().soulLevel, 0);
    // Integer division rounds down: 7 * 7 / 10 is 49 / 10, so 4 stones come back.
    EXPECT_EQ(held(stone), 7 * 7 / 10);
    // The fee is read against the gold taken just before the recycling, so the earlier purchases
    // do not enter into it.
    EXPECT_EQ(Wallet::goldOf(*ctx), gold - 5000);
    // Neither of these two requests may touch the result of the recycling; the level 0 and the 4
    // stones found after the new stay confirm it.
    EXPECT_EQ(soul(codes::FUNC_ZHULING_RECYCLE, {{"opertype", 1}}).value("retCode", 0), -2);
    EXPECT_EQ(soul(codes::FUNC_ZHULING_RECYCLE, {{"opertype", 2}}).value("retCode", 1), 0);
    enter();
    EXPECT_EQ(weapon().soulLevel, 0);
    EXPECT_EQ(held(stone), 4);
}

TEST_F(ForgingTest, StarUpPricesTheSacrificeTakesItAndKeepsTheStars)
{
    using devserver::Forging;
    namespace slot = devserver::slot;
    const Items::Instance* purple = bagPiece(3302, true); // quality 3 for the purple dress
    const Items::Instance* green = bagPiece(2001, false);  // quality 1: too low
    ASSERT_TRUE(purple && green);
    // The ids are copied now: the purple piece is consumed further down, and its pointer must not
    // be used after that.
    const std::int64_t purpleId = purple->recogId, greenId = green->recogId;
    // An empty sacrifice is allowed and gives the base rate, against which the fed query is
    // measured.
    const nlohmann::json bare = stars(codes::FUNC_SHENGXING_QUERY, {{"equipPos", slot::DRESS}, {"stuffItemIds", nlohmann::json::array()}});
    EXPECT_EQ(bare.value("currStarNum", -1), 0);
    EXPECT_EQ(bare.value("nextStarNum", -1), 1);
    EXPECT_EQ(bare.value("nextAddPower", -1), Forging::starBonus(1));
    EXPECT_EQ(bare.value("needGoldNum", -1), Forging::starGold(0));
    EXPECT_EQ(bare.value("maxStarNum", -1), Forging::kMaxStars);
    const nlohmann::json fed = stars(codes::FUNC_SHENGXING_QUERY, {{"equipPos", slot::DRESS}, {"stuffItemIds", {purpleId}}});
    EXPECT_GT(fed.value("successProp", 0), bare.value("successProp", 0));

    // A piece below the threshold, a repeated piece, text, the wing or no slot: refused, nothing taken.
    const std::int64_t gold = Wallet::goldOf(*ctx);
    // Each entry spoils one thing: the quality, the uniqueness, the type of the id, the slot, or
    // the slot's presence. All are answered with -3 before any cost is taken.
    for (const nlohmann::json& bad :
         {nlohmann::json{{"equipPos", slot::DRESS}, {"stuffItemIds", {greenId}}},
          nlohmann::json{{"equipPos", slot::DRESS}, {"stuffItemIds", {purpleId, purpleId}}},
          nlohmann::json{{"equipPos", slot::DRESS}, {"stuffItemIds", {std::to_string(purpleId)}}},
          nlohmann::json{{"equipPos", slot::WING}, {"stuffItemIds", nlohmann::json::array()}},
          nlohmann::json{{"stuffItemIds", nlohmann::json::array()}}})
        EXPECT_EQ(stars(codes::FUNC_SHENGXING_UPGRADE, bad).value("retcode", 0), -3) << bad.dump();
    EXPECT_EQ(Wallet::goldOf(*ctx), gold);
    // The purple piece was named in two of the refused requests and must still be in the bag for
    // the attempts below.
    ASSERT_NE(ctx->feature<Items>()->bagItem(purpleId), nullptr);

    // Attempts until one succeeds: each takes its gold, the sacrifice goes with the first.
    int attempts = 0, code = 0;
    // Only the first attempt names the purple piece, as it is gone afterwards; later ones send an
    // empty array. Braces around the single id make a one-element array.
    do {
        const nlohmann::json stuff = attempts == 0 ? nlohmann::json{purpleId} : nlohmann::json::array();
        code = stars(codes::FUNC_SHENGXING_UPGRADE, {{"equipPos", slot::DRESS}, {"stuffItemIds", stuff}}).value("retcode", 0);
        // 1 is a success and -2 a failed attempt, which is repeated. Another code, such as -1 for
        // too little gold, stops the test here.
        ASSERT_TRUE(code == 1 || code == -2) << code;
        ++attempts;
    } while (code != 1 && attempts < 30);
    ASSERT_EQ(code, 1);
    EXPECT_EQ(ctx->feature<Items>()->bagItem(purpleId), nullptr);
    // A failure leaves the stars at 0, so every attempt costs the same: three attempts take three
    // times starGold(0).
    EXPECT_EQ(Wallet::goldOf(*ctx), gold - attempts * Forging::starGold(0));
    EXPECT_EQ(wornAt(slot::DRESS).stars, 1);

    // At the highest level, and without the gold.
    ctx->feature<Items>()->changeWorn(*ctx, slot::HELMET, [](Items::Instance& i) { i.stars = Forging::kMaxStars; });
    // The default of -9 keeps a missing retcode from passing as the expected 0.
    EXPECT_EQ(stars(codes::FUNC_SHENGXING_UPGRADE, {{"equipPos", slot::HELMET}, {"stuffItemIds", nlohmann::json::array()}})
                  .value("retcode", -9),
              0);
    // All gold, bound and free, is spent, so the price is the reason left for refusing the boots.
    ctx->feature<Wallet>()->spendGoldPreferBound(*ctx, Wallet::goldOf(*ctx));
    EXPECT_EQ(stars(codes::FUNC_SHENGXING_UPGRADE, {{"equipPos", slot::BOOT}, {"stuffItemIds", nlohmann::json::array()}})
                  .value("retcode", 0),
              -1);
    enter();
    EXPECT_EQ(wornAt(slot::DRESS).stars, 1);
    EXPECT_EQ(wornAt(slot::HELMET).stars, Forging::kMaxStars);
}

TEST_F(ForgingTest, StarInheritanceMovesTheStarsForIngots)
{
    using devserver::Forging;
    namespace slot = devserver::slot;
    // The gold armring has no stars; the gold weapon in the bag has three.
    ASSERT_EQ(wornAt(slot::R_ARMRING).quality, 4);
    ASSERT_EQ(wornAt(slot::R_ARMRING).stars, 0);
    // The binding is part of the search, and the null check has to come before the stars are read.
    const Items::Instance* source = bagPiece(2014, false);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->stars, 3);
    const std::int64_t sourceId = source->recogId;
    // One request serves the pricing, the transfer and the later refusals, so those differ only in
    // the state they meet.
    const nlohmann::json request = {{"equipPos", slot::R_ARMRING}, {"chooseItemId", sourceId}};
    const nlohmann::json price = stars(codes::FUNC_EQUIPSTAR_PASS_CHOOSE, request);
    EXPECT_EQ(price.value("passStarNum", 0), 3);
    EXPECT_EQ(price.value("needYBNum", 0), Forging::passIngots(3));
    EXPECT_EQ(price.value("powerAddRate", 0), Forging::starBonus(3));
    EXPECT_EQ(price.value("chooseItemId", 0), sourceId);
    // Not onto a purple piece, not from a piece without stars.
    EXPECT_EQ(stars(codes::FUNC_EQUIPSTAR_PASS_DONE, {{"equipPos", slot::DRESS}, {"chooseItemId", sourceId}})
                  .value("retcode", -9),
              0);
    // The bound piece has to be in the bag, as its id is read straight from the returned pointer.
    EXPECT_EQ(stars(codes::FUNC_EQUIPSTAR_PASS_DONE,
                    {{"equipPos", slot::R_ARMRING}, {"chooseItemId", bagPiece(3203, true)->recogId}})
                  .value("retcode", -9),
              0);

    // Counted after the two refusals, so the difference below is the price of the one transfer.
    const std::int64_t ingots = amount(Wallet::Ingot);
    EXPECT_EQ(stars(codes::FUNC_EQUIPSTAR_PASS_DONE, request).value("retcode", 0), 1);
    EXPECT_EQ(amount(Wallet::Ingot), ingots - Forging::passIngots(3));
    EXPECT_EQ(wornAt(slot::R_ARMRING).stars, 3);
    ASSERT_NE(ctx->feature<Items>()->bagItem(sourceId), nullptr) << "the source stays";
    // The stars are moved and not copied: the target now has three and the source none.
    EXPECT_EQ(ctx->feature<Items>()->bagItem(sourceId)->stars, 0);
    EXPECT_EQ(stars(codes::FUNC_EQUIPSTAR_PASS_DONE, request).value("retcode", -9), 0) << "the target has stars now";

    // Too few ingots.
    ctx->feature<Items>()->changeBag(*ctx, sourceId, [](Items::Instance& i) { i.stars = 4; });
    // Together with the line before, this makes the transfer possible again, with 4 stars on the
    // source and none on the target. With the ingots spent next, only the price can stand in the
    // way.
    ctx->feature<Items>()->changeWorn(*ctx, slot::R_ARMRING, [](Items::Instance& i) { i.stars = 0; });
    ctx->feature<Wallet>()->spend(*ctx, Wallet::Ingot, amount(Wallet::Ingot));
    EXPECT_EQ(stars(codes::FUNC_EQUIPSTAR_PASS_DONE, request).value("retcode", 0), -1);
    enter();
    // The refused transfer took nothing from the source, and the 4 stars set through changeBag
    // were saved.
    EXPECT_EQ(ctx->feature<Items>()->bagItem(sourceId)->stars, 4);
}

TEST_F(ForgingTest, ARefineIsHeldOverANewStayUntilKeptOrDropped)
{
    using devserver::Forging;
    namespace slot = devserver::slot;
    // The gold armring holds an attack pair and room for one more line.
    const nlohmann::json info = refine(codes::FUNC_EQUIP_RANDOMAB_QUERY, {{"equipPos", slot::R_ARMRING}});
    // The limit counts the line already there, so 2 leaves one free. A value of 0 in
    // createRandomAB means that no result is waiting.
    EXPECT_EQ(info.value("maxRandomABNum", -1), 2);
    EXPECT_EQ(info["createRandomAB"].value("value", -1), 0);
    EXPECT_EQ(info.value("commonNeedGold", 0), Forging::kRefineGold);
    // Fatal, because the next line indexes into the list.
    ASSERT_EQ(info["allRandomABList"].size(), 6u);
    EXPECT_EQ(info["allRandomABList"][0]["colors"].size(), 4u);
    EXPECT_EQ(refine(codes::FUNC_EQUIP_RANDOMAB_QUERY, {{"equipPos", slot::HELMET}}).value("maxRandomABNum", -1), 0);

    // An empty line only at random; a line the piece lacks, or a piece that cannot be refined, is refused.
    auto create = [&](int pos, int type, int src) {
        // createType 0 refines at random and 1 keeps the kind. srcAbilityID names the line to
        // replace, with 0 for the empty one.
        return refine(codes::FUNC_EQUIP_RANDOMAB_CREATE, {{"equipPos", pos}, {"createType", type}, {"srcAbilityID", src}});
    };
    // In order: a directed refine with no line to take the kind from, a source line the piece does
    // not have, and the helmet, whose limit is 0.
    EXPECT_EQ(create(slot::R_ARMRING, 1, 0).value("retCode", -9), 0);
    EXPECT_EQ(create(slot::R_ARMRING, 0, 22).value("retCode", -9), 0);
    EXPECT_EQ(create(slot::HELMET, 0, 0).value("retCode", -9), 0);

    // A directed refine keeps the kind; the result waits, also over a new stay.
    const std::int64_t ingots = amount(Wallet::Ingot);
    const nlohmann::json made = create(slot::R_ARMRING, 1, 8);
    ASSERT_EQ(made.value("retCode", 0), 1);
    EXPECT_EQ(made["createAbility"].value("id", 0), 8);
    // The pair is reported as one ability with two numbers. Once kept, value belongs to ability 8
    // and minvalue to ability 7.
    const int value = made["createAbility"].value("value", 0), low = made["createAbility"].value("minvalue", 0);
    // A directed refine is paid in ingots, while the random one further down takes gold.
    EXPECT_EQ(amount(Wallet::Ingot), ingots - Forging::kRefineIngots);
    EXPECT_EQ(create(slot::R_ARMRING, 0, 8).value("retCode", -9), 0) << "one result at a time";
    enter();
    const nlohmann::json held = refine(codes::FUNC_EQUIP_RANDOMAB_QUERY, {{"equipPos", slot::R_ARMRING}});
    // The waiting result is stored with the piece, so the same value is found again instead of a
    // new draw.
    EXPECT_EQ(held["createRandomAB"].value("value", 0), value);
    EXPECT_EQ(held.value("targAbilityID", 0), 8);

    // Keeping writes both values of the pair into the line.
    EXPECT_EQ(refine(codes::FUNC_EQUIP_RANDOMAB_SAVE, {{"equipPos", slot::R_ARMRING}}).value("retCode", 0), 1);
    EXPECT_EQ(randomOf(wornAt(slot::R_ARMRING), 8), value);
    EXPECT_EQ(randomOf(wornAt(slot::R_ARMRING), 7), low);
    // Saving clears the waiting result, so a second save has nothing to keep and is refused.
    EXPECT_FALSE(wornAt(slot::R_ARMRING).pending);
    EXPECT_EQ(refine(codes::FUNC_EQUIP_RANDOMAB_SAVE, {{"equipPos", slot::R_ARMRING}}).value("retCode", -9), 0);

    // A random refine of the empty line brings a kind the piece lacks; dropping it changes nothing.
    const std::int64_t gold = Wallet::goldOf(*ctx);
    const nlohmann::json second = create(slot::R_ARMRING, 0, 0);
    ASSERT_EQ(second.value("retCode", 0), 1);
    // The default is 8, the very kind that is ruled out, so a missing id fails as well.
    EXPECT_NE(second["createAbility"].value("id", 8), 8);
    EXPECT_EQ(Wallet::goldOf(*ctx), gold - Forging::kRefineGold);
    // Counted while the result is waiting. An unchanged count after the drop shows that a result
    // stays outside the ability list until it is kept.
    const auto before = wornAt(slot::R_ARMRING).abilities.size();
    EXPECT_EQ(refine(codes::FUNC_EQUIP_RANDOMAB_DROP, {{"equipPos", slot::R_ARMRING}}).value("retCode", 0), 1);
    EXPECT_EQ(wornAt(slot::R_ARMRING).abilities.size(), before);
    enter();
    EXPECT_EQ(refine(codes::FUNC_EQUIP_RANDOMAB_QUERY, {{"equipPos", slot::R_ARMRING}})["createRandomAB"].value("value", -1), 0);
}

} // namespace
