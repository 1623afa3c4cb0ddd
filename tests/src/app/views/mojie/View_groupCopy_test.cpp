// The group-copy chooser against a recording game server: items side by side with their
// first three suits, counts and the goto rule from the change records and the team, the
// goto request, and its closings.
#include "../GrowthTabsFixture.h"
#include "src/app/SocialCodes.h"
#include "src/config.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/mojie/View_groupCopy.h"
#include "src/app/views/sns/Model_SNS_Team.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::ui::Widget;
using nlohmann::json;
namespace F = GROUPCOPY_FUNCID;
// Replies fed to the chooser and the checks on what it sent use the same module id, so a request
// to another module never satisfies a check here.
constexpr int kModule = ModuleID::MODULE_ID_GROUPCOPY;

// Drives the chooser the way the game does: open() posts the panel message, configure() answers
// the configuration request, and change replies then set counts and buttons. A change reply has no
// effect before configure(), so tests keep that order. inTeam() alters the player's team, which
// the goto rule and the dot depend on.
class GroupCopyChooserTest : public mainscenetest::GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        // Entering the game may send JSON requests of its own; taking them here leaves only the
        // chooser's requests for the later checks.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
    }
    // Returns the panel's static instance, which is null when nothing was opened, so callers
    // assert on it before use.
    View_groupCopy* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::GroupCopyPanel}});
        advanceFrames(2);
        return View_groupCopy::_instance;
    }
    // Copy 11 with four suits, copy 12 without any.
    void configure()
    {
        // Copy 11 lists one suit more than an item has entries for, and copy 12 leaves the key out
        // instead of sending an empty array. The maxtimes values 3 and 2 come back as the
        // right-hand side of the count labels.
        jsonReply(kModule, F::FUNC_CONFIGINFO,
                  json::array({{{"copyid", 11}, {"ico", 1}, {"suits", {1, 2, 3, 2}}, {"maxtimes", 3}},
                               {{"copyid", 12}, {"ico", 2}, {"maxtimes", 2}}}));
        advanceFrames(1);
    }
    // Items are looked up by tag, which holds the copy id and not the position. The result is null
    // when the container or the tagged child is missing.
    Node* item(View_groupCopy* view, int copyID)
    {
        Node* content = find("content_group", view);
        return content ? content->getChildByTag(copyID) : nullptr;
    }
    // The search starts at the copy's own item because the buttons of all items share one name.
    Widget* gotoOf(View_groupCopy* view, int copyID) { return find<Widget>("btn_goto", item(view, copyID)); }
    // The team of the player in the copy, with `captain` leading it.
    void inTeam(int copyID, const std::string& captain)
    {
        // The captain's name and the member list travel in two separate messages, and both are
        // pushed before the frame runs. The player is the second member under the name "Growth";
        // passing that same name as captain makes the player the leader.
        auto c = tolv::SM_StrValueChanged::create();
        c->setObjID(kPlayerObj);
        c->setType(StrValueChangeType::STRVALUE_GROUPNAME);
        c->setString(captain);
        push(*c);
        auto m = tolv::SM_GroupMember::create();
        m->setCopyID(copyID);
        m->setGroupID(5);
        tolv::GroupMemberInfo me;
        me.setRoleName("Growth");
        tolv::GroupMemberInfo other;
        other.setRoleName(captain);
        m->setMemberInfoVec({other, me});
        push(*m);
        advanceFrames(1);
    }
};

// The requests form a chain: opening asks for the configuration alone, and the configuration reply
// triggers the request for the changes. The second list holds one entry because sentJson hands out
// a request once.
TEST_F(GroupCopyChooserTest, ItemsStandSideBySideWithTheFirstThreeSuitsThenTheChangesAreAsked)
{
    View_groupCopy* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUNC_CONFIGINFO});
    configure();
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUNC_CHG_INFO});
    Node* a = item(view, 11);
    Node* b = item(view, 12);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->getPositionX(), 20);
    // The gap is measured from the first item's real width, so the check holds if the item's
    // layout gets wider: 20 on the left, then width plus 16.
    EXPECT_FLOAT_EQ(b->getPositionX(), 20 + a->getContentSize().width + 16);
    EXPECT_FLOAT_EQ(a->getPositionY(), -6);
    // The names belong to suit ids 1, 2 and 3 in the order configured; the fourth suit of copy 11
    // finds no entry to fill.
    const char* names[] = {"战神套装", "法神套装", "天尊套装"};
    for (int i = 1; i <= 3; ++i) {
        Node* entry = find("item_" + std::to_string(i), a);
        EXPECT_EQ(textOf(entry, "name"), names[i - 1]);
        EXPECT_EQ(find<Widget>("btn", entry)->getTag(), i);
        // Copy 12 lists no suits: its entries stay as laid out.
        EXPECT_EQ(textOf(find("item_" + std::to_string(i), b), "name"), "套装");
    }
    // The tag is the copy id, the same number the goto request later carries as copyid.
    EXPECT_EQ(gotoOf(view, 11)->getTag(), 11);
}

