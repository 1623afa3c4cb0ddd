// The trading model against a recording game server: the requests' fixed fields, the
// records of each reply kind, the kind-1 order, the unseen marks behind the red dots
// and what reaches the notify widgets.
#include "../GrowthTabsFixture.h"
#include "src/app/views/auction/Model_Auction.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The price follows the deal, so deal 9 costs 109 and records of different deals also differ in
// price. An empty buyer stands for a listing nobody has bought or been offered.
tolv::ConsignTrading entry(long long deal, long long status, const std::string& seller = "卖家",
                           const std::string& buyer = "", int itemId = 2201, int count = 1)
{
    tolv::ConsignTrading e;
    e.setDealIdx(deal);
    e.setSellerName(seller);
    e.setBuyerName(buyer);
    e.setYbPrice(100 + deal);
    e.setTradingStatus(status);
    e.setDealTime(1700000000);
    tolv::BagItem item;
    item.setItemID(itemId);
    item.setCount(count);
    item.setName("青铜头盔");
    e.setItem(item);
    return e;
}

// Keeps a copy of what each callback delivers, in order of arrival. The vectors are not cleared
// between steps, so an index in a test counts from the moment the listener was registered.
class Listener : public engine::Node, public Auction_NotifyWidget {
public:
    void onQueryResult(const std::vector<TradingRecord>& records) override { searches.push_back(records); }
    void onNotifyMsg(int kind, const std::vector<TradingRecord>& records) override
    {
        lists.push_back({kind, records});
    }
    void onAction(int mode, long long code, long long dealIdx) override
    {
        // The int mode widens to long long so that all three values fit one array, which the tests
        // can compare as a whole.
        actions.push_back({mode, code, dealIdx});
    }
    std::vector<std::vector<TradingRecord>> searches;
    std::vector<std::pair<int, std::vector<TradingRecord>>> lists;
    std::vector<std::array<long long, 3>> actions;
};

class ModelAuctionTest : public mainscenetest::GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        listener_ = engine::createNode<Listener>();
    }
    void TearDown() override
    {
        // The model was handed a bare pointer, so the listener is withdrawn before the reset below
        // drops the fixture's reference to it.
        if (Model_Auction::hasInstance()) Model_Auction::getInstance()->removeNotifyWidget(listener_.get());
        listener_.reset();
        GrowthTabsTest::TearDown();
    }
    Model_Auction* model() { return Model_Auction::getInstance(); }
    // The kind travels as the pack parameter: 1 for my listings, 2 for offers to me, 3 for the
    // history. The frame afterwards lets the reply be handled before the test looks.
    void own(int kind, const std::vector<tolv::ConsignTrading>& entries)
    {
        auto m = tolv::SM_AckQueryOwnTrading::create();
        m->setPackParam(kind);
        m->setConsignTradingList(entries);
        push(*m);
        advanceFrames(1);
    }
    // A result of 0 is a successful notice. Any other value used here stands for a failed one,
    // which the model has to ignore.
    void update(int code, long long deal, int result = 0)
    {
        auto m = tolv::SM_AckUpdateTrading::create();
        m->setResultCode(result);
        m->setOperCode(code);
        m->setDealIdx(deal);
        push(*m);
        advanceFrames(1);
    }
    // The trading status of an entry arrives in leaveTime of its record, so reading that field
    // back shows the order of the rows.
    static std::vector<long long> statuses(const std::vector<TradingRecord>& records)
    {
        std::vector<long long> out;
        for (const auto& r : records) out.push_back(r.leaveTime);
        return out;
    }

    engine::RefPtr<Listener> listener_;
};

