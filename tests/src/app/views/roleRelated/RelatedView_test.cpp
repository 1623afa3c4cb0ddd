// The social panel on the in-game screen against a recording game server: the tab row
// by frame id and guild standing, views made once and kill-history requests on every
// showing, the guild list on leaving a guild, and the friend tabs: sort boxes and
// counters of the friend list, the recommendations, the request list, the kill-history
// texts and the blacklist against its store.
#include "../GrowthTabsFixture.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TextField.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/RelateFrameID.h"
#include "src/app/views/roleRelated/BlackListView.h"
#include "src/app/views/roleRelated/FriendApplyView.h"
#include "src/app/views/roleRelated/FriendListView.h"
#include "src/app/views/roleRelated/HatredRecordView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleRelated/RelatedView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::ui::CheckBox;
using nlohmann::json;
namespace F = RelateFrameID;

// Shorthand for a friend record, filled by position: {"甲", 2, 30, 3} is sex 2, level 30, job 3,
// online. Changing the member order would silently change the meaning of the test data.
struct Friend {
    std::string name;
    int sex, level, job;
    bool online = true;
};

// Tests act on the panel as the game does: open() posts the script message, friendResult() pushes
// server answers, and friendOps() and guildOps() read back what the client sent. Reading drains
// the record, so a test empties it before the action it wants to measure.
class RelatedViewTest : public mainscenetest::GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
    }

    // Posts the request to open the panel and runs two frames before looking it up. Returns null
    // when the panel is not there afterwards, which the forced guide test relies on.
    RelatedView* open(std::optional<int> frameID = std::nullopt)
    {
        json request{{"panelID", PanelID::RelatePanel}};
        // Without a frame id the key is left out altogether, so the panel has to choose its own
        // first tab.
        if (frameID) request["frameID"] = *frameID;
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, request);
        advanceFrames(2);
        return ui ? dynamic_cast<RelatedView*>(ui->getRelatedView()) : nullptr;
    }
    // Writes the guild name and power straight into the player model. Call it before open(), since
    // the choice of tabs depends on both.
    void standing(const std::string& guild, int power)
    {
        tolv::MainPlayerModel::getInstance()->setGuildName(guild);
        tolv::MainPlayerModel::getInstance()->setPowerLv(power);
    }
    // Turns the shorthand into the record type that the server messages carry, keeping the order.
    static std::vector<tolv::FriendRoleInfo> records(const std::vector<Friend>& friends)
    {
        std::vector<tolv::FriendRoleInfo> out;
        for (const Friend& f : friends) {
            tolv::FriendRoleInfo r;
            r.setRoleName(f.name);
            r.setRoleSex(f.sex);
            r.setRoleLevel(f.level);
            r.setRoleJob(f.job);
            r.setIsOnline(f.online);
            out.push_back(r);
        }
        return out;
    }
    // Plays one server answer about friends and runs a frame. The target is the player concerned,
    // or the own name for whole lists; the meaning of opResult depends on the operation, such as 2
    // for going offline with FOP_UP_ONLINE.
    void friendResult(int op, const std::string& target, const std::vector<Friend>& friends = {}, int opResult = 0)
    {
        auto msg = tolv::SM_FriendOpResult::create();
        msg->setOpID(op);
        msg->setOpResult(opResult);
        msg->setTargName(target);
        msg->setRoleInfoVec(records(friends));
        push(*msg);
        advanceFrames(1);
    }
    // The (operation, name) of every CM_FRIEND_OP since the last call.
    std::vector<std::pair<long long, std::string>> friendOps()
    {
        std::vector<std::pair<long long, std::string>> out;
        for (const auto& m : take(NetMsgID::CM_FRIEND_OP)) {
            auto op = tolv::CM_FriendOp::fromWire(m);
            out.emplace_back(op->getOpID(), op->getOpName());
        }
        return out;
    }
    // Like friendOps(), but pairs the guild operation with its numeric parameter and drains the
    // guild messages.
    std::vector<std::pair<long long, long long>> guildOps()
    {
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : take(NetMsgID::CM_GUILD_OP)) {
            auto op = tolv::CM_GuildOp::fromWire(m);
            out.emplace_back(op->getOpID(), op->getParam());
        }
        return out;
    }
    // Tabs are numbered from 1, and a number without a tab is skipped.
    static std::vector<int> visibleTabs(RelatedView* view)
    {
        std::vector<int> out;
        for (int n = 1; n <= RelatedView::kTabCount; ++n)
            if (view->tab(n) && view->tab(n)->isVisible()) out.push_back(n);
        return out;
    }
    // Returns the first selected tab, or 0 when none is selected.
    static int selectedTab(RelatedView* view)
    {
        for (int n = 1; n <= RelatedView::kTabCount; ++n)
            if (view->tab(n) && view->tab(n)->isSelected()) return n;
        return 0;
    }
    // A tab's view may not have been made yet, so null counts as not shown; 0 means that no view
    // is visible.
    static int shownView(RelatedView* view)
    {
        for (int n = 1; n <= RelatedView::kTabCount; ++n)
            if (view->tabView(n) && view->tabView(n)->isVisible()) return n;
        return 0;
    }
    void selectTab(RelatedView* view, int n)
    {
        tap(view->tab(n));
        advanceFrames(1);
    }
};

