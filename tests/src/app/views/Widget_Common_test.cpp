/*
 * Exercises the free helper functions and small widgets that the views share, by building them in
 * memory and driving them with simulated taps and advanced time. The tests that need input first
 * hang their nodes on the fixture's uiRoot, then tap, then compare visible state, counters or
 * posted messages. Timers and animations move only when advanceSeconds is called, so the number of
 * seconds passed in is part of what each timed test checks. Callbacks write into local variables
 * of the test, so their results are read before the test body ends.
 */
#include "SharedWidgetsFixture.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"

namespace widgetstest {
namespace {

using engine::ui::Button;

class WidgetCommonTest : public SharedWidgetsTest {};

// A positive id reads one purse, while a negative id adds the bound and the unbound purse of that
// currency. With 100 gold and 20 bound gold, 140 gives 100, 141 gives 20, and both -140 and -141
// give 120; with 7 and 3, both -142 and -143 give 10. An id the player holds nothing of, such as
// 6002, counts as 0.
TEST_F(WidgetCommonTest, ResourceCountsByItemId)
{
    auto* p = tolv::MainPlayerModel::getInstance();
    p->setGoldNum(100);
    p->setBindGoldNum(20);
    p->setYBNum(7);
    p->setBindYBNum(3);
    p->setCreditPoint(55);
    const std::pair<int, long long> cases[] = {{140, 100}, {141, 20},  {-140, 120}, {-141, 120}, {142, 7},
                                               {143, 3},   {-142, 10}, {-143, 10},  {145, 55},   {6002, 0}};
    for (const auto& [id, expected] : cases) EXPECT_EQ(player_getResCount(p, id), expected) << id;
    // Without a player the count is 0, so callers may ask before one exists.
    EXPECT_EQ(player_getResCount(nullptr, 140), 0);
}

TEST_F(WidgetCommonTest, LessResDialogShowsTheTextAndOpensThePanel)
{
    // One call of the dialog: the error code and optional text passed in, then the text and panel
    // expected. The code picks both the default text and the panel; a supplied text replaces only
    // the wording, so the Less_Prop case shows the server's sentence and still leads to ShopPanel.
    // A code with no entry of its own, 7 here, falls back to the shop.
    struct Case {
        int code;
        std::optional<std::string> text;
        std::string shown;
        int panel;
    };
    const Case cases[] = {
        {LessResErrorCode::Less_YuanBao, std::nullopt, "当前所持有元宝数量不足，是否前往获取？",
         PanelID::RechargePanel},
        {LessResErrorCode::Less_Money, "", "当前所持有金币数量不足，是否前往获取？",
         PanelID::LotteryGoldPanel},
        {7, std::nullopt, "你的资源不足，是否前往商城？", PanelID::ShopPanel},
        {LessResErrorCode::Less_Prop, "服务器的话", "服务器的话", PanelID::ShopPanel},
    };
    nlohmann::json posted;
    auto target = engine::Node::create();
    // The listener is registered under target and writes into posted by reference, so it is
    // removed under the same target before these locals go away.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, target.get(), [&](int, tolv::MsgObject* msg) {
            posted = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, msg);
        });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Resetting here makes a case that posts nothing fail, instead of passing on the message
        // left by the case before it.
        posted = nullptr;
        showLessResDialog(c.code, c.text);
        // The new dialog is taken to be the last child of uiRoot, so nothing else may be added
        // between showLessResDialog and this lookup.
        auto* box = dynamic_cast<MessageBoxView*>(uiRoot->getChildren().back().get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getInfo().text, c.shown);
        EXPECT_EQ(box->button2->getTitleText(), "取  消");
        // The confirming button posts the message during the tap itself, because posted is read
        // straight afterwards with no frame advanced.
        tap(box->button3);
        EXPECT_EQ(posted, (nlohmann::json{{"isCloseOtherDlg", true}, {"panelID", c.panel}}));
    }
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                                                           target.get());
}

TEST_F(WidgetCommonTest, CountdownButtonAcceptsAClickOnlyAfterItsCount)
{
    auto button = Button::create();
    button->setContentSize({100, 40});
    button->setPosition(480, 320);
    uiRoot->addChild(button.get());
    int clicks = 0;
    // The count starts at 3 as soon as the listener is attached, not at the first press. The last
    // argument selects the click sound, heard below as sound/104.mp3.
    button_addListener_delayCanTouch(
        button.get(), std::string("邀请"), [&](engine::Ref*) { ++clicks; }, 3, 104);
    std::vector<std::string> seen;
    // The title is read before the tap, because an accepted tap restarts the count and would
    // change it. The taps at 3, 2 and 1 are refused; the fourth comes after three full seconds,
    // finds the plain title and is the one that counts.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(button->getTitleText());
        tap(button.get());
        advanceSeconds(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"邀请(3)秒", "邀请(2)秒", "邀请(1)秒", "邀请"}));
    EXPECT_EQ(clicks, 1) << "only the tap after the count";
    EXPECT_FALSE(button->isEnabled()) << "the press started a new count";
    EXPECT_TRUE(played("sound/104.mp3"));
}

