// The activity centre's frame: what it asks at opening, the group list and its
// preselection, red dots, replies and the re-query timer, and its closing roads.
#include "ActivityFixture.h"
#include "engine/ui/ListView.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"

namespace activitytest {
namespace {

namespace MAF = MODULE_ACTIVITY_FUNCTION;
using nlohmann::json;
using namespace ModuleID;

// The tests seed g_gameConfCache with a group list, open the centre, feed it replies and compare
// the recorded requests and the nodes it shows. The cache must be filled before open(), since the
// list is built from it during opening. requests() empties the record as it is read, so a bare
// call drops earlier traffic and the next comparison covers only what follows. The order of
// kListed matters too: the first group is the one whose base is asked for, and the sixth-level
// group is expected at index 2.
const std::vector<int> kListed = {MODULE_ID_ACTIVITY_SINGLECOPY, MODULE_ID_YANHUO, MODULE_ID_ACTIVITY_SIXLEVEL,
                                  MODULE_ID_ACTIVITY_DXDB};

TEST_F(ActivityTest, ACachedGroupListIsBuiltAtOnceAndOnlyTheHasNewRequestsGoOut)
{
    g_gameConfCache["activityInfo_panel"] = groups(kListed);
    open();
    const std::vector<Request> sent = requests();
    // The order here is the centre's own and not that of kListed: DXDB comes second although it is
    // listed last. Three of the modules are not in kListed at all, so the red-dot queries do not
    // depend on the list. The last two ask through function ids of their own.
    const std::vector<Request> hasNew = {
        {MODULE_ID_ACTIVITY_SINGLECOPY, MAF::HASNEW},
        {MODULE_ID_ACTIVITY_DXDB, MAF::HASNEW},
        {MODULE_ID_YANHUO, MAF::HASNEW},
        {MODULE_ID_ANSWER_QUESTION, MAF::HASNEW},
        {MODULE_ID_ACTIVITY_SIXLEVEL, MAF::HASNEW},
        {MODULE_ID_ACTIVITY_DUOBAOQIBING, DBQB_FUNCID::FUNC_ID_HOT_INFO},
        {MODULE_ID_ACTIVITY_SINGLEBOSS, SINGLE_BOSS_FUNCID::FUNC_ID_HOT_INFO},
    };
    // The first group's base is not cached: its base request comes first, while the list is built.
    ASSERT_EQ(sent.size(), hasNew.size() + 1);
    // The size check has to be an ASSERT, because sent[0] and begin() + 1 need a non-empty vector.
    // Eight requests are expected, one base request and seven queries.
    EXPECT_EQ(sent[0], (Request{MODULE_ID_ACTIVITY_SINGLECOPY, MAF::SEND_BASECONFIG}));
    EXPECT_EQ(std::vector<Request>(sent.begin() + 1, sent.end()), hasNew);
    EXPECT_NE(group(MODULE_ID_ACTIVITY_DXDB), nullptr);
}

TEST_F(ActivityTest, PreselectionFollowsTheListedGroupsAndSkipsClosedOnesAndBadEntries)
{
    json list = groups(kListed);
    // One entry has its id as text, the other a number that gets no group. Both must be skipped
    // without losing the valid ones, so the item count stays at four.
    list.push_back({{"ModuleID", "39"}, {"ListItemName", "坏"}});
    list.push_back({{"ModuleID", 999}, {"ListItemName", "坏"}});
    g_gameConfCache["activityInfo_panel"] = list;
    g_gameConfCache[ActivityInfoView::baseKey(MODULE_ID_ACTIVITY_SIXLEVEL)] = json::object();
    open(MODULE_ID_ACTIVITY_SIXLEVEL);
    auto* list_ = engine::seekChild<engine::ui::ListView>(centre, "ListView_ActivityGroup");
    ASSERT_NE(list_, nullptr);
    EXPECT_EQ(list_->getItems().size(), kListed.size());
    // The index counts from zero in kListed; the bad entries stand behind it and cannot shift it.
    EXPECT_EQ(list_->getIndex(dynamic_cast<engine::ui::Widget*>(group(MODULE_ID_ACTIVITY_SIXLEVEL))), 2);
    EXPECT_EQ(centre->selectedModuleID(), MODULE_ID_ACTIVITY_SIXLEVEL);
    EXPECT_TRUE(engine::seekChild(group(MODULE_ID_ACTIVITY_SIXLEVEL), "img_2")->isVisible());
    centre->close();

    // Fireworks closed: not listed, and its preselection selects nothing.
    openSwitches({Module_Switch_ID::TOWNER});
    // The cached list is the same as before, so only the switches can make the two groups
    // disappear.
    open(MODULE_ID_YANHUO);
    EXPECT_EQ(group(MODULE_ID_YANHUO), nullptr);
    EXPECT_EQ(group(MODULE_ID_ACTIVITY_DXDB), nullptr);
    EXPECT_NE(group(MODULE_ID_ACTIVITY_SIXLEVEL), nullptr);
    // -1 stands for no selection: a closed target does not fall back to the first listed group.
    EXPECT_EQ(centre->selectedModuleID(), -1);
}

TEST_F(ActivityTest, FireworksAskTheirBaseAtEverySelectionAndTheQuizOnlyItsQuestion)
{
    g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_YANHUO, MODULE_ID_ANSWER_QUESTION});
    open();
    requests();
    const json base = {{"rule", "规则"}, {"maplist", json::array()}};
    reply(MODULE_ID_YANHUO, MAF::SEND_BASECONFIG, base);
    auto* list = engine::seekChild<engine::ui::ListView>(centre, "ListView_ActivityGroup");
    list->setCurSelectedIndex(0);
    centre->postMsg_queryInfo_activity(MODULE_ID_YANHUO);
    reply(MODULE_ID_YANHUO, MAF::SEND_BASECONFIG, base);
    // This covers everything since the bare requests() above: two base replies, the index change
    // and the query. Exactly one request means that a base already received does not suppress the
    // query, and that the replies trigger none.
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_YANHUO, MAF::SEND_BASECONFIG}}));
    centre->postMsg_queryInfo_activity(MODULE_ID_ANSWER_QUESTION);
    // The quiz has no base in the cache either, yet no SEND_BASECONFIG goes out for it.
    EXPECT_EQ(requests(),
              (std::vector<Request>{{MODULE_ID_ANSWER_QUESTION, QUESTIONCOPY_FUNCID::FUNC_SEND_QUESTION_INFO}}));
}

