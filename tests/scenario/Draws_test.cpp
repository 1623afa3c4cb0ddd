// The lucky draws on the real client against the real backend: the gold fortune
// opened from its button, a free draw, its effect and the counts that follow, in
// the panel and in the backend's rows.
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "core/game/HeroManager.h"
#include "core/game/MainPlayerModel.h"
#include "devserver/features/HeroLottery.h"
#include "devserver/features/TurnTable.h"
#include "devserver/features/Wallet.h"
#include "engine/layout/ChildLookup.h"
#include "programs/Taps.h"
#include "src/app/views/lottery/LotteryHeroView.h"
#include "src/app/views/shenzhuangbaozang/ConvertView.h"
#include "src/app/views/shenzhuangbaozang/Shenzhuangbaozang2View.h"
#include "src/app/views/shenzhuangbaozang/ShenzhuangbaozangView.h"
#include "src/app/views/turnTable/Dlg_TurnTable.h"
#include "support/GameScenario.h"

#include <map>

namespace {

// Each test enters the game, opens one panel through tapTreasureEntry, taps a draw and waits for
// the panel to show the answer before it compares the panel's texts with the backend's rows. The
// waits set the order: a row or a button is read only once the screen has changed, because a tap
// returns before the answer is drawn. An ASSERT inside the helper leaves just the helper, so the
// tests ask HasFatalFailure after it and stop there. Counts and ids that a draw or a closing panel
// would change are taken beforehand and compared at the end.
class Draws : public testsupport::GameScenario {
protected:
    // An entry of the treasure menu of the upper buttons.
    void tapTreasureEntry(const std::string& button)
    {
        // The switch is tapped only while the treasure button is hidden, so a row of buttons that
        // already shows it is left as it is.
        if (!shown("Button_treasure")) tap("UIRootView", "btn_switch");
        ASSERT_TRUE(waitFor("Button_treasure")) << tree();
        tap("UIRootView", "Button_treasure");
        // The menu's entries take touches once it has opened.
        ASSERT_TRUE(waitFor([&] {
            // The entry is looked up anew on each poll; while it is missing the result is false
            // and the wait goes on. Being shown is not enough: it must also take touches and have
            // stopped moving, or the tap below could miss it.
            auto* entry = shown<engine::ui::Widget>(button);
            return entry && entry->isTouchEnabled() && tour::settled(button);
        })) << tree();
        tap("UIRootView", button);
    }
};

TEST_F(Draws, AFreeGoldFortuneDrawFromItsButtonPaysGoldAndCountsInThePanelAndTheBackend)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    tapTreasureEntry("Button_lotteryGold");
    ASSERT_FALSE(HasFatalFailure());
    // The count of 3 shows that the panel has its data, so the button's state is worth reading
    // only after this.
    ASSERT_TRUE(waitFor([&] { return textOf("LotteryGoldView", "free_times") == "3"; })) << tree();
    // The search is limited to this panel, since the hero lottery also has a free_btn. The pointer
    // is used again after the draw, so the panel has to stay open until then.
    auto* free = shown<engine::ui::Widget>("free_btn", shown("LotteryGoldView"));
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(waitFor([&] { return free->isEnabled(); }));

