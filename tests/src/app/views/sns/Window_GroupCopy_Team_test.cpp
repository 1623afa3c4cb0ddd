// The group-copy room window against a recording game server: the my-team tab in each
// team status, ready and entry, the rooms tab with applying and header ordering, the
// join-request tab with its 5-s re-query and accepting, the countdown, the closings,
// and the chat bubble's states.
#include "../../GameServerFixture.h"

#include "core/msg/LocalMessages.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/SocialCodes.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/sns/Window_GroupCopy_Team.h"

namespace {

using nlohmann::json;
namespace F = GROUPCOPY_FUNCID;
using W = Window_GroupCopy_Team;

// Drives one room window by pushing server messages and JSON replies, then reads the drawn rows,
// buttons and outgoing calls. Its helpers look nodes up by name at each use, because replies can
// rebuild the rows.
class GroupCopyRoomWindow : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // The client's folders: layouts, the atlases and the development art.
        auto& files = engine::FileUtils::getInstance();
        // The root is one level above TEST_RES_DIR, since the search paths below begin with res/.
        files.setResourceRoot(std::filesystem::path(TEST_RES_DIR).parent_path().string());
        files.setSearchPaths({"res/", "res/image/ui/", "res/devart/", "res/devart/image/ui/"});
        for (const char* list : {"ui_mojie.plist", "ui_common.plist"})
            engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(list);
        model = Model_SNS_Team::getInstance();
    }
    // The window goes before the model it is registered with, and the base fixture is torn down
    // last. Releasing the model keeps one test's team and rooms out of the next.
    void TearDown() override
    {
        if (window) window->removeFromParent();
        window.reset();
        Model_SNS_Team::releaseInstance();
        GameServerFixture::TearDown();
    }
    void open()
    {
        window = W::create(2, 2);
        ASSERT_TRUE(window);
        scene()->addChild(window.get());
        advanceFrames(1);
        // Drops whatever opening the window sent, so later checks see just the requests caused by
        // the test's own taps.
        takeReceived();
    }
    // The team as the server lists it, captain first, and the captain's name.
    void team(const std::vector<std::pair<std::string, int>>& members, const std::string& captain)
    {
        auto m = tolv::SM_GroupMember::create();
        m->setCopyID(2);
        m->setGroupID(9);
        std::vector<tolv::GroupMemberInfo> list;
        for (const auto& [name, status] : members) {
            tolv::GroupMemberInfo e;
            e.setRoleName(name);
            e.setLevel(30);
            e.setJob(2);
            e.setStatus(status);
            list.push_back(e);
        }
        m->setMemberInfoVec(list);
        // The captain's name is sent ahead of the member list, so the leader is already known when
        // the rows and buttons are drawn from that list.
        auto c = tolv::SM_StrValueChanged::create();
        c->setObjID(kPlayerObjID);
        c->setType(StrValueChangeType::STRVALUE_GROUPNAME);
        c->setString(captain);
        push(*c);
        push(*m);
        // Clears any request these pushes set off, so it is not mistaken for the result of a later
        // tap.
        takeReceived();
    }
    // Uses group id 9, the same as team(), so the status belongs to the team on show.
    void ready(const std::string& name, int status)
    {
        auto m = tolv::SM_GroupMemberStatus::create();
        m->setGroupID(9);
        m->setRoleName(name);
        m->setStatus(status);
        push(*m);
    }
    engine::Node* seek(const std::string& name) { return find(name, window.get()); }
    // Searches within btn_group alone and gives null for a hidden button as well as a missing one,
    // so a non-null result is one the player can see.
    engine::ui::Button* button(const std::string& name)
    {
        auto* b = dynamic_cast<engine::ui::Button*>(find(name, find("btn_group", window.get())));
        return b && b->isVisible() ? b : nullptr;
    }
    std::string title(const std::string& name)
    {
        auto* b = button(name);
        return b ? b->getTitleText() : "(hidden)";
    }
    engine::ui::ListView* list(int n) { return dynamic_cast<engine::ui::ListView*>(seek("listview_" + std::to_string(n))); }
    // Row names in list order, which is how the tests check sorting and the place of the own row.
    std::vector<std::string> names(int n)
    {
        std::vector<std::string> out;
        for (auto* row : list(n)->getItems()) out.push_back(row->getName());
        return out;
    }
    // Matches the row's own name or that of a direct child, because some lists put the name on a
    // label or button inside the row. The first match wins.
    engine::Node* row(int n, const std::string& name)
    {
        for (auto* r : list(n)->getItems())
            if (r->getName() == name || r->getChildByName(name)) return r;
        return nullptr;
    }
    // Returns "(none)" for a missing label, so a label that exists but is empty can be told apart
    // from it.
    std::string text(engine::Node* parent, const std::string& name)
    {
        auto* t = dynamic_cast<engine::ui::Text*>(find(name, parent));
        return t ? t->getString() : "(none)";
    }
    // A missing node counts as not visible. Where a hidden node must still exist, the test asserts
    // its presence first.
    bool visible(engine::Node* n) { return n && n->isVisible(); }
    // A member row's kick button, which bears the member's name.
    engine::ui::Button* kick(const std::string& name)
    {
        engine::Node* r = row(1, name);
        if (r)
            for (const auto& child : r->getChildren())
                if (auto* b = dynamic_cast<engine::ui::Button*>(child.get()); b && b->getName() == name) return b;
        return nullptr;
    }
    void selectTab(int index)
    {
        // Index 0 is the own team and 1 the rooms; any other value falls through to the join
        // requests.
        tap(find(index == 0 ? "tab_wodeduiwu" : index == 1 ? "tab_qitaduiwu" : "tab_rudui", window.get()));
    }
    std::vector<apptest::JsonCall> calls() { return takeJsonCalls(); }
    static apptest::JsonCall call(int func, const std::string& data) { return {ModuleID::MODULE_ID_GROUPCOPY, func, data}; }
    void rooms(const json& list) { reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_QUERY_ROOM, list); }
    // The name is derived from the id, so room 12 is found as 房12. The capacity is fixed at 5, and
    // status 1 marks a room already applied to.
    static json room(int groupid, int level, int job, int cur, int status = 0)
    {
        return {{"groupid", groupid}, {"name", "房" + std::to_string(groupid)}, {"level", level},
                {"job", job},         {"curnum", cur},                        {"maxnum", 5},
                {"status", status}};
    }
    // The sort value is read from the child's tag; for "lv" the tag holds the level.
    std::vector<int> tags(int n, const char* child)
    {
        std::vector<int> out;
        for (auto* r : list(n)->getItems()) out.push_back(r->getChildByName(child)->getTag());
        return out;
    }

    Model_SNS_Team* model = nullptr;
    engine::RefPtr<W> window;
};

