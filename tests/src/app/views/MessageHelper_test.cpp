/*
 * Checks the rich texts for confirmation prompts and the ready-made dialogs that are shown through
 * MessageBoxView on the UI root. The helper calls do not hand back the box, so the tests fetch it
 * with lastBox and press its buttons as a player would. The day prompt also depends on stored
 * state and on the application clock, which its test replaces.
 */
#include "SharedWidgetsFixture.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"

#include <ctime>

namespace widgetstest {
namespace {

class MessageHelperTest : public SharedWidgetsTest {
protected:
    // Takes the newest child of uiRoot, so call it right after the dialog is shown. It gives null
    // when there are no children or when the last one is not a message box.
    MessageBoxView* lastBox()
    {
        return uiRoot->getChildrenCount() ? dynamic_cast<MessageBoxView*>(uiRoot->getChildren().back().get())
                                          : nullptr;
    }
};

TEST_F(MessageHelperTest, ConfirmationTextsNameTheItemInItsQualityColour)
{
    EXPECT_EQ(MessageHelper::makeDropItemTipRichText("青铜剑", 2),
              "<font size='20' color='0xFFFFE8AB'>当前丢弃的物品是：</font>"
              "<font size='20' color='0xff0fdaff'>青铜剑</font></br>"
              "<font size='20' color='0xFFFFE8AB'>是否确定丢弃？</font>");
    const std::string stone = MessageHelper::makeDecomposeHeroStoneTipRichText("英雄石", 0);
    EXPECT_NE(
        stone.find(
            "</font></br><font size='20' color='0xFFFFE8AB'>（该英雄尚未招募，建议不要分解）</font></br>"),
        std::string::npos);
    // The name is escaped before it goes into the markup, so a "<" in it becomes "&lt;" and is
    // shown as text.
    EXPECT_NE(MessageHelper::makeDestroyItemTipRichText("a<b", 0).find("a&lt;b"), std::string::npos)
        << "outside names cannot open a run";
    EXPECT_STREQ(MessageHelper::defaultRichTextColorPrefixTag, "<font color = \"0xFFFFE8AB\">");
}

// The return value tells whether a prompt was shown. A ticked box followed by a press silences
// that key for the current date; another key, or the same key a day later, prompts again.
TEST_F(MessageHelperTest, DayPromptIsSilencedForTheRestOfTheDayOnly)
{
    double now = 1700000000; // a fixed day
    // The clock reads now by reference, so adding to now moves the date. It has to be reset before
    // the test ends, because now is a local variable.
    engine::Application::getInstance().setClock([&] { return now; });
    int confirmed = 0;
    EXPECT_TRUE(MessageHelper::showDayPrompt(
        "shengxing", "确定升星？", [&] { ++confirmed; }, nullptr));
    MessageBoxView* box = lastBox();
    ASSERT_NE(box, nullptr);
    tap(engine::seekChild(box->getLayoutRoot(), "CheckBox_Prompt"));
    EXPECT_EQ(box->button2->getTitleText(), "取  消");
    // In this dialog button3 confirms and button2 cancels. The tick made above takes effect
    // through this press.
    tap(box->button3);
    EXPECT_EQ(confirmed, 1);

    const size_t boxes = uiRoot->getChildrenCount();
    EXPECT_FALSE(MessageHelper::showDayPrompt("shengxing", "确定升星？", nullptr, nullptr));
    EXPECT_EQ(uiRoot->getChildrenCount(), boxes) << "nothing shown";
    EXPECT_TRUE(MessageHelper::showDayPrompt("other", "别的", nullptr, nullptr)) << "keys are separate";

    now += 24 * 3600; // the next day
    EXPECT_TRUE(MessageHelper::showDayPrompt("shengxing", "确定升星？", nullptr, nullptr));
    engine::Application::getInstance().setClock(nullptr);
}

// The amount 150000 is written as 15万, that is 15 times 10000, with a space on each side. Each
// known item adds an icon and a label, so two known items out of three give four children.
TEST_F(MessageHelperTest, MissingResourcesRowIsCentredWithItsSpaces)
{
    bool confirmed = false;
    MessageHelper::buyLessResDialog(150000, {{406, 3}, {452, 12}, {9999, 1}}, [&] { confirmed = true; });
    MessageBoxView* box = lastBox();
    ASSERT_NE(box, nullptr);
    engine::Node* content = box->getInfo().externalContentPanel;
    ASSERT_NE(content, nullptr);
    auto* info1 = engine::seekChild<engine::ui::Text>(content, "info_1");
    auto* info2 = engine::seekChild<engine::ui::Text>(content, "info_2");
    EXPECT_EQ(info2->getString(), " 15万 ");
    EXPECT_FLOAT_EQ(info2->getPositionX(), info1->getPositionX() + info1->getContentSize().width);

    engine::Node* row = engine::seekChild(content, "res");
    ASSERT_EQ(row->getChildrenCount(), 4u) << "the unknown item shows nothing";
    engine::Node* firstLabel = row->getChildren()[1].get();
    engine::Node* second = row->getChildren()[2].get();
    const float firstEnd = firstLabel->getPositionX() + firstLabel->getContentSize().width;
    // Icons are placed by their centre and are 64 * 0.8 = 51.2 wide, so subtracting 25.6 gives the
    // left edge. That edge lies 30 after the end of the previous label.
    EXPECT_FLOAT_EQ(second->getPositionX() - 64 * 0.8f / 2, firstEnd + 30);
    EXPECT_FLOAT_EQ(row->getChildren()[0]->getPositionX(), 4 + 64 * 0.8f / 2);
    // The row width includes the gap of 30 after the last label too, so the centring below counts
    // that trailing space.
    const float total =
        row->getChildren()[3]->getPositionX() + row->getChildren()[3]->getContentSize().width + 30;
    EXPECT_FLOAT_EQ(row->getPositionX(), row->getParent()->getContentSize().width / 2 - total / 2);
    tap(box->button3);
    EXPECT_TRUE(confirmed);
}

TEST_F(MessageHelperTest, MissingResourcesWithAnEmptyListShowsOnlyTheIngotLine)
{
    MessageHelper::buyLessResDialog(20, {}, nullptr);
    MessageBoxView* box = lastBox();
    ASSERT_NE(box, nullptr);
    // The row node itself still exists with an empty list; it just has no children.
    EXPECT_EQ(engine::seekChild(box->getInfo().externalContentPanel.get(), "res")->getChildrenCount(), 0u);
}

} // namespace
} // namespace widgetstest