    ASSERT_TRUE(tap("LotteryGoldView", "free_btn"));
    // The step from 3 to 2 marks the draw as answered. The button, the countdown and the rows are
    // checked after it, not straight after the tap.
    ASSERT_TRUE(waitFor([&] { return textOf("LotteryGoldView", "free_times") == "2"; })) << tree();
    EXPECT_FALSE(free->isEnabled());
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" test: "00:04:59" gives 0, while "00:10:00" gives npos and fails.
    EXPECT_EQ(textOf("LotteryGoldView", "time").rfind("00:0", 0), 0u) << textOf("LotteryGoldView", "time");
    // rows returns each column as text, so the numbers are compared as strings.
    EXPECT_EQ(rows("SELECT free_used, draws FROM gold_fortune WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{"1", "1"}}));
    const auto gold = rows("SELECT gold FROM wallets WHERE character_id = ?1", {characterId()});
    ASSERT_EQ(gold.size(), 1u);
    // The bound is strict: a wallet still at 10000 fails, and so the draw must have added
    // something. The amount itself is left open.
    EXPECT_GT(std::stoll(gold[0][0]), 10000) << "the gold won is in the wallet";

    ASSERT_TRUE(tap("LotteryGoldView", "btn_close"));
    EXPECT_TRUE(waitFor([&] { return !shown("LotteryGoldView"); }));
}

TEST_F(Draws, HeroLotteryDrawsOneAndTenForGoldAndAWonHeroCardReachesTheHeroes)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    // Nine ingot draws made already: the free ingot draw is the tenth, which brings a hero.
    const std::int64_t id = characterId();
    // The record is written between two logins, so the second enterGame starts with it in place.
    // The id is read before signing out and serves the insert and the later queries.
    signOut();
    rows("INSERT INTO hero_lottery (character_id, day, gold_free_used, next_gold_free_at, next_ingot_free_at, "
         "ingot_draws) VALUES (?1, 0, 0, 0, 0, 9)",
         {id});
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    tapTreasureEntry("Button_lotteryHero");
    ASSERT_FALSE(HasFatalFailure());
    // No free draw is used and the next free time is 0, so the gold draw has to be offered as
    // free. This text also shows that the panel has its data.
    ASSERT_TRUE(waitFor([&] { return textOf("LotteryHeroView", "text_goldOne") == LotteryHeroView::kFree; })) << tree();
    EXPECT_TRUE(shown("bide")) << "the next ingot draw brings a hero";
    auto* panel = shown<LotteryHeroView>("LotteryHeroView");
    ASSERT_NE(panel, nullptr);
    // The result is found by its tag on each call and is null when none is open, so the same
    // lambda serves the waits for opening and for closing.
    auto result = [&] { return panel->getChildByTag(LotteryHeroView::kResultTag); };

    // One free gold draw: one item.
    ASSERT_TRUE(tap("LotteryHeroView", "free_btn"));
    ASSERT_TRUE(waitFor([&] { return result() && shown("node_single", result()); })) << tree();
    EXPECT_NE(textOf("node_single", "Text_1"), "");
    ASSERT_TRUE(tap("node_single", "btn_back"));
    // The old result must be gone before the next draw, or the next wait could be met by the node
    // that is just closing.
    ASSERT_TRUE(waitFor([&] { return !result(); }));

    // Ten gold draws, revealed one by one until the buttons work.
    ASSERT_TRUE(tap("LotteryHeroView", "goldTen_btn"));
    ASSERT_TRUE(waitFor([&] { return result() && shown("node_ten", result()); })) << tree();
    auto* again = shown<engine::ui::Widget>("btn_onceagain", shown("node_ten"));
    ASSERT_NE(again, nullptr);
    // The clock is moved on for the reveals first; the wait then covers what is left until the
    // button takes touches.
    advance(5.0);
    ASSERT_TRUE(waitFor([&] { return again->isTouchEnabled(); })) << tree();
    for (int i = 1; i <= 10; ++i) EXPECT_NE(textOf("node_" + std::to_string(i), "Text_1"), "") << i;
    ASSERT_TRUE(tap("node_ten", "btn_back"));
    ASSERT_TRUE(waitFor([&] { return !result(); }));

    // The free ingot draw: the hero card, and the hero recruited in the player's cards.
    ASSERT_TRUE(waitFor([&] { return textOf("LotteryHeroView", "text_ybOne") == LotteryHeroView::kFree; }));
    ASSERT_TRUE(tap("LotteryHeroView", "ybOne_btn"));
    // kResultTag is used on two levels: under the panel it finds the result, and under the
    // result's node_single it finds the hero card. A missing level gives null, so this can be
    // polled at any time.
    auto heroCard = [&]() -> engine::Node* {
        engine::Node* single = result() ? shown("node_single", result()) : nullptr;
        return single ? single->getChildByTag(LotteryHeroView::kResultTag) : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return heroCard() != nullptr; })) << tree();
    // Heroes 2 and 3 are left out of the count, so exactly one other hero with status 1 may
    // remain. Its id then leads to the client's record, and the name on the card is compared with
    // that record.
    const auto won = rows("SELECT hero_id FROM hero_cards WHERE character_id = ?1 AND status = 1 AND hero_id NOT IN "
                          "(2, 3)",
                          {id});
    ASSERT_EQ(won.size(), 1u) << "one hero recruited by the draw";
    const tolv::HeroCardInfo* card =
        tolv::MainPlayerModel::getInstance()->getHeroManager()->getHeroCardInfoWithHeroID(std::stoi(won[0][0]));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getStatus(), 1) << "the hero panel's data knows the recruit";
    auto* name = dynamic_cast<engine::ui::Text*>(engine::seekChild(heroCard(), "Text_1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), card->getHeroName());

    // The ten paid draws leave gold_free_used at 1, and the ingot draw takes the inserted 9 to 10.
    EXPECT_EQ(rows("SELECT gold_free_used, ingot_draws FROM hero_lottery WHERE character_id = ?1", {id}),
              (std::vector<std::vector<std::string>>{{"1", "10"}}));
    // Gold and bound gold are added up, so the check holds whichever of the two paid.
    const auto gold = rows("SELECT gold + bind_gold FROM wallets WHERE character_id = ?1", {id});
    ASSERT_EQ(gold.size(), 1u);
    const auto& start = devserver::Wallet::kStart;
    EXPECT_EQ(std::stoll(gold[0][0]),
              start[devserver::Wallet::Gold] + start[devserver::Wallet::BindGold] - devserver::HeroLottery::kTenGold)
        << "only the ten draws were paid";
    // Back works once the card has gone by itself.
    advance(LotteryHeroView::kHeroCardSeconds + 0.1);
    // The extra 0.1 seconds carries the clock past the card's end. The lambda searches again here,
    // so no pointer to the removed card is used.
    EXPECT_EQ(heroCard(), nullptr);
    ASSERT_TRUE(tap("node_single", "btn_back"));
    ASSERT_TRUE(waitFor([&] { return !result(); }));
    ASSERT_TRUE(tap("LotteryHeroView", "btn_close"));
    EXPECT_TRUE(waitFor([&] { return !shown("LotteryHeroView"); }));
}

TEST_F(Draws, AWheelSpinFromItsButtonRunsToItsSlotAndThePrizeIsInTheBagAndTheFreeSpinUsed)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    tapTreasureEntry("Button_TurnTable");
    ASSERT_FALSE(HasFatalFailure());
    auto* wheel = shown<Dlg_TurnTable>("Dlg_TurnTable");
    ASSERT_NE(wheel, nullptr) << tree();
    ASSERT_TRUE(waitFor([&] { return shown("lab_free") && wheel->hasHighlights(); })) << tree();

    // Pieces of each prize in the bag before the spin.
    auto bagCount = [&](int itemId) {
        // SUM over no rows is NULL, which COALESCE turns into 0, so an item the bag lacks counts
        // as 0. The -1 below is returned only when the query gives no row at all.
        const auto sum = rows("SELECT COALESCE(SUM(count), 0) FROM items WHERE character_id = ?1 AND item_id = ?2",
                              {characterId(), std::int64_t{itemId}});
        return sum.empty() ? -1 : std::stoll(sum[0][0]);
    };
    std::map<int, long long> before;
    // The prize is unknown before the spin, so the item of each slot is counted. An item that
    // fills two slots just writes the same count twice.
    for (const auto& prize : devserver::TurnTable::kSlots) before[prize.itemId] = bagCount(prize.itemId);

    ASSERT_TRUE(tap("Dlg_TurnTable", "btn_once"));
    // The status is read without a wait: the tap itself has to start the spin.
    EXPECT_EQ(wheel->getStatus(), Dlg_TurnTable::kOnce);
    ASSERT_TRUE(waitFor([&] { return shown("icon_reward") != nullptr; })) << "the run did not end\n" << tree();
    ASSERT_TRUE(waitFor([&] { return wheel->getStatus() == Dlg_TurnTable::kIdle; })) << "the claim was not answered";
    // The result is copied while the dialog is open, because closing it removes the model, as
    // checked below. The copy stays valid for the bag check.
    const auto result = Model_TurnTable::getInstance()->getTurnResult();
    ASSERT_TRUE(result.has_value());
    const int itemId = result->value("itemid", 0);
    ASSERT_TRUE(tap("Dlg_TurnTable", "btn_close"));
    ASSERT_TRUE(waitFor([&] { return !shown("Dlg_TurnTable"); }));
    EXPECT_FALSE(Model_TurnTable::hasInstance()) << "the model goes with the dialog";

    // The prize is added to what the bag held: with 2 pieces before and an itemnum of 3, the bag
    // must hold 5.
    EXPECT_EQ(bagCount(itemId), before[itemId] + result->value("itemnum", 0)) << "the prize is in the bag";
    // The comparison with 0 is made in the query and comes back as "1" or "0", so the test does
    // not depend on the exact time of the next free spin.
    const auto state = rows("SELECT spins, pending_slot, next_free_at > 0 FROM turn_table WHERE character_id = ?1",
                            {characterId()});
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0], (std::vector<std::string>{"1", "0", "1"})) << "one free spin, its prize granted";
}

