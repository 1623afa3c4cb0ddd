// Guilds on the real client against the real backend: a request to a cast guild that
// its chief accepts, the member tab reopened at a current version (no list comes
// again), leaving, a guild founded through the script input box, the cast's requests
// agreed to all at once, and a member promoted, demoted and expelled through the menu;
// the guild boss: an entry, the stage's ranking, and a chest another member opens.
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/wire/MessageIds.h"
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Guilds.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/RelateFrameID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleRelated/GuildBossView.h"
#include "src/app/views/roleRelated/GuildListView.h"
#include "src/app/views/roleRelated/MemberApplyView.h"
#include "src/app/views/roleRelated/MemberListView.h"
#include "src/app/views/roleRelated/RelatedCommon.h"
#include "src/app/views/roleRelated/RelatedView.h"
#include "support/GameScenario.h"
#include "support/SecondStay.h"

namespace {

// Plays guild life through the real panel and checks each step twice, in what the client shows and
// in what the backend stores. The fixture finds tabs, rows and menu buttons by name. The tests tap
// them and poll with waitFor, because server answers arrive some time after the tap. Both tests
// are one long chain in which each stage needs the membership or guild left by the stage before,
// so the order of the blocks matters. The second test adds another signed-in character who acts by
// raw messages, without a window of his own.
class Guilds : public testsupport::GameScenario {
protected:
    // The registered callback captures this fixture, and the message centre is a singleton that
    // outlives it. The listener therefore goes first, before the base class takes the game down.
    void TearDown() override
    {
        tolv::MsgCenter::getInstance()->removeAllListeners(listener_.get());
        GameScenario::TearDown();
    }

