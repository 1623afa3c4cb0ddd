/*
 * Plays the tutorial guides in the running main scene. Server tips either mark guides as finished
 * or start one, frames and taps move the started guide through its steps, and the ids it reports
 * are read back from the messages the server received. The model holds the guide definitions and
 * their states for one stay in the game, while the view node holds registered widgets, the overlay
 * and the notice dialog. That node exists only after the game has been entered, so set-up goes
 * through the loading screen first. A list tip has to come before a run tip, because the list
 * loads the definitions.
 */
#include "../MainSceneFixture.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/Action_guide.h"
#include "src/app/views/guide/Model_Guide.h"
#include "src/app/views/guide/View_guide.h"
#include "src/config.h"

#include <map>
#include <set>

namespace mainscenetest {
namespace {

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// Enters the game once per test and offers helpers to push tips, read reports, add buttons and
// build guides by hand. The observer counts GOTO_MAINSCENE posts, the notice that makes panels
// close.
class GuideTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        savedHasGuide_ = GAME_HAS_GUIDE;
        // Set before the game is entered, so the screens that register their widgets on the way in
        // already see guides switched on.
        GAME_HAS_GUIDE = true;
        showMain();
        showLoading();
        enterGame();
        advanceSeconds(1.1f); // the loading screen closes and stops taking touches
        ui = UIRootView::getInstance();
        ASSERT_NE(ui, nullptr);
        view = View_Guide::getInstance();
        ASSERT_NE(view, nullptr);
        NotifyCenter::getInstance()->addObserver(
            &observer, [this](const json&) { ++closeAllPosts; }, NotifyTag::GOTO_MAINSCENE);
        // Discards what was sent while entering the game, so reports() sees only what the test
        // itself causes.
        server->clearReceived();
    }
    void TearDown() override
    {
        // The callback captures this, so it must be removed before the fixture object goes away.
        NotifyCenter::getInstance()->removeObserver(&observer);
        GAME_HAS_GUIDE = savedHasGuide_;
        MainSceneTest::TearDown();
    }

    Model_Guide* model() { return Model_Guide::getInstance(); }

    void tip(int type, long long p1, long long p2 = 0, long long p3 = 0)
    {
        auto msg = tolv::SM_MobileClientTip::create();
        msg->setTipType(type);
        msg->setParam1(p1);
        msg->setParam2(p2);
        msg->setParam3(p3);
        push(*msg);
    }
    // The three parameters are bit words: bit b of the first is guide b + 1, the second starts at
    // guide 33 and the third at 65. With no arguments the list just loads the definitions, with
    // none finished.
    void listTip(long long p1 = 0, long long p2 = 0, long long p3 = 0) { tip(TipsType::listGuilde, p1, p2, p3); }
    void runTip(long long id) { tip(TipsType::execGuilde, id); }

    // The guide ids reported to the server since the last take.
    std::vector<int> reports()
    {
        std::vector<int> ids;
        // Taking removes the messages, so each call returns only the reports since the call
        // before. A test that expects an empty list depends on this.
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto request = tolv::CM_ReqJsonFunction::fromWire(m);
            // Other JSON requests share this message id; only function 1 of the guide module is a
            // report.
            if (request->getModuleID() != ModuleID::MODULE_ID_CLIENT_GUIDE || request->getFuncID() != 1) continue;
            json data = json::parse(request->getJsonData());
            ids.push_back(data.at("guideID").get<int>());
        }
        return ids;
    }

    std::set<int> finishedIDs()
    {
        std::set<int> ids;
        // A step of -1 is the mark of a finished guide, while 0 means not started.
        for (const auto& g : model()->getAllGuideList())
            if (g->guideStep == -1) ids.insert(g->id);
        return ids;
    }

    // A button on the in-game screen, below the guide node.
    engine::ui::Button* addButton(const std::string& name, engine::Vec2 pos, engine::Size size = {100, 80})
    {
        auto button = engine::ui::Button::create();
        // Without this the button could take its size from its texture, and the tests compute
        // positions from the size given here.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(size);
        button->setName(name);
        button->setPosition(pos);
        button->addClickEventListener([this, name](engine::Ref*) { clicks.push_back(name); });
        ui->getMainUIView()->addChild(button.get());
        // The raw pointer stays valid because the parent, the in-game screen, now holds a
        // reference to the button.
        return button.get();
    }

    // Builds a guide that is not in the definition table and is handed straight to openGuide. The
    // tests give these ids from 90 up, clear of the table's 1 to 40.
    static std::shared_ptr<GuideInfo> forcedGuide(int id, const std::string& tag, std::vector<GuideStep> steps)
    {
        auto info = std::make_shared<GuideInfo>();
        info->id = id;
        info->tag = tag;
        info->isForce = true;
        info->steps = std::move(steps);
        return info;
    }
    // Makes one action of a step. The widget name is looked up under the guide's tag, and the
    // direction sets how the pointer is turned and placed.
    static GuideAction act(const std::string& func, const std::string& hitWidget = {}, const std::string& dir = {})
    {
        GuideAction a;
        a.func = func;
        a.hitWidget = hitWidget;
        a.hitDir = dir;
        return a;
    }

    UIRootView* ui = nullptr;
    View_Guide* view = nullptr;
    std::vector<std::string> clicks;
    int closeAllPosts = 0;
    // Must be declared before the reference below, which is initialised from it. It keeps the node
    // alive for as long as it is the observer's key.
    RefPtr<Node> observerHold = Node::create();
    Node& observer = *observerHold;
    bool savedHasGuide_ = false;
};

