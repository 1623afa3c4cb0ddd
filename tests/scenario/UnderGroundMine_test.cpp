// The underground mine's entry on the real client against the real backend: opened from
// the HUD's button with the backend's rules, rewards and entries left; the enter button
// spends an entry and closes the panel, and the next opening counts one fewer.
#include "programs/Taps.h"
#include "support/GameScenario.h"

namespace {

class UnderGroundMine : public testsupport::GameScenario {
protected:
    // The panel from its button, once its count line has come.
    bool openPanel(const std::string& count)
    {
        if (!shown("Button_Mine")) tap("MainUIView", "Button_Fold");
        if (!waitFor("Button_Mine")) return false;
        advance(1); // the page slides in
        tap("MainUIView", "Button_Mine");
        return waitFor([&] { return textOf("UnderGroundMineView", "Text_MineCountInfo") == "今日剩余次数：" + count; });
    }
};

TEST_F(UnderGroundMine, EnteredFromItsButtonSpendsAnEntry)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(openPanel("3/3")) << tree();
    engine::Node* view = shown("UnderGroundMineView");
    ASSERT_TRUE(waitFor([&] { return shown("Panel_ItemInfo_copy", view) != nullptr; })) << tree();
    EXPECT_EQ(shown("Panel_ItemInfo1", view), nullptr) << "the template is hidden";

    tap("UnderGroundMineView", "Button_Enter");
    EXPECT_TRUE(waitFor([&] { return !shown("UnderGroundMineView"); })) << "closed at once";
    EXPECT_TRUE(waitFor([&] {
        auto stored = rows("SELECT entries FROM underground_mine WHERE character_id = ?1", {characterId()});
        return stored.size() == 1 && stored[0][0] == "1";
    }));
    // The entry's answer, a message box, is closed first.
    ASSERT_TRUE(waitFor("MessageBox")) << tree();
    engine::Node* box = shown("MessageBox");
    for (const char* button : {"Button_1", "Button_2", "Button_3"})
        if (shown(button, box)) {
            tour::tapNamed(button, box);
            break;
        }
    ASSERT_TRUE(waitFor([&] { return !shown("MessageBox"); })) << tree();
    ASSERT_TRUE(openPanel("2/3")) << tree();
}

} // namespace