TEST_F(GroupCopyRoomWindow, WithoutATeamItOffersToMakeARoomForItsCopy)
{
    EXPECT_FALSE(W::create(2, nullptr)) << "no window without an icon";
    open();
    // The second argument of create() picks the title picture: icon 2 gives mojie_title_2.png.
    EXPECT_EQ(window->copyName(), "mojie_title_2.png");
    EXPECT_FALSE(visible(seek("tab_rudui")));
    EXPECT_TRUE(visible(seek("tab_qitaduiwu")));
    EXPECT_EQ(text(window.get(), "txt_info"), "您目前还没有加入任何队伍哦！");
    EXPECT_FALSE(visible(seek("content_1")));
    EXPECT_EQ(title("btn_mid"), "创建队伍");
    EXPECT_EQ(title("btn_left"), "(hidden)");
    EXPECT_EQ(title("btn_right"), "(hidden)");
    tap(button("btn_mid"));
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_CREATE_ROOM, R"({"copyid":2})")});
    tap(seek("btn_recruit"));
    // This call carries an empty string as its data, not an empty JSON object.
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_SEND_MSG, "")});
}

TEST_F(GroupCopyRoomWindow, TheCaptainsViewKicksAndEntersAndAMemberReadies)
{
    W::create(3, 3).reset(); // never shown: it must not stay on the model's list
    open();
    // The numbers are readiness: 0 is drawn as 准备中 and 1 as 已准备. The player is named as captain,
    // which is what brings up the kick buttons and the join-request tab.
    team({{kPlayerName, 1}, {"甲", 0}, {"乙", 1}}, kPlayerName);
    EXPECT_EQ(names(1), (std::vector<std::string>{kPlayerName, "甲", "乙"}));
    EXPECT_TRUE(visible(row(1, kPlayerName)->getChildByName("img_flag")));
    EXPECT_FALSE(visible(kick(kPlayerName))) << "no kick button on the own row";
    ASSERT_TRUE(visible(kick("甲")));
    EXPECT_FALSE(visible(row(1, "甲")->getChildByName("img_flag")));
    tap(kick("甲"));
    // Exactly one message means the kick goes straight to the server.
    const auto sent = takeReceived();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, NetMsgID::CM_DELGROUPMEMBER);
    EXPECT_EQ(sent[0].field("MemberName")->asText(), "甲") << "asked without a confirmation";
    EXPECT_EQ(text(row(1, "甲"), "status"), "准备中");
    EXPECT_EQ(text(row(1, "乙"), "status"), "已准备");
    EXPECT_EQ(title("btn_left"), "解散队伍");
    EXPECT_EQ(title("btn_right"), "进入副本");
    EXPECT_TRUE(visible(seek("tab_rudui")));

    // Another member's readiness re-labels his row only.
    ready("甲", 1);
    EXPECT_EQ(text(row(1, "甲"), "status"), "已准备");
    EXPECT_EQ(title("btn_right"), "进入副本");
    tap(button("btn_right"));
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_ENTRY_COPY, "")});

    // A newcomer's row comes with a kick button; a leaver's row goes.
    auto add = tolv::SM_AddGroupMember::create();
    // The message sets a name and nothing else, so the row has to be built without a level or
    // career.
    add->setRoleName("丙");
    push(*add);
    EXPECT_EQ(names(1).back(), "丙");
    auto del = tolv::SM_DelGroupMember::create();
    del->setMemberName("甲");
    push(*del);
    EXPECT_EQ(names(1), (std::vector<std::string>{kPlayerName, "乙", "丙"}));

    // Dismissed: the no-team view, without the join-request tab.
    push(*tolv::SM_DismissGroup::create());
    // With the group gone the middle button is back, as when the window opens without a team.
    EXPECT_EQ(title("btn_mid"), "创建队伍");
    EXPECT_FALSE(visible(seek("tab_rudui")));
}