// --- records and triggering

TEST_F(GuideTest, ListTipsMarkFinishedGuidesByBit)
{
    struct Case {
        long long p1, p2, p3;
        std::set<int> finished;
    };
    // In the last case 0b1010 is bits 1 and 3, so guides 2 and 4; 0x80 in the second word is bit
    // 7, so guide 33 + 7 = 40.
    const Case cases[] = {
        {1, 0, 0, {1}},
        {0, 1, 0, {33}},
        {0, 0xFFFFFF00LL, -1, {}},                   // ids 41..96 have no definitions
        {static_cast<long long>(INT32_MIN), 0, 0, {32}}, // bit 31 sent as a negative number
        {0b1010, 0x80, 0, {2, 4, 40}},
    };
    for (const Case& c : cases) {
        // Empties the list so the next tip builds it anew. Without this the finished marks of
        // earlier cases would add up.
        model()->release_module();
        listTip(c.p1, c.p2, c.p3);
        EXPECT_EQ(model()->getAllGuideList().size(), 40u);
        EXPECT_EQ(finishedIDs(), c.finished) << c.p1 << " " << c.p2 << " " << c.p3;
    }
    // A later list in the same stay keeps the states it found.
    listTip(1);
    // Guide 1 joins 2, 4 and 40 from the last case, since no release came between the two lists.
    EXPECT_EQ(finishedIDs(), (std::set<int>{1, 2, 4, 40}));
    EXPECT_TRUE(reports().empty()) << "lists are not reported back";
}

TEST_F(GuideTest, RunTipsWithoutDefinitionOrNodeShowNothing)
{
    // No definitions are loaded yet, so nothing opens, but the model still remembers the id it was
    // asked for.
    runTip(2); // before the first list of the stay
    EXPECT_EQ(view->getCurGuideInfo(), nullptr);
    EXPECT_EQ(model()->getCurGuideID(), 2);
    listTip();
    // Past the table, zero, negative, and 2^32 + 2, which would turn into guide 2 if the id were
    // cut to 32 bits.
    for (long long id : {55LL, 0LL, -3LL, (1LL << 32) + 2}) {
        runTip(id);
        EXPECT_EQ(view->getCurGuideInfo(), nullptr) << id;
    }
    advanceFrames(2);
    EXPECT_FALSE(View_Guide::isGuide());
    EXPECT_TRUE(reports().empty());
}

TEST_F(GuideTest, AListNamingTheRunningGuideLeavesItRunningAndItReportsItself)
{
    auto* mode = addButton("btn_switch", {480, 60});
    // Common widgets are found by name whatever guide is running, so guide 8 can point at this
    // button without one under its own tag.
    View_Guide::registerCommonGuideWidget(mode, "playerInfo");
    listTip();
    runTip(8);
    ASSERT_TRUE(View_Guide::isGuide());
    EXPECT_EQ(model()->getGuideInfoByID(8)->guideStep, 1);
    // Bit 7 names guide 8, the one running. The list clears the model's current id but does not
    // turn the running step into -1.
    listTip(1 << 7);
    EXPECT_FALSE(model()->getCurGuideID().has_value());
    EXPECT_EQ(model()->getGuideInfoByID(8)->guideStep, 1);
    // Guide 8 has no widgets under its tag: past the mode button it waits at step 3
    // with nothing to point at, until skipped.
    advanceFrames(1);
    tap(mode);
    advanceFrames(10);
    // A negative value means the step has run and waits; its size is the step number plus one, so
    // -4 is step 3.
    EXPECT_EQ(view->getCurGuideStep(), -4);
    EXPECT_FALSE(view->getHitPoint());
    EXPECT_TRUE(reports().empty());
    // Skipping is the one way out here, as there is no hit point to tap. The guide then reports
    // itself and is marked finished.
    tap(view->getSkipButton());
    advanceFrames(1);
    EXPECT_FALSE(View_Guide::isGuide());
    EXPECT_EQ(reports(), std::vector<int>{8});
    EXPECT_EQ(model()->getGuideInfoByID(8)->guideStep, -1);
}

