// Forging on the real client against the real backend: the forging button opens the
// strengthen tab, pieces are strengthened until the stones run out, the offer buys the
// rest with ingots, and the level and the money are drawn again and kept; a piece gains
// a star, kept over a new login; a series stopped in flight makes no second attempt;
// star inheritance closes on its success and the star-up tab shows the stars; a refine
// result waits over a new login and is kept into its line.
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/Game_Common.h"
#include "src/app/Const.h"
#include "src/app/views/equip/StarInheritView.h"
#include "src/app/views/equip/Widget_Equip_Shengxing.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"
#include "src/app/views/equip/Widget_Equip_Xilian.h"
#include "support/GameScenario.h"

namespace {

// Drives the strengthen, star-up and refine tabs by taps and reads the outcome from the tab's
// labels, the client's player model and the backend's rows. The accessors look their tab up on
// each call and give null while it is not shown, so they can be polled and need no renewal after a
// new login. The open helpers build on each other: openForging comes first, then openStarUp or
// openRefineOnArmring changes the tab and waits for its data. Their ASSERTs end only the helper,
// so callers check HasFatalFailure before going on. Changes that must last are read again after
// signOut and enterGame.
class Forging : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    Widget_Equip_Strengthen* tab() { return shown<Widget_Equip_Strengthen>("Widget_Equip_Strengthen"); }

    void openForging()
    {
        if (!shown("Button_zb")) tap("UIRootView", "btn_switch");
        // The button has to be there and its panel at rest before the tap, or the tap could land
        // beside it.
        ASSERT_TRUE(waitFor([&] { return shown("Button_zb") && tour::settled("Panel_1"); })) << tree();
        tap("UIRootView", "Button_zb");
        // The first piece in the list shows that the tab is filled, not merely open.
        ASSERT_TRUE(waitFor([&] { return tab() && shown("equipItem_1"); })) << tree();
    }
    // The selected piece's level as the detail area draws it.
    std::string detailLevel()
    {
        // Any missing step ends in an empty string, so a wait keeps polling and a comparison with
        // a level text fails without a null access.
        engine::Node* detail = tab() ? engine::seekChild(tab()->uiLayout(), "equipDetail") : nullptr;
        auto* label = detail ? engine::childOf<engine::ui::Text>(detail, "lab_lv") : nullptr;
        return label ? label->getString() : "";
    }
    // The bound gold cell of the counter row (bound gold is spent first).
    std::string goldShown()
    {
        // The search goes down level by level, row, cell, then count, so that the count of another
        // cell is not taken by mistake.
        engine::Node* row = tab() ? engine::seekChild(tab()->uiLayout(), "myres") : nullptr;
        engine::Node* cell = row ? engine::seekChild(row, "res_2") : nullptr;
        auto* count = cell ? engine::seekChild<engine::ui::Text>(cell, "count") : nullptr;
        return count ? count->getString() : "";
    }
    Widget_Equip_Shengxing* starTab() { return shown<Widget_Equip_Shengxing>("Widget_Equip_Shengxing"); }
    // The star-up tab with its first query reply drawn.
    void openStarUp()
    {
        openForging();
        ASSERT_FALSE(HasFatalFailure());
        tap("View_Equip", "tab_shengxing");
        // lastQuery becomes an object once a reply is in; the star values and prices are read from
        // it afterwards.
        ASSERT_TRUE(waitFor([&] { return starTab() && starTab()->lastQuery().is_object(); })) << tree();
    }
    void selectStarRow(int index)
    {
        // The row is chosen through the tab's own handler and not by a tap, so its place in the
        // list does not matter. The star-up tab must be open.
        starTab()->onSelectItem(index);
        ASSERT_TRUE(waitFor([&] { return starTab()->lastQuery().is_object(); })) << tree();
    }
    std::string starValue(const char* holder)
    {
        engine::Node* box = starTab() ? engine::seekChild(starTab()->uiLayout(), holder) : nullptr;
        auto* label = box ? engine::childOf<engine::ui::Text>(box, "value") : nullptr;
        return label ? label->getString() : "";
    }
    Widget_Equip_Xilian* refineTab() { return shown<Widget_Equip_Xilian>("Widget_Equip_Xilian"); }
    // The refine tab on the gold armring, its lines drawn.
    void openRefineOnArmring()
    {
        openForging();
        ASSERT_FALSE(HasFatalFailure());
        tap("View_Equip", "tab_xilian");
        // The tab's own first selection is awaited before the armring is chosen, so that it cannot
        // come later and replace the choice.
        ASSERT_TRUE(waitFor([&] { return refineTab() && refineTab()->selectedSlot() >= 0; })) << tree();
        refineTab()->callBackFunc(tolv::EquipPos::EQUIPPOS_R_ARMRING);
        ASSERT_TRUE(waitFor([&] { return refineTab()->lineCount() == 2; })) << tree();
    }
    const tolv::ItemInfo* armring()
    {
        tolv::EquipInfo* equip = player()->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_R_ARMRING);
        return equip ? equip->getItemInfo() : nullptr;
    }
    // The first value is widened before the addition, so the sum is made in long long. Bound and
    // free gold count together, since a price may be taken from either.
    long long gold() { return static_cast<long long>(player()->getGoldNum()) + player()->getBindGoldNum(); }
    // The index starts at 1 like the equipItem_ names, so 1 reads equips[0]. An index outside the
    // list gives -1, which is neither of the levels 0 and 1 the test deals with. The strengthen
    // tab must be open.
    int levelOf(int index)
    {
        const auto& equips = tab()->equips();
        return index >= 1 && index <= static_cast<int>(equips.size())
                   ? equips[std::size_t(index - 1)]->getItemInfo()->getStrengthLv()
                   : -1;
    }
};