TEST_F(GroupCopyRoomWindow, AMemberSeesTheCaptainSecondAndReadiesWithoutKicking)
{
    open();
    team({{"队长", 1}, {kPlayerName, 0}, {"乙", 0}}, "队长");
    // The server lists the captain first, but the window moves the player's own row to the top:
    // 队长, player, 乙 becomes player, 队长, 乙.
    EXPECT_EQ(names(1), (std::vector<std::string>{kPlayerName, "队长", "乙"}));
    EXPECT_TRUE(visible(row(1, "队长")->getChildByName("img_flag")));
    for (const char* n : {"队长", "乙"}) {
        // The button must exist and be hidden; without this assert the next line would dereference
        // null if it were absent.
        ASSERT_TRUE(kick(n)) << n;
        EXPECT_FALSE(kick(n)->isVisible()) << n;
    }
    EXPECT_EQ(title("btn_left"), "退出队伍");
    EXPECT_EQ(title("btn_right"), "准备");
    EXPECT_FALSE(visible(seek("tab_rudui")));
    tap(button("btn_right"));
    // The flag is the state being asked for, not a toggle. The status pushed next makes the player
    // ready, so the second tap asks for 0.
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_ALREADY, R"({"flag":1})")});
    ready(kPlayerName, 1);
    EXPECT_EQ(title("btn_right"), "取消准备");
    EXPECT_EQ(text(row(1, kPlayerName), "status"), "已准备");
    tap(button("btn_right"));
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_ALREADY, R"({"flag":0})")});
}

