// The development store: its offers, and purchases that spend the offer's own
// currency, refuse what they cannot sell and then change nothing.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/GameStore.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <map>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::GameStore;
using tolv::wire::WireMessage;

// Fixture that gives each test its own backend and a newly entered character, so the starting
// balances the tests count on are untouched. Requests go out over link_, and what send() returns
// is taken as the server's whole answer: an empty result therefore means a refusal.
class GameStoreTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-store"),
                                   "Shopper", true, &entry_);
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null link_.
        ASSERT_TRUE(link_);
    }

    std::vector<WireMessage> buy(std::int64_t storeId, std::int64_t units)
    {
        return link_->send(
            devtest::clientMessage(id::CM_STORE_BUY, {{"StoreID", storeId}, {"ItemCount", units}}));
    }

    // The last value of each int-value type among the messages.
    static std::map<std::int64_t, std::int64_t> values(const std::vector<WireMessage>& mail)
    {
        std::map<std::int64_t, std::int64_t> out;
        // A later message of a type overwrites an earlier one, so the map holds final balances.
        // Comparing the whole map also proves that no other int value was reported as changed.
        for (const WireMessage& m : mail)
            if (m.id == id::SM_INTVALUE_CHANGED) out[devtest::intOf(m, "Type")] = devtest::intOf(m, "Value");
        return out;
    }

    // Picks the first offer in the table with this currency that is not limited and whose discount
    // state matches. Tests name a kind of offer instead of an id, so prices can change without
    // breaking them; a table lacking such a kind throws and fails the test.
    static const GameStore::Offer& offerIn(int currency, bool discounted)
    {
        for (const GameStore::Offer& o : GameStore::offers())
            if (o.currency == currency && (o.discountPrice > 0) == discounted && !o.limited) return o;
        throw std::runtime_error("no such offer in the table");
    }

    std::vector<WireMessage> entry_;
    std::unique_ptr<devtest::GameLink> link_;
};

TEST_F(GameStoreTest, TheOfferListCoversEveryPageAndOneLimitedWindowOnTheClock)
{
    const auto mail = link_->send(devtest::clientMessage(id::CM_STORE_DATA));
    const WireMessage* reply = devtest::findIn(mail, id::SM_STORE_DATA);
    ASSERT_TRUE(reply);
    const std::int64_t now = devtest::intOf(*reply, "ServerTime");
    const auto& list = reply->field("StoreItemList")->asList();
    EXPECT_GE(list.size(), 20u);
    int pages = 0, limited = 0;
    for (const auto& item : list) {
        // The flags of the offers are ORed together, so one offer may count for several pages. The
        // expected 15 is 1 + 2 + 4 + 8: each of the four low bits was seen at least once and no
        // higher bit at all.
        pages |= static_cast<int>(devtest::fieldOf("SM_STORE_DATA", item, "PageTypeFlags"));
        const std::int64_t end = devtest::fieldOf("SM_STORE_DATA", item, "LimitEnd");
        // A zero LimitEnd marks an offer without a window; only the others are held against the
        // server's clock.
        if (end == 0) continue;
        ++limited;
        EXPECT_LE(devtest::fieldOf("SM_STORE_DATA", item, "LimitStart"), now);
        EXPECT_GT(end, now);
    }
    EXPECT_EQ(pages, 15);
    EXPECT_EQ(limited, 1);

    // Moves the world's clock by one full window. The next ServerTime must be at least that much
    // later, not exactly, since time may also pass between the two requests.
    backend_.world()->advanceClock(std::chrono::seconds(GameStore::kLimitedWindowSeconds));
    const auto later = link_->send(devtest::clientMessage(id::CM_STORE_DATA));
    ASSERT_TRUE(devtest::findIn(later, id::SM_STORE_DATA));
    EXPECT_GE(devtest::intOf(*devtest::findIn(later, id::SM_STORE_DATA), "ServerTime"),
              now + GameStore::kLimitedWindowSeconds);
}

TEST_F(GameStoreTest, APurchaseSpendsTheOffersOwnCurrencyAndGivesItsPieces)
{
    // A new character holds 10000 gold, 5000 bound gold, 100 ingots and no bound ingots.
    const GameStore::Offer& ingot = offerIn(codes::CI_ID_YB, true);
    // This offer has a discount, so the discount price is charged per unit: at a discount price of
    // 30, two units would leave 100 - 60 = 40.
    auto mail = buy(ingot.storeId, 2);
    EXPECT_EQ(values(mail), (std::map<std::int64_t, std::int64_t>{
                                {codes::INTVALUE_GAMEGOLD, 100 - 2 * ingot.discountPrice}}));
    EXPECT_TRUE(devtest::findIn(mail, id::SM_BAGITEM_ADD) || devtest::findIn(mail, id::SM_ITEM_CHANGE));

    const GameStore::Offer& gold = offerIn(codes::CI_ID_Gold, false);
    // The ingot purchase before this left the gold alone, so the full 10000 is still the starting
    // point. The offer has no discount and its plain price is spent.
    mail = buy(gold.storeId, 1);
    EXPECT_EQ(values(mail),
              (std::map<std::int64_t, std::int64_t>{{codes::INTVALUE_GOLD, 10000 - gold.price}}));

    const GameStore::Offer& bindGold = offerIn(codes::CI_ID_BindGold, false);
    mail = buy(bindGold.storeId, 1);
    EXPECT_EQ(values(mail),
              (std::map<std::int64_t, std::int64_t>{{codes::INTVALUE_BINDGOLD, 5000 - bindGold.price}}));
}

TEST_F(GameStoreTest, RefusedPurchasesSendAndChangeNothing)
{
    // An offer without a discount, so that price is the amount charged in the sums below.
    const GameStore::Offer& ingot = offerIn(codes::CI_ID_YB, false);
    // Bound ingots pay only bound-ingot prices, and there are none; ingots do not stand in.
    EXPECT_TRUE(buy(offerIn(codes::CI_ID_BindYB, false).storeId, 1).empty());
    EXPECT_TRUE(buy(ingot.storeId, 0).empty());
    EXPECT_TRUE(buy(ingot.storeId, GameStore::kMaxUnits + 1).empty());
    EXPECT_TRUE(buy(9999, 1).empty());
    // Integer division gives the units 100 ingots can pay for, and one more is too many: at a
    // price of 30, 100 / 30 + 1 = 4 units would cost 120.
    EXPECT_TRUE(buy(ingot.storeId, 100 / ingot.price + 1).empty()); // more than 100 ingots
    for (const GameStore::Offer& o : GameStore::offers())
        if (o.currency == 145) {
            EXPECT_TRUE(buy(o.storeId, 1).empty()) << "a currency the wallet lacks";
        }
    // What was refused left the ingots whole.
    auto mail = buy(ingot.storeId, 1);
    // If any refusal above had taken ingots, the balance would be lower than 100 less this one
    // purchase. A missing balance message reads as 0 here, because operator[] adds an absent key.
    EXPECT_EQ(values(mail)[codes::INTVALUE_GAMEGOLD], 100 - ingot.price);
}

} // namespace