TEST_F(Forging, StrengthenUntilTheStonesRunOutThenBuyTheRestAndSeeItKept)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openForging();
    ASSERT_FALSE(HasFatalFailure());
    // The loop below expects one step for each piece, which holds only at role level 1.
    ASSERT_EQ(player()->getLevel(), 1);

    // Each piece can go up one level (the role level); the bag's stones pay for a few.
    int index = 1;
    engine::Node* offer = nullptr;
    // The loop ends at the first offer, but ++index still runs after that pass: an offer on piece
    // 4 leaves index at 5. That is why bought is index - 1.
    for (; index <= static_cast<int>(tab()->equips().size()) && !offer; ++index) {
        tap("Widget_Equip_Strengthen", "equipItem_" + std::to_string(index));
        ASSERT_TRUE(waitFor([&] { return tab()->selectedIndex() == index; })) << tree();
        tap("Widget_Equip_Strengthen", "btn_strengthen");
        ASSERT_TRUE(waitFor([&] {
            // Two outcomes end this wait: a message box, kept in offer for the steps below, or the
            // piece at level 1. While neither is there, offer is null and the polling goes on.
            offer = tour::findVisibleMessageBox();
            return offer || levelOf(index) == 1;
        })) << tree();
        if (!offer) {
            EXPECT_EQ(detailLevel(), "强化等级:1");
        }
        advance(2.1); // the animations, and the blocker is down
    }
    ASSERT_NE(offer, nullptr) << "the stones ran out";
    const int bought = index - 1;
    // An offer on the very first piece would give 1, so this proves that at least one piece was
    // strengthened with the bag's own stones.
    EXPECT_GT(bought, 1);
    // The offer came in place of the upgrade, so the selected piece is still at level 0 and the
    // balances below are those before the purchase.
    EXPECT_EQ(detailLevel(), "强化等级:0");
    const long long goldBefore = static_cast<long long>(player()->getGoldNum()) + player()->getBindGoldNum();
    const int ingotsBefore = player()->getYBNum();
    const std::string shownBefore = goldShown();

    // The offer's confirmation sends the request again with the purchase.
    tour::tapNode(tour::confirmButtonOf(offer));
    // The model and the label are awaited together, because the balances are compared next and the
    // reply has to be fully in.
    ASSERT_TRUE(waitFor([&] { return levelOf(bought) == 1 && detailLevel() == "强化等级:1"; })) << tree();
    EXPECT_LT(player()->getYBNum(), ingotsBefore);
    // The step to level 1 costs 500 gold in all. The ingots above are only required to fall, with
    // no fixed price.
    EXPECT_EQ(static_cast<long long>(player()->getGoldNum()) + player()->getBindGoldNum(), goldBefore - 500);
    EXPECT_TRUE(waitFor([&] { return goldShown() != shownBefore; })) << "the counter row is drawn again";
    // The piece's id is taken while the tab is open. It names the same piece in the backend and
    // after the new login, where its slot is looked up from it.
    const int recogId = tab()->equips()[std::size_t(bought - 1)]->getRecogID();

    const std::int64_t character = characterId();
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rows("SELECT strength_lv FROM items WHERE character_id = ?1 AND recog_id = ?2",
                   {character, std::int64_t{recogId}}),
              (Rows{{"1"}}));
    signOut();
    ASSERT_FALSE(HasFatalFailure());
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    const int slot = player()->getEquipPosWithRecogID(recogId);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(player()->getEquipInfoWithPos(slot)->getItemInfo()->getStrengthLv(), 1);
}

