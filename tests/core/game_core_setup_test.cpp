// The main player follows the server messages that carry it, before any listener
// of those messages runs; loading progress reaches the message centre.
#include <gtest/gtest.h>

#include <vector>

#include "core/game/CoreSetup.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "support/TestApp.h"

using namespace tolv;

namespace {

class Listener : public engine::Ref {};

class CoreSetupTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        MsgCenter::resetInstance();
        MainPlayerModel::destroyInstance();
        setupCore({writableDir().string(), ""});
    }
    void TearDown() override
    {
        teardownCore();
        MainPlayerModel::destroyInstance();
        MsgCenter::resetInstance();
        TestApp::TearDown();
    }

    void enterGame()
    {
        auto m = SM_EnterGame::create();
        m->setObjID(77);
        m->setName("测试角色");
        m->setLevel(12);
        m->setGoldNum(500);
        m->setMaxHP(300);
        m->setHP(250);
        m->setBagCapacity(40);
        MsgCenter::getInstance()->dispatchNetMsg(SM_EnterGame::kMsgID, m.get());
    }

    engine::RefPtr<Listener> target = engine::makeRef<Listener>();
};

TEST_F(CoreSetupTest, ListenersOfEnterGameSeeThePlayerAlreadyFilled)
{
    std::string seen;
    MsgCenter::getInstance()->addNetMsgListener(SM_EnterGame::kMsgID, target.get(), [&](int, MsgObject*) {
        if (auto* p = MainPlayerModel::getInstance()) seen = p->getName() + "/" + std::to_string(p->getLevel());
    });
    EXPECT_EQ(MainPlayerModel::getInstance(), nullptr);
    enterGame();
    EXPECT_EQ(seen, "测试角色/12");
    EXPECT_EQ(GameController::getInstance()->getMainPlayer()->getBagCapacity(), 40);
}