// The rule needs an open record and a team that doesn't stand in another copy. With copy 11 open,
// team copy 0 (no team) and 11 pass while 12 blocks; a closed or absent record blocks even without
// a team.
TEST_F(GroupCopyChooserTest, TheGotoRule)
{
    const json open{{"id", 11}, {"status", 1}};
    const json shut{{"id", 11}, {"status", 0}};
    struct Case {
        // A pointer, so that nullptr can stand for a copy the server sent no record for.
        const json* change;
        int teamCopy;
        bool enabled;
    } const cases[] = {
        {&open, 0, true}, {&open, 11, true}, {&open, 12, false}, {&shut, 0, false}, {nullptr, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(View_groupCopy::canGoto(c.change, c.teamCopy), c.enabled)
            << (c.change ? c.change->dump() : "none") << " team " << c.teamCopy;
}

TEST_F(GroupCopyChooserTest, ChangeRecordsSetCountsAndGotoButtonsByTheTeam)
{
    View_groupCopy* view = open();
    ASSERT_NE(view, nullptr);
    // Before the configuration a change reply changes nothing.
    jsonReply(kModule, F::FUNC_CHG_INFO, json::array({{{"id", 11}, {"lefttimes", 1}, {"status", 1}}}));
    configure();
    jsonReply(kModule, F::FUNC_CHG_INFO, json::array({{{"id", 11}, {"lefttimes", 2}, {"status", 1}},
                                                      {{"id", 12}, {"lefttimes", 0}, {"status", 0}}}));
    // The label joins two sources: lefttimes 2 from the change reply and maxtimes 3 from the
    // configuration give 2/3.
    EXPECT_EQ(textOf(item(view, 11), "info_today"), "今日可开启次数2/3");
    EXPECT_EQ(textOf(item(view, 12), "info_today"), "今日可开启次数0/2");
    EXPECT_TRUE(gotoOf(view, 11)->isEnabled());
    EXPECT_FALSE(gotoOf(view, 12)->isEnabled());

    // In a team of copy 12, only copy 12 may be gone to; a copy missing from the reply is shut.
    inTeam(12, "队长");
    // Both copies are open in this reply, so the team alone decides between the buttons. It is
    // sent after inTeam() so that the buttons are set with the team already known.
    jsonReply(kModule, F::FUNC_CHG_INFO, json::array({{{"id", 11}, {"lefttimes", 2}, {"status", 1}},
                                                      {{"id", 12}, {"lefttimes", 1}, {"status", 1}}}));
    EXPECT_FALSE(gotoOf(view, 11)->isEnabled());
    EXPECT_TRUE(gotoOf(view, 12)->isEnabled());
    jsonReply(kModule, F::FUNC_CHG_INFO, json::array({{{"id", 12}, {"lefttimes", 1}, {"status", 1}}}));
    EXPECT_FALSE(gotoOf(view, 11)->isEnabled());
    // A copy left out of the reply loses its button but keeps the last count it was given.
    EXPECT_EQ(textOf(item(view, 11), "info_today"), "今日可开启次数2/3");
    // No captain's flag: no dot, and the predicate answers false.
    EXPECT_FALSE(View_groupCopy::hasNew());
    EXPECT_FALSE(find("img_hasNew_1", gotoOf(view, 12))->isVisible());
}

TEST_F(GroupCopyChooserTest, TheCaptainsCopyShowsItsDotWhileTheServersJoinFlagLasts)
{
    // The switch is a global, so its value is kept here and put back at the end for the tests that
    // run afterwards.
    const bool switches = GAME_OPEN_SWITCH;
    GAME_OPEN_SWITCH = true; // the server's hot flags are read only with the module switches on
    inTeam(11, "Growth");
    // The flag is sent for the team panel's id, not for the chooser's own, and the chooser's dot
    // follows it.
    auto hot = [this](int flag) {
        jsonReply(ModuleID::MODULE_ID_MODULE_MANAGER, MODULE_MANAGER_FUNCTION::FUNC_ID_QUERY_MODULE_HOT,
                  {{"panelid", PanelID::GroupCopyTeamPanel}, {"flag", flag}});
    };
    // The flag arrives before the panel exists, so the dot has to come from the stored flag when
    // the items are built.
    hot(1);
    View_groupCopy* view = open();
    ASSERT_NE(view, nullptr);
    configure();
    Node* dotA = find("img_hasNew_1", gotoOf(view, 11));
    Node* dotB = find("img_hasNew_1", gotoOf(view, 12));
    ASSERT_NE(dotA, nullptr);
    ASSERT_NE(dotB, nullptr);
    EXPECT_TRUE(dotA->isVisible());
    EXPECT_FALSE(dotB->isVisible());
    // The wait gives the view time to look at the flag again: the dot must survive it while the
    // flag is 1, and the same wait after hot(0) must be enough to remove it.
    advanceSeconds(5.5f);
    EXPECT_TRUE(dotA->isVisible());
    hot(0);
    advanceSeconds(5.5f);
    EXPECT_FALSE(dotA->isVisible());
    EXPECT_FALSE(dotB->isVisible());
    GAME_OPEN_SWITCH = switches;
}

TEST_F(GroupCopyChooserTest, GotoAsksForTheCopysRoomsAndTheCloseMessageClosesOnlyForItsId)
{
    View_groupCopy* view = open();
    ASSERT_NE(view, nullptr);
    configure();
    jsonReply(kModule, F::FUNC_CHG_INFO, json::array({{{"id", 11}, {"lefttimes", 2}, {"status", 1}}}));
    // Drops the requests made by opening and configuring, so the count of one below belongs to the
    // tap.
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(gotoOf(view, 11));
    const auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    auto request = tolv::CM_ReqJsonFunction::fromWire(sent[0]);
    EXPECT_EQ(request->getFuncID(), F::FUNC_ENTER_ROOM);
    EXPECT_EQ(json::parse(request->getJsonData()), (json{{"copyid", 11}}));
    // Asking for the rooms does not close the chooser; it waits for a close message that carries
    // its own panel id.
    EXPECT_EQ(View_groupCopy::_instance, view);

    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::GroupCopyTeamPanel}});
    advanceFrames(1);
    EXPECT_EQ(View_groupCopy::_instance, view);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::GroupCopyPanel}});
    advanceFrames(1);
    EXPECT_EQ(View_groupCopy::_instance, nullptr);
}

} // namespace