TEST_F(GuideTest, ANewStayStartsFromFreshStates)
{
    listTip(0b11);
    EXPECT_EQ(finishedIDs(), (std::set<int>{1, 2}));
    // Leaving the game removes the guide node and empties the model, so the finished marks of
    // guides 1 and 2 go with them.
    post(LocalMsgID::LM_EXIT_GAME);
    EXPECT_EQ(View_Guide::getInstance(), nullptr);
    EXPECT_TRUE(model()->getAllGuideList().empty());
    EXPECT_EQ(model()->getGuideView(), nullptr);
    // The hooks tolerate the missing node.
    View_Guide::unregisterGuideWidget("guide_bless", "btn_close");
    View_Guide::postGuideEvent("guide_bless", "x");
    EXPECT_FALSE(View_Guide::isGuide());
    // With no node there is no running guide to restrict anything, so the panel may open.
    EXPECT_TRUE(View_Guide::canOpenGamePanel("guide_bless"));

    showLoading();
    enterGame();
    advanceSeconds(1.1f);
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    EXPECT_EQ(model()->getGuideView(), View_Guide::getInstance());
    // Bit 2 is guide 3. Guides 1 and 2 are absent, which shows the new list did not build on the
    // old stay.
    listTip(0b100);
    EXPECT_EQ(finishedIDs(), std::set<int>{3});
}

// --- registry and hooks

TEST_F(GuideTest, CanOpenGamePanelFollowsTheRunningForcedGuide)
{
    // With no guide running, panels are free to open.
    EXPECT_TRUE(View_Guide::canOpenGamePanel("guide_heroRecruit"));
    listTip();
    runTip(12);
    EXPECT_TRUE(View_Guide::canOpenGamePanel("guide_heroRecruit"));
    // The name matches with or without the "guide_" prefix. While guide 12 runs, only the panel of
    // its own tag is allowed.
    EXPECT_TRUE(View_Guide::canOpenGamePanel("heroRecruit"));
    EXPECT_FALSE(View_Guide::canOpenGamePanel("guide_welcome"));
    // Starting guide 1 ends guide 12 at once; its report is already there without a frame having
    // passed.
    runTip(1);
    EXPECT_FALSE(View_Guide::canOpenGamePanel("guide_heroRecruit"));
    EXPECT_EQ(reports(), std::vector<int>{12}) << "the replaced guide is reported";
}