    RelatedView* panel() { return dynamic_cast<RelatedView*>(UIRootView::getInstance()->getRelatedView()); }
    // Gives null while the panel is closed or when tab n holds a view of another type, so it can
    // be polled inside waitFor while the panel opens, closes or turns.
    template <class View> View* tab(int n)
    {
        return panel() ? dynamic_cast<View*>(panel()->tabView(n)) : nullptr;
    }
    // Goes through the panel router with the same message a script would post. The panel need not
    // be there on return, so callers wait for its content.
    void openPanel(int frame)
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::RelatePanel}, {"frameID", frame}});
    }
    const std::string& me() { return tolv::MainPlayerModel::getInstance()->getName(); }
    // Counts the member lists the server sends from now on.
    void countMemberLists()
    {
        tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_GUILD_OP_RESULT, listener_.get(),
                                                          [this](int, tolv::MsgObject* msg) {
                                                              // Other guild operations answer under the same
                                                              // message id, so the operation and the success code
                                                              // are both checked before counting.
                                                              auto* r = tolv::msgCast<tolv::SM_GuildOpResult>(msg);
                                                              if (r && r->getOpID() == GuildOpCode::GOP_GET_MEMBER &&
                                                                  r->getRes() == GuildOpResCode::RES_SUCCESS)
                                                                  ++memberLists_;
                                                          });
    }
    // Taps the named child of the table row at `index`.
    void tapInRow(const char* table, int index, const char* child)
    {
        auto* view = shown<engine::ui::TableView>(table);
        ASSERT_NE(view, nullptr) << tree();
        // The index counts table rows from 0. A failed assertion here leaves only this helper; the
        // calling test runs on to its next check.
        engine::Node* cell = view->cellAtIndex(index);
        ASSERT_NE(cell, nullptr) << "row " << index;
        tap(engine::seekChild(cell, child));
    }
    // Position of the name in the member tab's rows, or -1 when the tab is missing or the name is
    // not listed. A -1 alone therefore does not prove that somebody left the guild.
    int memberIndex(const std::string& name)
    {
        auto* members = tab<MemberListView>(RelateFrameID::MemberListID);
        if (!members) return -1;
        for (std::size_t i = 0; i < members->rows().size(); ++i)
            if (members->rows()[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // The title as text straight from the store: "1" for the chief, "2" for a manager, "3" for a
    // plain member, and empty when the name is in no guild.
    std::string storedTitle(const std::string& name)
    {
        auto found = rows("SELECT title FROM guild_members WHERE name = ?1", {name});
        return found.empty() ? "" : found[0][0];
    }
    // Opens the menu on a member's name and takes the action.
    void memberAction(const std::string& name, const std::string& key)
    {
        // The index is looked up at each call because rows are sorted by title, so a promotion or
        // demotion can move the member. It is then used as the table's row index, which needs both
        // to keep the same order.
        const int at = memberIndex(name);
        ASSERT_GE(at, 0) << name;
        tapInRow("table_memberList", at, "Text_name");
        ASSERT_TRUE(waitFor("Dlg_SNS_Action")) << tree();
        // The key completes the button's name: "tszw" taps Button_tszw.
        tap("Dlg_SNS_Action", "Button_" + key);
    }

    // Whether a text below the node reads `text`.
    static bool labelled(engine::Node* root, const std::string& text)
    {
        // Searches depth first and includes the root itself. The root must not be null, and hidden
        // texts count too.
        if (auto* t = dynamic_cast<engine::ui::Text*>(root); t && t->getString() == text) return true;
        for (const auto& child : root->getChildren())
            if (labelled(child.get(), text)) return true;
        return false;
    }

    // An otherwise empty node that serves as the identity under which the callback is registered
    // and later removed.
    engine::RefPtr<engine::Node> listener_ = engine::createNode<engine::Node>();
    int memberLists_ = 0;
};

// One character goes from no guild to plain member, out again, and on to chief of his own guild.
// The last part needs the two applicants who join him there.
TEST_F(Guilds, JoinLeaveFoundAndRunAGuild)
{
    enterGame();
    // A fatal failure inside enterGame returns only from that function, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());

    // Without a guild the panel shows the guild list, largest first.
    openPanel(RelateFrameID::GuildListID);
    ASSERT_TRUE(waitFor([&] {
        auto* list = tab<GuildListView>(RelateFrameID::GuildListID);
        return list && !list->shownList().empty();
    })) << tree();
    auto* guilds = tab<GuildListView>(RelateFrameID::GuildListID);
    ASSERT_EQ(guilds->shownList()[0]->guildName, "逍遥阁");
    EXPECT_GT(guilds->shownList().size(), 10u) << "more than a screen";

    // A request to the cast guild: its chief takes the player after a moment.
    tapInRow("table_guildList", 0, "CheckBox_1");
    // Read without waiting: the row is marked as applied before the chief's answer turns the panel
    // to the member tab.
    EXPECT_EQ(guilds->shownList()[0]->applied, GuildIsApply::applyed);
    ASSERT_TRUE(waitFor([&] {
        auto* members = tab<MemberListView>(RelateFrameID::MemberListID);
        return members && members->isVisible() && memberIndex(me()) >= 0;
    })) << tree();
    auto* members = tab<MemberListView>(RelateFrameID::MemberListID);
    // Kept to recognise the same list after the panel is reopened.
    const std::size_t count = members->rows().size();
    EXPECT_GT(count, 12u) << "longer than a screen";
    EXPECT_EQ(members->rows()[0].title, MemberTitleID::GUILD_CHIEF_TITLEID) << "titles ascending";
    EXPECT_EQ(textOf("MemberListView", "Text_10"), std::to_string(count) + "/80");
    EXPECT_EQ(tolv::MainPlayerModel::getInstance()->getGuildName(), "逍遥阁");
    EXPECT_EQ(tolv::MainPlayerModel::getInstance()->getPowerLv(), GuildOpLimitCode::NORMAL_POWER);
    // A plain member may leave but not disband; Button_jiesan appears further down, once the
    // player is chief.
    EXPECT_NE(shown("Button_exit", members), nullptr);
    EXPECT_EQ(shown("Button_jiesan", members), nullptr);

    // Reopened at the current version: the rows come from the cache, no list again.
    tap("RelatedView", "btn_close");
    // The old panel must be gone first, or the wait after reopening could be met by the rows it
    // still holds.
    ASSERT_TRUE(waitFor([&] { return panel() == nullptr; }));
    // Registered only now, so the list that came on joining is not counted.
    countMemberLists();
    openPanel(RelateFrameID::MemberListID);
    ASSERT_TRUE(waitFor([&] {
        auto* reopened = tab<MemberListView>(RelateFrameID::MemberListID);
        return reopened && reopened->rows().size() == count;
    })) << tree();
    // Nothing signals that a message did not come, so half a second is left for a late list to
    // arrive before the count is read.
    advance(0.5);
    EXPECT_EQ(memberLists_, 0);

    // Leaving turns the panel to the guild list.
    tap("MemberListView", "Button_exit");
    ASSERT_TRUE(waitFor([&] {
        auto* list = tab<GuildListView>(RelateFrameID::GuildListID);
        return list && list->isVisible() && !list->shownList().empty();
    })) << tree();
    EXPECT_EQ(tolv::MainPlayerModel::getInstance()->getGuildName(), "");
    EXPECT_TRUE(rows("SELECT 1 FROM guild_members WHERE name = ?1", {me()}).empty());

    // Founding: the input box names the guild.
    tap("GuildListView", "Button_4");
    ASSERT_TRUE(waitFor("ScriptInputView")) << tree();
    auto* field = shown<engine::ui::TextField>("TextField_1", shown("ScriptInputView"));
    ASSERT_NE(field, nullptr);
    field->setString("新月盟");
    tap("ScriptInputView", "Button_Comfirm");
    ASSERT_TRUE(waitFor([&] {
        auto* own = tab<MemberListView>(RelateFrameID::MemberListID);
        // The founder is the only row, and the disband button shows that the client already treats
        // him as chief.
        return own && own->isVisible() && own->rows().size() == 1 && shown("Button_jiesan", own);
    })) << tree();
    EXPECT_EQ(tolv::MainPlayerModel::getInstance()->getPowerLv(), GuildOpLimitCode::CHIEF_POWER);
    EXPECT_EQ(storedTitle(me()), "1");

    // Two of the cast ask to join; agreeing to all takes both.
    ASSERT_TRUE(waitFor([] { return MainPlayerModelEx::getInstance()->ShowGuildViewRedPoint(); }));
    tap("RelatedView", "btn_4");
    ASSERT_TRUE(waitFor([&] {
        auto* requests = tab<MemberApplyView>(RelateFrameID::MemberApplyID);
        return requests && requests->applicants().size() == 2;
    })) << tree();
    // Copied before agreeing, since that empties the tab; the names are needed to the end of the
    // test.
    const std::vector<std::string> applicants = tab<MemberApplyView>(RelateFrameID::MemberApplyID)->applicants();
    tap("MemberApplyView", "Button_allAgree");
    EXPECT_TRUE(tab<MemberApplyView>(RelateFrameID::MemberApplyID)->applicants().empty());
    tap("RelatedView", "btn_3");
    // Three rows: the founder and the two applicants.
    ASSERT_TRUE(waitFor([&] { return tab<MemberListView>(RelateFrameID::MemberListID)->rows().size() == 3; }))
        << tree();

    // The chief promotes, demotes and expels through the action menu.
    const std::string& who = applicants[0];
    memberAction(who, "tszw");
    ASSERT_TRUE(waitFor([&] {
        const int at = memberIndex(who);
        return at >= 0 &&
               tab<MemberListView>(RelateFrameID::MemberListID)->rows()[at].title == MemberTitleID::GUILD_MANAGER_TITLEID;
    })) << tree();
    // The store is read without a wait, as it must already hold the title the client has just been
    // shown.
    EXPECT_EQ(storedTitle(who), "2");
    memberAction(who, "jwcy");
    ASSERT_TRUE(waitFor([&] { return storedTitle(who) == "3"; }));
    ASSERT_TRUE(waitFor([&] {
        const int at = memberIndex(who);
        return at >= 0 &&
               tab<MemberListView>(RelateFrameID::MemberListID)->rows()[at].title == MemberTitleID::GUILD_NORMAL_TITLEID;
    }));
    memberAction(who, "qchh");
    // The other applicant must still be found; otherwise a missing or empty member tab, which also
    // gives -1, would pass as an expulsion.
    ASSERT_TRUE(waitFor([&] { return memberIndex(who) < 0 && memberIndex(applicants[1]) >= 0; })) << tree();
    EXPECT_EQ(devserver::Guilds::membersOf(backend().world()->store(), "新月盟"),
              (std::vector<std::string>{me(), applicants[1]}));
}

// Here the player and a second character share a guild, so what one does to the boss and its
// chests must reach the other's panel.
TEST_F(Guilds, BossEntryRankingAndAChestOpenedByAnotherMember)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::SecondStay other(backend(), "phone-2", "路人乙");
    ASSERT_TRUE(other.entered());
    // Puts the second character into the guild directly, as a plain member (title 3), without a
    // request and a chief's answer.
    backend().world()->store().withDb([](devserver::sql::Database& db) {
        auto st = db.prepare("INSERT INTO guild_members (name, guild, title, sex, career, level, joined) "
                             "VALUES ('路人乙', '逍遥阁', 3, 1, 1, 1, 999)");
        st.run();
    });
    openPanel(RelateFrameID::GuildListID);
    ASSERT_TRUE(waitFor([&] {
        auto* list = tab<GuildListView>(RelateFrameID::GuildListID);
        return list && !list->shownList().empty();
    })) << tree();
    // Row 0 is expected to be 逍遥阁, the guild named in the inserted row; the chest part needs both
    // characters in the same guild.
    tapInRow("table_guildList", 0, "CheckBox_1");
    ASSERT_TRUE(waitFor([&] { return memberIndex(me()) >= 0; })) << tree();

    // An entry closes the panel; the stage's ranking then holds the player.
    tap("RelatedView", "btn_6");
    // Looked up afresh at each use, because the panel closes on entry and is opened again later; a
    // kept pointer would outlive its view.
    auto boss = [&] { return tab<GuildBossView>(RelateFrameID::GuildBossID); };
    ASSERT_TRUE(waitFor([&] {
        auto* enter = boss() ? shown<engine::ui::Widget>("btn_qw", boss()) : nullptr;
        return enter && enter->isEnabled();
    })) << tree();
    tap("GuildBossView", "btn_qw");
    ASSERT_TRUE(waitFor([&] { return panel() == nullptr; }));
    // Waits for the stored damage before reopening, so that the ranking the panel asks for already
    // has the player in it.
    ASSERT_TRUE(waitFor([&] { return !rows("SELECT 1 FROM guild_boss_damage WHERE name = ?1", {me()}).empty(); }));
    openPanel(RelateFrameID::GuildBossID);
    ASSERT_TRUE(waitFor([&] {
        auto* list = boss() ? shown<engine::ui::ListView>("list", boss()) : nullptr;
        return list && list->getItemCount() == 1;
    })) << tree();
    EXPECT_EQ(textOf("GuildBossView", "text_name"), RelatedCommon::shownName(me()));
    // One entry of three has been used, which leaves 2.
    EXPECT_EQ(textOf("GuildBossView", "text_cs"), "2/3");

    // The last boss falls to the other member; he opens a chest and the player sees it open.
    backend().world()->store().withDb([](devserver::sql::Database& db) {
        // With the guild at stage 3 and 1 hp left, the other member's single entry is enough to
        // finish the boss. This has to be stored before he enters.
        auto st = db.prepare("UPDATE guild_boss SET stage = 3, hp = 1 WHERE guild = '逍遥阁'");
        st.run();
    });
    auto bossCall = [&](int func, const std::string& data) {
        other.send(tolv::wire::id::CM_REQ_JSONFUNCTION,
                   {{"ModuleID", ModuleID::MODULE_ID_GUILD_BOSS}, {"FuncID", func}, {"JsonData", data}});
    };
    bossCall(GUILDBOSS_FUNCID::FUN_ENTER_COPY, "{}");
    // Leaving for the member tab and coming back shows the boss tab anew, now with the chests in
    // place of the fight.
    tap("RelatedView", "btn_3");
    tap("RelatedView", "btn_6");
    ASSERT_TRUE(waitFor([&] { return boss() && shown("award_scroll", boss()); })) << tree();
    auto* grid = shown<engine::ui::ScrollView>("award_scroll", boss());
    // The nine chests must be laid out before one is opened, so that the name seen next comes from
    // the opening and not from the first fill.
    ASSERT_TRUE(waitFor([&] { return grid->getInnerContainer()->getChildrenCount() == 9; })) << tree();
    bossCall(GUILDBOSS_FUNCID::FUN_OPEN_BOX, "{\"idx\":2}");
    ASSERT_TRUE(waitFor([&] { return labelled(grid, "路人乙"); })) << tree();
    // The same index 2 that was sent is the one stored, and it is the only such row.
    EXPECT_EQ(rows("SELECT rolename FROM guild_boss_chests WHERE idx = 2"),
              (std::vector<std::vector<std::string>>{{"路人乙"}}));
}

} // namespace
