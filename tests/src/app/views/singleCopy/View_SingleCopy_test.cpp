// The solo copies against a recording game server: the controller's lock rules and its
// dropped records, the chapter list's positions and red dots, strips that grow and
// shrink at 2048 px/s, the detail page's gating, the star boxes, the physical points,
// and the result dialog's sequences.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "src/app/views/roleBag/BagItemView.h"
#include "src/app/views/singleCopy/View_SingleCopy.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::ui::Widget;
using nlohmann::json;

// Each test plays the server: it pushes JSON answers with reply(), lets frames run, then looks at
// the nodes on screen, at the controller, or at the requests the client sent. The helpers build
// the smallest records the tests need, so a test body shows just the values it is about.
class SingleCopyTest : public mainscenetest::GrowthTabsTest {
protected:
    // Both directions use it: answers are pushed under this module, and sentData() drops requests
    // that carry another one.
    static constexpr int kModule = ModuleID::MODULE_ID_SINGLECOPY;
    // One copy item's width plus the list's margin in the shipped layouts.
    static constexpr float kItemStep = 190 + 8;

    // The configuration cache is global and outlives a test. Left in place, the next opening would
    // be built from it and ask for FUNC_HOTPOINT, and the first test, which expects
    // FUNC_CONFIGINFO, would depend on the order the tests run in.
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        g_gameConfCache.erase(SingleCopy_Controller::kConfKey);
    }
    // Opens the panel through the same script message the game uses. A frameID is the copy to open
    // for, such as 202; when it is null the key is left out of the request rather than sent as
    // null. The view is looked up two frames later, so callers check the result before using it.
    View_SingleCopy* open(const json& frameID = nullptr)
    {
        json request{{"panelID", PanelID::SingleCopyPanel}};
        if (!frameID.is_null()) request["frameID"] = frameID;
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, request);
        advanceFrames(2);
        return find<View_SingleCopy>("View_SingleCopy");
    }
    // The frame after the answer lets the view react, so a check can follow at once. It also moves
    // running animations on by one frame, which the strip test has to allow for.
    void reply(int func, const json& data)
    {
        jsonReply(kModule, func, data);
        advanceFrames(1);
    }
    // Copy ids are chapter * 100 + position, so chapter 2 with five copies holds 201 to 205, and
    // an id tells its chapter at sight. The fourth copy has a maxstar of 5 where the others have
    // 3, which the star total in the box test relies on. The star text has two conditions split by
    // a bar, so the detail page shows two star rows and hides the third.
    static json chapterConf(int k, int copies, int needlv = 1)
    {
        json infos = json::array(), awards = json::array();
        for (int i = 1; i <= copies; ++i)
            infos.push_back({{"copyid", k * 100 + i},
                             {"needlv", needlv},
                             {"maxstar", i == 4 ? 5 : 3},
                             {"stardesp", "<font color='0xff33ff04'>通关</font>|快速通关"},
                             {"awards", json::array({{{"id", 406}, {"num", 2}}})},
                             {"physical", 6}});
        // Three boxes at 3, 6 and 9 stars; box b holds b pieces of item 406.
        for (int b = 1; b <= 3; ++b)
            awards.push_back({{"idx", b}, {"starcount", 3 * b}, {"items", json::array({{{"id", 406}, {"num", b}}})}});
        return {{"idx", k}, {"needlv", needlv}, {"copyinfos", infos}, {"awards", awards}};
    }
    // Chapter 1 has four copies, chapters 2 and 3 have five. Chapter 3 asks for level 40, so a
    // level 20 player sees it with its lock. The chapters go in one answer each and in rising
    // order, since a chapter after a gap is not listed.
    void configure()
    {
        reply(SINGLECOPY_FUNCID::FUNC_CONFIGINFO, chapterConf(1, 4));
        reply(SINGLECOPY_FUNCID::FUNC_CONFIGINFO, chapterConf(2, 5));
        reply(SINGLECOPY_FUNCID::FUNC_CONFIGINFO, chapterConf(3, 5, 40));
    }
    // The flags are given by position and sent with an index from 1: {2, 1, 0} means box 1 is
    // claimed, box 2 can be claimed and box 3 is not yet earned.
    static json chapterRecord(int k, int stars, std::vector<int> flags = {0, 0, 0})
    {
        json f = json::array();
        for (std::size_t i = 0; i < flags.size(); ++i) f.push_back({{"idx", i + 1}, {"flag", flags[i]}});
        return {{"idx", k}, {"starcount", stars}, {"btnflags", f}};
    }
    // The chapter goes under "phaseidx" here, while the chapter's own record calls it "idx". The
    // challenges left are maxtimes - curtimes, so the defaults leave all 5.
    static json copyRecord(int k, int copyid, int stars, int status, int maxtimes = 5, int curtimes = 0, int needvip = 3)
    {
        return {{"phaseidx", k}, {"copyid", copyid}, {"starcount", stars}, {"status", status},
                {"maxtimes", maxtimes}, {"curtimes", curtimes}, {"needvip", needvip}};
    }
    // The tags in list order. Chapter k stands at position 2k - 2 with tag 2k, and its strip
    // follows with tag 2k + 1. An open chapter has its tag negated: chapter 2 reads 4 when closed
    // and -4 when open.
    std::vector<int> tags(View_SingleCopy* view)
    {
        std::vector<int> out;
        for (Widget* item : view->chapterList()->getItems()) out.push_back(item->getTag());
        return out;
    }
    // The bodies of the requests sent for one function. take() empties the whole queue of JSON
    // requests, so those for other functions are gone afterwards too; check one function per step,
    // and call take() first to forget earlier requests.
    std::vector<json> sentData(int func)
    {
        std::vector<json> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            if (req->getModuleID() == kModule && req->getFuncID() == func) out.push_back(json::parse(req->getJsonData()));
        }
        return out;
    }
};

