/*
 * Builds message boxes from a messageBoxInfo and checks which entry lands on which button, where
 * the box is attached, and what closes it. Entries made by withEntries write their number into the
 * shared calls list, so a tap shows which callback ran. A box leaves its parent when one of its
 * buttons is pressed, so tests that look at it afterwards hold it in a RefPtr. Time-based
 * behaviour is driven by advancing the fixture's clock rather than by waiting.
 */
#include "SharedWidgetsFixture.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/ViewHosts.h"

#include <array>
#include <vector>

using engine::Node;
using engine::ui::Button;

namespace widgetstest {
namespace {

class MessageBoxTest : public SharedWidgetsTest {
protected:
    // Entries whose callbacks record their 1-based number in `calls`.
    messageBoxInfo withEntries(int style, int count)
    {
        messageBoxInfo info;
        info.text = "消息";
        // Style 0 here means that the field is left alone, so those cases exercise the default
        // style of messageBoxInfo.
        if (style != 0) info.style = style;
        // The callback captures i by value, so each entry keeps its own number after the loop
        // moves on.
        for (int i = 1; i <= count; ++i)
            info.buttonsInfo.push_back(
                {"entry" + std::to_string(i), [this, i](const MessageBoxReply&) { calls.push_back(i); }});
        return info;
    }

    Button* button(MessageBoxView* box, const std::string& name)
    {
        return engine::seekChild<Button>(box->getLayoutRoot(), name);
    }

