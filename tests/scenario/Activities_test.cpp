// The activity centre on the real client against the real backend: opened from
// the HUD, a daily copy swept with its result dialog answered, the tile and the
// backend's tries following.
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "support/GameScenario.h"

namespace {

class Activities : public testsupport::GameScenario {
protected:
    std::string triesText() { return textOf("Day_Item_1", "info"); }
    std::string usedInStore()
    {
        auto found = rows("SELECT used FROM activity_tries WHERE character_id = ?1 AND copy_id = 101",
                          {characterId()});
        return found.size() == 1 ? found[0][0] : "(" + std::to_string(found.size()) + " rows)";
    }
    // The shown button of the message box whose title is the text.
    engine::ui::Button* boxButton(const std::string& title)
    {
        engine::Node* box = shown("MessageBox2");
        if (!box) return nullptr;
        for (const char* name : {"Button_1", "Button_2", "Button_3"}) {
            auto* button = shown<engine::ui::Button>(name, box);
            if (button && button->getTitleText() == title) return button;
        }
        return nullptr;
    }
};

TEST_F(Activities, ACopySweptFromTheCentreAnswersItsResultAndTheTileFollows)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("Button_Activity")) << tree();
    tap("MainUIView", "Button_Activity");
    ASSERT_TRUE(waitFor([this] { return triesText() == "剩余次数：3/3"; })) << tree();

    tour::tapNode(shown("Day_Item_1"));
    ASSERT_TRUE(waitFor([this] { return boxButton("扫  荡") != nullptr; })) << tree();
    tour::tapNode(boxButton("扫  荡"));
    ASSERT_TRUE(waitFor("ActivityFinishView")) << tree();
    EXPECT_TRUE(shown("ActivityInfoView")) << "a sweep keeps the centre open";
    EXPECT_EQ(textOf("ActivityFinishView", "Text_LeftTimes"), "2");
    EXPECT_EQ(textOf("Panel_PrizeItemInfo1", "Text_PrizeName"), "强化石");
    ASSERT_TRUE(waitFor([this] { return triesText() == "剩余次数：2/3"; })) << "the dialog asks for the counts";
    EXPECT_EQ(usedInStore(), "1");

    // Sweep again from the dialog: one try more, then leave.
    tap("ActivityFinishView", "Button_Exit");
    ASSERT_TRUE(waitFor([this] { return textOf("ActivityFinishView", "Text_LeftTimes") == "1"; })) << tree();
    ASSERT_TRUE(waitFor([this] { return triesText() == "剩余次数：1/3"; })) << tree();
    tap("ActivityFinishView", "Button_Rechallenge");
    EXPECT_TRUE(waitFor([this] { return !shown("ActivityFinishView"); }));
    EXPECT_EQ(usedInStore(), "2");
}

} // namespace