// The order of the answers matters here: the current chapter comes first, then a chapter's record,
// then the records of its copies.
TEST_F(SingleCopyTest, LockRulesFollowTheCurrentChapterAndTheCopyRecords)
{
    playIn();
    View_SingleCopy* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{SINGLECOPY_FUNCID::FUNC_CONFIGINFO, SINGLECOPY_FUNCID::FUNC_CURSTAGE}));
    configure();
    reply(SINGLECOPY_FUNCID::FUNC_CURSTAGE, {{"curphase", 2}});
    auto* ctrl = SingleCopy_Controller::getInstance();
    // Chapter 3 is configured but has no record yet, so there is nothing to hang the copy's record
    // on. The same record is sent again further down, after the chapter's, and is then kept.
    reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(3, 301, 1, 1));
    EXPECT_EQ(ctrl->getUserSubCopyInfo(3, 301), nullptr) << "before its chapter's record: dropped";
    reply(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO, chapterRecord(2, 2));
    EXPECT_TRUE(ctrl->isLockSubCopy(2, 201)) << "a chapter record without copy records: all locked";
    struct Case {
        int copyid, stars, status;
        bool locked;
    };
    // A copy is locked when it has neither stars nor a status: 201 has 0 and 0. A status of 1
    // opens 202 without stars, and 2 stars open 203 with a status of 0. Both queries must agree,
    // the one given the chapter and the one that has to find it from the copy id.
    for (Case c : {Case{201, 0, 0, true}, Case{202, 0, 1, false}, Case{203, 2, 0, false}}) {
        reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(2, c.copyid, c.stars, c.status));
        EXPECT_EQ(ctrl->isLockSubCopy(2, c.copyid), c.locked) << c.copyid;
        EXPECT_EQ(ctrl->isLockSubCopyBySubCopyID(c.copyid), c.locked) << c.copyid;
    }
    EXPECT_TRUE(ctrl->isLockSubCopy(2, 204)) << "no record";
    EXPECT_TRUE(ctrl->isLockSubCopyBySubCopyID(999)) << "no chapter holds it";
    reply(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO, chapterRecord(3, 0));
    reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(3, 301, 1, 1));
    EXPECT_NE(ctrl->getUserSubCopyInfo(3, 301), nullptr) << "after it: stored";
    // By its own record, 1 star and status 1, the copy would be open. The chapter rule comes on
    // top: 3 is greater than the current chapter 2.
    EXPECT_TRUE(ctrl->isLockSubCopy(3, 301)) << "chapter 3 is above the current one";
    // The query changes state on the client at once, with no answer from the server needed.
    ctrl->postMsg_query_mainCopyInfo(3);
    EXPECT_FALSE(ctrl->isLockSubCopy(3, 301)) << "asking for chapter 3 makes it current";
    // Chapter 2 has its record by now, so the text "2" alone keeps this one out; it is not
    // converted to a number.
    reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, {{"phaseidx", "2"}, {"copyid", 204}, {"starcount", 1}});
    EXPECT_EQ(ctrl->getUserSubCopyInfo(2, 204), nullptr) << "a text index";
}

