// The development mystery shop: a refresh costs a token while there is one, then bound
// ingots; each offer sells once; the game's clock renews the offers for free.
#include "core/wire/MessageIds.h"
#include "devserver/Feature.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Items.h"
#include "devserver/features/MysteryShop.h"
#include "devserver/features/Wallet.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::MysteryShop;
using nlohmann::json;
using tolv::wire::WireMessage;

// Checks the mystery shop's refresh price, daily limit, one sale per offer and free renewal, using
// the shop info that follows each request and the money messages sent with it. Tokens and money
// are put in the character's hands by grant(), which runs code inside the character's turn and
// waits for its effect. The tests then compare message traffic rather than stored rows: a balance
// that did not move is recognised by the absence of its change message.
class MysteryShopTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-mystery"),
                                   "Seeker");
        ASSERT_TRUE(link_);
        const auto roleId = backend_.world()->onlineRoleId("Seeker");
        ASSERT_TRUE(roleId);
        roleId_ = *roleId;
    }

    // Runs in the character's own turn; returns once its first message has come.
    void grant(devserver::GameWorld::Turn fn)
    {
        ASSERT_TRUE(backend_.world()->deliverTo(roleId_, std::move(fn)));
        for (int i = 0; i < 200; ++i) {
            if (!link_->take().empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the grant did not run";
    }

    // The shop info that follows a call, and the money changes on the way.
    json call(int func, const json& data = nullptr, std::vector<WireMessage>* mail = nullptr)
    {
        const auto got = link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_RANDOM_SHOP},
                                      {"FuncID", func},
                                      {"JsonData", data.is_null() ? std::string() : data.dump()}}));
        // Assigned, not appended, so one vector can serve several calls without old money changes
        // leaking into later checks.
        if (mail) *mail = got;
        for (const auto& m : got)
            if (m.id == id::SM_ACK_JSONFUNCTION &&
                devtest::intOf(m, "FuncID") == codes::FUNC_MYSTERY_SHOP_INFO)
                return json::parse(m.field("JsonData")->asText(), nullptr, false);
        return nullptr;
    }
    // Gives the first new balance reported for this money type. The -1 stands for "no change
    // reported", which is distinct from a balance of 0.
    static std::int64_t valueOf(const std::vector<WireMessage>& mail, int type)
    {
        for (const auto& m : mail)
            if (m.id == id::SM_INTVALUE_CHANGED && devtest::intOf(m, "Type") == type)
                return devtest::intOf(m, "Value");
        return -1;
    }
    std::unique_ptr<devtest::GameLink> link_;
    std::int64_t roleId_ = 0;
};

TEST_F(MysteryShopTest, ARefreshCostsATokenThenBoundIngotsAndTheDayHasThirty)
{
    json shop = call(codes::FUNC_MYSTERY_SHOP_INFO);
    ASSERT_TRUE(shop.is_object());
    EXPECT_EQ(shop["items"].size(), 8u);
    EXPECT_EQ(shop["lefttimes"], 30);
    EXPECT_GT(shop["leftsecond"].get<long long>(), 0);
    EXPECT_LE(shop["leftsecond"].get<long long>(), MysteryShop::kRenewSeconds);
    // The two prices are alternatives: one token, or 20 in bound ingots that plain ingots can top
    // up.
    EXPECT_EQ(shop["needitems"], json::parse(R"([{"id":7323,"num":1},{"id":143,"num":20}])"));

    grant([](devserver::PlayerContext& ctx) {
        ctx.feature<devserver::Items>()->give(ctx, codes::CI_ID_SHUAXINGLIN, 1);
    });
    std::vector<WireMessage> mail;
    shop = call(codes::FUNC_MYSTERY_REFRESH, nullptr, &mail);
    EXPECT_EQ(shop["lefttimes"], 29);
    // Using up a token may be reported as an item removed or as an item changed, so either one
    // counts.
    EXPECT_TRUE(devtest::findIn(mail, id::SM_BAGITEM_DEL) || devtest::findIn(mail, id::SM_ITEM_CHANGE));
    EXPECT_EQ(valueOf(mail, codes::INTVALUE_BINDGAMEGOLD), -1) << "the token paid";

    // No token: bound ingots first, the rest in ingots (a new character holds 100).
    grant([](devserver::PlayerContext& ctx) {
        ctx.feature<devserver::Wallet>()->give(ctx, devserver::Wallet::BindIngot, 15);
    });
    // The price of 20 takes all 15 bound ingots and the missing 5 from the 100 ingots, which
    // leaves 0 and 95.
    shop = call(codes::FUNC_MYSTERY_REFRESH, nullptr, &mail);
    EXPECT_EQ(shop["lefttimes"], 28);
    EXPECT_EQ(valueOf(mail, codes::INTVALUE_BINDGAMEGOLD), 0);
    EXPECT_EQ(valueOf(mail, codes::INTVALUE_GAMEGOLD), 95);

    // Refreshes until the day's are spent: the 31st is refused and costs nothing.
    grant([](devserver::PlayerContext& ctx) {
        ctx.feature<devserver::Wallet>()->give(ctx, devserver::Wallet::Ingot, 1000);
    });
    // Two refreshes are already used, so 28 more make 30. At 20 each they cost 560 of the 1095
    // ingots, so money is left over and the next refusal comes from the day's limit.
    for (int i = 0; i < 28; ++i) call(codes::FUNC_MYSTERY_REFRESH);
    shop = call(codes::FUNC_MYSTERY_REFRESH, nullptr, &mail);
    EXPECT_EQ(shop["lefttimes"], 0);
    EXPECT_EQ(valueOf(mail, codes::INTVALUE_GAMEGOLD), -1);
}