TEST_F(GuideTest, RegistryReplacesReleasesAndFallsBackToCommon)
{
    View_Guide::unregisterGuideWidget("guide_meridian", "open_view"); // the in-game screen's own
    // Bit 6 is guide 7, whose tag is meridian. A finished guide refuses new widgets, which the
    // lookups below rely on.
    listTip(1 << 6); // meridian finished
    auto a = Node::create(), b = Node::create(), common = Node::create(), skill = Node::create();
    View_Guide::registerGuideWidget_click(a.get(), "guide_bless", "btn_close");
    // One reference is the local pointer's and the other is the registry's.
    EXPECT_EQ(a->getReferenceCount(), 2);
    // The prefix is dropped from the key, so this hits the same slot as the line before and
    // replaces its widget.
    View_Guide::registerGuideWidget_click(b.get(), "bless", "btn_close");
    EXPECT_EQ(a->getReferenceCount(), 1) << "the replaced widget is released";
    EXPECT_EQ(view->getGuideHitWidget("bless", "btn_close"), b.get());

    View_Guide::registerCommonGuideWidget(common.get(), "open_view");
    View_Guide::registerGuideWidget_click(skill.get(), "guide_skill", "open_view");
    View_Guide::registerGuideWidget_click(a.get(), "guide_meridian", "open_view");
    EXPECT_EQ(view->getGuideHitWidget("meridian", "open_view"), nullptr) << "finished guides take nothing";
    // Lookup tries the guide's own tag first and then the common widgets. Guide 9 finds its own,
    // while guide 7, whose registration was refused, gets the common one.
    EXPECT_EQ(view->getGuideWidget("open_view", model()->getGuideInfoByID(9)), skill.get());
    EXPECT_EQ(view->getGuideWidget("open_view", model()->getGuideInfoByID(7)), common.get());
    EXPECT_EQ(view->getGuideWidget("", model()->getGuideInfoByID(9)), nullptr);
    EXPECT_EQ(view->getGuideWidget("open_view"), nullptr) << "no guide given and none running";

    View_Guide::unregisterGuideWidget("guide_bless", "btn_close");
    EXPECT_EQ(view->getGuideHitWidget("bless", "btn_close"), nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1);

    // Without the build setting nothing is taken.
    GAME_HAS_GUIDE = false;
    View_Guide::registerGuideWidget_click(a.get(), "guide_bless", "btn_close");
    View_Guide::onEnter_GuideView("guide_EquipView");
    GAME_HAS_GUIDE = true;
    EXPECT_EQ(view->getGuideHitWidget("bless", "btn_close"), nullptr);
    EXPECT_EQ(view->viewList(), std::vector<std::string>{"guide_mainView"}) << "only the in-game screen's";
}

TEST_F(GuideTest, ViewAnnouncementsRemoveTheMostRecentOccurrence)
{
    View_Guide::onEnter_GuideView("guide_EquipView");
    View_Guide::onEnter_GuideView("guide_HeroView");
    View_Guide::onEnter_GuideView("guide_EquipView");
    // Taking out the later entry leaves the first one ahead of the hero view. Removing the first
    // instead would leave the two in the opposite order.
    View_Guide::onExit_GuideView("guide_EquipView");
    // The in-game screen announced itself first.
    EXPECT_EQ(view->viewList(), (std::vector<std::string>{"guide_mainView", "guide_EquipView", "guide_HeroView"}));
    // Leaving a view that was not announced changes nothing.
    View_Guide::onExit_GuideView("guide_SettingView");
    EXPECT_EQ(view->viewList().size(), 3u);
}

TEST_F(GuideTest, MovementCheckSettlesOnTheSecondStillFrameAboveTheHeight)
{
    listTip();
    auto high = Node::create(), low = Node::create();
    high->setPosition(200, 80);
    low->setPosition(200, 30);
    ui->addChild(high.get());
    ui->addChild(low.get());
    View_Guide::registerCommonGuideWidget(high.get(), "btn_high");
    View_Guide::registerCommonGuideWidget(low.get(), "btn_low");
    runTip(20); // a running guide to look the names up under
    // True means keep waiting. The first call can only record the position; the second finds it
    // unchanged and above 50, answers false and drops the record, so the third starts over.
    EXPECT_TRUE(view->checkWidget_isMoveOverY("btn_high", 50));
    EXPECT_FALSE(view->checkWidget_isMoveOverY("btn_high", 50));
    EXPECT_TRUE(view->checkWidget_isMoveOverY("btn_high", 50)) << "the record was forgotten";
    EXPECT_FALSE(view->checkWidget_isMoveOverY("btn_high", 50));
    high->setPositionY(120);
    EXPECT_TRUE(view->checkWidget_isMoveOverY("btn_high", 50)) << "it moved";
    // At y 30 the node stands still but below the height, so it does not settle however often it
    // is asked.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(view->checkWidget_isMoveOverY("btn_low", 50));
    // A name with no widget answers false at once, the same as one that has settled.
    EXPECT_FALSE(view->checkWidget_isMoveOverY("btn_nobody", 50));
}

TEST_F(GuideTest, EventsCountOnlyForTheRunningGuide)
{
    listTip();
    // Guide 7 is not running yet, so this event is dropped rather than kept for later.
    View_Guide::postGuideEvent("guide_meridian", "endMeridianAni");
    runTip(7);
    EXPECT_FALSE(view->checkEvent("endMeridianAni")) << "an early event is not kept";
    // The event name is right but the tag belongs to another guide, so it does not count.
    View_Guide::postGuideEvent("guide_strongthen", "endMeridianAni");
    EXPECT_FALSE(view->checkEvent("endMeridianAni"));
    View_Guide::postGuideEvent("guide_meridian", "endMeridianAni");
    EXPECT_TRUE(view->checkEvent("endMeridianAni"));
    EXPECT_FALSE(view->checkEvent("endMeridianAni")) << "consumed";
}