// A player of level 20 sits between the needs of the configured chapters, 1 and 40, so both looks
// of the lock label appear in one list.
TEST_F(SingleCopyTest, TheListHoldsAChapterAndItsStripPerChapterAndTheCacheServesTheNextOpening)
{
    playIn(20);
    View_SingleCopy* view = open();
    configure();
    // Three chapters give six items: 2, 4 and 6 are the chapters, 3, 5 and 7 their strips.
    EXPECT_EQ(tags(view), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    auto* list = view->chapterList();
    EXPECT_EQ(textOf(list->getItem(4), "lockLv"), "40级开启");
    EXPECT_TRUE(find("lockInfo", list->getItem(4))->isVisible()) << "level 20 below 40";
    EXPECT_FALSE(find("lockInfo", list->getItem(0))->isVisible());
    // A closed strip keeps a width of 1 and its full height.
    EXPECT_EQ(list->getItem(1)->getContentSize(), (engine::Size{1, 310}));

    // Only the number 2 may light a dot. The text "3" is passed over although chapter 3 exists,
    // and 9 names no chapter in the list.
    reply(SINGLECOPY_FUNCID::FUNC_HOTPOINT, json::array({2, "3", 9}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(find("img_hasNew_1", list->getItem(2 * k - 2))->isVisible(), k == 2) << k;

    // Chapter 4 missing: chapter 5 is not listed.
    reply(SINGLECOPY_FUNCID::FUNC_CONFIGINFO, chapterConf(5, 4));
    EXPECT_EQ(tags(view).size(), 6u);

    // Closing the panel also releases the controller, so what the next opening shows without
    // asking again comes from the configuration cache.
    tap(find("btn_close", view));
    advanceFrames(10);
    ASSERT_EQ(find("View_SingleCopy"), nullptr);
    EXPECT_FALSE(SingleCopy_Controller::hasInstance());
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    // Copy 202 belongs to chapter 2. The current chapter that arrives next is 3, so the two differ
    // and the request shows which one was followed.
    view = open(202);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{SINGLECOPY_FUNCID::FUNC_HOTPOINT, SINGLECOPY_FUNCID::FUNC_CURSTAGE}))
        << "built from the cache";
    EXPECT_EQ(tags(view).size(), 6u);
    reply(SINGLECOPY_FUNCID::FUNC_CURSTAGE, {{"curphase", 3}});
    EXPECT_EQ(sentData(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO), (std::vector<json>{{{"idx", 2}}}))
        << "the chapter of the copy opened for, not the current one";
    // Position 2 is chapter 2's item, and the minus sign marks it open.
    EXPECT_EQ(tags(view)[2], -4);
}

// The strips' full width is 5 * 198 = 990, which takes about 0.48 s at 2048 px/s. The waits are
// chosen around that: 0.2 s and 0.25 s land in mid-movement, the longer ones well past the end.
TEST_F(SingleCopyTest, StripsGrowAndShrinkAt2048PixelsASecondWithTouchesOff)
{
    playIn();
    View_SingleCopy* view = open();
    configure();
    reply(SINGLECOPY_FUNCID::FUNC_CURSTAGE, {{"curphase", 2}});
    auto* list = view->chapterList();
    Widget* two = view->strip(2);
    EXPECT_EQ(two->getChildrenCount(), 5u) << "built at its first opening";
    EXPECT_TRUE(view->isAnimating());
    EXPECT_FALSE(list->isTouchEnabled());
    // Read after the opening has begun, because reply() has already run a frame; the growth is
    // measured from here and not from the resting width.
    const float start = two->getContentSize().width;
    advanceSeconds(0.25f);
    // After 0.25 s the strip should have gained 512 px. The tolerance is one frame's movement at
    // 60 frames a second, about 34 px, plus one for rounding.
    EXPECT_NEAR(two->getContentSize().width, start + 2048 * 0.25f, 2048 / 60.f + 1);
    advanceSeconds(0.5f);
    // Compared exactly: the last step must stop at the full width and not overshoot by part of a
    // frame.
    EXPECT_EQ(two->getContentSize().width, 5 * kItemStep) << "its full width";
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(list->isTouchEnabled());
    EXPECT_NEAR(list->getInnerContainerPosition().x, -list->getItem(2)->getPositionX(), 1)
        << "chapter 2 stands first";

    // Chapter 3 opens while 2 shrinks, both at the same pace.
    view->open_mainCopy(list->getItem(4)->getTag(), true); // its item lies beyond the list's view
    advanceFrames(1);
    Widget* three = view->strip(3);
    // Taken one frame after the opening, when both strips are already moving, so the checks
    // compare distances covered rather than absolute widths.
    const float twoAt = two->getContentSize().width, threeAt = three->getContentSize().width;
    // In 0.2 s each strip covers about 410 px of its 990, so neither has reached its end and the
    // list must still refuse touches.
    advanceSeconds(0.2f);
    EXPECT_NEAR(twoAt - two->getContentSize().width, 2048 * 0.2f, 2048 / 60.f + 1);
    EXPECT_NEAR(three->getContentSize().width - threeAt, 2048 * 0.2f, 2048 / 60.f + 1);
    EXPECT_FALSE(list->isTouchEnabled());
    advanceSeconds(0.6f);
    EXPECT_EQ(two->getContentSize().width, View_SingleCopy::kStripRest);
    EXPECT_EQ(three->getContentSize().width, 5 * kItemStep);
    EXPECT_TRUE(list->isTouchEnabled());
    EXPECT_EQ(tags(view)[2], 4) << "closed";
    EXPECT_EQ(tags(view)[4], -6) << "open";

    // A tap on the open chapter closes it and still asks for its record.
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    // The tag is now -6, and passing it on as it stands is what closes the chapter. Chapter 3
    // stays the current one although no strip is open any more.
    view->open_mainCopy(list->getItem(4)->getTag(), true);
    advanceSeconds(1);
    EXPECT_EQ(three->getContentSize().width, View_SingleCopy::kStripRest);
    EXPECT_EQ(sentData(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO), (std::vector<json>{{{"idx", 3}}}));
    EXPECT_EQ(SingleCopy_Controller::getInstance()->getCurMainCopyID(), 3);
}

// The page is driven through the same two steps a player causes: a hit on a copy in the strip,
// then a refresh of the page.
TEST_F(SingleCopyTest, TheDetailPageGatesSweepsByVipAndStarsAndCountsChallengesLeft)
{
    playIn();
    View_SingleCopy* view = open();
    configure();
    reply(SINGLECOPY_FUNCID::FUNC_CURSTAGE, {{"curphase", 1}});
    reply(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO, chapterRecord(1, 0));
    reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(1, 101, 0, 0));
    Widget* one = view->strip(1);
    // The strip's children carry the copy id as their tag, so a copy is found without knowing its
    // position.
    view->doAction_HitSubCopyPanel(dynamic_cast<Widget*>(one->getChildByTag(101)));
    EXPECT_EQ(view->shownCopy(), 0) << "a locked copy opens nothing";

    // Inputs first, then what the page must show: the two sweep buttons, the VIP hint, and the
    // challenges left as text.
    struct Case {
        int vip, needvip, stars, curtimes;
        bool ten, one, vipShown;
        const char* left;
    };
    // VIP 2 is below 3, so the tenfold sweep is off and the hint shows, while one star is enough
    // for the single sweep. VIP 3 meets the need exactly and turns the tenfold one on. In the last
    // row VIP 5 does not help a copy with no stars and 5 of 5 challenges used: both sweeps are
    // off, yet the hint stays hidden.
    const Case cases[] = {
        {2, 3, 1, 0, false, true, true, "5"},
        {3, 3, 2, 1, true, true, false, "4"},
        {5, 3, 0, 5, false, false, false, "0"},
    };
    for (const Case& c : cases) {
        intValue(kPlayerObj, IntValueType::INTVALUE_VIP_LEVEL, c.vip);
        reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(1, 102, c.stars, 1, 5, c.curtimes, c.needvip));
        view->doAction_HitSubCopyPanel(dynamic_cast<Widget*>(one->getChildByTag(102)));
        view->onRefresh_subCopy_info(101, true); // another copy first: the page is drawn anew
        view->onRefresh_subCopy_info(102, true);
        Node* page = find("panel_subCopy", view);
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(view->shownCopy(), 102);
        EXPECT_EQ(find<Widget>("btn_quick_10", page)->isEnabled(), c.ten) << c.vip << "/" << c.needvip;
        EXPECT_EQ(find<Widget>("btn_quick_1", page)->isEnabled(), c.one) << c.stars;
        EXPECT_EQ(find("lab_vip", page)->isVisible(), c.vipShown);
        EXPECT_EQ(find("lab_vipEx", page)->isVisible(), c.vipShown);
        // The text is checked in all rows, so it must be set even when the label is hidden.
        EXPECT_EQ(textOf(page, "lab_vip"), "VIP" + std::to_string(c.needvip));
        EXPECT_EQ(textOf(page, "lab_count"), c.left);
        EXPECT_EQ(textOf(find("unlockInfo", find("info", page)), "info"), std::string("挑战次数:") + c.left)
            << "the page's copy counts as its strip does";
        EXPECT_EQ(colourOf(page, "lab_count"), c.curtimes < 5 ? TextColor::cl_more_copy : TextColor::cl_less_copy);
        EXPECT_TRUE(find("star_2", page)->isVisible());
        EXPECT_FALSE(find("star_3", page)->isVisible()) << "two conditions";
    }
    // A record of another copy leaves the page alone; its own redraws the count.
    Node* page = find("panel_subCopy", view);
    // This record would leave 4 challenges. The page still shows copy 102 from the last row, whose
    // count is 0.
    reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(1, 101, 3, 1, 5, 1));
    EXPECT_EQ(textOf(page, "lab_count"), "0");
    // Besides the new count, 5 - 3 = 2, the star and the challenges left bring the single sweep
    // back, which the tap below needs.
    reply(SINGLECOPY_FUNCID::FUNC_COPYCHANGEINFO, copyRecord(1, 102, 1, 1, 5, 3));
    EXPECT_EQ(textOf(page, "lab_count"), "2");

    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(find("btn_quick_1", page));
    EXPECT_EQ(sentData(SINGLECOPY_FUNCID::FUNC_QUICKFINISH), (std::vector<json>{{{"copyid", 102}, {"times", 1}}}));
    reply(SINGLECOPY_FUNCID::FUNC_QUICKFINISH, {{"gifts", json::array({{{"id", 406}, {"num", 4}}})}});
    Node* popup = find("layer", ui);
    ASSERT_NE(popup, nullptr) << "the sweep's gifts";
    EXPECT_EQ(find<engine::ui::Button>("btn", popup)->getTitleText(), "确  认");
    // The gift's node carries the item id as its tag.
    EXPECT_NE(find("context", popup)->getChildByTag(406), nullptr);
    tap(find("btn", popup));
    advanceFrames(1);
    tap(find("btn_cancel", page));
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(find("panel_mainCopy", view)->isVisible());
    // shownCopy() therefore tells which copy was shown last, not whether the page is open.
    EXPECT_EQ(view->shownCopy(), 102) << "kept";
    view->doAction_HitSubCopyPanel(dynamic_cast<Widget*>(one->getChildByTag(102)));
    tap(find("btn_play", view));
    advanceFrames(2);
    EXPECT_EQ(sentData(SINGLECOPY_FUNCID::FUNC_ENTERCOPY), (std::vector<json>{{{"copyid", 102}}}));
    EXPECT_EQ(find("View_SingleCopy"), nullptr) << "closed for the fight";
}