TEST_F(GroupCopyRoomWindow, RoomsAreAppliedToOneOrAllAndOrderedByTheirHeaders)
{
    open();
    selectTab(W::nearTeam);
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_QUERY_ROOM, R"({"copyid":2})")});
    rooms(json::array());
    EXPECT_EQ(text(window.get(), "txt_info"), "目前没有前往该副本的队伍，请尝试刷新！");
    ASSERT_TRUE(button("btn_mid"));
    // After an empty list the refresh button is the middle one and stays usable; after a list with
    // rooms it moves to the left and cools down.
    EXPECT_TRUE(button("btn_mid")->isEnabled()) << "刷新 at once";
    EXPECT_EQ(title("btn_left"), "(hidden)");

    // A name with a line feed and a long tail. After the feed becomes a space, 房13 [系统] is 8
    // characters, and 24 of the 40 x's bring it to 32 before the ellipsis.
    json odd = room(13, 30, 1, 2);
    odd["name"] = "房13\n[系统]" + std::string(40, 'x');
    // Levels arrive as 40, 20, 30 so the default sort is visible, room 11 is already applied to,
    // and the last entry has an empty name and must get no row.
    rooms(json::array({room(11, 40, 2, 3, 1), room(12, 20, 3, 1), odd, json{{"name", ""}}}));
    EXPECT_EQ(text(row(2, odd["name"]), odd["name"]), "房13 [系统]" + std::string(24, 'x') + "…")
        << "shown without its line feed and cut; the label keeps the name for the menu";
    EXPECT_EQ(tags(2, "lv"), (std::vector<int>{20, 30, 40})) << "level ascending without arrows; no nameless rows";
    auto* applied = dynamic_cast<engine::ui::Button*>(find("btn", row(2, "房11")));
    EXPECT_EQ(applied->getTitleText(), "已申请");
    EXPECT_FALSE(applied->isEnabled());
    // Current members over capacity, from curnum 3 and maxnum 5.
    EXPECT_EQ(text(row(2, "房11"), "status"), "3/5");
    EXPECT_FALSE(button("btn_left")->isEnabled()) << "刷新 cools down 5 s";
    EXPECT_EQ(title("btn_right"), "一键申请");
    tap(button("btn_right"));
    // Room 11 is left out because its status already says applied.
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_JOIN_ROOM, "[12,13]")});
    // Three outcomes: room 12 is refused and stays open to another try, room 13 succeeds and is
    // locked, and 77 is not in the list and must change nothing.
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_JOIN_ROOM, json{{"retcode", 1}, {"groupid", 12}});
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_JOIN_ROOM, json{{"retcode", 0}, {"groupid", 13}});
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_JOIN_ROOM, json{{"retcode", 0}, {"groupid", 77}});
    auto btn = [&](const std::string& n) {
        return dynamic_cast<engine::ui::Button*>(find("btn", row(2, n)));
    };
    EXPECT_TRUE(btn("房12")->isEnabled());
    EXPECT_FALSE(btn(odd["name"])->isEnabled());
    EXPECT_EQ(btn(odd["name"])->getTitleText(), "已申请");
    tap(button("btn_right"));
    // Just the refused room is left to ask for.
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_JOIN_ROOM, "[12]")});
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_JOIN_ROOM, json{{"retcode", 0}, {"groupid", 12}});
    tap(button("btn_right"));
    EXPECT_TRUE(calls().empty()) << "every room applied: nothing sent";

    // Level twice: ascending then descending, and a new list keeps that order.
    engine::Node* headers = find("title_2", window.get());
    // Header tags name the column: 1 is level and 2 is career. The first tap sorts ascending and
    // the next on the same header reverses it.
    tap(headers->getChildByTag(1));
    EXPECT_EQ(tags(2, "lv"), (std::vector<int>{20, 30, 40}));
    tap(headers->getChildByTag(1));
    EXPECT_EQ(tags(2, "lv"), (std::vector<int>{40, 30, 20}));
    // Levels 10, 50, 10, 10 must come out as 50, 10, 10, 10. The three equal levels also put ties
    // through the comparison, which has to answer false for equals to be a valid sort order.
    rooms(json::array({room(1, 10, 1, 1), room(2, 50, 1, 1), room(3, 10, 1, 1), room(4, 10, 1, 1)}));
    EXPECT_EQ(tags(2, "lv"), (std::vector<int>{50, 10, 10, 10}));
    tap(headers->getChildByTag(2));
    // Child 1 is the arrow checked on the old column; the new column starts with its child 0 after
    // a single tap.
    EXPECT_FALSE(visible(headers->getChildByTag(1)->getChildByTag(1))) << "only the career arrow shows";
    EXPECT_TRUE(visible(headers->getChildByTag(2)->getChildByTag(0)));

    // A rooms reply while the own team shows is kept and not drawn.
    selectTab(W::myTeam);
    rooms(json::array({room(5, 9, 1, 1)}));
    // The stored list has the one new room, while the drawn list still holds the four rows from
    // before.
    EXPECT_EQ(window->copyGroupList().size(), 1u);
    EXPECT_EQ(list(2)->getItemCount(), 4u);
}