TEST_F(GuideTest, RowRelayoutPacksVisibleTaggedChildrenFromTheRight)
{
    auto row = Node::create();
    row->setContentSize({300, 50});
    std::vector<RefPtr<Node>> kids;
    for (int tag = 1; tag <= 4; ++tag) {
        auto child = Node::create();
        // The widths are 50, 60, 70 and 80. The second child is hidden below and takes up no room,
        // so the third directly follows the first.
        child->setContentSize({40.f + 10 * tag, 50});
        row->addChild(child.get(), 0, tag);
        kids.push_back(child);
    }
    kids[1]->setVisible(false);
    auto untagged = Node::create();
    untagged->setPositionX(7);
    row->addChild(untagged.get());
    view->relayoutWidgetByWidget(row.get());
    EXPECT_FLOAT_EQ(kids[0]->getPositionX(), 300 - 25);
    EXPECT_FLOAT_EQ(kids[2]->getPositionX(), 300 - 50 - 35);
    EXPECT_FLOAT_EQ(kids[3]->getPositionX(), 300 - 50 - 70 - 40);
    EXPECT_FLOAT_EQ(untagged->getPositionX(), 7);
    // A null row must be accepted without a crash; there is nothing else to check.
    view->relayoutWidgetByWidget(nullptr);
}

// --- overlay and step machine

TEST_F(GuideTest, AGuideWithoutStepsEndsOnItsFirstFrame)
{
    // The guide counts as running as soon as it is opened, even with no steps. The first frame
    // finds nothing left to do and ends it.
    view->openGuide(forcedGuide(90, "empty", {}));
    EXPECT_TRUE(View_Guide::isGuide());
    EXPECT_EQ(closeAllPosts, 1) << "a forced guide closes every panel first";
    advanceFrames(1);
    EXPECT_FALSE(View_Guide::isGuide());
    // The extra frames show that the ended guide is not reported again.
    advanceFrames(3);
    EXPECT_EQ(reports(), std::vector<int>{90});
}

TEST_F(GuideTest, TapsReachOnlyThePointedWidgetAndMoveTheGuideByOneStep)
{
    auto* target = addButton("target", {300, 200});
    // With the anchor in the middle, the button's position is also its centre, which is where the
    // hit point is expected.
    target->setAnchorPoint({0.5f, 0.5f});
    addButton("other", {600, 400});
    View_Guide::registerGuideWidget_click(target, "guide_test", "hit");
    auto pointUp = act("moveHitPos", "hit", "up");
    view->openGuide(forcedGuide(91, "test", {{pointUp}, {act("moveHitPos", "hit")}}));
    advanceFrames(1);
    // Step 1 has run and waits for its tap, hence -2.
    EXPECT_EQ(view->getCurGuideStep(), -2);
    ASSERT_TRUE(view->getHitPoint());
    EXPECT_FLOAT_EQ(view->getHitPoint()->x, 300);
    EXPECT_FLOAT_EQ(view->getHitPoint()->y, 200);
    advanceFrames(1);
    EXPECT_TRUE(view->getGuideHitAni()->isVisible());
    EXPECT_FLOAT_EQ(view->getGuideHitAni()->getRotation(), 90);
    EXPECT_FLOAT_EQ(view->getGuideHitAni()->getPositionY(), 240) << "40 above the centre of an 80 high widget";

    // The other button has a listener, so an empty click list proves that the overlay stopped the
    // touch before it got there.
    tap("other");
    tapAt({50, 600});
    EXPECT_TRUE(clicks.empty()) << "touches elsewhere are swallowed";
    EXPECT_EQ(view->getCurGuideStep(), -2);

    tap(target);
    EXPECT_EQ(clicks, std::vector<std::string>{"target"});
    // The tap both clicks the button and moves the guide on. The value 3 is positive: step 2 is
    // due but has not run, so the hit point is cleared until the next frame.
    EXPECT_EQ(view->getCurGuideStep(), 3);
    EXPECT_FALSE(view->getHitPoint());
    advanceFrames(1);
    EXPECT_EQ(view->getCurGuideStep(), -3);
    tap(target);
    advanceFrames(1);
    EXPECT_FALSE(View_Guide::isGuide());
    EXPECT_EQ(view->getGuideHitWidget("test", "hit"), nullptr) << "the guide's widgets go with it";
    // One report for the whole guide, sent at its end and not per step.
    EXPECT_EQ(reports(), std::vector<int>{91});
}