TEST_F(ModelAuctionTest, EntryAsksForBothOwnListsAndTheirFirstRepliesLightTheDots)
{
    playIn();
    auto asked = take(NetMsgID::CM_QUERY_OWN_TRADING);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(tolv::CM_QueryOwnTrading::fromWire(asked[0])->getQueryType(), 1);
    EXPECT_EQ(tolv::CM_QueryOwnTrading::fromWire(asked[1])->getQueryType(), 2);
    model()->addNotifyWidget(listener_.get());
    EXPECT_FALSE(model()->hasNew(3)) << "no mark before any reply";

    // Kind 1 feeds tab 3 and kind 2 feeds tab 4. The sold listing with status -2 lights tab 3,
    // while the empty second reply leaves tab 4 dark.
    own(1, {entry(1, -2, "Growth", "买家"), entry(2, 600, "Growth")});
    own(2, {});
    EXPECT_TRUE(model()->hasNew(3));
    EXPECT_FALSE(model()->hasNew(4));
    EXPECT_FALSE(model()->hasNew(5));
    // Opening the my-listings tab asks again: the later reply marks everything seen.
    own(1, {entry(1, -2, "Growth", "买家"), entry(2, 590, "Growth")});
    EXPECT_FALSE(model()->hasNew(3));

    // An offer to me, live: lit, then gone by code 3; codes outside 1..4 and failed
    // notices change nothing.
    update(1, 40);
    EXPECT_TRUE(model()->hasNew(4));
    // Code 7 is out of range and the next notice carries result 1, so the mark that deal 40 got
    // from code 1 has to survive both.
    update(7, 40);
    update(3, 40, 1);
    EXPECT_TRUE(model()->hasNew(4));
    update(3, 40);
    EXPECT_FALSE(model()->hasNew(4));
    // Of the four notices just two are passed on, those with codes 1 and 3 and result 0. The
    // ignored ones leave no action behind.
    ASSERT_EQ(listener_->actions.size(), 2u);
    EXPECT_EQ(listener_->actions[0],
              (std::array<long long, 3>{Model_Auction::DealTradingMode_Update, 1, 40}));
}

TEST_F(ModelAuctionTest, RecordsNameTheOtherPartyByKindAndMyListingsComeInStatusOrder)
{
    playIn();
    model()->addNotifyWidget(listener_.get());
    // An update before the first kind-1 reply: the first reply adds its sold listings, clearing nothing.
    update(2, 77);
    own(1, {entry(1, 900, "Growth", "甲"), entry(2, -2, "Growth"), entry(3, 0, "Growth"),
            entry(4, 300, "Growth"), entry(5, -5, "Growth", "乙")});
    ASSERT_EQ(listener_->lists.size(), 1u);
    // Refused (-5) comes first, then sold (-2), then expired (0), then the open ones. The open
    // pair stays at 900 before 300, as in the reply, so it is not sorted by the shortest time
    // left.
    EXPECT_EQ(statuses(listener_->lists[0].second), (std::vector<long long>{-5, -2, 0, 900, 300}));
    EXPECT_EQ(listener_->lists[0].second[0].playerName, "乙") << "my listings name the buyer";
    // Deal 77 comes from the notice and deal 2 from the sold entry. The refused deal 5, the
    // expired deal 3 and the open ones add no mark.
    EXPECT_EQ(model()->marksToOther(), (std::map<long long, int>{{77, 0}, {2, 0}}));

    own(2, {entry(9, 30, "卖家甲", "Growth"), entry(10, 0, "卖家乙", "Growth")});
    EXPECT_EQ(listener_->lists[1].second[0].playerName, "卖家甲");
    // For offers the open entry is the one that counts: deal 9 with 30 seconds left is marked,
    // deal 10 with status 0 is not.
    EXPECT_EQ(model()->marksToMe(), (std::map<long long, int>{{9, 0}}));

    own(3, {entry(20, 0, "卖家甲", "Growth", 2201, 3), entry(21, 0, "Growth", "买家乙")});
    const auto& history = listener_->lists[2].second;
    // The action depends on which side the player's own name stands. With another seller it is 1
    // and the seller is named; with oneself as seller it is 0 and the buyer is named.
    EXPECT_EQ(history[0].action, 1);
    EXPECT_EQ(history[0].playerName, "卖家甲");
    EXPECT_EQ(history[0].count, 3);
    EXPECT_EQ(history[0].dealTime, 1700000000);
    EXPECT_EQ(history[1].action, 0);
    EXPECT_EQ(history[1].playerName, "买家乙");

    // A search with no entries still reaches the panel; an entry without an item counts 1.
    auto search = tolv::SM_AckSearchTrading::create();
    push(*search);
    advanceFrames(1);
    ASSERT_EQ(listener_->searches.size(), 1u);
    EXPECT_TRUE(listener_->searches[0].empty());
    tolv::ConsignTrading bare;
    bare.setDealIdx(5);
    bare.setSellerName("某人");
    // With no item set, the count falls back to 1 and equip is null, so code that reads equip from
    // a record has to allow for null.
    EXPECT_EQ(Model_Auction::toRecords({bare}, 0, "Growth")[0].count, 1);
    EXPECT_EQ(Model_Auction::toRecords({bare}, 0, "Growth")[0].equip, nullptr);
}