TEST_F(MysteryShopTest, EachOfferSellsOnceUntilTheClockRenewsTheShopForFree)
{
    grant([](devserver::PlayerContext& ctx) {
        auto* wallet = ctx.feature<devserver::Wallet>();
        wallet->give(ctx, devserver::Wallet::Ingot, 1000);
        wallet->give(ctx, devserver::Wallet::BindIngot, 1000);
    });
    json shop = call(codes::FUNC_MYSTERY_SHOP_INFO);
    ASSERT_TRUE(shop.is_object());
    // Offer indexes start at 1, so 0 can mean that none was found. The loop settles on the last
    // offer priced in ingots or bound ingots, since the later checks look for wallet changes.
    int idx = 0;
    for (const auto& o : shop["items"])
        if (o["needid"] == codes::CI_ID_YB || o["needid"] == codes::CI_ID_BindYB) idx = o["idx"];
    ASSERT_GT(idx, 0);
    std::vector<WireMessage> mail;
    shop = call(codes::FUNC_MYSTERY_BUY, {{"idx", idx}}, &mail);
    // The offer with index idx is expected at array position idx - 1.
    EXPECT_FALSE(shop["items"][idx - 1]["canbuy"].get<bool>());
    EXPECT_TRUE(devtest::findIn(mail, id::SM_BAGITEM_ADD) || devtest::findIn(mail, id::SM_ITEM_CHANGE));
    call(codes::FUNC_MYSTERY_BUY, {{"idx", idx}}, &mail);
    EXPECT_FALSE(devtest::findIn(mail, id::SM_INTVALUE_CHANGED)) << "sold once";
    // 0 and 9 lie just outside the eight offers; the others are a string index and a body that is
    // no object.
    for (const json& bad : {json{{"idx", 0}}, json{{"idx", 9}}, json{{"idx", "1"}}, json::array()}) {
        call(codes::FUNC_MYSTERY_BUY, bad, &mail);
        EXPECT_FALSE(devtest::findIn(mail, id::SM_INTVALUE_CHANGED)) << bad.dump();
    }

    // The countdown's request at the renewal time: new offers, no refresh spent.
    backend_.world()->advanceClock(std::chrono::seconds(MysteryShop::kRenewSeconds));
    // This is the same request that costs a token or ingots earlier in the period. No refresh was
    // bought in this test, so the count must still be the full 30, and the offer sold above must
    // be buyable again.
    shop = call(codes::FUNC_MYSTERY_REFRESH, nullptr, &mail);
    EXPECT_EQ(shop["lefttimes"], 30);
    EXPECT_FALSE(devtest::findIn(mail, id::SM_INTVALUE_CHANGED));
    for (const auto& o : shop["items"]) EXPECT_TRUE(o["canbuy"].get<bool>());
}

} // namespace