TEST_F(CoreSetupTest, IntValuesOfThePlayerApplyAndOthersAreIgnored)
{
    enterGame();
    struct Case {
        int objId, type;
        long long value;
        int gold, level, yb;
    };
    const Case cases[] = {
        {77, CoreIntValue::INTVALUE_GOLD, 900, 900, 12, 0},
        {78, CoreIntValue::INTVALUE_GOLD, 1, 900, 12, 0},     // another object
        {77, CoreIntValue::INTVALUE_LEVEL, 13, 900, 13, 0},
        {77, CoreIntValue::INTVALUE_GAMEGOLD, 5'000'000'000LL, 900, 13, 2147483647}, // clamped
        {77, 999, 4, 900, 13, 2147483647},                      // unknown kind
    };
    for (const Case& c : cases) {
        auto m = SM_IntValueChanged::create();
        m->setObjID(c.objId);
        m->setType(c.type);
        m->setValue(c.value);
        MsgCenter::getInstance()->dispatchNetMsg(SM_IntValueChanged::kMsgID, m.get());
        MainPlayerModel* p = MainPlayerModel::getInstance();
        EXPECT_EQ(p->getGoldNum(), c.gold);
        EXPECT_EQ(p->getLevel(), c.level);
        EXPECT_EQ(p->getYBNum(), c.yb);
    }
}

TEST_F(CoreSetupTest, HPOfThePlayerAppliesAndIsAnnouncedOthersAreIgnored)
{
    enterGame();
    std::vector<int> announced;
    MsgCenter::getInstance()->addLocalMsgListener(CoreLocalMsg::LM_MAIN_PLAYER_HPMP_CHANGED, target.get(),
                                                  [&](int, MsgObject*) {
                                                      announced.push_back(MainPlayerModel::getInstance()->getHP());
                                                  });
    for (int obj : {78, 77}) {
        auto m = SM_HPChanged::create();
        m->setObjID(obj);
        m->setHP(120);
        m->setMaxHP(320);
        MsgCenter::getInstance()->dispatchNetMsg(SM_HPChanged::kMsgID, m.get());
    }
    EXPECT_EQ(announced, std::vector<int>{120}) << "only the main player's change, after it is applied";
    EXPECT_EQ(MainPlayerModel::getInstance()->getMaxHP(), 320);
}

TEST_F(CoreSetupTest, HPAndMPOfThePlayerAndAbilitiesApply)
{
    enterGame();
    int announced = 0;
    MsgCenter::getInstance()->addLocalMsgListener(CoreLocalMsg::LM_MAIN_PLAYER_HPMP_CHANGED, target.get(),
                                                  [&](int, MsgObject*) { ++announced; });
    auto hpmp = SM_HPMPChanged::create();
    hpmp->setObjID(77);
    hpmp->setHP(90);
    hpmp->setMaxHP(300);
    hpmp->setMP(40);
    hpmp->setMaxMP(80);
    MsgCenter::getInstance()->dispatchNetMsg(SM_HPMPChanged::kMsgID, hpmp.get());
    MainPlayerModel* p = MainPlayerModel::getInstance();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(p->getMP(), 40);
    EXPECT_EQ(p->getMaxMP(), 80);
    EXPECT_EQ(p->getHP(), 90);

    auto ability = SM_PlayerAbility::create();
    ability->setObjID(77);
    ability->setLevel(14);
    ability->setMaxMP(120);
    ability->setNextExp(5000);
    ability->setLuck(-3);
    ability->setReduceDamage(987);
    MsgCenter::getInstance()->dispatchNetMsg(SM_PlayerAbility::kMsgID, ability.get());
    EXPECT_EQ(p->getLevel(), 14);
    EXPECT_EQ(p->getMaxMP(), 120);
    EXPECT_EQ(p->getNextExp(), 5000);
    EXPECT_EQ(p->getLuck(), -3);
    EXPECT_EQ(p->getReduceDamage(), 987);
    EXPECT_EQ(announced, 2) << "new maximums reach the bars";
    MsgCenter::getInstance()->dispatchNetMsg(SM_PlayerAbility::kMsgID, ability.get());
    EXPECT_EQ(announced, 2) << "the same maximums again: nothing to redraw";

    struct Case {
        int type;
        long long value;
    };
    for (Case c : {Case{CoreIntValue::INTVALUE_ATTACKMODE, 3}, Case{CoreIntValue::INTVALUE_EXP, 4200},
                   Case{CoreIntValue::INTVALUE_COMBAT_SCORE, 1234}, Case{CoreIntValue::INTVALUE_PHYSICALPOINT, 95},
                   Case{CoreIntValue::INTVALUE_CREDITPOINT, 30}}) {
        auto m = SM_IntValueChanged::create();
        m->setObjID(77);
        m->setType(c.type);
        m->setValue(c.value);
        MsgCenter::getInstance()->dispatchNetMsg(SM_IntValueChanged::kMsgID, m.get());
    }
    EXPECT_EQ(p->getAttackMode(), 3);
    EXPECT_EQ(p->getExp(), 4200);
    EXPECT_EQ(p->getCombatScore(), 1234);
    EXPECT_EQ(p->getPhysicalPoint(), 95);
    EXPECT_EQ(p->getCreditPoint(), 30);
}

TEST_F(CoreSetupTest, BagFollowsListAddAndDelete)
{
    enterGame();
    auto list = SM_BagItemList::create();
    BagItem a;
    a.setPos(0);
    a.setItemID(1001);
    a.setQuality(3);
    a.setStarNum(-1);
    a.setCount(5);
    BagItem b = a;
    b.setPos(99); // outside the 40 open cells is still a bag position
    b.setItemID(1002);
    b.setStarNum(2);
    list->setItems({a, b});
    MsgCenter::getInstance()->dispatchNetMsg(SM_BagItemList::kMsgID, list.get());
    MainPlayerModel* p = MainPlayerModel::getInstance();
    ASSERT_NE(p->getBagItemInfoWithPos(0), nullptr);
    EXPECT_FALSE(p->getBagItemInfoWithPos(0)->hasStarNum());
    EXPECT_EQ(p->getBagItemTotalCnt(1001), 5);

    auto del = SM_BagItemDel::create();
    del->setPos(0);
    MsgCenter::getInstance()->dispatchNetMsg(SM_BagItemDel::kMsgID, del.get());
    EXPECT_EQ(p->getBagItemInfoWithPos(0), nullptr);

    auto add = SM_BagItemAdd::create();
    BagItem bad = a;
    bad.setPos(-3); // a bad position from the server is refused, not a crash
    add->setItem(bad);
    MsgCenter::getInstance()->dispatchNetMsg(SM_BagItemAdd::kMsgID, add.get());
    EXPECT_EQ(p->getBagItemTotalCnt(1001), 0);
}

TEST_F(CoreSetupTest, ExitGameKeepsThePlayerForItsListenersThenDropsIt)
{
    enterGame();
    bool playerDuringExit = false;
    MsgCenter::getInstance()->addLocalMsgListener(CoreLocalMsg::LM_EXIT_GAME, target.get(), [&](int, MsgObject*) {
        playerDuringExit = MainPlayerModel::getInstance() != nullptr;
    });
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_EXIT_GAME);
    EXPECT_TRUE(playerDuringExit);
    advanceFrames(1);
    EXPECT_EQ(MainPlayerModel::getInstance(), nullptr);
}