// The three boxes of one chapter are put in three different states by a single record, so each tap
// below meets another case.
TEST_F(SingleCopyTest, BoxesShowTheirChapterStateAndPhysicalPointsFollowTheOwnPlayer)
{
    playIn();
    View_SingleCopy* view = open();
    configure();
    reply(SINGLECOPY_FUNCID::FUNC_CURSTAGE, {{"curphase", 1}});
    advanceFrames(3); // the box sheet
    reply(SINGLECOPY_FUNCID::FUNC_PHASECHANGEINFO, chapterRecord(1, 4, {2, 1, 0}));
    // The four copies have 3, 3, 3 and 5 as their maxstar. Each counts at most 3 towards the
    // total, which makes 12 and not 14.
    EXPECT_EQ(textOf(find("ani_star", view), "lab_star"), "4/12") << "a copy's 5 stars count 3";
    EXPECT_EQ(textOf(find("ani_star_2", view), "lab_need"), "6");
    ASSERT_NE(find("ani_star_1", view)->getChildByTag(2), nullptr) << "the box node";

    tap(find("touch_star", find("ani_star_1", view)));
    EXPECT_EQ(find("layer", ui), nullptr) << "claimed: nothing";
    // Box 3 needs 9 stars and the chapter has 4. The pop-up still opens to show its contents, with
    // the claim button disabled.
    tap(find("touch_star", find("ani_star_3", view)));
    Node* popup = find("layer", ui);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(find<engine::ui::Button>("btn", popup)->getTitleText(), "领  取");
    EXPECT_FALSE(find<Widget>("btn", popup)->isEnabled()) << "not yet earned";
    tapAt({10, 10}); // beside the pop-up
    advanceFrames(1);
    ASSERT_EQ(find("layer", ui), nullptr) << "closed";
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    // Box 2 has flag 1, so here the button works and sends the chapter and the box index, counted
    // from 1.
    tap(find("touch_star", find("ani_star_2", view)));
    tap(find("btn", find("layer", ui)));
    EXPECT_EQ(sentData(SINGLECOPY_FUNCID::FUNC_DRAWBOX), (std::vector<json>{{{"phaseidx", 1}, {"idx", 2}}}));

    intValue(kPlayerObj, IntValueType::INTVALUE_PHYSICALPOINT, 95);
    EXPECT_EQ(textOf(view, "res_count"), "95/120");
    // The same value type for a neighbouring object id; the label must not take the 7.
    intValue(kPlayerObj + 1, IntValueType::INTVALUE_PHYSICALPOINT, 7);
    EXPECT_EQ(textOf(view, "res_count"), "95/120") << "another object";
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(find("btn_res", view));
    // The purchase goes out under another module, which sentData() would filter away, so the raw
    // message is read. The JSON is compared as text, which makes the order of the keys part of the
    // check.
    const auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    auto buy = tolv::CM_ReqJsonFunction::fromWire(sent[0]);
    EXPECT_EQ(buy->getModuleID(), ModuleID::MODULE_ID_QUICK_BUY);
    EXPECT_EQ(buy->getJsonData(), R"({"buytype":1,"itemid":0,"pricetype":0})");
}