TEST_F(ModelAuctionTest, RequestsCarryTheirFixedFieldsAndResultsReachTheWidgets)
{
    playIn();
    model()->addNotifyWidget(listener_.get());
    // Drops whatever was sent so far, so that the count below covers the two searches made here.
    take(NetMsgID::CM_SEARCH_TRADING);
    model()->onQueryTradings_race(3, 8);
    model()->onQueryTradings_keyword("头盔");
    auto sent = take(NetMsgID::CM_SEARCH_TRADING);
    ASSERT_EQ(sent.size(), 2u);
    auto race = tolv::CM_SearchTrading::fromWire(sent[0]);
    EXPECT_EQ(race->getItemRace(), 3);
    EXPECT_EQ(race->getItemSubRace(), 8);
    EXPECT_EQ(race->getSearchKey(), "");
    EXPECT_EQ(race->getNeedMaxLv(), 100);
    EXPECT_EQ(race->getStartLine(), 1);
    EXPECT_EQ(race->getLineCount(), 100);
    auto key = tolv::CM_SearchTrading::fromWire(sent[1]);
    EXPECT_EQ(key->getSearchKey(), "头盔");
    // The two filters do not mix: the race search has an empty key, and the keyword search has
    // race 0.
    EXPECT_EQ(key->getItemRace(), 0);

    model()->onCancelAuction({12});
    // An empty list sends nothing, which is why two calls leave one message.
    model()->onCancelAuction({});
    auto cancels = take(NetMsgID::CM_CANCEL_TRADING);
    ASSERT_EQ(cancels.size(), 1u);
    auto cancel = tolv::CM_CancelTrading::fromWire(cancels[0]);
    ASSERT_EQ(cancel->getDealIdxVec().size(), 1u);
    EXPECT_EQ(cancel->getDealIdxVec()[0].getDealIdx(), 12);

    // A fee quote of 0 gold still reaches the panel; a failed quote does not.
    for (auto [oper, result, fee] : {std::tuple{1, 0, 0}, std::tuple{1, 3, 500}, std::tuple{0, 4, 0}}) {
        auto m = tolv::SM_AckSubmitTrading::create();
        m->setOperCode(oper);
        m->setResultCode(result);
        m->setParam1(fee);
        m->setParam2(5);
        m->setDealIdx(0);
        push(*m);
    }
    auto bought = tolv::SM_AckAcceptTrading::create();
    bought->setResultCode(0);
    bought->setDealIdx(33);
    push(*bought);
    advanceFrames(1);
    // For a quote the last two slots hold the two parameters, here 0 and 5, instead of a result
    // code and a deal. The replies were pushed without a frame between them and still arrive in
    // order.
    EXPECT_EQ(listener_->actions,
              (std::vector<std::array<long long, 3>>{{Model_Auction::DealTradingMode_SubmitQuery, 0, 5},
                                                     {Model_Auction::DealTradingMode_Submit, 4, 0},
                                                     {Model_Auction::DealTradingMode_Buy, 0, 33}}));
}

} // namespace