// Shows that the requested frame is a wish rather than an order. The guild boss without a guild
// turns into the guild list (5), the guild list inside a guild turns into the members (3), and the
// tabs for join requests (4) appear only for the chief. The messages sent on opening are compared
// exactly, including repeats.
TEST_F(RelatedViewTest, TabsFollowTheFrameIdAndTheGuildStanding)
{
    struct Case {
        const char* what;
        std::optional<int> frame;
        std::string guild;
        int power;
        int selected;
        std::vector<int> visible;
        std::vector<std::pair<long long, long long>> guildOps;
        std::vector<long long> bossRequests;
    };
    // The chief sees tab 4 and the ordinary member does not; no other power is tried here.
    const int chief = GuildOpLimitCode::CHIEF_POWER, member = GuildOpLimitCode::NORMAL_POWER;
    const std::pair<long long, long long> version{GuildOpCode::GOP_GET_VERSION_INFO, 0};
    const std::pair<long long, long long> allGuilds{GuildOpCode::GOP_GET_ALL_GUILD_INFO, 0};
    const Case cases[] = {
        {"no frame id", std::nullopt, "", 0, 1, {1, 2, 7, 8}, {}, {}},
        {"requests", F::FriendApplyID, "", 0, 2, {1, 2, 7, 8}, {}, {}},
        {"boss without a guild", F::GuildBossID, "", 0, 5, {5}, {allGuilds}, {}},
        {"boss as a member", F::GuildBossID, "青龙会", member, 6, {3, 6}, {version},
         {GUILDBOSS_FUNCID::FUN_BASE_INFO, GUILDBOSS_FUNCID::FUN_CHG_INFO}},
        // The member and request tabs ask for the versions themselves as well.
        {"members as a member", F::MemberListID, "青龙会", member, 3, {3, 6}, {version, version}, {}},
        {"members as chief", F::MemberListID, "青龙会", chief, 3, {3, 4, 6}, {version, version}, {}},
        {"join requests as a member", F::MemberApplyID, "青龙会", member, 4, {3, 6}, {version, version}, {}},
        {"guild list in a guild", F::GuildListID, "青龙会", chief, 3, {3, 4, 6}, {version, version}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Standing first, then the drain, then the opening, so that the messages collected below
        // belong to this case.
        standing(c.guild, c.power);
        take(NetMsgID::CM_GUILD_OP);
        RelatedView* view = open(c.frame);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(selectedTab(view), c.selected);
        // The selected tab takes no touches, so it cannot be tapped a second time.
        EXPECT_FALSE(view->tab(c.selected)->isTouchEnabled());
        EXPECT_EQ(visibleTabs(view), c.visible);
        std::vector<std::pair<long long, long long>> guild;
        std::vector<long long> boss;
        // Lets the pending network traffic reach the recording server before its list is read.
        engine::io::pollAll();
        // Reads the record directly because two kinds of message are sorted out in one pass; each
        // kind keeps its sending order.
        for (const auto& m : server->received()) {
            if (m.id == NetMsgID::CM_GUILD_OP) {
                auto op = tolv::CM_GuildOp::fromWire(m);
                guild.emplace_back(op->getOpID(), op->getParam());
            } else if (m.id == NetMsgID::CM_REQ_JSONFUNCTION) {
                auto req = tolv::CM_ReqJsonFunction::fromWire(m);
                // Other modules also use JSON requests, so only those of the guild boss are
                // compared.
                if (req->getModuleID() == ModuleID::MODULE_ID_GUILD_BOSS) boss.push_back(req->getFuncID());
            }
        }
        server->clearReceived();
        EXPECT_EQ(guild, c.guildOps);
        EXPECT_EQ(boss, c.bossRequests);
        const bool friendGroup = c.selected == 1 || c.selected == 2;
        EXPECT_EQ(find<CheckBox>("btn_friend", view)->isSelected(), friendGroup);
        EXPECT_EQ(find<CheckBox>("btn_guild", view)->isSelected(), !friendGroup);
        if (friendGroup) {
            EXPECT_EQ(shownView(view), c.selected);
            for (int other : c.visible)
                if (other != c.selected) EXPECT_TRUE(view->tab(other)->isTouchEnabled()) << other;
        } else {
            // A tab without a maker has no view of its own, and then no view at all may be
            // visible.
            EXPECT_EQ(shownView(view), RelatedView::tabMaker(c.selected) ? c.selected : 0);
        }
        // The next case must open a fresh panel with its own frame id and standing.
        view->removeFromParent();
        advanceFrames(1);
    }
    EXPECT_NE(RelatedView::tabMaker(F::MemberListID), nullptr);
    EXPECT_NE(RelatedView::tabMaker(RelatedView::kBlackListTab), nullptr);
}

// Compares view pointers to prove that going back to a tab reuses its view, while the kill history
// is still requested anew on each of its two showings. Then follows the panel through a friend
// request, the loss of the guild and its closing.
TEST_F(RelatedViewTest, OpeningAsksForTheFriendsAndTabViewsAreMadeOnce)
{
    RelatedView* view = open();
    ASSERT_NE(view, nullptr);
    const auto opening = friendOps();
    ASSERT_FALSE(opening.empty());
    // Growth is the name the client sends for its own player, and the friend list is the first
    // thing asked for.
    EXPECT_EQ(opening.front(), std::make_pair(static_cast<long long>(FriendOpCode::FOP_FRIEND_LIST), std::string("Growth")));
    Node* friendList = view->tabView(1);
    ASSERT_NE(friendList, nullptr);

    selectTab(view, RelatedView::kKillHistoryTab);
    Node* history = view->tabView(RelatedView::kKillHistoryTab);
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(friendList->isVisible());
    // Leaving for another tab and returning makes the second showing that the request count below
    // needs.
    selectTab(view, 2);
    selectTab(view, RelatedView::kKillHistoryTab);
    EXPECT_EQ(view->tabView(RelatedView::kKillHistoryTab), history);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_FRIEND_OPER_EXT),
              (std::vector<long long>{FRIEND_EXT_FUNCID::FUNC_CRJL, FRIEND_EXT_FUNCID::FUNC_CRJL}));
    selectTab(view, 1);
    EXPECT_EQ(view->tabView(1), friendList);
    EXPECT_EQ(shownView(view), 1);

    // A friend request lights the request tab's dot once the player model has it.
    EXPECT_FALSE(find("img_hasNew_1", view->tab(2))->isVisible());
    friendResult(FriendOpCode::FOP_REQ_ADD, "路人甲");
    EXPECT_TRUE(find("img_hasNew_1", view->tab(2))->isVisible());

    // Leaving a guild while the friend tabs show turns to the guild list alone.
    take(NetMsgID::CM_GUILD_OP);
    auto leave = tolv::SM_PlayerGuildInfo::create();
    // An empty guild name is how the message says that the player is in no guild.
    leave->setGuildName("");
    push(*leave);
    advanceFrames(1);
    EXPECT_EQ(visibleTabs(view), (std::vector<int>{5}));
    EXPECT_EQ(selectedTab(view), 5);
    // The friend group button stays selected although the only visible tab is now one of the
    // guild's.
    EXPECT_TRUE(find<CheckBox>("btn_friend", view)->isSelected());
    EXPECT_EQ(guildOps(), (std::vector<std::pair<long long, long long>>{{GuildOpCode::GOP_GET_ALL_GUILD_INFO, 0}}));

    // The close message names its panel, and a foreign id must leave this one open.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::ShopPanel}});
    advanceFrames(1);
    ASSERT_EQ(ui->getRelatedView(), view) << "another panel's close";
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::RelatePanel}});
    advanceFrames(1);
    EXPECT_EQ(ui->getRelatedView(), nullptr);
}

