// The guild tabs of the social panel against a recording game server: the action keys
// of each guild power, the member list by version (nameless members out, titles
// ascending whatever header was chosen, the chief's line), the request tab's "all"
// answers, and the guild list's byte-wise search and shared request states.
#include "../GrowthTabsFixture.h"
#include "core/game/MainPlayerModel.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TextField.h"
#include "src/app/RelateFrameID.h"
#include "src/app/views/roleRelated/GuildListView.h"
#include "src/app/views/roleRelated/MemberApplyView.h"
#include "src/app/views/roleRelated/MemberListView.h"
#include "src/app/views/roleRelated/RelatedCommon.h"
#include "src/app/views/roleRelated/RelatedView.h"

#include <gtest/gtest.h>

namespace {

namespace F = RelateFrameID;
namespace T = MemberTitleID;
using Keys = std::vector<std::string>;

TEST(GuildTables, ActionKeysFollowThePowerAndTheRow)
{
    const Keys basic{"gc", "sl", "jhy"};
    // Own rows give no keys for any power listed. On other rows a chief gets one extra key that
    // depends on the title, jwcy for a manager and tszw for an ordinary member, while a manager
    // gains qchh over ordinary members only. Power 9, which has no rule, gives nothing, unlike
    // INVALID_POWER, which keeps the basic three.
    const struct {
        int power, title;
        bool own;
        Keys keys;
    } cases[] = {
        {GuildOpLimitCode::CHIEF_POWER, T::GUILD_CHIEF_TITLEID, true, {}},
        {GuildOpLimitCode::CHIEF_POWER, T::GUILD_MANAGER_TITLEID, false, {"gc", "sl", "jhy", "qchh", "jwcy"}},
        {GuildOpLimitCode::CHIEF_POWER, T::GUILD_NORMAL_TITLEID, false, {"gc", "sl", "jhy", "qchh", "tszw"}},
        {GuildOpLimitCode::MANAGER_POWER, T::GUILD_MANAGER_TITLEID, true, {}},
        {GuildOpLimitCode::MANAGER_POWER, T::GUILD_CHIEF_TITLEID, false, basic},
        {GuildOpLimitCode::MANAGER_POWER, T::GUILD_MANAGER_TITLEID, false, basic},
        {GuildOpLimitCode::MANAGER_POWER, T::GUILD_NORMAL_TITLEID, false, {"gc", "sl", "jhy", "qchh"}},
        {GuildOpLimitCode::NORMAL_POWER, T::GUILD_NORMAL_TITLEID, true, {}},
        {GuildOpLimitCode::NORMAL_POWER, T::GUILD_CHIEF_TITLEID, false, basic},
        {GuildOpLimitCode::INVALID_POWER, T::GUILD_NORMAL_TITLEID, false, basic},
        {9, T::GUILD_NORMAL_TITLEID, false, {}},
    };
    // Vectors are compared element by element, so the order of the keys is checked along with
    // their presence.
    for (const auto& c : cases)
        EXPECT_EQ(MemberListView::actionKeys(c.power, c.title, c.own), c.keys)
            << "power " << c.power << " title " << c.title << (c.own ? " own" : "");
}

TEST(GuildTables, SearchIsPlainBytesAndCaseSensitive)
{
    GuildListView::Rows all;
    // The names hold characters that a pattern search would treat specially. With "." as a
    // wildcard every name would match, but a plain search finds only "a.b".
    for (const char* name : {"a.b", "a(b", "50%", "abc", "ABC", "逍遥阁", "星辰宫"})
        all.push_back(std::make_shared<GuildListView::Row>(GuildListView::Row{name, "", 1, 0}));
    auto found = [&](const std::string& text) {
        std::vector<std::string> names;
        for (const auto& r : GuildListView::search(all, text)) names.push_back(r->guildName);
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(found("."), V{"a.b"});
    EXPECT_EQ(found("("), V{"a(b"});
    EXPECT_EQ(found("%"), V{"50%"});
    EXPECT_EQ(found("abc"), V{"abc"});
    // The character sits in the middle of the name, so a match does not have to begin at the
    // start.
    EXPECT_EQ(found("遥"), V{"逍遥阁"});
    EXPECT_EQ(found("无"), V{});
    // Rows are shared: a state set on a found row holds in the full list.
    GuildListView::search(all, "abc")[0]->applied = GuildIsApply::applyed;
    // Index 3 is "abc" in the list above; the row was changed through the search result and is
    // read here through the full list.
    EXPECT_EQ(all[3]->applied, GuildIsApply::applyed);
    // Every name kept is followed by the separator, the last one too, so two names give "a|d|". A
    // name such as "b|c" would read as two on the other side.
    EXPECT_EQ(RelatedCommon::nameList({"a", "b|c", "d"}), "a|d|") << "a name holding the separator is left out";
    EXPECT_EQ(RelatedCommon::nameList({}), "");
}

// Starts each test as chief of a guild. A test that needs another standing changes the model
// before calling open.
class GuildTabsTest : public mainscenetest::GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        tolv::MainPlayerModel::getInstance()->setGuildName("青龙会");
        tolv::MainPlayerModel::getInstance()->setPowerLv(GuildOpLimitCode::CHIEF_POWER);
    }
    RelatedView* open(int frame)
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::RelatePanel}, {"frameID", frame}});
        advanceFrames(2);
        return ui ? dynamic_cast<RelatedView*>(ui->getRelatedView()) : nullptr;
    }
    // (operation, param, content) of every CM_GUILD_OP since the last call.
    std::vector<std::tuple<long long, long long, std::string>> guildOps()
    {
        std::vector<std::tuple<long long, long long, std::string>> out;
        // Taking the messages removes them, so calling guildOps and ignoring the result clears the
        // record before the step under test.
        for (const auto& m : take(NetMsgID::CM_GUILD_OP)) {
            auto op = tolv::CM_GuildOp::fromWire(m);
            out.emplace_back(op->getOpID(), op->getParam(), op->getContentStr());
        }
        return out;
    }
    // Delivers a guild reply of any kind: the operation decides which of the lists matters, and
    // the others may stay empty. The frame run at the end lets the tab show the result before the
    // test reads it.
    void guildResult(int op, int res, int memberVersion, int recruitVersion,
                     std::vector<tolv::GuildMemberInfo> members = {}, std::vector<tolv::GuildRecruitInfo> recruits = {},
                     std::vector<tolv::GuildInfo> guilds = {})
    {
        auto msg = tolv::SM_GuildOpResult::create();
        msg->setOpID(op);
        msg->setRes(res);
        tolv::GuildVersionInfo v;
        v.setMemberVersion(memberVersion);
        v.setRecruitVersion(recruitVersion);
        msg->setGuildVersionInfo(v);
        msg->setGuildMemberInfoVec(std::move(members));
        msg->setRecruitPlayerInfoVec(std::move(recruits));
        msg->setGuildInfoVec(std::move(guilds));
        // Repeats the power the player holds now, so that a reply does not bring a different one
        // along.
        msg->setPowerLv(tolv::MainPlayerModel::getInstance()->getPowerLv());
        push(*msg);
        advanceFrames(1);
    }
    static tolv::GuildMemberInfo member(const std::string& name, int title, int level = 30)
    {
        tolv::GuildMemberInfo m;
        m.setPlayerName(name);
        m.setTitleID(title);
        m.setSex(1);
        m.setJob(2);
        m.setLevel(level);
        return m;
    }
    // The last argument is the request state; left at 0 the guild counts as not yet applied to.
    static tolv::GuildInfo guild(const std::string& name, int members, int applied = 0)
    {
        tolv::GuildInfo g;
        g.setGuildName(name);
        g.setChiefName(name + "主");
        g.setGuildMemberCnt(members);
        g.setParam(applied);
        return g;
    }
    const std::string& me() { return tolv::MainPlayerModel::getInstance()->getName(); }
};

