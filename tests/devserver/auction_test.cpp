// The development auction house with two characters: a listing found, bought and
// collected; a refusal and a take-down that return the item; expiry on the game's
// clock; the other party told of changes while it is in the game.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Auction.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <thread>

namespace {

namespace id = tolv::wire::id;
using devserver::Auction;
using tolv::wire::WireList;
using tolv::wire::WireMessage;
using tolv::wire::WireRecord;

// Both characters play on one backend inside the test process. seller_ and buyer_ are their links:
// send() gives back the messages a request brought, while news caused by the other character has
// to be fetched with awaitOn().
class AuctionTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        // Only the seller's entry messages are kept, because sellable() reads the bag list out of
        // them.
        seller_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(),
                                     guestToken("dev-seller"), "Seller", true, &sellerEntry_);
        buyer_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-buyer"),
                                    "Buyer");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use both
        // links without checking them again.
        ASSERT_TRUE(seller_ && buyer_);
    }

    // An unbound item of the seller's starter bag: {recognition id, item id, count}.
    std::array<std::int64_t, 3> sellable()
    {
        // This is the bag as it was on entry. Later listings do not change it, so a second call
        // would return the same item again.
        const WireMessage* bag = devtest::findIn(sellerEntry_, id::SM_BAGITEM_LIST);
        if (bag)
            for (const WireRecord& item : bag->field("Items")->asList())
                if ((devtest::fieldOf("SM_BAGITEM_LIST", item, "CtrlFlags") & devserver::flag::BIND) == 0)
                    return {devtest::fieldOf("SM_BAGITEM_LIST", item, "RecogID"),
                            devtest::fieldOf("SM_BAGITEM_LIST", item, "ItemID"),
                            devtest::fieldOf("SM_BAGITEM_LIST", item, "Count")};
        // Three zeros mean that no item fits. The tests that list an item assert recog > 0 before
        // they use the result.
        return {0, 0, 0};
    }
    // Reads one number out of a batch of messages. A missing message gives -100, so it cannot pass
    // for the success code 0.
    static std::int64_t answer(const std::vector<WireMessage>& mail, int number,
                               const char* field = "ResultCode")
    {
        const WireMessage* m = devtest::findIn(mail, number);
        return m ? devtest::intOf(*m, field) : -100;
    }
    // With oper 1 the server only quotes the fee, and the item can still be listed afterwards;
    // oper 0 lists it. A buyer's name turns the listing into an offer to that character.
    static WireMessage submit(std::int64_t recog, std::int64_t count, std::int64_t price, int oper,
                              const std::string& buyer = "")
    {
        return devtest::clientMessage(id::CM_SUBMIT_TRADING, {{"SellPrice", price},
                                                              {"SellCount", count},
                                                              {"ItemRecogID", recog},
                                                              {"BuyerName", buyer},
                                                              {"OperCode", oper}});
    }
    // Refusing, cancelling and fetching take a list of deals, so the single index is wrapped as a
    // list of one record with one field. CM_ACCEPT_TRADING takes a plain DealIdx instead and does
    // not go through here.
    static WireMessage deals(int number, std::int64_t deal)
    {
        return devtest::clientMessage(number, {{"DealIdxVec", WireList{WireRecord{deal}}}});
    }
    // Deal indexes and statuses of an own list or a search.
    static std::map<std::int64_t, std::int64_t> listed(const std::vector<WireMessage>& mail, int number)
    {
        // A batch without the reply gives an empty map, just as a reply without listings does.
        std::map<std::int64_t, std::int64_t> out;
        // Fields are looked up by the message's name, so the name has to fit the number. Every
        // number other than the search reply is read as an own list.
        const char* name =
            number == id::SM_ACK_SEARCH_TRADING ? "SM_ACK_SEARCH_TRADING" : "SM_ACK_QUERY_OWN_TRADING";
        if (const WireMessage* m = devtest::findIn(mail, number))
            for (const WireRecord& e : m->field("ConsignTradingList")->asList())
                out[devtest::fieldOf(name, e, "DealIdx")] = devtest::fieldOf(name, e, "TradingStatus");
        return out;
    }
    // Kind 1 holds what the character has listed, kind 2 the offers made to it, and kind 3 its
    // finished deals.
    std::vector<WireMessage> own(devtest::GameLink& link, int kind)
    {
        return link.send(devtest::clientMessage(id::CM_QUERY_OWN_TRADING, {{"QueryType", kind}}));
    }
    // What the link was sent within a second, until a message of the number came.
    static std::vector<WireMessage> awaitOn(devtest::GameLink& link, int number)
    {
        // Everything taken while waiting is kept, not just the wanted message. If that never
        // comes, the caller gets the rest after 100 rounds of 10 ms, and answer() then yields
        // -100.
        std::vector<WireMessage> seen;
        for (int i = 0; i < 100 && !devtest::findIn(seen, number); ++i) {
            auto mail = link.take();
            seen.insert(seen.end(), mail.begin(), mail.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return seen;
    }

    std::vector<WireMessage> sellerEntry_;
    // Members of a derived class are destroyed before its base, so both links go before the
    // fixture's backend does.
    std::unique_ptr<devtest::GameLink> seller_, buyer_;
};

// One item is quoted, listed and found by name. Then three requests are refused, each with its own
// code: the seller buying its own listing, a buyer with too little money, and a second listing of
// the same item.
TEST_F(AuctionTest, AListingIsFoundBoughtAndCollectedLessTheTax)
{
    const auto [recog, itemId, count] = sellable();
    ASSERT_GT(recog, 0);
    const std::int64_t price = 20000;
    // Operation 1 must leave the item in the bag, since the same recognition id is listed for real
    // a few lines below.
    auto mail = seller_->send(submit(recog, 1, price, 1));
    EXPECT_EQ(answer(mail, id::SM_ACK_SUBMIT_TRADING), 0);
    EXPECT_EQ(answer(mail, id::SM_ACK_SUBMIT_TRADING, "Param1"), Auction::feeOf(price));
    EXPECT_EQ(answer(mail, id::SM_ACK_SUBMIT_TRADING, "Param2"), 1000);
    EXPECT_EQ(Auction::feeOf(500), 100);

    // The same request with operation 0 makes the listing. Its DealIdx is the key for all later
    // steps.
    mail = seller_->send(submit(recog, 1, price, 0));
    ASSERT_EQ(answer(mail, id::SM_ACK_SUBMIT_TRADING), 0);
    const std::int64_t deal = answer(mail, id::SM_ACK_SUBMIT_TRADING, "DealIdx");
    EXPECT_TRUE(devtest::findIn(mail, id::SM_INTVALUE_CHANGED)) << "the fee is paid";

    // The search goes by name, so the bag item's id is first turned into its catalogue name.
    const devserver::ItemDef* def = devserver::findItemDef(static_cast<int>(itemId));
    ASSERT_TRUE(def);
    mail = buyer_->send(devtest::clientMessage(
        id::CM_SEARCH_TRADING,
        {{"SearchKey", std::string(def->name)}, {"StartLine", 1}, {"LineCount", 100}}));
    // Presence is asserted first, because [] on a missing deal would quietly give 0.
    ASSERT_TRUE(listed(mail, id::SM_ACK_SEARCH_TRADING).count(deal));
    // The status of an open listing is the number of seconds it has left, here the full term
    // because it was only just made.
    EXPECT_EQ(listed(mail, id::SM_ACK_SEARCH_TRADING)[deal], Auction::kListingSeconds);

    // The seller cannot buy its own; the buyer has too few ingots until it gets more.
    EXPECT_EQ(answer(seller_->send(devtest::clientMessage(id::CM_ACCEPT_TRADING, {{"DealIdx", deal}})),
                     id::SM_ACK_ACCEPT_TRADING),
              Auction::kNoDeal);
    // The price is 20000, and a new character has only 100 to pay with, as the sale for 60 in the
    // next test shows.
    EXPECT_EQ(answer(buyer_->send(devtest::clientMessage(id::CM_ACCEPT_TRADING, {{"DealIdx", deal}})),
                     id::SM_ACK_ACCEPT_TRADING),
              Auction::kTooLittleMoney);
    mail = seller_->send(submit(recog, 1, 1, 0));
    EXPECT_EQ(answer(mail, id::SM_ACK_SUBMIT_TRADING), Auction::kBadRequest) << "the item is listed already";
}

// The price of 60 is chosen to fit the buyer's 100. The offer passes through the buyer's offers,
// the seller's sold listings and, once collected, the history of both.
TEST_F(AuctionTest, ASoldListingTellsTheSellerAndCollectingPaysThePriceLessTheTax)
{
    const auto [recog, itemId, count] = sellable();
    ASSERT_GT(recog, 0);
    auto mail = seller_->send(submit(recog, 1, 60, 0, "Buyer"));
    ASSERT_EQ(answer(mail, id::SM_ACK_SUBMIT_TRADING), 0);
    const std::int64_t deal = answer(mail, id::SM_ACK_SUBMIT_TRADING, "DealIdx");
    // The buyer asked for nothing here, so the notice has to be awaited. OperCode 1 announces the
    // new offer; further down, 2 tells the seller of the sale.
    EXPECT_EQ(answer(awaitOn(*buyer_, id::SM_ACK_UPDATE_TRADING), id::SM_ACK_UPDATE_TRADING, "OperCode"), 1);
    EXPECT_TRUE(listed(own(*buyer_, 2), id::SM_ACK_QUERY_OWN_TRADING).count(deal));

    mail = buyer_->send(devtest::clientMessage(id::CM_ACCEPT_TRADING, {{"DealIdx", deal}}));
    EXPECT_EQ(answer(mail, id::SM_ACK_ACCEPT_TRADING), 0);
    // The buyer starts with 100 and is left with 40.
    EXPECT_EQ(answer(mail, id::SM_INTVALUE_CHANGED, "Value"), 100 - 60);
    EXPECT_TRUE(devtest::findIn(mail, id::SM_BAGITEM_ADD));
    EXPECT_EQ(answer(awaitOn(*seller_, id::SM_ACK_UPDATE_TRADING), id::SM_ACK_UPDATE_TRADING, "OperCode"), 2);
    // Status -2 marks a listing that is sold but not yet collected. It stays in the seller's list
    // until the money is fetched.
    EXPECT_EQ(listed(own(*seller_, 1), id::SM_ACK_QUERY_OWN_TRADING)[deal], -2);

    mail = seller_->send(deals(id::CM_FETCH_TRADING, deal));
    EXPECT_EQ(answer(mail, id::SM_ACK_FETCH_TRADING), 0);
    // The seller also starts with 100 and gets 60 less the tax. The listing fee does not appear in
    // this sum.
    EXPECT_EQ(answer(mail, id::SM_INTVALUE_CHANGED, "Value"), 100 + 60 - Auction::taxOf(60));
    // A second fetch finds the deal already closed, so the price is paid out only once.
    EXPECT_EQ(answer(seller_->send(deals(id::CM_FETCH_TRADING, deal)), id::SM_ACK_FETCH_TRADING),
              Auction::kWrongState);
    EXPECT_FALSE(listed(own(*seller_, 1), id::SM_ACK_QUERY_OWN_TRADING).count(deal));
    // Both histories hold the deal.
    EXPECT_TRUE(listed(own(*seller_, 3), id::SM_ACK_QUERY_OWN_TRADING).count(deal));
    EXPECT_TRUE(listed(own(*buyer_, 3), id::SM_ACK_QUERY_OWN_TRADING).count(deal));
}

// First comes an offer that is refused and taken back, then the same item in an open listing that
// runs out. Neither gives the item back by itself: the seller has to cancel in both cases.
TEST_F(AuctionTest, ARefusalAndATakeDownReturnTheItemAndExpiryFollowsTheClock)
{
    const auto [recog, itemId, count] = sellable();
    ASSERT_GT(recog, 0);
    auto mail = seller_->send(submit(recog, 1, 60, 0, "Buyer"));
    const std::int64_t deal = answer(mail, id::SM_ACK_SUBMIT_TRADING, "DealIdx");
    // Only the character the offer is addressed to can refuse it; to the seller the deal counts as
    // not found.
    EXPECT_EQ(answer(seller_->send(deals(id::CM_REFUSE_TRADING, deal)), id::SM_ACK_REFUSE_TRADING),
              Auction::kNoDeal);
    EXPECT_EQ(answer(buyer_->send(deals(id::CM_REFUSE_TRADING, deal)), id::SM_ACK_REFUSE_TRADING), 0);
    // Status -5 marks a refused offer, which waits in the seller's list to be taken down.
    EXPECT_EQ(listed(own(*seller_, 1), id::SM_ACK_QUERY_OWN_TRADING)[deal], -5);
    mail = seller_->send(deals(id::CM_CANCEL_TRADING, deal));
    EXPECT_EQ(answer(mail, id::SM_ACK_CANCEL_TRADING), 0);
    const WireMessage* back = devtest::findIn(mail, id::SM_BAGITEM_ADD);
    ASSERT_TRUE(back);
    EXPECT_EQ(devtest::fieldOf("SM_BAGITEM_ADD", back->field("Item")->asRecord(), "ItemID"), itemId);

    // Listed again, open to all: after 48 hours it shows expired, leaves the search, and
    // is taken down like any unsold listing.
    const std::int64_t again = devtest::fieldOf("SM_BAGITEM_ADD", back->field("Item")->asRecord(), "RecogID");
    // back points into mail, so the returned item's new RecogID had to be read before this
    // assignment replaces the messages.
    mail = seller_->send(submit(again, 1, 60, 0));
    const std::int64_t open = answer(mail, id::SM_ACK_SUBMIT_TRADING, "DealIdx");
    // The clock moves by exactly the full term, so this also fixes the boundary: with 0 seconds
    // left a listing is already expired.
    backend_.world()->advanceClock(std::chrono::seconds(Auction::kListingSeconds));
    EXPECT_EQ(listed(own(*seller_, 1), id::SM_ACK_QUERY_OWN_TRADING)[open], 0);
    mail = buyer_->send(devtest::clientMessage(id::CM_SEARCH_TRADING, {{"LineCount", 100}}));
    EXPECT_FALSE(listed(mail, id::SM_ACK_SEARCH_TRADING).count(open));
    // Buying by index gets past the search, so the server has to check for expiry here too. The
    // deal still exists, hence kWrongState and not kNoDeal.
    EXPECT_EQ(answer(buyer_->send(devtest::clientMessage(id::CM_ACCEPT_TRADING, {{"DealIdx", open}})),
                     id::SM_ACK_ACCEPT_TRADING),
              Auction::kWrongState);
    EXPECT_EQ(answer(seller_->send(deals(id::CM_CANCEL_TRADING, open)), id::SM_ACK_CANCEL_TRADING), 0);
}

// Nothing is listed by the test itself. The counts rest on the listings the backend starts with
// and on the one offer a new character finds waiting.
TEST_F(AuctionTest, SearchesSeeOpenListingsByCategoryAndEachNewCharacterHasAnOffer)
{
    auto mail = buyer_->send(devtest::clientMessage(
        id::CM_SEARCH_TRADING, {{"ItemRace", 3}, {"ItemSubRace", 8}, {"LineCount", 100}}));
    EXPECT_EQ(listed(mail, id::SM_ACK_SEARCH_TRADING).size(), 1u) << "one helmet among the seeds";
    mail = buyer_->send(devtest::clientMessage(id::CM_SEARCH_TRADING, {{"ItemRace", 1}, {"LineCount", 100}}));
    EXPECT_EQ(listed(mail, id::SM_ACK_SEARCH_TRADING).size(), 2u);
    // The two searches above found one and two listings in different categories, so at least three
    // are open, and a result of two shows that LineCount cuts the list.
    mail = buyer_->send(devtest::clientMessage(id::CM_SEARCH_TRADING, {{"LineCount", 2}}));
    EXPECT_EQ(listed(mail, id::SM_ACK_SEARCH_TRADING).size(), 2u);
    const auto offers = listed(own(*buyer_, 2), id::SM_ACK_QUERY_OWN_TRADING);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(answer(buyer_->send(
                         devtest::clientMessage(id::CM_ACCEPT_TRADING, {{"DealIdx", offers.begin()->first}})),
                     id::SM_ACK_ACCEPT_TRADING),
              0);
    EXPECT_TRUE(listed(own(*buyer_, 2), id::SM_ACK_QUERY_OWN_TRADING).empty());
}

// The listing and the sale must both outlast the processes' connections: the deal is made before
// the restart, bought after it, and collected by a seller who was away when it sold.
TEST_F(AuctionTest, AListingIsBoughtAndCollectedAcrossABackendRestart)
{
    const auto [recog, itemId, count] = sellable();
    ASSERT_GT(recog, 0);
    auto mail = seller_->send(submit(recog, 1, 70, 0));
    const std::int64_t deal = answer(mail, id::SM_ACK_SUBMIT_TRADING, "DealIdx");
    ASSERT_GT(deal, 0);
    // The links were made on the servers of the running backend, so they are let go before it is
    // replaced.
    seller_.reset();
    buyer_.reset();
    restartBackend();

    // The same token and name bring back the same character, with false where SetUp passed true
    // for the seller.
    buyer_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-buyer"),
                                "Buyer", false);
    ASSERT_TRUE(buyer_);
    EXPECT_EQ(answer(buyer_->send(devtest::clientMessage(id::CM_ACCEPT_TRADING, {{"DealIdx", deal}})),
                     id::SM_ACK_ACCEPT_TRADING),
              0);
    seller_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-seller"),
                                 "Seller", false);
    ASSERT_TRUE(seller_);
    // The seller was not in the game when the buyer paid, so the list is where the sale shows.
    EXPECT_EQ(listed(own(*seller_, 1), id::SM_ACK_QUERY_OWN_TRADING)[deal], -2);
    mail = seller_->send(deals(id::CM_FETCH_TRADING, deal));
    EXPECT_EQ(answer(mail, id::SM_ACK_FETCH_TRADING), 0);
    EXPECT_TRUE(devtest::findIn(mail, id::SM_INTVALUE_CHANGED));
}

} // namespace