// The panel still sends its requests when a forced guide is showing, but it is gone by the time
// open() looks for it.
TEST_F(RelatedViewTest, AForcedGuideClosesThePanelAfterItsRequests)
{
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    View_Guide::getInstance()->setForcedGuideShown(true);
    take(NetMsgID::CM_FRIEND_OP);
    EXPECT_EQ(open(), nullptr);
    EXPECT_FALSE(friendOps().empty()) << "the opening requests went out";
    // The guide is a shared instance, so the flag is put back rather than left set for whatever
    // runs next.
    View_Guide::getInstance()->setForcedGuideShown(false);
}

// --- friend list

class FriendListTest : public RelatedViewTest {
protected:
    // Delivers the friends before the panel opens, so the list view starts with its rows. The
    // friend list is tab 1, the one shown when no frame id is given.
    FriendListView* openList(const std::vector<Friend>& friends)
    {
        friendResult(FriendOpCode::FOP_FRIEND_LIST, "Growth", friends);
        RelatedView* view = open();
        return view ? dynamic_cast<FriendListView*>(view->tabView(1)) : nullptr;
    }
    // Returns the names as the rows store them, which may still contain control characters that
    // the labels leave out.
    static std::vector<std::string> order(FriendListView* list)
    {
        std::vector<std::string> names;
        for (const auto& r : list->rows()) names.push_back(r.name);
        return names;
    }
};