    // Filled in the order of the presses. The callbacks reach it through this, so a test that
    // makes several boxes clears it before the part it wants to measure.
    std::vector<int> calls;
};

// One row of the assignment table: a style, a number of entries, and what each of the four buttons
// should then show.
struct AssignmentCase {
    int style;
    int entries;
    // For "Button_Close", "Button_1", "Button_2", "Button_3": -1 hidden or absent, 0 shown
    // without an entry, n the entry it carries.
    std::array<int, 4> expected;
};

// A tap closes the box, so each of the 12 cases builds a new box for each of the four slots. For
// example, style 3 with two entries expects {1, 2, -1, -1}: the close button runs entry 1,
// Button_1 runs entry 2, and the other two are not shown. With four entries in the default style
// only the first two are used, on Button_2 and Button_3.
TEST_F(MessageBoxTest, ButtonsTakeTheirEntriesByStyleAndCount)
{
    const AssignmentCase cases[] = {
        {0, 0, {-1, 0, -1, -1}}, {0, 1, {-1, 1, -1, -1}}, {0, 2, {-1, -1, 1, 2}}, {0, 4, {-1, -1, 1, 2}},
        {3, 0, {0, 0, -1, -1}},  {3, 1, {1, 0, -1, -1}},  {3, 2, {1, 2, -1, -1}}, {3, 3, {1, -1, 2, 3}},
        {1, 0, {-1, -1, 0, -1}}, {1, 1, {-1, -1, 1, -1}}, {1, 2, {-1, 1, 2, -1}}, {1, 3, {-1, 1, 2, -1}},
    };
    const char* names[] = {"Button_Close", "Button_1", "Button_2", "Button_3"};
    for (const auto& c : cases) {
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE("style " + std::to_string(c.style) + ", " + std::to_string(c.entries) +
                         " entries, " + names[slot]);
            calls.clear();
            // Held: a box frees itself when it closes.
            engine::RefPtr<MessageBoxView> box =
                MessageBoxView::showMessageBoxView(withEntries(c.style, c.entries), uiRoot, 100);
            Button* b = button(box, names[slot]);
            // An absent button and a hidden one count as the same result, so the null check has to
            // come first.
            const bool shown = b && b->isVisible();
            ASSERT_EQ(shown, c.expected[slot] >= 0);
            if (!shown) {
                // Nothing was tapped in this round, so the box is taken away by hand and does not
                // stay on uiRoot above or below the next one.
                box->removeFromParent();
                continue;
            }
            // Copied before the tap, because the tap closes the box.
            const std::string caption = b->getTitleText();
            tap(b);
            EXPECT_EQ(box->getParent(), nullptr) << "every button closes the box";
            // A button shown without an entry still closes the box but runs no callback.
            if (c.expected[slot] == 0) {
                EXPECT_TRUE(calls.empty());
            } else {
                EXPECT_EQ(calls, std::vector<int>{c.expected[slot]});
                // The close button keeps its caption; the others show the entry's.
                if (slot != 0) {
                    EXPECT_EQ(caption, "entry" + std::to_string(c.expected[slot]));
                }
            }
        }
    }
}

TEST_F(MessageBoxTest, StyleThreeWithAnEmptyFirstEntryPutsTheCaptionsOnButtonsTwoAndThree)
{
    messageBoxInfo info;
    info.style = 3;
    info.text = "挑战吗";
    // The empty first entry is used up by the close button, as in the table row for style 3 with
    // three entries. That leaves the second and third entries for button2 and button3, and button1
    // stays hidden.
    info.buttonsInfo = {{}, {"挑  战", nullptr}, {"扫  荡", nullptr}};
    MessageBoxView* box = MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
    EXPECT_TRUE(button(box, "Button_Close")->isVisible());
    EXPECT_FALSE(box->button1->isVisible());
    EXPECT_EQ(box->button2->getTitleText(), "挑  战");
    EXPECT_EQ(box->button3->getTitleText(), "扫  荡");
}

// Content up to 108 high leaves the box at its base size, and anything taller adds the excess to
// both the content panel and the background. For 150 the growth is 42: the content becomes 150,
// the background 302, and the panel sits at 75, half the content height. The heights 100 and 108
// both give no growth, which pins the boundary.
TEST_F(MessageBoxTest, TallContentGrowsTheBoxByTheDifference)
{
    for (float height : {100.f, 108.f, 150.f}) {
        SCOPED_TRACE(height);
        auto panel = engine::ui::Layout::create();
        panel->setContentSize({200, height});
        messageBoxInfo info;
        info.externalContentPanel = panel;
        MessageBoxView* box = MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
        Node* bg = engine::childOf(box->getLayoutRoot(), "Image_BG");
        Node* content = engine::childOf(bg, "Panel_Content");
        const float growth = height > 108 ? height - 108 : 0;
        EXPECT_FLOAT_EQ(content->getContentSize().height, 108 + growth);
        EXPECT_FLOAT_EQ(bg->getContentSize().height, 260 + growth);
        EXPECT_EQ(panel->getParent(), content);
        EXPECT_FLOAT_EQ(panel->getPositionY(), (108 + growth) / 2);
        // The buttons follow the grown background's lower edge.
        EXPECT_FLOAT_EQ(box->button1->getPositionY(), 44);
        box->removeFromParent();
    }
}

// Covers three placements: a given parent with its z-order, the UI root when no parent is passed,
// and the single-box container when the last argument is true.
TEST_F(MessageBoxTest, PlacementByParentContainerOrUIRoot)
{
    auto parent = engine::Layer::create();
    scene()->addChild(parent.get());
    MessageBoxView* withParent = MessageBoxView::showMessageBoxView(withEntries(0, 0), parent.get(), 128);
    EXPECT_EQ(withParent->getParent(), parent.get());
    EXPECT_EQ(withParent->getLocalZOrder(), 128);

    MessageBoxView* a = MessageBoxView::showMessageBoxView(withEntries(0, 0));
    MessageBoxView* b = MessageBoxView::showMessageBoxView(withEntries(0, 0));
    EXPECT_EQ(a->getParent(), uiRoot);
    EXPECT_EQ(b->getParent(), uiRoot) << "boxes on the UI root pile up";
    EXPECT_EQ(a->getLocalZOrder(), ViewHosts::kTopViewZOrder);

    calls.clear();
    MessageBoxView* first = MessageBoxView::showMessageBoxView(withEntries(0, 1), nullptr, 0, true);
    auto* container =
        dynamic_cast<MessageBoxContainer*>(uiRoot->getChildByTag(ViewHosts::kMessageBoxContainerTag));
    ASSERT_NE(container, nullptr) << "a container is made when the UI root has none";
    EXPECT_EQ(first->getParent(), container);
    // Fetched while the first box is still in place, to check below that its children stop running
    // too.
    Button* firstButton = first->button1;
    // The second show takes the first box out of the container, so without this reference the
    // getParent call below could touch a freed object.
    engine::RefPtr<MessageBoxView> keep(first);
    MessageBoxView* second = MessageBoxView::showMessageBoxView(withEntries(0, 1), nullptr, 0, true);
    EXPECT_EQ(first->getParent(), nullptr) << "a newer box replaces the older one";
    EXPECT_EQ(container->getChildByTag(MessageBoxContainer::kBoxTag), second);
    EXPECT_FALSE(firstButton->isRunning());
    // Being replaced is not a press: the entry of the older box must not run.
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageBoxTest, ContainerLeavesOnGotoMainSceneAndDuringAForcedGuide)
{
    MessageBoxView::showMessageBoxView(withEntries(0, 0), nullptr, 0, true);
    ASSERT_NE(uiRoot->getChildByTag(ViewHosts::kMessageBoxContainerTag), nullptr);
    // The container has to be gone as soon as the post returns, as no time is advanced before the
    // check.
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    EXPECT_EQ(uiRoot->getChildByTag(ViewHosts::kMessageBoxContainerTag), nullptr);

    // The query is shared by all containers, so it is cleared again right after the show; left in
    // place, it would affect later tests.
    MessageBoxContainer::setGuideQuery([] { return true; });
    // A box is returned even though the container does not stay, and the reference keeps it valid
    // for the isRunning check.
    engine::RefPtr<MessageBoxView> box =
        MessageBoxView::showMessageBoxView(withEntries(0, 0), nullptr, 0, true);
    MessageBoxContainer::setGuideQuery({});
    EXPECT_EQ(uiRoot->getChildByTag(ViewHosts::kMessageBoxContainerTag), nullptr);
    EXPECT_FALSE(box->isRunning()) << "never shown while the guide runs";
}

TEST_F(MessageBoxTest, TickedReminderStoresTodayForEveryButton)
{
    for (const char* pressed : {"Button_2", "Button_3"}) {
        SCOPED_TRACE(pressed);
        // Cleared in each round, so that a date stored by the previous button cannot make this
        // round pass.
        engine::UserDefault::getInstance().deleteValueForKey("阿飞starUp");
        messageBoxInfo info = withEntries(0, 2);
        info.promptKey = "starUp";
        MessageBoxView* box = MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
        auto* check = engine::seekChild<engine::ui::CheckBox>(box->getLayoutRoot(), "CheckBox_Prompt");
        ASSERT_TRUE(check->isVisibleInTree());
        tap(check);
        EXPECT_TRUE(check->isSelected());
        // The date is read only after a button press; the tick alone is not checked for storing
        // anything.
        tap(button(box, pressed));
        EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("阿飞starUp"),
                  engine::Application::getInstance().localDateText());
    }
    // Unticked, nothing is stored; without a prompt key the check box stays hidden.
    engine::UserDefault::getInstance().deleteValueForKey("阿飞starUp");
    messageBoxInfo info = withEntries(0, 1);
    info.promptKey = "starUp";
    MessageBoxView* box = MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
    tap(box->button1);
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("阿飞starUp"), "");
    MessageBoxView* plain = MessageBoxView::showMessageBoxView(withEntries(0, 1), uiRoot, 100);
    EXPECT_FALSE(engine::seekChild(plain->getLayoutRoot(), "Panel_Prompt")->isVisible());
}