TEST_F(CoreSetupTest, LoadingProgressArrivesWithItsPercentThenCompletes)
{
    std::vector<int> seen;
    auto* mc = MsgCenter::getInstance();
    mc->addLocalMsgListener(CoreLocalMsg::LM_LOADING_PROGRESS, target.get(), [&](int, MsgObject* m) {
        if (auto* p = msgCast<LM_LoadingProgress>(m)) seen.push_back(p->getPercent());
    });
    mc->addLocalMsgListener(CoreLocalMsg::LM_LOADING_COMPLETE, target.get(), [&](int, MsgObject*) { seen.push_back(-1); });
    GameController::getInstance()->startLoading();
    advanceFrames(10);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), -1);
    EXPECT_EQ(seen[seen.size() - 2], 100);
}

TEST_F(CoreSetupTest, FriendResultsKeepTheFriendListBeforeListenersRun)
{
    enterGame();
    auto friendOp = [](int op, const std::string& target, std::vector<std::string> names, int result = 0) {
        auto m = SM_FriendOpResult::create();
        m->setOpID(op);
        m->setOpResult(result);
        m->setTargName(target);
        std::vector<FriendRoleInfo> roles;
        for (const auto& name : names) {
            FriendRoleInfo r;
            r.setRoleName(name);
            r.setIsOnline(true);
            roles.push_back(r);
        }
        m->setRoleInfoVec(roles);
        MsgCenter::getInstance()->dispatchNetMsg(SM_FriendOpResult::kMsgID, m.get());
    };
    auto names = [] {
        std::vector<std::string> out;
        for (const auto& f : MainPlayerModel::getInstance()->getFriendInfoVec())
            out.push_back(f.getRoleName() + (f.getIsOnline() ? "+" : "-"));
        return out;
    };
    std::size_t seen = 0;
    MsgCenter::getInstance()->addNetMsgListener(SM_FriendOpResult::kMsgID, target.get(), [&](int, MsgObject*) {
        seen = MainPlayerModel::getInstance()->getFriendInfoVec().size();
    });
    using V = std::vector<std::string>;
    friendOp(CoreFriendOp::FOP_FRIEND_LIST, "测试角色", {"甲", "", "乙"});
    EXPECT_EQ(names(), (V{"甲+", "乙+"})) << "a nameless record is left out";
    EXPECT_EQ(seen, 2u);
    friendOp(CoreFriendOp::FOP_ADD_FRIEND, "丙", {"丙", "甲"});
    EXPECT_EQ(names(), (V{"甲+", "乙+", "丙+"}));
    friendOp(CoreFriendOp::FOP_UP_ONLINE, "乙", {}, 2);
    friendOp(CoreFriendOp::FOP_DEL_FRIEND, "甲", {});
    friendOp(4, "丁", {"丁"}); // a request changes no friend
    EXPECT_EQ(names(), (V{"乙-", "丙+"}));
    std::vector<std::string> many;
    for (std::size_t i = 0; i < CoreFriendOp::kMaxFriends + 5; ++i) many.push_back("友" + std::to_string(i % 1003));
    friendOp(CoreFriendOp::FOP_FRIEND_LIST, "测试角色", many);
    EXPECT_EQ(names().size(), CoreFriendOp::kMaxFriends) << "cut, one row per name";
}

} // namespace