TEST_F(WidgetCommonTest, ColouredSegmentsColourTheirLetters)
{
    auto text = engine::ui::Text::create("", "fonts/msyh.ttf", 20);
    // Letters are numbered by character across all segments, not by byte or per segment. The first
    // segment holds letters 0 and 1 and the second 2 and 3, so letters 1 and 2 sit on either side
    // of the colour change.
    Label_setColorString(text.get(), {{"您的", {255, 0, 0, 255}}, {"飞鞋", {0, 255, 0, 255}}});
    EXPECT_EQ(text->getString(), "您的飞鞋");
    EXPECT_EQ(text->getLetter(1)->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(text->getLetter(2)->getColor(), engine::Color3B(0, 255, 0));
    Label_setColorString(text.get(), {});
    EXPECT_EQ(text->getString(), "");
    // A null label is tolerated and the call does nothing.
    Label_setColorString(nullptr, {{"x", {}}});
}

TEST_F(WidgetCommonTest, PopupDialogCoversTheScreenAndClosesByItsRoads)
{
    auto parent = engine::Layer::create();
    // The parent is moved off the origin on purpose: the dialog has to cancel that offset, hence
    // its position of (-100, -50), to cover the whole 960 by 640 screen.
    parent->setPosition(100, 50);
    uiRoot->addChild(parent.get());
    // When the named panel is not in the layout the helper returns an empty PopupDialog, so
    // callers must check root before using it.
    PopupDialog none =
        GameView_AddPopupDialog(parent.get(), "common/FloatDialog.csb", "missing", "x", {}, false);
    EXPECT_EQ(none.root, nullptr);

    PopupDialog d = GameView_AddPopupDialog(parent.get(), "common/FloatDialog.csb", "layout", "lab_title",
                                            std::string("btn_no"), true);
    ASSERT_NE(d.root, nullptr);
    engine::RefPtr<engine::Node> keepRoot(d.root); // the dialog frees itself when it closes
    EXPECT_EQ(d.root->getParent(), parent.get());
    EXPECT_EQ(d.root->getPosition(), engine::Vec2(-100, -50));
    EXPECT_EQ(d.root->getContentSize(), engine::Size(960, 640));
    // The panel is placed by its lower left corner, so centring subtracts half its size from the
    // screen centre at (480, 320).
    EXPECT_EQ(d.panel->getPosition(), engine::Vec2(480 - d.panel->getContentSize().width / 2,
                                                   320 - d.panel->getContentSize().height / 2));
    tap(engine::seekChild(d.root, "btn_no"));
    EXPECT_EQ(d.root->getParent(), nullptr);
    EXPECT_TRUE(played("sound/113.mp3"));
}

TEST_F(WidgetCommonTest, SwitchFlipsOnClicksUnlessLockedOrUnheard)
{
    auto on = engine::ui::Layout::create();
    on->setContentSize({60, 30});
    auto off = engine::ui::Layout::create();
    auto sw = Widget_Switch::create(on.get(), off.get());
    sw->setPosition(480, 320);
    uiRoot->addChild(sw.get());
    // A new switch leaves both pictures as they were; only setOn or an accepted click makes
    // exactly one of them visible.
    EXPECT_TRUE(on->isVisible() && off->isVisible());
    tap(sw.get());
    EXPECT_TRUE(on->isVisible() && off->isVisible()) << "no listener: clicks do nothing";
    sw->setOn(false);
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    std::vector<bool> heard;
    // Clicks count only from here on. The switch was set off above, so the first tap turns it on
    // and reports true.
    sw->addSwitchListener([&](Widget_Switch*, bool isOn) { heard.push_back(isOn); });
    tap(sw.get());
    EXPECT_TRUE(sw->isOn());
    EXPECT_TRUE(on->isVisible());
    // A locked switch ignores the tap completely: its state stays on and the listener is not
    // called, which is why heard still holds one entry.
    sw->setLock(true);
    tap(sw.get());
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(WidgetCommonTest, BlockerSwallowsExceptOverExemptWidgetsUntilItsTimeEnds)
{
    auto below = engine::ui::Layout::create();
    below->setContentSize({960, 640});
    below->setTouchEnabled(true);
    int belowTaps = 0;
    below->addClickEventListener([&](engine::Ref*) { ++belowTaps; });
    uiRoot->addChild(below.get());
    auto exempt = Button::create();
    exempt->setContentSize({100, 40});
    exempt->setPosition(100, 100);
    int exemptTaps = 0;
    exempt->setTouchEnabled(true);
    exempt->addClickEventListener([&](engine::Ref*) { ++exemptTaps; });
    uiRoot->addChild(exempt.get());
    auto blocker = Layer_SwallowTouch::create();
    // The blocker's z order of 10 puts it above both other widgets, so touches meet it first.
    uiRoot->addChild(blocker.get(), 10);

    // Null entries in the exempt list are skipped. The tap on the exempt button still gets
    // through, while (600, 400), far from it, is swallowed.
    blocker->setCanTouchTimeNotIncludeWidgets(2, {exempt.get(), nullptr});
    EXPECT_TRUE(blocker->isVisible());
    tap(exempt.get());
    tapAt({600, 400});
    EXPECT_EQ(exemptTaps, 1);
    EXPECT_EQ(belowTaps, 0);
    // The extra 0.05 s carries the clock past the 2 second limit, after which the blocker hides
    // itself and lets touches through again.
    advanceSeconds(2.05f);
    EXPECT_FALSE(blocker->isVisible());
    tapAt({600, 400});
    EXPECT_EQ(belowTaps, 1);

    // A later call replaces the time still running: 0 ends the 5 second block at once, without
    // waiting for a frame.
    blocker->setCanTouchTime(5);
    blocker->setCanTouchTime(0);
    EXPECT_FALSE(blocker->isBlocking());
    tapAt({600, 400});
    EXPECT_EQ(belowTaps, 2);
}

TEST_F(WidgetCommonTest, TimelineHelpers)
{
    EXPECT_EQ(createTimeline_autoRmoveSelf(""), nullptr);
    EXPECT_EQ(createTimeline_repeatePlay(""), nullptr);
    // The callbacks add 1 and 10, so the sum tells which timelines have ended: 10 means only the
    // one with the unknown animation name, 11 means both.
    int ended = 0;
    auto once = createTimeline_autoRmoveSelf(
        "common/FloatMenuPanel.csb", [&] { ++ended; }, std::string("open"));
    auto missing = createTimeline_autoRmoveSelf(
        "common/FloatMenuPanel.csb", [&] { ended += 10; }, std::string("nothing"));
    uiRoot->addChild(once.get());
    uiRoot->addChild(missing.get());
    // An unknown animation name must not leave the node hanging: it ends and removes itself early,
    // while the real animation is still playing at 0.12 s and is gone by 0.22 s.
    advanceSeconds(0.12f);
    EXPECT_EQ(ended, 10);
    EXPECT_EQ(missing->getParent(), nullptr);
    EXPECT_EQ(once->getParent(), uiRoot);
    advanceSeconds(0.1f);
    EXPECT_EQ(ended, 11);
    EXPECT_EQ(once->getParent(), nullptr);

    auto loop = createTimeline_repeatePlay("csb/Animation/daojuliuguang/daojuliuguang.csb");
    uiRoot->addChild(loop.get());
    advanceSeconds(3);
    EXPECT_EQ(loop->getParent(), uiRoot);
}

TEST_F(WidgetCommonTest, RedDotAndGreyOut)
{
    auto button = Button::create();
    auto dot = engine::Node::create();
    dot->setName("img_hasNew_1");
    dot->setVisible(false);
    button->addChild(dot.get());
    // The dot is found by its child name, img_hasNew_1, so renaming that node in a layout would
    // disconnect it from this helper.
    game_setHasNewWidget(button.get(), true);
    EXPECT_TRUE(dot->isVisible());
    game_setHasNewWidget(engine::Node::create().get(), true); // logs only

    auto child = Button::create();
    button->addChild(child.get());
    // Greying goes down to the children and also sets their highlight; turning it off has to undo
    // both marks.
    imageView_setGray(button.get(), true);
    EXPECT_TRUE(button->isGray() && child->isGray() && child->isHighlighted());
    imageView_setGray(button.get(), false);
    EXPECT_FALSE(child->isGray() || child->isHighlighted());
}

} // namespace
} // namespace widgetstest