TEST_F(GroupCopyRoomWindow, JoinRequestsAreAskedEveryFiveSecondsWhileShownAndAcceptedByTransaction)
{
    open();
    // The player must be captain, as the join-request tab is hidden from ordinary members.
    team({{kPlayerName, 1}}, kPlayerName);
    selectTab(W::joinReq);
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_QUERY_JOINREQ, "")});
    // An empty string instead of a JSON array must be read as no requests.
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_QUERY_JOINREQ, "");
    EXPECT_EQ(text(window.get(), "txt_info"), "暂时没有入队申请！");
    // Just past the five-second interval, so exactly one repeat is due.
    advanceSeconds(5.1f);
    EXPECT_EQ(calls(), std::vector<apptest::JsonCall>{call(F::FUNC_QUERY_JOINREQ, "")}) << "an empty list asks again";

    // Two requests with odd careers: 9 is outside the list and gives an empty text, and a missing
    // job falls back to the first career.
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_QUERY_JOINREQ,
          json::array({{{"name", "甲"}, {"level", 30}, {"job", 9}, {"tranid", 501}},
                       {{"name", "乙"}, {"level", 20}, {"tranid", 502}}}));
    EXPECT_EQ(names(3).size(), 2u);
    EXPECT_EQ(text(row(3, "甲"), "type"), "") << "a career outside the list";
    EXPECT_EQ(text(row(3, "乙"), "type"), PlayerCareer(1)) << "a missing career is the first";
    auto* accept = dynamic_cast<engine::ui::Button*>(find("btn", row(3, "甲")));
    EXPECT_EQ(accept->getTitleText(), "同意");
    tap(accept);
    EXPECT_EQ(list(3)->getItemCount(), 1u) << "the row goes at once";
    const auto sent = takeReceived();
    ASSERT_EQ(sent.size(), 1u);
    // The reply is decoded from the recorded message: 501 is the tranid of the tapped row, and
    // result 1 means accepted.
    auto commit = tolv::CM_TranCommit::fromWire(sent[0]);
    EXPECT_EQ(commit->getTranID(), 501);
    EXPECT_EQ(commit->getResult(), 1);
    EXPECT_EQ(commit->getMsg(), "");

    // The own team's tab stops the asking.
    selectTab(W::myTeam);
    // Longer than one interval, so a timer still running would have sent a request by now.
    advanceSeconds(6);
    EXPECT_TRUE(calls().empty());
}

