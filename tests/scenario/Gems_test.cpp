// Gems on the real client against the real backend: a gem mounted from the gem button's
// window and seen in its slot and in the backend's store, five gems composed from the
// bag, and both found again after signing out and in.
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/gem/GemComposeView.h"
#include "src/app/views/gem/Gem_Mounting.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "support/GameScenario.h"

namespace {

// The first stack of the starter kit's red level-1 gems.
constexpr int kRedGemCell = 13;

class Gems : public testsupport::GameScenario {
protected:
    static tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    void tapInMenu(const std::string& button)
    {
        if (!shown(button)) tap("UIRootView", "btn_switch");
        ASSERT_TRUE(waitFor([&] { return shown(button) && tour::settled("Panel_1"); })) << tree();
        tap("UIRootView", button);
    }
    // The gem window open with its first slot selected.
    void openGemWindow()
    {
        tapInMenu("btn_gem");
        ASSERT_TRUE(waitFor([this] {
            auto* view = shown<View_Gem>("View_Gem");
            return view && view->content() && view->content()->selectedRow() == 1 && shown("btn_action", view);
        })) << tree();
    }
    // The text of a slot row.
    std::string slotText(int row)
    {
        engine::Node* cell = shown("gem_row_" + std::to_string(row), shown("View_Gem"));
        auto* label = cell ? shown<engine::ui::Text>("lab_info", cell) : nullptr;
        return label ? label->getString() : std::string();
    }
};

TEST_F(Gems, AMountedGemAndAComposedOneOutlastASignOutAndIn)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openGemWindow();
    ASSERT_FALSE(HasFatalFailure());
    // Slot 1 takes red gems; the bag holds several, so it is flagged and empty.
    EXPECT_NE(slotText(1).find("无宝石"), std::string::npos) << tree();
    EXPECT_FALSE(Model_Gem_Mountiong::hasNew().empty());

    // The best red gem (level 3) from the candidate dialog; the slot shows it with the
    // mounting animation.
    tap("View_Gem", "img_gem_bg");
    ASSERT_TRUE(waitFor("GemMountingDialog")) << tree();
    tap("GemMountingDialog", "btn_action");
    ASSERT_TRUE(waitFor([this] { return shown("gem_mounting_animation") != nullptr; })) << tree();
    EXPECT_NE(slotText(1).find("3级红宝石"), std::string::npos) << tree();
    EXPECT_TRUE(waitFor([this] { return textOf("View_Gem", "attr").find("物理攻击:117 ~ 260") != std::string::npos; }))
        << tree();
    EXPECT_EQ(Model_Gem_Mountiong::getMountiongLoadingData().first, 3);
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rows("SELECT item_id, bound FROM gem_slots WHERE character_id = ?1 AND pos = 1", {characterId()}),
              (Rows{{"4003", "0"}}));
    tap("View_Gem", "Button_1");
    ASSERT_TRUE(waitFor([this] { return !shown("View_Gem"); }));

    // Five unbound red level-1 gems (two stacks, the first in bag cell 13) compose into one
    // level-2 gem; the refill finds too few and the dialog closes itself.
    tap("UIRootView", "Button_Package");
    ASSERT_TRUE(waitFor([] { return tour::iconAt("RoleBagViewBg", kRedGemCell) != nullptr; })) << tree();
    tour::tapNode(tour::iconAt("RoleBagViewBg", kRedGemCell));
    ASSERT_TRUE(waitFor("btn_merge")) << tree();
    tap("BagItemInfoView", "btn_merge");
    ASSERT_TRUE(waitFor("btn_product")) << tree();
    auto* dialog = shown<GemComposeView>("GemComposeView");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getNeedNum(), 5);
    EXPECT_EQ(dialog->getBindFlag(), 0);
    tap("GemComposeView", "btn_sure");
    EXPECT_TRUE(waitFor("gem_compose_animation")) << tree();
    EXPECT_TRUE(waitFor([this] { return !shown("GemComposeView"); })) << "closes once too few are left";
    EXPECT_EQ(player()->getBagItemTotalCnt(4001), 0);
    EXPECT_EQ(rows("SELECT count, flags & 1 FROM items WHERE character_id = ?1 AND item_id = 4002 AND place = 0 "
                   "ORDER BY flags & 1",
                   {characterId()}),
              (Rows{{"1", "0"}, {"2", "1"}}));
    tap("RoleBagViewBg", "btn_close");
    ASSERT_TRUE(waitFor([this] { return !shown("RoleBagViewBg"); }));

    signOut();
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openGemWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([this] { return slotText(1).find("3级红宝石") != std::string::npos; })) << tree();
    EXPECT_EQ(player()->getBagItemTotalCnt(4001), 0);
    EXPECT_EQ(player()->getBagItemTotalCnt(4002), 3);
}

} // namespace