TEST_F(Forging, APieceGainsAStarKeptOverANewLogin)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openStarUp();
    ASSERT_FALSE(HasFatalFailure());
    constexpr int kDress = 3; // helmet, weapon, dress
    selectStarRow(kDress);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(starValue("lv_cur"), "0");
    // This is the rate with no sacrifice placed. It must be read before btn_autoPush fills the
    // slots, as the next wait looks for a higher one.
    const long long rateBare = starTab()->lastQuery().value("successProp", 0);
    tap("Widget_Equip_Shengxing", "btn_autoPush");
    ASSERT_TRUE(waitFor([&] { return starTab()->lastQuery().value("successProp", 0) > rateBare; })) << tree();
    EXPECT_EQ(starTab()->filledSlots(), Widget_Equip_Shengxing::MAX_COST_PROPS_COUNT);

    // Attempts until one succeeds; without a sacrifice each asks the day prompt first.
    const int recogId = starTab()->getSelectItem()->getRecogID();
    // An attempt may fail, so up to 20 are made; the loop ends early once the label leaves "0",
    // and the ASSERT after it fails if none succeeded.
    for (int attempt = 0; attempt < 20 && starValue("lv_cur") == "0"; ++attempt) {
        tap("Widget_Equip_Shengxing", "btn_shengxing");
        // The prompt is optional: with sacrifices placed there may be none, and then the attempt
        // goes on without a confirmation.
        if (engine::Node* box = tour::findVisibleMessageBox()) tour::tapNode(tour::confirmButtonOf(box));
        // The attempt may already be over when it is first looked at. So either it is seen running
        // within the short limit, or the star is already there.
        ASSERT_TRUE(waitFor([&] { return starTab()->willAction(); }, 1) || starValue("lv_cur") != "0");
        ASSERT_TRUE(waitFor([&] { return !starTab()->willAction(); })) << tree();
        advance(2.1);
    }
    ASSERT_EQ(starValue("lv_cur"), "1") << tree();
    EXPECT_EQ(starTab()->filledSlots(), 0);
    // The label alone could be ahead of the data, so the worn piece in the player model is checked
    // too.
    EXPECT_EQ(player()->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_DRESS)->getItemInfo()->getStarNum(), 1);

    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rows("SELECT stars FROM item_forging WHERE character_id = ?1 AND recog_id = ?2",
                   {characterId(), std::int64_t{recogId}}),
              (Rows{{"1"}}));
    signOut();
    ASSERT_FALSE(HasFatalFailure());
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(player()->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_DRESS)->getItemInfo()->getStarNum(), 1);
}

TEST_F(Forging, ASeriesStoppedInFlightMakesNoSecondAttempt)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openStarUp();
    ASSERT_FALSE(HasFatalFailure());
    tap("Widget_Equip_Shengxing", "btn_autoPush");
    // The price is read from the reply below, so both the filled slots and a reply are needed
    // before the series starts.
    ASSERT_TRUE(waitFor([&] { return starTab()->filledSlots() > 0 && starTab()->lastQuery().is_object(); }));
    const long long before = gold();
    const long long price = starTab()->lastQuery().value("needGoldNum", 0);
    ASSERT_GT(price, 0);
    tap("Widget_Equip_Shengxing", "btn_shengxing_auto");
    // Checked without a wait: the first attempt must still be in flight when stop is tapped, or
    // the test would not cover that case.
    ASSERT_TRUE(starTab()->willAction());
    EXPECT_EQ(starTab()->actionMode(), Widget_Equip_Shengxing::shengxing_auto);
    // The stop button stays open under the blocker.
    tap("Widget_Equip_Shengxing", "btn_shengxing_stop");
    EXPECT_EQ(starTab()->actionMode(), Widget_Equip_Shengxing::stop);
    ASSERT_TRUE(waitFor([&] { return !starTab()->willAction(); })) << tree();
    // These 3 seconds give a series that had not stopped the time to try again; a second attempt
    // would lower the gold to before - 2 * price.
    advance(3);
    EXPECT_EQ(gold(), before - price) << "one attempt only";
    EXPECT_FALSE(starTab()->isActing());
    EXPECT_TRUE(shown("btn_shengxing_auto", starTab()));
}