// No copy panel is opened in these tests: the end-of-fight answer alone brings up the dialog.
class SingleCopyDialogTest : public SingleCopyTest {
protected:
    Dialog_SingleCopy* showResult(const json& result)
    {
        jsonReply(kModule, SINGLECOPY_FUNCID::FUNC_FIGHT_END, result);
        advanceFrames(1);
        return find<Dialog_SingleCopy>("Dialog_SingleCopy");
    }
    // The visibility of the reward cells in the order of the panel's children. Children that are
    // not bag cells are skipped.
    std::vector<bool> cellsShown(Dialog_SingleCopy* dialog)
    {
        std::vector<bool> out;
        for (auto& c : find("panel", find("reward", dialog))->getChildren())
            if (dynamic_cast<BagItemView*>(c.get())) out.push_back(c->isVisible());
        return out;
    }
};

TEST_F(SingleCopyDialogTest, RevealSequencesByResult)
{
    playIn();
    // Both gifts have the same item id, and still each must get its own cell.
    const json twoGifts = json::array({{{"id", 406}, {"num", 1}}, {{"id", 406}, {"num", 3}}});
    // One row per result, checked at three moments: 0.45 s, 1.7 s and 2.15 s after the dialog
    // appears.
    struct Case {
        const char* what;
        json result;
        bool succeededShown;
        std::size_t stars;                         // star nodes added
        std::vector<std::vector<bool>> cellSteps; // cells shown: after "open", after the stars, after a burst
    };
    // With stars, the first cell waits until they have played and the second follows a burst
    // later. With 0 stars that stage falls away, so the first cell is there right after "open". A
    // defeat shows its star node but no gifts. A starcount of 3, 2 or 9 adds one node in each
    // case, not one per star.
    const Case cases[] = {
        {"3 stars, 2 gifts", {{"success", true}, {"starcount", 3}, {"gifts", twoGifts}, {"status", 1}, {"copyid", 101}},
         true, 1, {{}, {true, false}, {true, true}}},
        {"0 stars", {{"success", true}, {"starcount", 0}, {"gifts", twoGifts}, {"status", 1}, {"copyid", 101}},
         true, 0, {{true, false}, {true, true}, {true, true}}},
        {"defeat", {{"success", false}, {"starcount", 2}, {"gifts", twoGifts}, {"status", 0}, {"copyid", 101}},
         false, 1, {{}, {}, {}}},
        {"gifts not a list", {{"success", true}, {"starcount", 9}, {"gifts", "x"}, {"status", 1}, {"copyid", 101}},
         true, 1, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        Dialog_SingleCopy* dialog = showResult(c.result);
        ASSERT_NE(dialog, nullptr) << c.what;
        EXPECT_EQ(find("ui_succeeded_bg", dialog)->isVisible(), c.succeededShown) << c.what;
        EXPECT_EQ(find("ui_failed_bg", dialog)->isVisible(), !c.succeededShown) << c.what;
        EXPECT_FALSE(find("star", dialog)->isVisible()) << c.what;
        advanceSeconds(0.45f); // "open"
        EXPECT_TRUE(find("star", dialog)->isVisible()) << c.what;
        EXPECT_EQ(find("star", dialog)->getChildrenCount(), c.stars) << c.what;
        EXPECT_EQ(cellsShown(dialog), c.cellSteps[0]) << c.what;
        advanceSeconds(1.25f); // the stars
        EXPECT_EQ(cellsShown(dialog), c.cellSteps[1]) << c.what;
        advanceSeconds(0.45f); // a burst
        EXPECT_EQ(cellsShown(dialog), c.cellSteps[2]) << c.what;
        // The status decides, not the outcome; in this table just the defeat has a status of 0.
        EXPECT_EQ(find<Widget>("btn_Rechallenge", dialog)->isTouchEnabled(), c.result["status"] != 0) << c.what;
        // At 2.15 s the automatic exit is still ahead, so the one exit request counted below comes
        // from the tap.
        tap(find("btn_Exit", dialog));
        advanceFrames(1);
        EXPECT_EQ(find("Dialog_SingleCopy"), nullptr);
        EXPECT_EQ(sentJson(kModule), (std::vector<long long>{SINGLECOPY_FUNCID::FUNC_EXITCOPY})) << c.what;
    }
    jsonReply(kModule, SINGLECOPY_FUNCID::FUNC_FIGHT_END, json::object());
    reply(SINGLECOPY_FUNCID::FUNC_FIGHT_END, json::object());
    // An answer whose JSON data is never set, pushed after two that hold an empty object. A dialog
    // must be standing at the end of the three.
    auto empty = tolv::SM_AckJsonFunction::create();
    empty->setModuleID(kModule);
    empty->setFuncID(SINGLECOPY_FUNCID::FUNC_FIGHT_END);
    push(*empty);
    advanceFrames(1);
    EXPECT_EQ(find("Dialog_SingleCopy") != nullptr, true) << "an empty object still opens";
    tap(find("btn_Exit"));
    advanceFrames(1);
}

// The dialog leaves by itself after five seconds. Waits of 6 s below are meant to outlast that
// countdown.
TEST_F(SingleCopyDialogTest, UntouchedItCountsDownThenExitsAndRechallengeSendsNoExit)
{
    playIn();
    Dialog_SingleCopy* dialog = showResult({{"success", true}, {"starcount", 1}, {"gifts", json::array()}, {"status", 1}, {"copyid", 103}});
    std::vector<std::string> tips;
    // After s seconds the label shows 5 - s, from 4 down to 1. A 0 is not shown, because the fifth
    // second closes the dialog.
    for (int s = 1; s <= 4; ++s) {
        advanceSeconds(1);
        tips.push_back(textOf(dialog, "lab_AutoExitTip"));
    }
    EXPECT_EQ(tips, (std::vector<std::string>{"4秒后自动退出", "3秒后自动退出", "2秒后自动退出", "1秒后自动退出"}));
    EXPECT_TRUE(sentJson(kModule).empty());
    advanceSeconds(1);
    EXPECT_EQ(find("Dialog_SingleCopy"), nullptr);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{SINGLECOPY_FUNCID::FUNC_EXITCOPY}));
    // The countdown must end with the dialog; two more seconds bring no second exit.
    advanceSeconds(2);
    EXPECT_TRUE(sentJson(kModule).empty()) << "once";

    // There is no "gifts" key in this result, and the dialog opens all the same.
    dialog = showResult({{"success", true}, {"starcount", 1}, {"status", 1}, {"copyid", 103}});
    tap(find("btn_Rechallenge", dialog));
    advanceSeconds(6);
    EXPECT_EQ(sentData(SINGLECOPY_FUNCID::FUNC_ENTERCOPY), (std::vector<json>{{{"copyid", 103}}}));
    dialog = showResult({{"success", false}, {"starcount", 0}, {"status", 0}, {"copyid", 103}});
    // The notification closes the dialog in place of a tap or the countdown.
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    advanceSeconds(6);
    EXPECT_EQ(find("Dialog_SingleCopy"), nullptr);
    EXPECT_TRUE(sentJson(kModule).empty()) << "no exit on the way to the main scene";
}

} // namespace
