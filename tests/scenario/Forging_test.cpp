// Forging on the real client against the real backend: the forging button opens the
// strengthen tab, pieces are strengthened until the stones run out, the offer buys the
// rest with ingots, and the level and the money are drawn again and kept.
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"
#include "support/GameScenario.h"

namespace {

class Forging : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    Widget_Equip_Strengthen* tab() { return shown<Widget_Equip_Strengthen>("Widget_Equip_Strengthen"); }

    void openForging()
    {
        if (!shown("Button_zb")) tap("UIRootView", "btn_switch");
        ASSERT_TRUE(waitFor([&] { return shown("Button_zb") && tour::settled("Panel_1"); })) << tree();
        tap("UIRootView", "Button_zb");
        ASSERT_TRUE(waitFor([&] { return tab() && shown("equipItem_1"); })) << tree();
    }
    // The selected piece's level as the detail area draws it.
    std::string detailLevel()
    {
        engine::Node* detail = tab() ? engine::seekChild(tab()->uiLayout(), "equipDetail") : nullptr;
        auto* label = detail ? engine::childOf<engine::ui::Text>(detail, "lab_lv") : nullptr;
        return label ? label->getString() : "";
    }
    // The bound gold cell of the counter row (bound gold is spent first).
    std::string goldShown()
    {
        engine::Node* row = tab() ? engine::seekChild(tab()->uiLayout(), "myres") : nullptr;
        engine::Node* cell = row ? engine::seekChild(row, "res_2") : nullptr;
        auto* count = cell ? engine::seekChild<engine::ui::Text>(cell, "count") : nullptr;
        return count ? count->getString() : "";
    }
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
    ASSERT_EQ(player()->getLevel(), 1);

    // Each piece can go up one level (the role level); the bag's stones pay for a few.
    int index = 1;
    engine::Node* offer = nullptr;
    for (; index <= static_cast<int>(tab()->equips().size()) && !offer; ++index) {
        tap("Widget_Equip_Strengthen", "equipItem_" + std::to_string(index));
        ASSERT_TRUE(waitFor([&] { return tab()->selectedIndex() == index; })) << tree();
        tap("Widget_Equip_Strengthen", "btn_strengthen");
        ASSERT_TRUE(waitFor([&] {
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
    EXPECT_GT(bought, 1);
    EXPECT_EQ(detailLevel(), "强化等级:0");
    const long long goldBefore = static_cast<long long>(player()->getGoldNum()) + player()->getBindGoldNum();
    const int ingotsBefore = player()->getYBNum();
    const std::string shownBefore = goldShown();

    // The offer's confirmation sends the request again with the purchase.
    tour::tapNode(tour::confirmButtonOf(offer));
    ASSERT_TRUE(waitFor([&] { return levelOf(bought) == 1 && detailLevel() == "强化等级:1"; })) << tree();
    EXPECT_LT(player()->getYBNum(), ingotsBefore);
    EXPECT_EQ(static_cast<long long>(player()->getGoldNum()) + player()->getBindGoldNum(), goldBefore - 500);
    EXPECT_TRUE(waitFor([&] { return goldShown() != shownBefore; })) << "the counter row is drawn again";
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

} // namespace