TEST_F(Forging, StarInheritanceClosesOnSuccessAndTheTabShowsTheStars)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openStarUp();
    ASSERT_FALSE(HasFatalFailure());
    constexpr int kGoldArmring = 6;
    selectStarRow(kGoldArmring);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shown("btn_xjcc", starTab())) << tree();
    tap("Widget_Equip_Shengxing", "btn_xjcc");
    // The view is looked up on each call because it closes on success, and a kept pointer would
    // outlive it.
    auto view = [&] { return shown<StarInheritView>("StarInheritView"); };
    ASSERT_TRUE(waitFor([&] { return view() && view()->hasPrice(); })) << tree();
    EXPECT_EQ(view()->rowCount(), 1u) << "the gold weapon with three stars";
    tap("StarInheritView", "btn_sure");
    engine::Node* remind = nullptr;
    // The assignment inside the condition keeps the box that ended the wait, so the confirmation
    // goes to that very box.
    ASSERT_TRUE(waitFor([&] { return (remind = tour::findVisibleMessageBox()) != nullptr; })) << tree();
    const int ingots = player()->getYBNum();
    tour::tapNode(tour::confirmButtonOf(remind));
    ASSERT_TRUE(waitFor([&] { return !shown("StarInheritView"); })) << tree();
    // The armring now shows the three stars of the weapon it inherited from.
    ASSERT_TRUE(waitFor([&] { return starValue("lv_cur") == "3"; })) << tree();
    EXPECT_LT(player()->getYBNum(), ingots);
}

TEST_F(Forging, ARefineWaitsOverANewLoginAndIsKeptIntoItsLine)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openRefineOnArmring();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(refineTab()->sourceAbility(), AllTAbility::ABILITY_MAXDC) << "the attack pair is chosen";
    // Directed: the kind stays, only the value is rolled.
    tap("Widget_Equip_Xilian", "checkBox_special");
    // The type must be set before btn_xl is tapped, since the kind has to stay the attack pair for
    // the check of keptId further down.
    ASSERT_EQ(refineTab()->refineType(), 1);
    tap("Widget_Equip_Xilian", "btn_xl");
    ASSERT_TRUE(waitFor([&] { return refineTab()->hasPending(); })) << tree();
    signOut();
    ASSERT_FALSE(HasFatalFailure());

    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openRefineOnArmring();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return refineTab()->hasPending(); })) << "pending at opening";
    EXPECT_TRUE(shown("btn_fq", refineTab()));
    EXPECT_EQ(refineTab()->chosenLine(), 1);
    // The pending result is gone once it is kept, so its value and id are copied first. A missing
    // field gives -1.
    const int kept = refineTab()->pending().value("value", -1);
    const int keptId = refineTab()->pending().value("id", -1);
    tap("Widget_Equip_Xilian", "btn_bl");
    ASSERT_TRUE(waitFor([&] { return !refineTab()->hasPending(); })) << tree();
    ASSERT_EQ(keptId, AllTAbility::ABILITY_MAXDC);
    // The pending state can clear before the worn record changes, so the record has a wait of its
    // own.
    ASSERT_TRUE(waitFor([&] { return armring() && armring()->getRandomAbility(keptId) == kept; }))
        << "the kept value reached the worn record";
    signOut();
    ASSERT_FALSE(HasFatalFailure());
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    // The record is tested for null first, since after the new login it is a different object from
    // the one read before.
    ASSERT_TRUE(armring());
    EXPECT_EQ(armring()->getRandomAbility(keptId), kept);
}

} // namespace