TEST_F(GuideTest, SkippingEndsTheGuideOnTheNextFrameWithOneReport)
{
    auto* target = addButton("target", {300, 200});
    View_Guide::registerGuideWidget_click(target, "guide_test", "hit");
    view->openGuide(forcedGuide(92, "test", {{act("moveHitPos", "hit")}, {act("moveHitPos", "hit")}}));
    advanceFrames(2);
    ASSERT_NE(view->getSkipButton(), nullptr);
    EXPECT_EQ(view->getSkipButton()->getPosition(), engine::Vec2(0, 0));
    // Skipped from the first of two steps; the second is dropped, not played.
    tap(view->getSkipButton());
    EXPECT_TRUE(clicks.empty());
    advanceFrames(1);
    EXPECT_FALSE(View_Guide::isGuide());
    // Two frames more than needed, so a second report would have had time to appear.
    advanceFrames(2);
    EXPECT_EQ(reports(), std::vector<int>{92});
}

TEST_F(GuideTest, AFailingWaitHoldsTheStepUntilItsConditionComes)
{
    bool ready = false;
    int calls = 0;
    GuideAction waitReady = act("wait");
    // The condition is captured by reference, so the test can turn it true between frames.
    // Returning false stops the step at this action.
    waitReady.action = [&](View_Guide&) {
        ++calls;
        return ready;
    };
    GuideAction say = act("talk");
    say.data = "你好";
    view->openGuide(forcedGuide(93, "test", {{waitReady, say}}));
    advanceFrames(3);
    // The waiting action is asked once per frame, so three frames make three calls.
    EXPECT_EQ(calls, 3);
    // The talk comes after the wait in the same step, so its box must not exist while the wait
    // fails.
    EXPECT_EQ(view->getGuidePanel()->getChildByTag(View_Guide::kStepBoxTag), nullptr);
    ready = true;
    advanceFrames(1);
    Node* box = view->getGuidePanel()->getChildByTag(View_Guide::kStepBoxTag);
    ASSERT_NE(box, nullptr);
    auto* text = engine::seekChild<engine::ui::Label>(box, "talkText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "你好");
    EXPECT_FALSE(engine::seekChild(box, "talk")->isVisible());
    EXPECT_EQ(view->getCurGuideStep(), -2) << "a talk without a widget waits for a tap that only skip gives";
}

TEST_F(GuideTest, QuickAndForcedGuidesMeet)
{
    listTip();
    // A quick guide during a forced one: no dialog, reported at once.
    runTip(1);
    // Guide 11 only shows a notice. While guide 1 is running that is left out, but the server is
    // still told, and guide 1 keeps going.
    runTip(11);
    EXPECT_EQ(view->getGuideDialog(), nullptr);
    EXPECT_EQ(reports(), std::vector<int>{11});
    EXPECT_TRUE(View_Guide::isGuide());
    // A forced guide during another: the first is reported, panels close again.
    int posts = closeAllPosts;
    // The running guide is reported straight away when it is replaced, without a skip or a frame.
    runTip(2);
    EXPECT_EQ(reports(), std::vector<int>{1});
    EXPECT_EQ(closeAllPosts, posts + 1);
    tap(view->getSkipButton());
    advanceFrames(1);
    EXPECT_EQ(reports(), std::vector<int>{2});

    // A forced guide while the notice is shown: it goes, no panel opens, no second report.
    runTip(17);
    ASSERT_NE(view->getGuideDialog(), nullptr);
    EXPECT_EQ(reports(), std::vector<int>{17});
    // Guide 17 was reported when its notice opened, so taking the notice down must not report it
    // again.
    runTip(3);
    EXPECT_EQ(view->getGuideDialog(), nullptr);
    EXPECT_TRUE(reports().empty());
}

TEST_F(GuideTest, QuickGuidesWithoutActionShowAndReportNothing)
{
    listTip();
    // These three are in the table without an action, so there is nothing to show and no report to
    // send.
    for (int id : {14, 16, 21}) runTip(id);
    advanceFrames(2);
    EXPECT_EQ(view->getGuideDialog(), nullptr);
    EXPECT_FALSE(View_Guide::isGuide());
    EXPECT_TRUE(reports().empty());
}

TEST_F(GuideTest, WithoutTheBuildSettingOnlyQuickGuidesShow)
{
    GAME_HAS_GUIDE = false;
    listTip();
    // Guide 2 is a forced one. With the setting off it is ignored as a whole: no overlay, no
    // request to close panels and no report.
    runTip(2);
    advanceFrames(3);
    EXPECT_FALSE(View_Guide::isGuide());
    EXPECT_EQ(closeAllPosts, 0);
    EXPECT_TRUE(reports().empty());
    // Notices do not depend on the setting.
    runTip(17);
    EXPECT_NE(view->getGuideDialog(), nullptr);
    EXPECT_EQ(reports(), std::vector<int>{17});
}

// --- unlock notice

TEST_F(GuideTest, TheNoticeShowsTheFeatureAndReportsWhenItOpens)
{
    listTip();
    runTip(10);
    Node* dialog = view->getGuideDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(reports(), std::vector<int>{10});
    Node* info = engine::seekChild(dialog, "info");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> texts;
    float x = 0, total = 0;
    // The sentence is made of three labels so that the feature's name in the middle can have its
    // own colour.
    for (int tag = 1; tag <= 3; ++tag) {
        auto* label = dynamic_cast<engine::ui::Label*>(info->getChildByTag(tag));
        ASSERT_NE(label, nullptr);
        texts.push_back(label->getString());
        if (tag == 1) x = label->getPositionX();
        total += label->getContentSize().width;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"恭喜您解锁了\"", "单人副本", "\""}));
    // The first label starts half the total width to the left, which centres the whole line on the
    // info node.
    EXPECT_FLOAT_EQ(x, -total / 2);
    EXPECT_EQ(dynamic_cast<engine::ui::Label*>(info->getChildByTag(2))->getTextColor(),
              (engine::Color4B{255, 168, 0, 255}));

    // A second quick guide replaces the notice; both were reported.
    runTip(17);
    EXPECT_EQ(reports(), std::vector<int>{17});
    int dialogs = 0;
    // Each comparison adds 0 or 1, so this counts the dialogs under the view; a notice that was
    // not removed would make it 2.
    for (auto& c : view->getChildren()) dialogs += c->getTag() == View_Guide::kDialogTag;
    EXPECT_EQ(dialogs, 1);

    // Taps beside the buttons stay on the notice.
    addButton("behind", {60, 60});
    tap("behind");
    EXPECT_TRUE(clicks.empty());
    // This button only closes the notice. The report already went out when the notice opened.
    tap(engine::seekChild(view->getGuideDialog(), "btn_action_wait"));
    EXPECT_EQ(view->getGuideDialog(), nullptr);
    EXPECT_TRUE(take(NetMsgID::CM_REQ_JSONFUNCTION).empty()) << "closing sends nothing";
}