TEST_F(GuildTabsTest, MemberListByVersionWithTitlesAscendingAndTheChiefLine)
{
    RelatedView* view = open(F::MemberListID);
    ASSERT_NE(view, nullptr);
    auto* list = dynamic_cast<MemberListView*>(view->tabView(F::MemberListID));
    ASSERT_NE(list, nullptr);
    guildOps();

    // A changed version asks with the held one; an unchanged one shows the (empty) cache.
    guildResult(GuildOpCode::GOP_GET_VERSION_INFO, 0, 7, 0);
    // Version 7 differs from the held version 0, and it is the held one that goes out as the
    // parameter.
    EXPECT_EQ(guildOps(), (std::vector<std::tuple<long long, long long, std::string>>{
                              {GuildOpCode::GOP_GET_MEMBER, 0, ""}}));
    // The reply is deliberately unsorted: ordinary member, nameless manager, chief, manager. Three
    // rows must remain, in the order chief, manager, ordinary member.
    guildResult(GuildOpCode::GOP_GET_MEMBER, GuildOpResCode::RES_SUCCESS, 7, 0,
                {member("乙", T::GUILD_NORMAL_TITLEID), member("", T::GUILD_MANAGER_TITLEID),
                 member(me(), T::GUILD_CHIEF_TITLEID), member("丙", T::GUILD_MANAGER_TITLEID)});
    std::vector<int> titles;
    for (const auto& r : list->rows()) titles.push_back(r.title);
    EXPECT_EQ(titles, (std::vector<int>{1, 2, 3})) << "the nameless member is left out";
    EXPECT_EQ(textOf(list, "Text_17"), RelatedCommon::shownName(me()));
    // The nameless entry is missing from the count as well: 3, not 4.
    EXPECT_EQ(textOf(list, "Text_10"), "3/" + std::to_string(GuildMemeberMaxCount));
    // A chief sees Button_jiesan in place of Button_exit.
    EXPECT_TRUE(find("Button_jiesan", list)->isVisible());
    EXPECT_FALSE(find("Button_exit", list)->isVisible());
    EXPECT_EQ(list->shownArrow(), 2);

    // A header chosen, then the same version again: the cache, title ascending once more.
    tap(find("CheckBox_level", list));
    advanceFrames(1);
    // The arrow number tells which header sorts the list: 2 stands for the title and 6 for the
    // level.
    EXPECT_EQ(list->shownArrow(), 6);
    guildResult(GuildOpCode::GOP_GET_VERSION_INFO, 0, 7, 0);
    // Version 7 is now the held one, so no list is requested and the rows have to come from the
    // cache.
    EXPECT_TRUE(guildOps().empty());
    EXPECT_EQ(list->rows().front().title, T::GUILD_CHIEF_TITLEID);
    EXPECT_EQ(list->shownArrow(), 2);
    EXPECT_EQ(MemberListView::memberCache(me()).size(), 3u);
    EXPECT_TRUE(MemberListView::memberCache("别的角色").empty()) << "one cache per character";
}