// A sort box has two arrows, the odd number for ascending and the even one for descending: 1 and 2
// for sex, 3 and 4 for level, 5 and 6 for job, with 5 not reached here. Only one arrow shows at a
// time.
TEST_F(FriendListTest, SortBoxesFollowTheirStateAndShowOneArrow)
{
    FriendListView* list = openList({{"甲", 2, 30, 3}, {"乙", 1, 50, 1}, {"丙", 1, 10, 2}});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(order(list), (std::vector<std::string>{"乙", "甲", "丙"})) << "highest level first";
    EXPECT_EQ(list->shownArrow(), 4);
    EXPECT_EQ(textOf(list, "Text_friendNum"), "3/50");

    // The steps build on each other, since a tap's direction depends on the state that the earlier
    // taps left. Reordering them changes the expected arrows.
    struct Step {
        const char* box;
        int arrow;
        std::vector<std::string> order;
    };
    const Step steps[] = {
        {"CheckBox_level", 3, {"丙", "甲", "乙"}}, // first tap: ascending
        {"CheckBox_level", 4, {"乙", "甲", "丙"}},
        {"CheckBox_job", 6, {"乙", "丙", "甲"}},   // left selected by the level tap: ascending
        {"CheckBox_sex", 2, {"甲", "乙", "丙"}},   // likewise, descending
        {"CheckBox_sex", 1, {"乙", "丙", "甲"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.box) + " " + std::to_string(s.arrow));
        tap(find(s.box, list));
        advanceFrames(1);
        EXPECT_EQ(list->shownArrow(), s.arrow);
        // Equal keys keep no order: compare the keys' order only where they differ.
        if (std::string(s.box) == "CheckBox_sex") {
            EXPECT_EQ(list->rows().front().sex, s.arrow == 1 ? 1 : 2);
        } else {
            EXPECT_EQ(order(list), s.order);
        }
        // The marker moves onto the box that was tapped last.
        EXPECT_EQ(find("flag_seled", list)->getPosition(), find(s.box, list)->getPosition());
    }
}