namespace {

TEST_F(CoreSetupTest, GuildResultsKeepListsVersionsAndPowerUntilTheGuildGoes)
{
    enterGame();
    auto result = [](int op, int res, std::vector<std::string> names, int version, int power) {
        auto m = SM_GuildOpResult::create();
        m->setOpID(op);
        m->setRes(res);
        GuildVersionInfo v;
        v.setMemberVersion(version);
        v.setRecruitVersion(version + 100);
        m->setGuildVersionInfo(v);
        std::vector<GuildMemberInfo> members;
        std::vector<GuildRecruitInfo> recruits;
        for (const auto& name : names) {
            GuildMemberInfo member;
            member.setPlayerName(name);
            members.push_back(member);
            GuildRecruitInfo recruit;
            recruit.setPlayerName(name);
            recruits.push_back(recruit);
        }
        m->setGuildMemberInfoVec(members);
        m->setRecruitPlayerInfoVec(recruits);
        m->setPowerLv(power);
        MsgCenter::getInstance()->dispatchNetMsg(SM_GuildOpResult::kMsgID, m.get());
    };
    MainPlayerModel* p = MainPlayerModel::getInstance();
    auto info = SM_PlayerGuildInfo::create();
    info->setGuildName("青龙会");
    MsgCenter::getInstance()->dispatchNetMsg(SM_PlayerGuildInfo::kMsgID, info.get());
    EXPECT_EQ(p->getGuildName(), "青龙会");
    EXPECT_FALSE(p->getGuildMemberInfoVec());

    std::size_t seen = 0;
    MsgCenter::getInstance()->addNetMsgListener(SM_GuildOpResult::kMsgID, target.get(), [&](int, MsgObject*) {
        seen = p->getGuildMemberInfoVec() ? p->getGuildMemberInfoVec()->size() : 0;
    });
    result(CoreGuildOp::GOP_GET_MEMBER, CoreGuildOp::RES_SUCCESS, {"甲", "", "乙"}, 4, 3);
    ASSERT_TRUE(p->getGuildMemberInfoVec());
    EXPECT_EQ(p->getGuildMemberInfoVec()->size(), 2u) << "the nameless member is left out";
    EXPECT_EQ(seen, 2u) << "before the listeners";
    EXPECT_EQ(p->getGuildMemberInfoVersion(), 4);
    EXPECT_EQ(p->getPowerLv(), 3);
    EXPECT_EQ(p->getRecruitInfoVersion(), 0) << "a member list moves only its own version";

    // A same-version answer keeps what is held; its power still counts.
    result(CoreGuildOp::GOP_GET_MEMBER, 1, {}, 9, 2);
    EXPECT_EQ(p->getGuildMemberInfoVec()->size(), 2u);
    EXPECT_EQ(p->getGuildMemberInfoVersion(), 4);
    EXPECT_EQ(p->getPowerLv(), 2);

    std::vector<std::string> many;
    for (std::size_t i = 0; i < CoreGuildOp::kMaxListEntries + 5; ++i) many.push_back("人" + std::to_string(i));
    result(CoreGuildOp::GOP_GET_RECRUIT, CoreGuildOp::RES_SUCCESS, many, 6, 2);
    ASSERT_TRUE(p->getRecruitPlayerInfoVec());
    EXPECT_EQ(p->getRecruitPlayerInfoVec()->size(), CoreGuildOp::kMaxListEntries) << "cut";
    EXPECT_EQ(p->getRecruitInfoVersion(), 106);

    auto left = SM_LeaveGuild::create();
    MsgCenter::getInstance()->dispatchNetMsg(SM_LeaveGuild::kMsgID, left.get());
    EXPECT_EQ(p->getGuildName(), "");
    EXPECT_EQ(p->getPowerLv(), 0);
    EXPECT_FALSE(p->getGuildMemberInfoVec());
    EXPECT_FALSE(p->getRecruitPlayerInfoVec());
    EXPECT_EQ(p->getGuildMemberInfoVersion(), 0);
    EXPECT_EQ(p->getRecruitInfoVersion(), 0);
}

} // namespace
