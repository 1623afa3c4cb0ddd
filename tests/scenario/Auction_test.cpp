// The auction house on the real client against the real backend, with a second
// character in the game: the player lists a bag item from the sell tab, the other
// character finds it with the buy tab's search and buys it, the auction button's red
// dot lights, and the player collects the ingots on the my-listings tab.
#include "core/game/MainPlayerModel.h"
#include "core/wire/MessageIds.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "programs/Taps.h"
#include "src/app/views/auction/Model_Auction.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/common/MessageBoxView.h"
#include "support/GameScenario.h"
#include "support/SecondStay.h"

namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireMessage;

class Auction : public testsupport::GameScenario {
protected:
    View_Auction* panel() { return shown<View_Auction>("View_Auction"); }
    std::size_t rows(int tab)
    {
        engine::ui::ListView* list = panel() ? panel()->listOf(tab) : nullptr;
        return list ? list->getItemCount() : 0;
    }
    bool dotOn(engine::Node* widget) { return widget && shown("img_hasNew_1", widget); }
    std::int64_t stored(const std::string& sql, const std::vector<SqlValue>& params)
    {
        auto found = GameScenario::rows(sql, params);
        return found.size() == 1 ? std::stoll(found[0][0]) : -1;
    }
    // The reply of that number among what the other character received, waited for.
    std::optional<WireMessage> awaitReply(testsupport::SecondStay& other, int number)
    {
        std::optional<WireMessage> hit;
        waitFor([&] {
            for (WireMessage& m : other.take())
                if (m.id == number) hit = std::move(m);
            return hit.has_value();
        });
        return hit;
    }
    // Confirms the open message box with its "确  定".
    bool confirm()
    {
        engine::Node* box = tour::findVisibleMessageBox();
        engine::Node* yes = box ? tour::confirmButtonOf(box) : nullptr;
        if (!yes) return false;
        tour::tapNode(yes);
        advance(0.1);
        return true;
    }
};

TEST_F(Auction, AListingFromTheSellTabIsBoughtByAnotherCharacterAndCollected)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::SecondStay other(backend(), "phone-2", "买家乙");
    ASSERT_TRUE(other.entered());
    tolv::MainPlayerModel* me = tolv::MainPlayerModel::getInstance();

    // The sell tab lists the first unbound bag item for 60 ingots.
    ASSERT_TRUE(waitFor("Button_sale")) << tree();
    tap("UIRootView", "Button_sale");
    ASSERT_TRUE(waitFor([this] { return rows(View_Auction::TabBuy) > 0; })) << tree();
    tour::tapNode(panel()->tabButton(View_Auction::TabSell));
    engine::Node* sell = panel()->page(View_Auction::TabSell);
    ASSERT_TRUE(waitFor([&] { return shown("cell_1", sell) != nullptr; })) << tree();
    tour::tapNode(shown("cell_1", sell));
    advance(0.1);
    ASSERT_NE(panel()->sellSelection(), nullptr);
    const std::string itemName = panel()->sellSelection()->getName();
    const int itemId = panel()->sellSelection()->getItemID();
    auto* price = dynamic_cast<engine::ui::TextField*>(shown("input", shown("img_input_price", sell)));
    ASSERT_NE(price, nullptr);
    price->setString("60");
    tour::tapNode(shown("btn_action", sell));
    ASSERT_TRUE(waitFor([] { return tour::findVisibleMessageBox() != nullptr; })) << tree();
    const std::int64_t gold = me->getGoldNum() + me->getBindGoldNum();
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitFor([this] {
        return panel()->getTabSelectIndex() == 3 && rows(View_Auction::TabMyPacket) == 1;
    })) << tree();
    EXPECT_TRUE(waitFor([&] { return me->getGoldNum() + me->getBindGoldNum() == gold - 100; }))
        << "the least listing fee";
    const std::int64_t deal =
        stored("SELECT deal_idx FROM auction_listings WHERE seller_id = ?1 AND state = 0", {characterId()});
    ASSERT_GT(deal, 0);
    tap("View_Auction", "Button_1");
    ASSERT_TRUE(waitFor([this] { return panel() == nullptr; }));

    // The other character searches as the buy tab does, finds the listing and buys it.
    EXPECT_FALSE(Model_Auction::getInstance()->hasNew(3));
    other.send(id::CM_SEARCH_TRADING, {{"NeedMaxLv", 100}, {"StartLine", 1}, {"LineCount", 100}});
    auto found = awaitReply(other, id::SM_ACK_SEARCH_TRADING);
    ASSERT_TRUE(found);
    bool listed = false;
    for (const auto& entry : found->field("ConsignTradingList")->asList())
        listed = listed || (entry.at(0).asInt() == deal && entry.at(1).asText() == me->getName());
    ASSERT_TRUE(listed);
    other.send(id::CM_ACCEPT_TRADING, {{"DealIdx", deal}});
    auto bought = awaitReply(other, id::SM_ACK_ACCEPT_TRADING);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->field("ResultCode")->asInt(), 0);
    EXPECT_GT(
        stored("SELECT COUNT(*) FROM items WHERE item_id = ?1 AND character_id = (SELECT id FROM characters "
               "WHERE name = ?2)",
               {std::int64_t{itemId}, std::string("买家乙")}),
        0);

    // The seller's auction button lights; on the panel so does the my-listings tab, until it opens.
    ASSERT_TRUE(waitFor([this] {
        advance(0.1);
        return Model_Auction::getInstance()->hasNew(3);
    }));
    ASSERT_TRUE(waitFor([this] {
        advance(0.5);
        return dotOn(shown("Button_sale"));
    })) << tree();
    tap("UIRootView", "Button_sale");
    ASSERT_TRUE(waitFor([this] { return panel() != nullptr; }));
    engine::Node* myTab = panel()->tabButton(View_Auction::TabMyPacket);
    ASSERT_TRUE(waitFor([&] {
        advance(0.5);
        return dotOn(myTab);
    })) << tree();
    tour::tapNode(myTab);
    ASSERT_TRUE(waitFor([this] { return rows(View_Auction::TabMyPacket) == 1; })) << tree();
    ASSERT_TRUE(waitFor([&] { return !dotOn(myTab) && !Model_Auction::getInstance()->hasNew(3); })) << tree();
    EXPECT_EQ(textOf("View_Auction", "lab_time"), "已成交");
    auto* action =
        dynamic_cast<engine::ui::Button*>(shown("btn_action", panel()->page(View_Auction::TabMyPacket)));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getTitleText(), "领  取");

    // Collecting pays the price less the 5 % tax at once, in the counter and the store.
    const std::int64_t ingots = me->getYBNum();
    tour::tapNode(action);
    ASSERT_TRUE(waitFor([this] { return rows(View_Auction::TabMyPacket) == 0; })) << tree();
    ASSERT_TRUE(waitFor([&] { return me->getYBNum() == ingots + 57; })) << me->getYBNum();
    EXPECT_EQ(stored("SELECT ingot FROM wallets WHERE character_id = ?1", {characterId()}), ingots + 57);

    // Both histories hold the deal; the seller's names the buyer.
    tour::tapNode(panel()->tabButton(View_Auction::TabHistory));
    ASSERT_TRUE(waitFor([this] { return rows(View_Auction::TabHistory) == 1; })) << tree();
    EXPECT_EQ(textOf("View_Auction", "lab_action"), "出售");
    EXPECT_EQ(textOf("View_Auction", "lab_playerName"), "买家乙");
    EXPECT_NE(textOf("View_Auction", "lab_name").find(itemName), std::string::npos);
}

} // namespace