// The rows start sorted by level, so 乙 (50) is cell 0 and 甲 (30) is cell 1, although they were
// sent the other way round.
TEST_F(FriendListTest, ResultsChangeRowsAndTheCounter)
{
    FriendListView* list = openList({{"甲", 2, 30, 3}, {"乙", 1, 50, 1}});
    ASSERT_NE(list, nullptr);
    auto* table = find<engine::ui::TableView>("table_friendList", list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getNumberOfCells(), 2);
    EXPECT_EQ(textOf(table->cellAtIndex(0), "Text_career"), "战士");
    EXPECT_EQ(textOf(table->cellAtIndex(1), "Text_sex"), "女");

    // Result 2 marks the friend as offline. The counter stays at 2/50, because it counts friends
    // and not those who are online.
    friendResult(FriendOpCode::FOP_UP_ONLINE, "甲", {}, 2);
    EXPECT_EQ(list->rows()[1].state, "离线");
    EXPECT_EQ(textOf(table->cellAtIndex(1), "Text_state"), "离线");
    EXPECT_EQ(textOf(list, "Text_friendNum"), "2/50");

    // The record's name has control characters and the target has none. The label shows the
    // cleaned name while the row keeps the raw one, as the order check after the deletion
    // confirms.
    friendResult(FriendOpCode::FOP_ADD_FRIEND, "丙", {{"丙\x01\x1b", 1, 20, 2}});
    EXPECT_EQ(textOf(table->cellAtIndex(2), "Text_name"), "丙") << "controls removed";
    EXPECT_EQ(textOf(list, "Text_friendNum"), "3/50");
    friendResult(FriendOpCode::FOP_DEL_FRIEND, "乙");
    EXPECT_EQ(order(list), (std::vector<std::string>{"甲", "丙\x01\x1b"}));
    EXPECT_EQ(textOf(list, "Text_friendNum"), "2/50");

    // Asking by name: an empty field is refused with a tip.
    take(NetMsgID::CM_FRIEND_OP);
    tap(find("Button_add", list));
    EXPECT_EQ(tips.back(), "玩家名不能为空");
    find<engine::ui::TextField>("TextField_2", list)->setString("路人甲");
    tap(find("Button_add", list));
    EXPECT_EQ(friendOps(), (std::vector<std::pair<long long, std::string>>{{FriendOpCode::FOP_REQ_ADD, "路人甲"}}));
}