// A reply carries either the transaction id or the pressed button. With id 7 the button is null;
// without an id the button is set and the id is empty.
TEST_F(MessageBoxTest, TransactionIdGoesToTheCallbackInPlaceOfTheButton)
{
    MessageBoxReply got;
    messageBoxInfo info;
    info.text = "交易";
    info.transactionID = 7;
    info.buttonsInfo = {{"确  定", [&](const MessageBoxReply& r) { got = r; }}};
    MessageBoxView* box = MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
    tap(box->button1);
    EXPECT_EQ(got.transactionID, 7);
    EXPECT_EQ(got.button, nullptr);
    EXPECT_TRUE(played("sound/104.mp3"));

    info = withEntries(0, 1);
    // Replaces the recording callback from withEntries, so that the second reply overwrites got.
    info.buttonsInfo[0].buttonCallback = [&](const MessageBoxReply& r) { got = r; };
    box = MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
    // Read before the tap because the tap closes the box; afterwards the pointer is only compared,
    // not dereferenced.
    Button* b = box->button1;
    tap(b);
    EXPECT_EQ(got.button, b);
    EXPECT_FALSE(got.transactionID);
}

// The strip must still be there after 4.9 seconds and gone after 5.1, which brackets its end
// without relying on an exact frame. The further 6 seconds show that the end callback does not run
// again.
TEST_F(MessageBoxTest, StripEndsItselfOnceUnlessAButtonWasPressed)
{
    int ended = 0;
    std::optional<long long> endId;
    // Both strips made here share ended and endId, so the count of 1 from the first must stay
    // unchanged through the second.
    auto strip = [&] {
        messageBoxInfo info = withEntries(1, 2);
        info.text = "<font color='28'>阿飞</font>想加你为好友";
        info.transactionID = 3;
        info.animationEndCallback = [&](std::optional<long long> id) {
            ++ended;
            endId = id;
        };
        return MessageBoxView::showMessageBoxView(std::move(info), uiRoot, 100);
    };
    // The strip removes itself when it ends, and this reference keeps it valid for the getParent
    // check.
    engine::RefPtr<MessageBoxView> box = strip();
    EXPECT_FLOAT_EQ(box->getLayoutRoot()->getPositionY(), MessageBoxView::kStripY);
    advanceSeconds(4.9f);
    EXPECT_EQ(ended, 0);
    advanceSeconds(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endId, 3);
    EXPECT_EQ(box->getParent(), nullptr);
    advanceSeconds(6);
    EXPECT_EQ(ended, 1);

    box = strip();
    tap(box->button2);
    advanceSeconds(6);
    EXPECT_EQ(ended, 1) << "after a press the strip is gone and its end callback never runs";
    EXPECT_EQ(calls, std::vector<int>{2});
}