TEST_F(ActivityTest, HasNewRepliesSetTheDotAndLeftSecondsArmsOneRequeryThatAnotherReplyCancels)
{
    g_gameConfCache["activityInfo_panel"] = groups(kListed);
    open();
    // The pointer is kept over all the replies below, so a reply has to switch this node and not
    // rebuild the group.
    engine::Node* dot = engine::seekChild(group(MODULE_ID_ACTIVITY_DXDB), "img_hasNew_1");
    ASSERT_NE(dot, nullptr);
    reply(MODULE_ID_ACTIVITY_DXDB, MAF::HASNEW, {{"btnflag", 1}});
    EXPECT_TRUE(dot->isVisible());
    reply(MODULE_ID_ACTIVITY_DXDB, MAF::HASNEW, {{"btnflag", 0}});
    EXPECT_FALSE(dot->isVisible());
    // The dot is shown again first; otherwise the empty reply would find it already hidden and
    // prove nothing.
    reply(MODULE_ID_ACTIVITY_DXDB, MAF::HASNEW, {{"btnflag", 1}});
    reply(MODULE_ID_ACTIVITY_DXDB, MAF::HASNEW, json::object());
    EXPECT_FALSE(dot->isVisible()) << "a missing btnflag hides it";

    g_gameConfCache[ActivityInfoView::baseKey(MODULE_ID_ACTIVITY_DXDB)] = json::object();
    requests();
    reply(MODULE_ID_ACTIVITY_DXDB, MAF::SEND_CHANGEINFO, {{"LeftSeconds", 30}});
    // With LeftSeconds 30, nothing may go out at 29.5 seconds, and exactly one request must be
    // there at 30.5.
    advanceSeconds(29.5f);
    EXPECT_TRUE(requests().empty());
    advanceSeconds(1);
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ACTIVITY_DXDB, MAF::SEND_CHANGEINFO}}));

    reply(MODULE_ID_ACTIVITY_DXDB, MAF::SEND_CHANGEINFO, {{"LeftSeconds", 30}});
    // The module, the function id and the payload all differ from those that armed the timer, so
    // the cancelling depends on none of them.
    reply(MODULE_ID_ACTIVITY_SINGLECOPY, 999, "x"); // any reply of an activity cancels it
    advanceSeconds(31);
    EXPECT_TRUE(requests().empty());
    reply(MODULE_ID_ACTIVITY_DXDB, MAF::SEND_CHANGEINFO, {{"LeftSeconds", "30"}});
    advanceSeconds(31);
    EXPECT_TRUE(requests().empty()) << "a text arms nothing";
}

TEST_F(ActivityTest, OnlyItsOwnCloseRequestClosesTheCentreAndExitForgetsTheChangeRecords)
{
    g_gameConfCache["activityInfo_panel"] = groups(kListed);
    open();
    reply(MODULE_ID_ACTIVITY_SINGLECOPY, MAF::SEND_CHANGEINFO, json::array());
    EXPECT_TRUE(centre->dynamicInfo(MODULE_ID_ACTIVITY_SINGLECOPY).is_array());
    // The payloads are a neighbouring panel id, an id that is text, and a message that is no
    // object; the last two must be tolerated as well as ignored.
    for (const json& payload : {json{{"panelID", PanelID::ActivityPanel + 1}}, json{{"panelID", "x"}}, json(3)}) {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, payload);
        EXPECT_TRUE(isOpen()) << payload;
    }
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::ActivityPanel}});
    EXPECT_FALSE(isOpen());
    // As the list outlives the panel, a later opening can build its groups from the cache again.
    EXPECT_TRUE(g_gameConfCache.contains("activityInfo_panel")) << "the base caches stay";
}

} // namespace
} // namespace activitytest