TEST_F(GuideTest, TheGoButtonClosesThePanelsAndOpensTheFeature)
{
    std::vector<json> opened;
    // Catches the jump to the panel, so the test can check that it comes exactly once and with
    // which data.
    ui->getMainUIView()->registerGotoViewHandler(PanelID::LotteryGoldPanel, [&](const json& frame) { opened.push_back(frame); });
    listTip();
    runTip(18);
    ASSERT_NE(view->getGuideDialog(), nullptr);
    int posts = closeAllPosts;
    tap(engine::seekChild(view->getGuideDialog(), "btn_action"));
    EXPECT_EQ(view->getGuideDialog(), nullptr);
    EXPECT_EQ(closeAllPosts, posts + 1);
    ASSERT_EQ(opened.size(), 1u);
    // The feature is opened without any arguments, which arrive as JSON null.
    EXPECT_TRUE(opened[0].is_null());
}

// --- scripts

TEST_F(GuideTest, TheDefinitionsFollowTheGuideTable)
{
    auto list = Action_guide();
    ASSERT_EQ(list.size(), 40u);
    // Maps each forced guide to its number of steps. An id that is not listed must be a notice
    // guide.
    const std::map<int, std::size_t> forcedSteps = {{1, 1}, {2, 5},  {3, 6},  {4, 5},  {5, 5},  {6, 5},
                                                    {7, 5}, {8, 7},  {9, 6},  {12, 12}, {15, 2}, {20, 8}};
    for (int i = 0; i < 40; ++i) {
        const GuideInfo& g = *list[i];
        // Ids are consecutive and start at 1, so a guide sits at index id - 1.
        EXPECT_EQ(g.id, i + 1);
        EXPECT_EQ(g.guideStep, 0);
        auto it = forcedSteps.find(g.id);
        EXPECT_EQ(g.isForce, it != forcedSteps.end()) << g.id;
        // The three guides that have no action; every other guide that is not forced must have
        // one.
        bool silent = g.id == 14 || g.id == 16 || g.id == 21;
        if (g.isForce) {
            EXPECT_EQ(g.steps.size(), it->second) << g.id;
        } else {
            EXPECT_EQ(static_cast<bool>(g.action), !silent) << g.id;
        }
    }
    EXPECT_EQ(list[32]->tag, "zhuling");
}