TEST_F(GroupCopyRoomWindow, TheCountdownStepsBySecondsAndTheRoomClosesOnlyForItsOwnPanel)
{
    open();
    auto* left = dynamic_cast<engine::ui::Text*>(seek("leaveTime"));
    // A left time of zero must not show the label at all.
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_START_COLD_TIME, json{{"lefttime", 0}});
    EXPECT_FALSE(left->isVisible());
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_START_COLD_TIME, json{{"lefttime", 3}});
    EXPECT_EQ(left->getString(), "3秒后进入副本");
    // The extra 0.05 s puts the check safely behind the one-second step.
    advanceSeconds(1.05f);
    EXPECT_EQ(left->getString(), "2秒后进入副本");
    // Restarting must replace the running timer. If both kept stepping, the label would lose two a
    // second and be gone before the check for 1 below.
    reply(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_START_COLD_TIME, json{{"lefttime", 3}});
    EXPECT_EQ(left->getString(), "3秒后进入副本") << "restarted";
    advanceSeconds(2.05f);
    EXPECT_EQ(left->getString(), "1秒后进入副本");
    EXPECT_TRUE(left->isVisible());
    // The third step since the restart reaches zero, and the label is hidden instead of showing 0.
    advanceSeconds(1);
    EXPECT_FALSE(left->isVisible());

    // This names another panel, so the window must ignore it; the main-scene notice below does
    // close it.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::GroupCopyPanel}});
    advanceFrames(1);
    EXPECT_TRUE(window->getParent());
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    EXPECT_FALSE(window->getParent());
}

TEST_F(GroupCopyRoomWindow, TheBubbleShowsTeamLinesThroughItsFourStates)
{
    open();
    ASSERT_EQ(window->talkStatus(), W::talkIdle);
    // Pushes one chat message; the type decides whether the bubble takes it.
    auto line = [&](int type, const std::string& sender, const std::string& content) {
        auto m = tolv::SM_TextMessage::create();
        m->setType(type);
        m->setMsgSender(sender);
        m->setMsgContent(content);
        push(*m);
    };
    line(TextMessageType::MSGTYPE_HORN, "甲", "世界");
    EXPECT_EQ(window->talkStatus(), W::talkIdle) << "world lines are not shown";
    // A group line starts the fade-in from idle. Its caption names the channel, and the sender
    // gets a trailing colon.
    line(TextMessageType::MSGTYPE_GROUP, "甲", "集合#001");
    EXPECT_EQ(window->talkStatus(), W::talkFadeIn);
    engine::Node* holder = seek(W::kTalkHolder);
    EXPECT_EQ(text(holder, "lab_caption"), "[队伍]");
    EXPECT_EQ(text(holder, "lab_name"), "甲:");
    EXPECT_TRUE(find("lab_content", holder)) << "the emoji line, as rich text";
    line(TextMessageType::MSGTYPE_WHISPER, "", "悄悄");
    EXPECT_EQ(window->talkStatus(), W::talkFadeIn) << "a fade-in goes on";
    EXPECT_EQ(text(holder, "lab_content"), "悄悄");
    EXPECT_FALSE(find("lab_name", holder)) << "no sender, no name";
    // Long enough for the fade-in to finish, although a second line arrived during it.
    advanceSeconds(0.5f);
    EXPECT_EQ(window->talkStatus(), W::talkShown);
    advanceSeconds(4.1f);
    EXPECT_EQ(window->talkStatus(), W::talkFadeOut);
    // A line that arrives during the fade-out replaces the text and goes straight to the shown
    // step, with no second fade-in.
    line(TextMessageType::MSGTYPE_GUILD, "乙", "回来");
    EXPECT_EQ(window->talkStatus(), W::talkShown) << "back to the shown step";
    // Covers the full shown time, which starts again with the new line, and the fade-out after it.
    advanceSeconds(6);
    EXPECT_EQ(window->talkStatus(), W::talkIdle);
    // Once idle the bubble must leave no nodes behind.
    EXPECT_TRUE(holder->getChildren().empty());
}

} // namespace