TEST_F(Draws, ATreasureDrawFromItsButtonRevealsItsItemAndItsScoreBuysATicketForAHandedInGem)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    tapTreasureEntry("Button_Shenzhuang");
    ASSERT_FALSE(HasFatalFailure());
    auto* view = shown<ShenzhuangbaozangView>("ShenzhuangbaozangView");
    ASSERT_NE(view, nullptr) << tree();
    // The base record is in: no ticket, so the one draw shows its ingot price.
    ASSERT_TRUE(waitFor([&] {
        return textOf("ShenzhuangbaozangView", "Text_NeedItemNum") == "100" &&
               textOf("ShenzhuangbaozangView", "lab_discountPrice") == "80";
    })) << tree();
    EXPECT_EQ(textOf("ShenzhuangbaozangView", "Text_YBNum"), "100");

    ASSERT_TRUE(tap("ShenzhuangbaozangView", "Button_OneLottery"));
    EXPECT_FALSE(view->drawButtonsEnabled());
    ASSERT_TRUE(waitFor([&] { return shown("Panel_Item_LotteryResult") != nullptr; })) << "no reveal\n" << tree();
    ASSERT_TRUE(waitFor([&] { return view->drawButtonsEnabled(); })) << "the queue did not end";
    EXPECT_EQ(textOf("ShenzhuangbaozangView", "Text_BZJFNum"), "10");
    // 100 ingots less the discount price of 80 leave 20; paying the full price of 100 would leave
    // 0.
    EXPECT_EQ(textOf("ShenzhuangbaozangView", "Text_YBNum"), "20");
    EXPECT_EQ(rows("SELECT score, draws FROM treasure_draw WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{"10", "1"}}));
    EXPECT_EQ(rows("SELECT ingot FROM wallets WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{"20"}}));

    // The score buys a ticket in the score shop for a handed-in gem.
    const auto pieces = [&](int itemId) {
        const auto sum = rows("SELECT COALESCE(SUM(count), 0) FROM items WHERE character_id = ?1 AND item_id = ?2",
                              {characterId(), std::int64_t{itemId}});
        return sum.empty() ? -1 : std::stoll(sum[0][0]);
    };
    // Both counts are taken before the shop opens, so the exchange can be checked as one gem less
    // and one ticket more, whatever the bag held.
    const long long gems = pieces(4001), tickets = pieces(6027);
    ASSERT_TRUE(tap("ShenzhuangbaozangView", "Button_ExchangeWithPoint"));
    auto* shop = shown<Shenzhuangbaozang2View>("Shenzhuangbaozang2View");
    ASSERT_NE(shop, nullptr) << tree();
    ASSERT_TRUE(waitFor([&] { return textOf("Shenzhuangbaozang2View", "Text_BZJFNum") == "10"; }));
    ASSERT_TRUE(tap("Shenzhuangbaozang2View", "CheckBox_Material"));
    // The list's cells are waited for after the tab is changed, since the row at index 1, the
    // second one, is used directly below.
    ASSERT_TRUE(waitFor([&] { return shop->getShopList()->cellAtIndex(1) != nullptr; }));
    engine::Node* handIn = shop->getShopList()->cellAtIndex(1)->getChildByName("row");
    ASSERT_NE(handIn, nullptr);
    // The button is sought under this row and tapped as a node, so a button of the same name in
    // another row cannot be hit.
    tour::tapNode(engine::seekChild(handIn, "Button_Exchange"));
    auto* picker = shown<ConvertView>("ConvertView");
    ASSERT_NE(picker, nullptr) << tree();
    EXPECT_GT(picker->getSelectedRecogId(), 0) << "a gem is picked";
    ASSERT_TRUE(tap("ConvertView", "btn_sure"));
    ASSERT_TRUE(waitFor([&] { return !shown("ConvertView"); })) << "the reply closes the picker";
    // The ticket costs the whole score, 10 down to 0. Once the shop shows it, the bag and the
    // backend are compared.
    ASSERT_TRUE(waitFor([&] { return textOf("Shenzhuangbaozang2View", "Text_BZJFNum") == "0"; }));
    EXPECT_EQ(pieces(4001), gems - 1);
    EXPECT_EQ(pieces(6027), tickets + 1);
    EXPECT_EQ(rows("SELECT score FROM treasure_draw WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{"0"}}));

    ASSERT_TRUE(tap("Shenzhuangbaozang2View", "Button_Close"));
    ASSERT_TRUE(tap("ShenzhuangbaozangView", "Button_Close"));
    EXPECT_TRUE(waitFor([&] { return !shown("ShenzhuangbaozangView"); }));
}

} // namespace