TEST_F(GuideTest, TheArenaGuideFoldsTheUpperGroupToItsButton)
{
    // The upper button group: pages tagged 1 and 2, rows inside them.
    auto group = Node::create();
    ui->getMainUIView()->addChild(group.get());
    std::vector<Node*> pages;
    for (int tag = 1; tag <= 2; ++tag) {
        auto page = Node::create();
        group->addChild(page.get(), 0, tag);
        pages.push_back(page.get());
    }
    auto row = Node::create();
    row->setContentSize({400, 80});
    pages[0]->addChild(row.get());
    auto* arena = addButton("arena", {0, 0});
    // Held while it changes parent: the old parent's reference goes in the next line, and the
    // button could be destroyed before the row takes it.
    arena->retain();
    arena->removeFromParent();
    row->addChild(arena, 0, 1);
    arena->release();
    // Deliberately far off its place, so the later check on x can only pass if the row was really
    // laid out.
    arena->setPosition(500, 500);
    auto* fold = addButton("fold", {800, 100});
    fold->setAnchorPoint({0.5f, 0.5f});
    // Takes the place of the listener set by addButton, which is why a tap records "fold" just
    // once. It shows the first page again, so the second step has a visible arena button to point
    // at.
    fold->addClickEventListener([&](engine::Ref*) {
        clicks.push_back("fold");
        pages[0]->setVisible(true);
        pages[1]->setVisible(false);
    });
    // The guide finds the page to hide by way of this button, so it must already be inside its row
    // and page.
    View_Guide::registerGuideWidget_click(arena, "guide_pvp_ranking", "hitBtn");
    View_Guide::registerCommonGuideWidget(fold, "upperButtonGroupNode_off");

    listTip();
    runTip(15);
    advanceFrames(1);
    EXPECT_FALSE(pages[0]->isVisible()) << "the page holding the arena button is hidden";
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_FLOAT_EQ(arena->getPositionX(), 400 - 50) << "its row was laid out again";
    ASSERT_TRUE(view->getHitPoint());
    // The guide points at the fold button at x 800 first, because the arena button is on the page
    // just hidden.
    EXPECT_FLOAT_EQ(view->getHitPoint()->x, 800);
    EXPECT_NE(view->getGuidePanel()->getChildByTag(View_Guide::kStepBoxTag), nullptr) << "the gain box";

    tap(fold);
    // The step's box goes with the tap itself, before the next frame runs step 2.
    EXPECT_EQ(view->getGuidePanel()->getChildByTag(View_Guide::kStepBoxTag), nullptr);
    advanceFrames(1);
    // Step 2 now points at the arena button, and tapping it ends this two-step guide.
    ASSERT_TRUE(view->getHitPoint());
    EXPECT_TRUE(pages[0]->isVisible());
    tap(arena);
    advanceFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"fold", "arena"}));
    EXPECT_FALSE(View_Guide::isGuide());
    EXPECT_EQ(reports(), std::vector<int>{15});
}

TEST_F(GuideTest, TheWelcomeGuidePointsAtItsOwnButton)
{
    listTip();
    runTip(1);
    advanceFrames(1);
    Node* box = view->getGuidePanel()->getChildByTag(View_Guide::kStepBoxTag);
    ASSERT_NE(box, nullptr);
    // No widget is registered for this guide: the button it points at is part of the box the step
    // itself puts up.
    Node* button = engine::seekChild(box, "btn_welcome");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(view->getHitPoint());
    EXPECT_FLOAT_EQ(view->getGuideHitAni()->getRotation(), -90);
    tap(button);
    advanceFrames(1);
    EXPECT_FALSE(View_Guide::isGuide());
    // The report and the finished mark come together, so a second start is not needed to see that
    // the guide is done.
    EXPECT_EQ(reports(), std::vector<int>{1});
    EXPECT_EQ(model()->getGuideInfoByID(1)->guideStep, -1);
}

} // namespace
} // namespace mainscenetest