// Takes the recommendation dialog through its request, its rows, the refresh countdown, adding
// until no row is left, an empty reply and closing.
TEST_F(FriendListTest, RecommendationsShowHeadsCountDownAndLeaveOnAdd)
{
    FriendListView* list = openList({});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(textOf(list, "Text_friendNum"), "0/50");
    // Called only to throw away the requests made while opening.
    sentJson(ModuleID::MODULE_ID_FRIEND_OPER_EXT);
    tap(find("btn_tj", list));
    ASSERT_NE(list->recommendDialog(), nullptr);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_FRIEND_OPER_EXT), (std::vector<long long>{FRIEND_EXT_FUNCID::FUNC_TJHY}));
    auto* refresh = find<engine::ui::Button>("btn_refresh", list->recommendDialog());
    EXPECT_TRUE(refresh->isEnabled()) << "the first request starts no countdown";

    jsonReply(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_TJHY,
              json::array({{{"name", "红颜"}, {"level", 30}, {"fightscore", 900}, {"guildname", ""}, {"job", 1}, {"sex", 2}},
                           {{"name", "道长"}, {"level", 41}, {"fightscore", 1200}, {"guildname", "逍遥阁"}, {"job", 3}, {"sex", 1}}}));
    advanceFrames(1);
    auto* rows = find<engine::ui::ListView>("list", list->recommendDialog());
    ASSERT_EQ(rows->getItemCount(), 2u);
    // An empty guild name is shown as 暂无 instead of a blank.
    EXPECT_EQ(textOf(rows->getItem(0), "text_hh"), "暂无");
    EXPECT_EQ(textOf(rows->getItem(0), "text_lv"), "30 级");
    EXPECT_EQ(textOf(rows->getItem(1), "text_hh"), "逍遥阁");
    // The picture depends on job and sex. Both rows fit (job - 1) * 2 + sex: job 1, sex 2 gives 2,
    // and job 3, sex 1 gives 5.
    EXPECT_EQ(find<engine::ui::ImageView>("player_icon", rows->getItem(0))->getTextureName(), "m_headpanel_ico2.png");
    EXPECT_EQ(find<engine::ui::ImageView>("player_icon", rows->getItem(1))->getTextureName(), "m_headpanel_ico5.png");

    tap(refresh);
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(refresh->getTitleText(), "刷新(5s)");
    // Slightly over a second, so that the first tick has certainly passed; the 4.0 seconds after
    // it bring the total to 5.05 and end the countdown.
    advanceSeconds(1.05f);
    EXPECT_EQ(refresh->getTitleText(), "刷新(4s)");
    advanceSeconds(4.0f);
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_EQ(refresh->getTitleText(), "刷新");

    // Adding both plays each row's exit; the notice shows when the last has gone.
    take(NetMsgID::CM_FRIEND_OP);
    for (int i = 0; i < 2; ++i) {
        // Item 0 both times: once the first row has left, the second takes its place. The half
        // second gives the exit animation time to finish before the next tap.
        tap(find("btn_add", rows->getItem(0)));
        advanceSeconds(0.5f);
    }
    EXPECT_EQ(friendOps().size(), 2u);
    EXPECT_EQ(rows->getItemCount(), 0u);
    EXPECT_TRUE(find("tips", list->recommendDialog())->isVisible());
    EXPECT_FALSE(rows->isVisible());

    // An empty reply shows the notice; a reply with the dialog closed is ignored.
    jsonReply(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_TJHY, json::array());
    advanceFrames(1);
    EXPECT_TRUE(find("tips", list->recommendDialog())->isVisible());
    tap(find("btn_close", list->recommendDialog()));
    EXPECT_EQ(list->recommendDialog(), nullptr);
}

// --- friend requests