TEST_F(GuildTabsTest, RequestTabAnswersAllInOneListAndDisablesItsButtons)
{
    RelatedView* view = open(F::MemberApplyID);
    ASSERT_NE(view, nullptr);
    auto* requests = dynamic_cast<MemberApplyView*>(view->tabView(F::MemberApplyID));
    ASSERT_NE(requests, nullptr);
    // With no applicants yet there is nobody to answer, so the button starts disabled.
    EXPECT_FALSE(find<engine::ui::Widget>("Button_allAgree", requests)->isEnabled());
    std::vector<tolv::GuildRecruitInfo> asking;
    for (const char* name : {"甲", "乙", "丙"}) {
        tolv::GuildRecruitInfo r;
        r.setPlayerName(name);
        r.setLevel(45);
        asking.push_back(r);
    }
    guildResult(GuildOpCode::GOP_GET_RECRUIT, GuildOpResCode::RES_SUCCESS, 0, 4, {}, asking);
    EXPECT_EQ(requests->applicants(), (std::vector<std::string>{"甲", "乙", "丙"}));
    // All three ask with level 45, so the text is the same whichever row the lookup finds first.
    EXPECT_EQ(textOf(requests, "Text_2"), "(45 级) 想加入行会");
    guildOps();
    tap(find("Button_allAgree", requests));
    advanceFrames(1);
    // One message carries all three names, each followed by the separator, instead of one message
    // per applicant.
    EXPECT_EQ(guildOps(), (std::vector<std::tuple<long long, long long, std::string>>{
                              {GuildOpCode::GOP_ADD_MEMBER_FROMREQ, 0, "甲|乙|丙|"}}));
    // No server reply was delivered after the tap, so the list is emptied as soon as the answer is
    // sent.
    EXPECT_TRUE(requests->applicants().empty());
    EXPECT_FALSE(find<engine::ui::Widget>("Button_allRefuse", requests)->isEnabled());
}

