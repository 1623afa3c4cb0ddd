// The team model against a recording game server: captaincy and member order, the
// own record kept out of the member list, the red-dot query, visits, and what the
// views are told.
#include "../../GameServerFixture.h"

#include "src/app/NetMsgID.h"
#include "src/app/SocialCodes.h"
#include "src/config.h"
#include "src/app/views/sns/Model_SNS_Team.h"

namespace {

// Stands in for a view and notes what the model tells it, in order. The tests read the last code:
// 7 after a team list arrived, 5 after the captain's name became empty.
class Recorder : public SnsTeamView {
public:
    void onSwtich(int code) override { codes.push_back(code); }
    void onAction_visitPlayer(const std::string& name) override { visits.push_back(name); }
    void onAction_addTeamMember(const SnsTeamMember& m) override { added.push_back(m.name); }
    void onAction_removeTeamMember(const std::string& name) override { removed.push_back(name); }
    std::vector<int> codes;
    std::vector<std::string> visits, added, removed;
};

// Server messages go in through push(), and the results are read from the model and from the
// recorder.
class TeamModel : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        model = Model_SNS_Team::getInstance();
        // Added twice on purpose: a view registered again must still be told once, which the check
        // on the added names would show.
        model->addWidget(&views);
        model->addWidget(&views);
    }
    // The model is a singleton holding a pointer to views, a member of this fixture. Releasing it
    // here drops that pointer before the recorder is destroyed and gives the next test a fresh
    // model.
    void TearDown() override
    {
        Model_SNS_Team::releaseInstance();
        GameServerFixture::TearDown();
    }
    // The captain's name does not come with the team list but as a text value on the player's own
    // object, so the two can arrive in either order.
    void captain(const std::string& name)
    {
        auto m = tolv::SM_StrValueChanged::create();
        m->setObjID(kPlayerObjID);
        m->setType(StrValueChangeType::STRVALUE_GROUPNAME);
        m->setString(name);
        push(*m);
    }
    // The player's entry gets job 1 and status 1, the others job 2 and status 0, so a mix-up of
    // the records would show. A copyId of 0 is a team without a copy.
    void team(std::vector<std::string> names, int copyId = 0)
    {
        auto m = tolv::SM_GroupMember::create();
        m->setCopyID(copyId);
        m->setGroupID(9);
        std::vector<tolv::GroupMemberInfo> list;
        for (const auto& n : names) {
            tolv::GroupMemberInfo e;
            e.setRoleName(n);
            e.setLevel(10);
            e.setJob(n == kPlayerName ? 1 : 2);
            e.setStatus(n == kPlayerName ? 1 : 0);
            list.push_back(e);
        }
        m->setMemberInfoVec(list);
        push(*m);
    }
    // Gives an empty list both for no list and for a list without members; where the difference
    // matters, members() is asked directly.
    std::vector<std::string> memberNames()
    {
        std::vector<std::string> names;
        if (model->members())
            for (const auto& m : *model->members()) names.push_back(m->name);
        return names;
    }

    Model_SNS_Team* model = nullptr;
    Recorder views;
};

TEST_F(TeamModel, TheCaptainLeadsTheListAndTheOwnRecordStaysOut)
{
    EXPECT_EQ(model->getMyTeamStatus(), Model_SNS_Team::kNoTeam);
    team({"甲", kPlayerName, "乙"});
    EXPECT_EQ(model->captainName(), "甲") << "the first listed, with no captain held";
    EXPECT_EQ(model->getMyTeamStatus(), Model_SNS_Team::kMember);
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(model->heroInfo().status, 1) << "the own entry sets the own status";
    EXPECT_EQ(views.codes.back(), 7);

    captain("乙");
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"乙", "甲"})) << "the new captain moves to the front";
    captain(kPlayerName);
    EXPECT_EQ(model->getMyTeamStatus(), Model_SNS_Team::kLeader);
    // The player is not in the member list, so there is no entry to move to the front.
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"乙", "甲"})) << "leading leaves the order";
    // The addresses are compared: a leading player gets the own record itself, not a copy of it.
    EXPECT_EQ(model->getMyTeamCaptainInfo().get(), &model->heroInfo());

    auto add = tolv::SM_AddGroupMember::create();
    add->setRoleName(kPlayerName);
    push(*add);
    add->setRoleName("丙");
    push(*add);
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"乙", "甲", "丙"}));
    EXPECT_EQ(views.added, std::vector<std::string>{"丙"}) << "each view once, never for the player";
    auto del = tolv::SM_DelGroupMember::create();
    del->setMemberName("甲");
    push(*del);
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"乙", "丙"}));
    EXPECT_EQ(views.removed, std::vector<std::string>{"甲"});

    captain("");
    EXPECT_EQ(views.codes.back(), 5);
    EXPECT_EQ(memberNames(), (std::vector<std::string>{"乙", "丙"})) << "a captain of \"\" leaves the list";
    push(*tolv::SM_DismissGroup::create());
    EXPECT_FALSE(model->members());
    EXPECT_EQ(model->getMyTeamStatus(), Model_SNS_Team::kNoTeam);
}

// The conditions are met one after another: no group, a member, a leader without a copy, and last
// a leader with copy 3.
TEST_F(TeamModel, TheRedDotQueryIsZeroUnlessLeadingATeamForACopy)
{
    EXPECT_EQ(model->hasNew_JoinGroupCopyTeam(true), 0) << "no group record";
    team({"甲", kPlayerName}, 3);
    EXPECT_EQ(model->hasNew_JoinGroupCopyTeam(true), 0) << "a member";
    captain(kPlayerName);
    team({kPlayerName, "甲"}, 0);
    EXPECT_EQ(model->hasNew_JoinGroupCopyTeam(true), 0) << "no copy";
    // The switch is global, so its value is kept and put back for the tests that follow. The
    // checks in between do not stop the test, so the last line is reached even if one fails.
    const bool switches = GAME_OPEN_SWITCH;
    GAME_OPEN_SWITCH = true;
    takeJsonCalls();
    model->hasNew_JoinGroupCopyTeam(true);
    EXPECT_TRUE(takeJsonCalls().empty()) << "not for a team without a copy";
    team({kPlayerName, "甲"}, 3);
    // Clears whatever the new team list itself has caused, so the count of 1 belongs to the query
    // alone.
    takeJsonCalls();
    model->hasNew_JoinGroupCopyTeam(true);
    EXPECT_EQ(takeJsonCalls().size(), 1u) << "only a copy team's leader asks for the hot flag";
    GAME_OPEN_SWITCH = switches;
}

TEST_F(TeamModel, ANameIsVisitedOnceAndAFreshModelForgets)
{
    // The clicked row carries the player's name as its node name, and the model reads it from
    // there.
    auto row = engine::Node::create();
    row->setName("丁");
    model->onClick_freePlayers(row.get());
    model->onClick_freePlayers(row.get());
    EXPECT_EQ(views.visits, std::vector<std::string>{"丁"});
    EXPECT_TRUE(model->hasVisitPlayer("丁"));
    // Gives the model a group, so that finding none after the release means it was forgotten.
    team({"甲", kPlayerName});
    Model_SNS_Team::releaseInstance();
    // The old pointer is stale after the release and must be fetched again.
    model = Model_SNS_Team::getInstance();
    EXPECT_FALSE(model->hasVisitPlayer("丁"));
    EXPECT_FALSE(model->groupInfo());
}

} // namespace
