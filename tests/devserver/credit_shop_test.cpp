// The credit shop as a client reaches it in the game: the goods and today's
// allowances, a purchase paid in credit points into the bag, and the refusals that
// leave points, bag and allowance as they were.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServers.h"
#include "devserver/features/CreditPoints.h"
#include "devserver/features/CreditShop.h"
#include "devserver/features/Items.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <future>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
namespace shop = devserver::codes::CREDIT_SHOP_FUNCID;
using devserver::CreditShop;
using devtest::clientMessage;
using devtest::intOf;
using nlohmann::json;

// Purchases go through the client's link as JSON calls, while points are given and read inside the
// character's own turn. Every answer of the shop is reduced to the remaining allowance per goods
// index.
class CreditShopTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        game_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("shop"), "Shopper");
        ASSERT_TRUE(game_);
        roleId_ = backend_.world()->onlineRoleId("Shopper").value_or(0);
        ASSERT_NE(roleId_, 0);
    }
    // Runs fn in the character's own turn and waits for it.
    void inStay(const std::function<void(devserver::PlayerContext&)>& fn)
    {
        // fn and done are captured by reference, so the wait below must finish before this
        // function returns.
        std::promise<void> done;
        ASSERT_TRUE(backend_.world()->deliverTo(roleId_, [&](devserver::PlayerContext& ctx) {
            fn(ctx);
            done.set_value();
        }));
        done.get_future().wait();
        // Whatever fn caused to be sent is thrown away here, so the next call() does not mix it
        // with its own reply.
        game_->take();
    }
    std::int64_t points()
    {
        // If the character cannot be reached, inStay() returns early and -1 remains, which no
        // expected amount equals.
        std::int64_t out = -1;
        inStay([&](devserver::PlayerContext& ctx) { out = ctx.feature<devserver::CreditPoints>()->amount(); });
        return out;
    }
    // The buy-limit list of the reply to one call: {idx: buycount}.
    std::map<int, int> call(int func, const json& data = nullptr)
    {
        // Without data an empty text is sent instead of JSON. If no limit list comes back the map
        // stays empty, and at() in the tests then throws and fails them.
        std::map<int, int> limits;
        for (const auto& m : game_->send(clientMessage(
                 id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_CREDIT_SHOP},
                                           {"FuncID", func},
                                           {"JsonData", data.is_null() ? std::string() : data.dump()}}))) {
            if (m.id != id::SM_ACK_JSONFUNCTION || intOf(m, "FuncID") != shop::FUNC_ACK_SHOP_BUYINFO) continue;
            for (const json& e : json::parse(m.field("JsonData")->asText())) limits[e["idx"]] = e["buycount"];
        }
        return limits;
    }

    std::unique_ptr<devtest::GameLink> game_;
    std::int64_t roleId_ = 0;
};

// Three stones at 50 points each cost 150, so 350 of the 500 points remain. One purchase can hold
// several pieces, hence the bag grows by 3 * num while the allowance drops by 3.
TEST_F(CreditShopTest, APurchaseIsPaidInPointsIntoTheBagWithinTheDaysAllowance)
{
    const CreditShop::Goods& stone = CreditShop::goods()[0];
    inStay([](devserver::PlayerContext& ctx) { ctx.feature<devserver::CreditPoints>()->give(ctx, 500); });
    const auto first = call(shop::FUNC_QUERY_SHOP_INFO);
    ASSERT_EQ(first.size(), CreditShop::goods().size());
    EXPECT_EQ(first.at(stone.idx), stone.maxDaySell);
    // The bag may already hold some of this item, so the purchase is measured as a difference.
    const std::int64_t before = storedItems(stone.itemId);

    const auto after = call(shop::FUNC_BUY_ITEM, {{"idx", stone.idx}, {"count", 3}});
    EXPECT_EQ(after.at(stone.idx), stone.maxDaySell - 3);
    EXPECT_EQ(storedItems(stone.itemId), before + 3 * stone.num);
    EXPECT_EQ(points(), 500 - 3 * stone.price);

    // A full 24 hours reaches another day whatever the time was, so the test does not depend on
    // when it runs.
    backend_.world()->advanceClock(std::chrono::hours(24));
    EXPECT_EQ(call(shop::FUNC_QUERY_SHOP_INFO).at(stone.idx), stone.maxDaySell) << "a new day, a new allowance";
}

TEST_F(CreditShopTest, RefusedPurchasesChangeNothing)
{
    const CreditShop::Goods& stone = CreditShop::goods()[0];
    // 100 points pay for two stones but not for three, which the fifth refusal below needs.
    inStay([](devserver::PlayerContext& ctx) { ctx.feature<devserver::CreditPoints>()->give(ctx, 100); });
    const std::int64_t before = storedItems(stone.itemId);
    // In order: an unknown index, a count of zero, a negative count, more than the day allows, too
    // few points, an index given as a string, and no object at all.
    const json refused[] = {
        {{"idx", 99}, {"count", 1}},
        {{"idx", stone.idx}, {"count", 0}},
        {{"idx", stone.idx}, {"count", -1}},
        {{"idx", stone.idx}, {"count", stone.maxDaySell + 1}},
        {{"idx", stone.idx}, {"count", 3}}, // 150 points for 100
        {{"idx", "1"}, {"count", 1}},
        json::array(),
    };
    // A refusal is answered with the limit list too, so each round can check that the allowance is
    // still whole.
    for (const json& r : refused) {
        const auto limits = call(shop::FUNC_BUY_ITEM, r);
        EXPECT_EQ(limits.at(stone.idx), stone.maxDaySell) << r;
    }
    EXPECT_EQ(storedItems(stone.itemId), before);
    EXPECT_EQ(points(), 100);

    // A bag without room for the whole purchase takes none of it.
    inStay([](devserver::PlayerContext& ctx) {
        // Fills the bag one item at a time until give() reports failure. The limit of 60 keeps the
        // loop finite, and the counter moves in the body because the loop header has no step.
        auto* items = ctx.feature<devserver::Items>();
        for (int i = 0; i < 60 && items->give(ctx, 2001, 1);) ++i;
    });
    const CreditShop::Goods& gem = CreditShop::goods()[6]; // not in the starter bag
    const std::int64_t gems = storedItems(gem.itemId);
    call(shop::FUNC_BUY_ITEM, {{"idx", gem.idx}, {"count", 1}});
    EXPECT_EQ(storedItems(gem.itemId), gems);
    EXPECT_EQ(points(), 100);
}

} // namespace