TEST_F(GuildTabsTest, GuildListSearchesTheFullListAndAppliesToTheShownOnes)
{
    // Replaces the guild and chief's power from SetUp, and has to come before open so that the tab
    // is built for a player without a guild.
    tolv::MainPlayerModel::getInstance()->setGuildName("");
    tolv::MainPlayerModel::getInstance()->setPowerLv(0);
    RelatedView* view = open(F::GuildListID);
    ASSERT_NE(view, nullptr);
    auto* list = dynamic_cast<GuildListView*>(view->tabView(F::GuildListID));
    ASSERT_NE(list, nullptr);
    guildResult(GuildOpCode::GOP_GET_ALL_GUILD_INFO, 0, 0, 0, {}, {},
                {guild("小会", 3), guild("大会", 40, 1), guild("中会", 12)});
    std::vector<std::string> names;
    for (const auto& r : list->shownList()) names.push_back(r->guildName);
    // Largest first: 40, 12, 3, though the reply gave them as 3, 40, 12.
    EXPECT_EQ(names, (std::vector<std::string>{"大会", "中会", "小会"})) << "by member count";
    auto* table = find<engine::ui::TableView>("table_guildList", list);
    ASSERT_NE(table, nullptr);
    // Row 0 is the guild with 40 members, the only one delivered with a request already made, and
    // its box must not be ticked.
    EXPECT_FALSE(find<engine::ui::CheckBox>("CheckBox_1", table->cellAtIndex(0))->isSelected()) << "applied";

    find<engine::ui::TextField>("TextField_1", list)->setString("中");
    tap(find("Button_search", list));
    advanceFrames(1);
    ASSERT_EQ(list->shownList().size(), 1u);
    guildOps();
    // Applies to the rows on screen. The guild with 3 members is also open to requests, but the
    // search hides it, so only one name may go out.
    tap(find("Button_1", list));
    advanceFrames(1);
    EXPECT_EQ(guildOps(), (std::vector<std::tuple<long long, long long, std::string>>{
                              {GuildOpCode::GOP_REQ_JOIN, 0, "中会|"}}));
    // In the full list, sorted by size, index 1 is the guild just applied to; no reply was needed
    // for its state to change.
    EXPECT_EQ(list->fullList()[1]->applied, GuildIsApply::applyed) << "recorded in the full list too";

    find<engine::ui::TextField>("TextField_1", list)->setString("无此会");
    tap(find("Button_search", list));
    advanceFrames(1);
    EXPECT_TRUE(list->shownList().empty());
    // The whole list of tips is compared, so the earlier search that found a guild and the request
    // itself must not have produced one.
    EXPECT_EQ(tips, std::vector<std::string>{"搜索结果不存在"});
}

} // namespace