// With one entry the strip shows only Button_2, so the text moves into the space of the hidden
// Button_1. The shift equals the distance between the two buttons, measured on a strip with two
// entries.
TEST_F(MessageBoxTest, StripWithOneButtonMovesTheTextTowardsIt)
{
    MessageBoxView* one = MessageBoxView::showMessageBoxView(withEntries(1, 1), uiRoot, 100);
    MessageBoxView* two = MessageBoxView::showMessageBoxView(withEntries(1, 2), uiRoot, 100);
    Node* textOne = engine::seekChild(one->getLayoutRoot(), "Node_Content");
    Node* textTwo = engine::seekChild(two->getLayoutRoot(), "Node_Content");
    EXPECT_FLOAT_EQ(textOne->getPositionX() - textTwo->getPositionX(),
                    two->button2->getPositionX() - two->button1->getPositionX());
}

TEST_F(MessageBoxTest, BoxWithoutContentClosesOnTheCoverAndUnknownStylesBuildNothing)
{
    // No text, panel or entries are set, so no buttons are made and a tap on the cover panel is
    // what closes the box.
    messageBoxInfo empty;
    engine::RefPtr<MessageBoxView> box = MessageBoxView::showMessageBoxView(std::move(empty), uiRoot, 100);
    EXPECT_EQ(box->button1, nullptr);
    tapWidget(engine::childOf(box->getLayoutRoot(), "Panel_1"));
    EXPECT_EQ(box->getParent(), nullptr);

    // Style 2 still returns a box, but one without a layout root or children, so callers cannot
    // count on getLayoutRoot being non-null.
    messageBoxInfo odd = withEntries(2, 1);
    box = MessageBoxView::showMessageBoxView(std::move(odd), uiRoot, 100);
    EXPECT_EQ(box->getLayoutRoot(), nullptr);
    EXPECT_EQ(box->getChildrenCount(), 0u);
}

} // namespace
} // namespace widgetstest
