// Gems on the real client against the real backend: a gem mounted from the gem button's
// window and seen in its slot and in the backend's store, then found again after signing
// out and in.
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/gem/Gem_Mounting.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "support/GameScenario.h"

namespace {

class Gems : public testsupport::GameScenario {
protected:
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

TEST_F(Gems, AGemMountedFromTheGemButtonIsInItsSlotAfterASignOutAndIn)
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

    signOut();
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openGemWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([this] { return slotText(1).find("3级红宝石") != std::string::npos; })) << tree();
}

} // namespace