TEST_F(RelatedViewTest, RequestsListInArrivalOrderAndAnswerOneOrAll)
{
    // One existing friend arrives before the opening, which makes the counter start at 1/50.
    friendResult(FriendOpCode::FOP_FRIEND_LIST, "Growth", {{"旧友", 1, 20, 1}});
    RelatedView* view = open(F::FriendApplyID);
    ASSERT_NE(view, nullptr);
    auto* requests = dynamic_cast<FriendApplyView*>(view->tabView(2));
    ASSERT_NE(requests, nullptr);
    const auto asked = friendOps();
    // Searched for rather than expected at the front, because opening the panel asks for the
    // friend list too.
    EXPECT_NE(std::find(asked.begin(), asked.end(),
                        std::make_pair(static_cast<long long>(FriendOpCode::FOP_REQADDFRIEND_LIST), std::string("Growth"))),
              asked.end());
    EXPECT_FALSE(find<engine::ui::Widget>("Button_allAgree", requests)->isEnabled());
    EXPECT_EQ(textOf(requests, "text_friendNum"), "1/50");

    friendResult(FriendOpCode::FOP_REQADDFRIEND_LIST, "Growth", {{"甲", 1, 1, 1}, {"乙", 1, 1, 1}});
    friendResult(FriendOpCode::FOP_REQ_ADD, "丙");
    friendResult(FriendOpCode::FOP_REQ_ADD, "乙");
    EXPECT_EQ(requests->askers(), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_TRUE(find<engine::ui::Widget>("Button_allAgree", requests)->isEnabled());

    auto* list = find<engine::ui::ListView>("list_friendApply", requests);
    // Refusing removes the row at once, without waiting for an answer from the server.
    tap(find("Button_1", list->getItem(1))); // refuse 乙
    friendResult(FriendOpCode::FOP_IGNORE_ADD, "甲"); // answered in the question box
    EXPECT_EQ(requests->askers(), (std::vector<std::string>{"丙"}));
    // Drops the refusal just sent, leaving only what the button for all sends.
    take(NetMsgID::CM_FRIEND_OP);
    tap(find("Button_allAgree", requests));
    EXPECT_EQ(friendOps(), (std::vector<std::pair<long long, std::string>>{{FriendOpCode::FOP_ADD_FRIEND, "丙"}}));
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_FALSE(find<engine::ui::Widget>("Button_allRefuse", requests)->isEnabled());

    // The counter rises only now, with the server's confirmation: 旧友 and 丙 make 2.
    friendResult(FriendOpCode::FOP_ADD_FRIEND, "丙", {{"丙", 1, 1, 1}});
    EXPECT_EQ(textOf(requests, "text_friendNum"), "2/50") << "counted from the player's friends";
}

// --- kill history

TEST(HatredHistory, AgesAndMalformedRecords)
{
    // The pairs sit on the borders between units. Fractions are cut off, not rounded: 3599 seconds
    // are 59 minutes and 86399 are 23 hours.
    for (auto [s, text] : std::vector<std::pair<long long, std::string>>{
             {59, "59秒前"}, {60, "1分钟前"}, {3599, "59分钟前"}, {7200, "2小时前"}, {86399, "23小时前"}, {86400, "1天前"}})
        EXPECT_EQ(HatredRecordView::ageText(s), text) << s;

    // Records are separated by | and hold seconds, killer and loot; loot entries end in & and hold
    // item, count and quality. Dropped are 丙 for its non-numeric time, 丁 for its missing loot
    // field, and the empty record. In the loot of 戊 only the first entry survives, as the second
    // has a non-numeric count and the third lacks a field.
    const auto records = HatredRecordView::parseHistory("30+甲+|7200+乙+406:2:3&|x+丙+|9+丁||5+戊+6002:1:9&406:x:1&1:2&");
    ASSERT_EQ(records.size(), 3u);
    // The order is the text's order reversed, not a sort by age: 乙 with 7200 seconds still comes
    // before 甲 with 30.
    EXPECT_EQ(records[0].killer, "戊") << "newest first";
    ASSERT_EQ(records[0].loot.size(), 1u);
    // The text says quality 9, which is limited to 5.
    EXPECT_EQ(records[0].loot[0].quality, 5) << "clamped";
    EXPECT_EQ(records[1].killer, "乙");
    EXPECT_EQ(records[1].seconds, 7200);
    EXPECT_EQ(records[2].killer, "甲");
    EXPECT_TRUE(records[2].loot.empty());
    EXPECT_TRUE(HatredRecordView::parseHistory("").empty());
}

TEST_F(RelatedViewTest, KillHistoryRowsNewestFirstWithColouredLoot)
{
    RelatedView* view = open();
    ASSERT_NE(view, nullptr);
    selectTab(view, RelatedView::kKillHistoryTab);
    auto* history = dynamic_cast<HatredRecordView*>(view->tabView(RelatedView::kKillHistoryTab));
    ASSERT_NE(history, nullptr);
    // The expected texts take the item's name from the local table, so they follow the data.
    const auto* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(406);
    ASSERT_NE(item, nullptr);

    // Item 99999 is missing from the expected loot text: an id that yields no item is left out,
    // while the two entries for 406 stay separate and are not added up.
    jsonReply(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_CRJL,
              {{"history", "30+甲+|7200+乙+406:2:3&406:1:0&99999:1:1&"}});
    advanceFrames(1);
    auto* list = history->list();
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(textOf(list->getItem(0), "name"), "乙");
    EXPECT_EQ(textOf(list->getItem(0), "time"), "2小时前将你击杀,友情提醒您在“设置”界面进行保护设置。此次死亡：");
    EXPECT_EQ(textOf(list->getItem(0), "loot"), "你爆落了" + item->getName() + "*2," + item->getName() + "*1。");
    auto* loot = find<engine::ui::Text>("loot", list->getItem(0));
    ASSERT_NE(loot, nullptr);
    const std::string prefix = "你爆落了";
    // Letters are indexed by character and not by byte. The prefix has 4 characters but 12 bytes
    // in UTF-8, so index 4 is the first letter of the item's name.
    EXPECT_EQ(loot->getLetter(engine::ui::utf8Length(prefix))->getColor(), engine::Color3B(252, 37, 255))
        << "the name in the colour of quality 3";
    // A search limited to position 0 tests for a prefix, ignoring the advice that follows the age.
    EXPECT_EQ(textOf(list->getItem(1), "time").rfind("30秒前", 0), 0u);
    EXPECT_EQ(textOf(list->getItem(1), "loot"), "没有爆落任何物品。");

    // Another function's reply changes nothing; a new reply rebuilds.
    jsonReply(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_TJHY, json::array());
    advanceFrames(1);
    EXPECT_EQ(list->getItemCount(), 2u);
    // An empty history is a valid reply and clears the list.
    jsonReply(ModuleID::MODULE_ID_FRIEND_OPER_EXT, FRIEND_EXT_FUNCID::FUNC_CRJL, {{"history", ""}});
    advanceFrames(1);
    EXPECT_EQ(list->getItemCount(), 0u);
}

// --- blacklist

TEST_F(RelatedViewTest, BlacklistReadsTheStoreOnceAndRemovesAgainstIt)
{
    auto brief = [](const std::string& name, int lv, int job) { return json{{"name", name}, {"lv", lv}, {"job", job}}; };
    // Written before the tab is opened, as later changes to the store are not shown. The key ends
    // in the player's name, and the value is an object keyed by the blacklisted names; the last
    // entry has no name field inside.
    engine::UserDefault::getInstance().setStringForKey(
        "blackList_Growth", json({{"甲", brief("甲", 30, 1)}, {"乙", brief("乙", 40, 3)}, {"无名", {{"lv", 1}}}}).dump());
    RelatedView* view = open();
    ASSERT_NE(view, nullptr);
    selectTab(view, RelatedView::kBlackListTab);
    auto* black = dynamic_cast<BlackListView*>(view->tabView(RelatedView::kBlackListTab));
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->names(), (std::vector<std::string>{"乙", "甲"})) << "a nameless entry is not shown";
    // The nameless entry is left out of the count too.
    EXPECT_EQ(textOf(black, "text_num"), "2/100");
    auto* list = find<engine::ui::ListView>("list_blackList", black);
    EXPECT_EQ(textOf(list->getItem(0), "text_job"), "道士");

    // Blacklisted from the chat meanwhile: kept when another is removed.
    Game_UserDefault::addToBlackList(brief("丙", 20, 2));
    // Row 1 is 甲, since the list starts with 乙.
    tap(find("btn_cancel", list->getItem(1)));
    EXPECT_EQ(black->names(), (std::vector<std::string>{"乙"}));
    // 丙 is in the store by now but neither listed nor counted in the open view.
    EXPECT_EQ(textOf(black, "text_num"), "1/100");
    const json stored = Game_UserDefault::getStoredBlackList();
    EXPECT_FALSE(stored.contains("甲"));
    EXPECT_TRUE(stored.contains("丙"));
    EXPECT_TRUE(stored.contains("无名"));

    // The rows have a btn_cancel as well, so the button for all is taken as a direct child of the
    // view's first child instead of by a search through the whole view.
    auto* removeAll = engine::childOf<engine::ui::Widget>(black->getChildren().front().get(), "btn_cancel");
    ASSERT_NE(removeAll, nullptr);
    tap(removeAll);
    EXPECT_TRUE(black->names().empty());
    EXPECT_EQ(textOf(black, "text_num"), "0/100");
    EXPECT_FALSE(removeAll->isEnabled());
    // Removing all empties the whole store, including 丙 and the nameless entry that the view did
    // not show.
    EXPECT_TRUE(Game_UserDefault::getStoredBlackList().empty());
}

} // namespace
