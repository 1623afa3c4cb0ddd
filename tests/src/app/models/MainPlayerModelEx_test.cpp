/*
 * Feeds MainPlayerModelEx with server messages and JSON replies and reads back its records,
 * countdowns, red dots, tips and outgoing requests. The fixture makes the cache after the game
 * server is up and destroys it before that goes down. Creation itself sends three queries, so a
 * test that checks later JSON calls drains those first. The black list tests add one more piece of
 * state, the list stored in UserDefault.
 */
#include "../GameServerFixture.h"
#include "core/msg/LocalMessages.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"

#include <functional>
#include <gmock/gmock.h>

using apptest::JsonCall;
using nlohmann::json;
using ::testing::ElementsAre;
using namespace ModuleID;

namespace {

// Holds the cache of one test and a probe that records tips. The cache pointer is borrowed from a
// singleton: once destroyInstance has run it must not be used until getInstance has been called
// again, as the release test does.
class RecordCacheTest : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // Read before the probe and the cache subscribe. The increment below adds the probe's own
        // listener, so the number is what must remain once the cache has been released.
        listenersBefore = tolv::MsgCenter::getInstance()->listenerCount();
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_TIP_NORMAL, tipProbe.get(), [this](int, tolv::MsgObject* msg) {
                if (auto* tip = tolv::msgCast<tolv::LM_TipInfo>(msg)) tips.push_back(tip->getText());
            });
        ++listenersBefore;
        // Created last, so the tip probe already listens and the listener count excludes what the
        // cache adds.
        cache = MainPlayerModelEx::getInstance();
    }

    void TearDown() override
    {
        MainPlayerModelEx::destroyInstance();
        // A guild message can change this global, for example to 150 in the member limit test, so
        // it is put back for the tests that follow.
        GuildMemeberMaxCount = 100;
        GameServerFixture::TearDown();
    }

    // The applicants matter only for the operation that delivers a whole list of requests;
    // operations on a single request use the name alone.
    void friendResult(int op, const std::string& name, std::vector<std::string> applicants = {})
    {
        auto msg = tolv::SM_FriendOpResult::create();
        msg->setOpID(op);
        msg->setTargName(name);
        std::vector<tolv::FriendRoleInfo> roles;
        for (auto& n : applicants) {
            tolv::FriendRoleInfo role;
            role.setRoleName(n);
            roles.push_back(role);
        }
        msg->setRoleInfoVec(roles);
        push(*msg);
    }

    // Returns the message without pushing it, so a test can first add the payload its operation
    // needs. Unless told otherwise it reports success.
    engine::RefPtr<tolv::SM_GuildOpResult> guildResult(int op, int res = GuildOpResCode::RES_SUCCESS)
    {
        auto msg = tolv::SM_GuildOpResult::create();
        msg->setOpID(op);
        msg->setRes(res);
        return msg;
    }

    static tolv::GuildMemberInfo member(const std::string& name, int title)
    {
        tolv::GuildMemberInfo m;
        m.setPlayerName(name);
        m.setTitleID(title);
        return m;
    }

    std::size_t listenersBefore = 0;
    engine::RefPtr<engine::Ref> tipProbe = engine::makeRef<apptest::Probe>();
    std::vector<std::string> tips;
    MainPlayerModelEx* cache = nullptr;
};

TEST_F(RecordCacheTest, CreationAsksThreeQueriesAndReleaseRemovesEveryListener)
{
    // The calls are compared as a sequence, so the order counts as well as the three pairs. None
    // of them carries a payload.
    const std::vector<JsonCall> creation = {
        {MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_BASE_INFO, ""},
        {MODULE_ID_INNER_STRENGTH, INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY, ""},
        {MODULE_ID_HPMP_STRENGTH, HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY, ""},
    };
    EXPECT_EQ(takeJsonCalls(), creation);
    EXPECT_EQ(MainPlayerModelEx::getInstance(), cache);
    // Eight is the number of listeners the cache registers. A new subscription changes it, and the
    // later check then proves that the new one is released too.
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), listenersBefore + 8);

    // One reply fills a plain record, the other two start a countdown of five seconds each, so the
    // release below has both data and timers to drop.
    reply(MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CONFIG, json{{"a", 1}});
    reply(MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, json{{"LimitSecond", 5}});
    reply(MODULE_ID_RANDOM_SHOP, RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO, json{{"leftsecond", 5}});
    MainPlayerModelEx::destroyInstance();
    EXPECT_FALSE(MainPlayerModelEx::hasInstance());
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), listenersBefore);
    // Six seconds outlast both countdowns. Had the one for the challenge survived, it would have
    // sent its reward request by now.
    advanceSeconds(6);
    EXPECT_TRUE(takeJsonCalls().empty()) << "the countdowns stopped with the cache";

    cache = MainPlayerModelEx::getInstance();
    EXPECT_TRUE(cache->getRechargeConfigInfo().is_null()) << "a new stay starts empty";
    // A second creation sends the same three queries again, because the new instance takes nothing
    // over from the old one.
    EXPECT_EQ(takeJsonCalls(), creation);
}

TEST_F(RecordCacheTest, EveryReplyOfTheTableReplacesItsRecord)
{
    using Getter = std::function<const json&()>;
    // Ties a pair of module and function to the getter that must show its reply. startsEmpty tells
    // the records that begin as an empty object from those that begin as null.
    struct Case {
        int moduleID;
        int funcID;
        Getter get;
        bool startsEmpty;
    };
    // A lambda can't capture a member by name, so the pointer is copied into a local that each
    // getter captures.
    auto* c = cache;
    const Case cases[] = {
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDCONFIG,
         [c]() -> const json& { return c->getBagExtendConfigInfo(); }, true},
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDINFO,
         [c]() -> const json& { return c->getBagExtendChangeInfo(); }, true},
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDCONFIG,
         [c]() -> const json& { return c->getStorageExtendConfigInfo(); }, true},
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDINFO,
         [c]() -> const json& { return c->getStorageExtendInfo(); }, true},
        {MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::SEND_CHALLENGE_INFO,
         [c]() -> const json& { return c->getCooperateChangeInfo(); }, true},
        {MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE,
         [c]() -> const json& { return c->getCooperateConfigInfo(); }, false},
        {MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_BASE_INFO,
         [c]() -> const json& { return c->getGuildBossConfigInfo(); }, false},
        {MODULE_ID_UNDERGROUND_MINE, UNDERGROUND_MINE_FUNCID::FUNC_ID_SEND_BASECONFIG,
         [c]() -> const json& { return c->getUnderGroundMineBaseConfig(); }, false},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CONFIG,
         [c]() -> const json& { return c->getRechargeConfigInfo(); }, false},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CHANGE,
         [c]() -> const json& { return c->getRechargeChangeInfo(); }, false},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::FIRST_RECHARGE_BASE_INFO,
         [c]() -> const json& { return c->getFristRechargeConfigInfo(); }, false},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::FUN_GET_RECHARGE_MODE,
         [c]() -> const json& { return c->getRechargeModeInfo(); }, false},
        {MODULE_ID_RANDOM_SHOP, RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO,
         [c]() -> const json& { return c->getMysteryConfigInfo(); }, false},
        {MODULE_ID_ACTIVITY_OPENSERVER, REWARD_FUNCTION_ID::Return_ChangeData,
         [c]() -> const json& { return c->getOpenServerRewardChangeInfo(); }, false},
        {MODULE_ID_ONLINE_GIFT, REWARD_FUNCTION_ID::Require_BaseConfig,
         [c]() -> const json& { return c->getOnlineRewardConfigInfo(); }, false},
        {MODULE_ID_ONLINE_GIFT, REWARD_FUNCTION_ID::Return_ChangeData,
         [c]() -> const json& { return c->getOnlineRewardChangeInfo(); }, false},
        {MODULE_ID_LEVEL_GIFT, REWARD_FUNCTION_ID::Require_BaseConfig,
         [c]() -> const json& { return c->getLevelRewardConfigInfo(); }, false},
        {MODULE_ID_LEVEL_GIFT, REWARD_FUNCTION_ID::Return_ChangeData,
         [c]() -> const json& { return c->getLevelRewardChangeInfo(); }, false},
        {MODULE_ID_SIGN, REWARD_FUNCTION_ID::Require_BaseConfig,
         [c]() -> const json& { return c->getSignRewardConfigInfo(); }, false},
        {MODULE_ID_SIGN, REWARD_FUNCTION_ID::Return_ChangeData,
         [c]() -> const json& { return c->getSignRewardChangeInfo(); }, false},
        {MODULE_ID_LIVENESS, LIVENESS_FUNCID::FUN_BASE_INFO,
         [c]() -> const json& { return c->getDayActiveConfigInfo(); }, false},
        {MODULE_ID_LIVENESS, LIVENESS_FUNCID::FUN_CHG_INFO,
         [c]() -> const json& { return c->getDayActiveChangeInfo(); }, false},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_BASE_INFO,
         [c]() -> const json& { return c->getShenzhuangbaozangConfigInfo(); }, false},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_CHG_INFO,
         [c]() -> const json& { return c->getShenzhuangbaozangChangeInfo(); }, false},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_DRAW_HISTORY,
         [c]() -> const json& { return c->getShenzhuangbaozangLotteryHistoryInfo(); }, false},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_SHOW_SCORE_SHOP,
         [c]() -> const json& { return c->getShenzhuangbaozangScoreShopConfigInfo(); }, false},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_SCORE_EXCHANGE_HISTORY,
         [c]() -> const json& { return c->getShenzhuangbaozangScoreExchangeHistoryInfo(); }, false},
        {MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CONFIG,
         [c]() -> const json& { return c->getFundsRewardConfigInfo(); }, false},
        {MODULE_ID_ACTIVITY_SINGLE_RECHARGE, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG,
         [c]() -> const json& { return c->getSingleRechargeConfigInfo(); }, false},
        {MODULE_ID_ACTIVITY_TOTAL_RECHARGE, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG,
         [c]() -> const json& { return c->getTotalRechargeConfigInfo(); }, false},
        {MODULE_ID_ACTIVITY_CONSUME_YB, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG,
         [c]() -> const json& { return c->getConsumeYBConfigInfo(); }, false},
        {MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG,
         [c]() -> const json& { return c->getConsumeBindConfigInfo(); }, false},
        {MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_BASE_INFO,
         [c]() -> const json& { return c->getVipRewardConfigInfo(); }, false},
        {MODULE_ID_INNER_STRENGTH, INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY,
         [c]() -> const json& { return c->getInnerStrengthConfigInfo(); }, false},
        {MODULE_ID_HPMP_STRENGTH, HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY,
         [c]() -> const json& { return c->getHPMPStrengthConfigInfo(); }, false},
    };

    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.moduleID) + "/" + std::to_string(k.funcID));
        // Both starting values count as empty, but callers can tell them apart: an empty object
        // isn't null. The first five rows start as {}, the others as null.
        EXPECT_EQ(k.get(), k.startsEmpty ? json::object() : json());
    }
    // Each reply carries its own pair, so a record that took another pair's
    // reply shows up as a mismatch.
    for (int round : {1, 2}) {
        // The number is unique per pair while function numbers stay below 100: module 7 with
        // function 3 would give 703. The second round proves that a reply replaces the record and
        // isn't merged into it or dropped.
        for (const auto& k : cases)
            reply(k.moduleID, k.funcID, json{{"pair", k.moduleID * 100 + k.funcID}, {"round", round}});
        // Read only after all the replies of the round are in. Checking right after each reply
        // would miss a later one that overwrote somebody else's record.
        for (const auto& k : cases) {
            SCOPED_TRACE(std::to_string(k.moduleID) + "/" + std::to_string(k.funcID));
            EXPECT_EQ(k.get(), (json{{"pair", k.moduleID * 100 + k.funcID}, {"round", round}}));
        }
    }
}

TEST_F(RecordCacheTest, RepliesOutsideTheTableAreIgnored)
{
    // Three near misses: a function of a known module that has no row, a function number that
    // doesn't exist, and a known function number under the wrong module. A record is found only by
    // both numbers together.
    reply(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_CHANGE_INFO, json{{"a", 1}});
    reply(MODULE_ID_RECHARGE, 77, json{{"a", 1}});
    reply(MODULE_ID_WING, RECHARGE_FUNCID::RECHARGE_CONFIG, json{{"a", 1}});
    EXPECT_TRUE(cache->getVipRewardChangeInfo().is_null());
    EXPECT_TRUE(cache->getRechargeConfigInfo().is_null());
}

TEST_F(RecordCacheTest, StorageFieldsReadTheirRecords)
{
    // The storage records start as empty objects, so a field asked for before the first reply
    // reads as null instead of failing.
    EXPECT_TRUE(cache->getStorageLevelExtendMaxNum().is_null());
    EXPECT_TRUE(cache->getStorageCurYBExtendedNum().is_null());
    // The innermost pairs form one object, so LevelExtend is a list with a single entry,
    // {"Lv":10,"Num":5}. VipExtend is left empty to show that an empty list comes back as a list
    // and not as null.
    const json config = {{"LevelExtend", json::array({{{"Lv", 10}, {"Num", 5}}})},
                         {"LevelExtendMaxNum", 20},
                         {"VipExtend", json::array()},
                         {"VipExtendMaxNum", 10},
                         {"YBExtendMaxNum", 30},
                         {"YBExtendNeedYB", 50},
                         {"YBExtendNum", 5}};
    reply(MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDCONFIG, config);
    reply(MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDINFO,
          json{{"CurYBExtendNum", 3}});
    EXPECT_EQ(cache->getStorageLevelExtendConfigInfo(), config["LevelExtend"]);
    EXPECT_EQ(cache->getStorageLevelExtendMaxNum(), 20);
    EXPECT_EQ(cache->getStorageVipExtendConfigInfo(), json::array());
    EXPECT_EQ(cache->getStorageVipExtendMaxNum(), 10);
    EXPECT_EQ(cache->getStorageYBExtendMaxNum(), 30);
    EXPECT_EQ(cache->getStorageYBExtendNeedYBOnce(), 50);
    EXPECT_EQ(cache->getStorageYBExtendNumOnce(), 5);
    // The only one of these fields that comes from the info record. The ones above it come from
    // the configuration, so either reply can be renewed without touching the other's values.
    EXPECT_EQ(cache->getStorageCurYBExtendedNum(), 3);

    // This is valid JSON, so it does replace the record, but an array has no named fields and the
    // getter answers null.
    reply(MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDCONFIG, "[1,2]");
    EXPECT_TRUE(cache->getStorageLevelExtendMaxNum().is_null()) << "a record that is no object has no fields";
}

TEST_F(RecordCacheTest, DayAndTaskRecordsAreKeptSideBySide)
{
    const int openServer = MODULE_ID_ACTIVITY_OPENSERVER;
    const int base = REWARD_FUNCTION_ID::Require_BaseConfig;
    // One reply feeds two records under its openday: the whole reply, and a small one holding just
    // showid and showtype. Day 2 sends no showtype, and its small record then lacks the key
    // instead of holding null.
    reply(openServer, base, json{{"openday", 1}, {"showid", 11}, {"showtype", 2}, {"list", {1}}});
    reply(openServer, base, json{{"openday", 2}, {"showid", 12}, {"list", {2}}});
    reply(openServer, base, json{{"list", {3}}}); // no day: nowhere to keep it
    EXPECT_EQ(cache->getOpenServerRewardConfigInfo(1)["list"], json::array({1}));
    EXPECT_EQ(cache->getOpenServerRewardConfigInfo(2)["list"], json::array({2}));
    EXPECT_EQ(cache->getRightServerRewardConfigInfo(1), (json{{"showid", 11}, {"showtype", 2}}));
    EXPECT_EQ(cache->getRightServerRewardConfigInfo(2), (json{{"showid", 12}}));
    EXPECT_TRUE(cache->getOpenServerRewardConfigInfo(3).is_null());

    // A repeated day is replaced as a whole. The showtype 2 from the first reply is gone
    // afterwards, because the new reply doesn't carry it.
    reply(openServer, base, json{{"openday", 1}, {"showid", 21}, {"list", {4}}});
    EXPECT_EQ(cache->getOpenServerRewardConfigInfo(1)["list"], json::array({4}));
    EXPECT_EQ(cache->getRightServerRewardConfigInfo(1), (json{{"showid", 21}}));

    // Single task changes are kept by idx in the same way. Text that can't be parsed has no idx,
    // so it leaves the tasks already kept alone.
    const int task = LIVENESS_FUNCID::FUN_SINGLE_CHG_INFO;
    reply(MODULE_ID_LIVENESS, task, json{{"idx", 1}, {"done", 1}});
    reply(MODULE_ID_LIVENESS, task, json{{"idx", 2}, {"done", 0}});
    reply(MODULE_ID_LIVENESS, task, "not json");
    EXPECT_EQ(cache->getDayActiveTaskChangeInfo(1)["done"], 1);
    EXPECT_EQ(cache->getDayActiveTaskChangeInfo(2)["done"], 0);
    EXPECT_TRUE(cache->getDayActiveTaskChangeInfo(3).is_null());
}

TEST_F(RecordCacheTest, AReplyThatIsNotJsonClearsItsRecordAndNothingElse)
{
    const int inner = MODULE_ID_INNER_STRENGTH;
    const int query = INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY;
    reply(inner, query, json{{"curTotalExp", 50}});
    // The experience is held apart from the record it arrived in. That is why the broken reply
    // below clears the record to null while the value stays at 50.
    EXPECT_EQ(cache->getPlayerCurInnerStrengthExpValue(), 50);
    reply(inner, query, "{broken");
    EXPECT_TRUE(cache->getInnerStrengthConfigInfo().is_null());
    EXPECT_EQ(cache->getPlayerCurInnerStrengthExpValue(), 50);

    // The red dot flag is a value of its own as well: a broken reply doesn't switch it off.
    reply(MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_HOT_INFO, json{{"flag", 1}});
    reply(MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_HOT_INFO, "{broken");
    EXPECT_TRUE(cache->showGuilsBossRedPoint());

    // Drops the calls made so far, the creation queries among them, so that the empty check below
    // can only fail on a request from a countdown.
    takeJsonCalls();
    reply(MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, "{broken");
    EXPECT_FALSE(cache->isCooperateCountDownRunning());
    advanceSeconds(2);
    EXPECT_TRUE(takeJsonCalls().empty());
}

TEST_F(RecordCacheTest, ChallengeCountdownAsksForTheRewardOnceItRunsOut)
{
    // The creation queries would otherwise stand in front of the reward request and break the
    // comparisons below.
    takeJsonCalls();
    const int module = MODULE_ID_COOPERATE_CHALLENGE;
    const JsonCall rewardRequest{module, CHALLENGE_FUNCID::REQ_CHALLENGE_REWARD, ""};
    reply(module, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, json{{"LimitSecond", 3}});
    EXPECT_EQ(cache->getCooperateTimeCountDown(), 3);
    // Two whole seconds have ticked, 3 - 2 = 1. The half second keeps the check away from the edge
    // of a tick, where rounding could decide the result.
    advanceSeconds(2.5f);
    EXPECT_EQ(cache->getCooperateTimeCountDown(), 1);
    EXPECT_TRUE(takeJsonCalls().empty());
    // Now 3.1 seconds in: the third tick reaches 0, stops the countdown and sends the request.
    advanceSeconds(0.6f);
    EXPECT_THAT(takeJsonCalls(), ElementsAre(rewardRequest));
    EXPECT_FALSE(cache->isCooperateCountDownRunning());
    advanceSeconds(3);
    EXPECT_TRUE(takeJsonCalls().empty()) << "sent once";

    // A new base record restarts the countdown from its own value.
    reply(module, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, json{{"LimitSecond", 3}});
    advanceSeconds(2.5f);
    reply(module, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, json{{"LimitSecond", 2}});
    // The first countdown had 1 left when the new record set it to 2. At 1.5 seconds after that
    // the old one would have run out, so silence here shows it was replaced. Another 0.6 seconds
    // makes 2.1, and the new one expires.
    advanceSeconds(1.5f);
    EXPECT_TRUE(takeJsonCalls().empty());
    advanceSeconds(0.6f);
    EXPECT_THAT(takeJsonCalls(), ElementsAre(rewardRequest));

    // Without a time limit nothing is counted and nothing asked.
    reply(module, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, json{{"LimitSecond", 3}});
    // A base record without LimitSecond stops the countdown that is running and sets the time to
    // 0; it doesn't leave the old one to finish.
    reply(module, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, json{{"other", 1}});
    EXPECT_FALSE(cache->isCooperateCountDownRunning());
    EXPECT_EQ(cache->getCooperateTimeCountDown(), 0);
    // Longer than the 3 seconds of the dropped countdown, so a timer left behind would show
    // itself.
    advanceSeconds(4);
    EXPECT_TRUE(takeJsonCalls().empty());
}

TEST_F(RecordCacheTest, ShopCountdownTicksDownAndStops)
{
    takeJsonCalls();
    const int module = MODULE_ID_RANDOM_SHOP;
    const int info = RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO;
    // Zero still starts the countdown. Each tick takes one off first and then looks whether to
    // stop, so this one ends at -1, while a count that starts above zero ends at 0.
    reply(module, info, json{{"leftsecond", 0}});
    EXPECT_EQ(cache->getMysteryLeftTime(), 0);
    EXPECT_TRUE(cache->isMysteryCountDownRunning());
    advanceSeconds(1.1f);
    EXPECT_EQ(cache->getMysteryLeftTime(), -1);
    EXPECT_FALSE(cache->isMysteryCountDownRunning());

    // Two ticks in 2.1 seconds take 5 down to 3. The next reply then sets its own value in the
    // middle of the run.
    reply(module, info, json{{"leftsecond", 5}});
    advanceSeconds(2.1f);
    EXPECT_EQ(cache->getMysteryLeftTime(), 3);
    reply(module, info, json{{"leftsecond", 2.0}}); // restarts; a whole fraction counts
    advanceSeconds(1.1f);
    EXPECT_EQ(cache->getMysteryLeftTime(), 1);
    advanceSeconds(3);
    EXPECT_EQ(cache->getMysteryLeftTime(), 0);
    EXPECT_FALSE(cache->isMysteryCountDownRunning());
    // Unlike the challenge, the shop sends no request when its time runs out.
    EXPECT_TRUE(takeJsonCalls().empty());

    // A value that is no number starts nothing, and the time left reads 0.
    reply(module, info, json{{"leftsecond", "soon"}});
    EXPECT_FALSE(cache->isMysteryCountDownRunning());
    EXPECT_EQ(cache->getMysteryLeftTime(), 0);
}

TEST_F(RecordCacheTest, FriendRequestsDriveTheFriendRedDots)
{
    EXPECT_FALSE(cache->showFriendRedPoint());
    // The same name is entered twice on purpose. A later acceptance has to take out both entries,
    // or the dot would stay lit for a request already dealt with.
    friendResult(FriendOpCode::FOP_REQ_ADD, "Ann");
    friendResult(FriendOpCode::FOP_REQ_ADD, "Ann");
    EXPECT_TRUE(cache->showFriendViewRedPoint());
    EXPECT_TRUE(cache->showFriendRedPoint());
    friendResult(FriendOpCode::FOP_DEL_FRIEND, "Ann"); // not a request operation
    EXPECT_TRUE(cache->showFriendViewRedPoint());
    friendResult(FriendOpCode::FOP_ADD_FRIEND, "Ann");
    EXPECT_FALSE(cache->showFriendViewRedPoint()) << "one acceptance takes every entry of the name";
    EXPECT_FALSE(cache->showFriendRedPoint());

    // The list brings in both applicants with one message. Ignoring Bo leaves Cy, so the dot goes
    // out only after the second name.
    friendResult(FriendOpCode::FOP_REQADDFRIEND_LIST, "", {"Bo", "Cy"});
    EXPECT_TRUE(cache->showFriendViewRedPoint());
    friendResult(FriendOpCode::FOP_IGNORE_ADD, "Bo");
    EXPECT_TRUE(cache->showFriendViewRedPoint());
    friendResult(FriendOpCode::FOP_IGNORE_ADD, "Cy");
    EXPECT_FALSE(cache->showFriendViewRedPoint());
    // Friend requests must not light the guild's dot, although the combined dot reacts to both
    // kinds.
    EXPECT_FALSE(cache->ShowGuildViewRedPoint());
}

TEST_F(RecordCacheTest, GuildRequestsAndBossFlagDriveTheGuildRedDots)
{
    push(*guildResult(GuildOpCode::GOP_REFUSE_REQ));
    push(*guildResult(GuildOpCode::GOP_REFUSE_REQ));
    EXPECT_TRUE(cache->ShowGuildViewRedPoint()) << "counted down below zero";
    EXPECT_TRUE(cache->showFriendRedPoint());

    // The whole guild information sets the request count back, so the list that follows is counted
    // from a known start.
    push(*guildResult(GuildOpCode::GOP_GET_ALL_GUILD_INFO));
    EXPECT_FALSE(cache->ShowGuildViewRedPoint());

    auto recruit = guildResult(GuildOpCode::GOP_GET_RECRUIT);
    tolv::GuildRecruitInfo applicant;
    applicant.setPlayerName("Dee");
    // Two applicants make the count 2. Accepting one leaves 1 and the dot lit, refusing the other
    // leaves 0 and turns it off. The answers carry no names, so only the number follows them; the
    // stored list keeps both entries.
    recruit->setRecruitPlayerInfoVec({applicant, applicant});
    push(*recruit);
    ASSERT_TRUE(cache->getrecruitPlayerInfoVec().has_value());
    EXPECT_EQ(cache->getrecruitPlayerInfoVec()->size(), 2u);
    push(*guildResult(GuildOpCode::GOP_ADD_MEMBER_FROMREQ));
    EXPECT_TRUE(cache->ShowGuildViewRedPoint());
    push(*guildResult(GuildOpCode::GOP_REFUSE_REQ));
    EXPECT_FALSE(cache->ShowGuildViewRedPoint());
    // With the result for an unchanged version the payload is ignored: the one applicant in it
    // neither replaces the two stored ones nor lights the dot.
    auto same = guildResult(GuildOpCode::GOP_GET_RECRUIT, GuildOpResCode::RES_SAME_VERSION);
    same->setRecruitPlayerInfoVec({applicant});
    push(*same);
    EXPECT_FALSE(cache->ShowGuildViewRedPoint());
    EXPECT_EQ(cache->getrecruitPlayerInfoVec()->size(), 2u);

    reply(MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_HOT_INFO, json{{"flag", 1}});
    EXPECT_TRUE(cache->showGuilsBossRedPoint());
    EXPECT_TRUE(cache->showFriendRedPoint());
    EXPECT_EQ(cache->getGuildBossRedStoneFlag(), 1);
    // The same message that resets the request count also clears the boss flag, so with no friend
    // requests waiting the combined dot goes out as well.
    push(*guildResult(GuildOpCode::GOP_GET_ALL_GUILD_INFO));
    EXPECT_FALSE(cache->showGuilsBossRedPoint());
    EXPECT_FALSE(cache->showFriendRedPoint());
    reply(MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_HOT_INFO, json{{"flag", "1"}});
    EXPECT_FALSE(cache->showGuilsBossRedPoint()) << "only the number 1 shows the dot";
}

TEST_F(RecordCacheTest, MemberListKeepsTheLastChief)
{
    EXPECT_FALSE(cache->getChiefName().has_value());
    auto members = guildResult(GuildOpCode::GOP_GET_MEMBER);
    // Two chiefs in one list show how the name is found: the list is walked to its end and the
    // later one wins, here New.
    members->setGuildMemberInfoVec({member("Old", MemberTitleID::GUILD_CHIEF_TITLEID), member("Mid", 2),
                                    member("New", MemberTitleID::GUILD_CHIEF_TITLEID)});
    push(*members);
    EXPECT_EQ(cache->getChiefName(), "New");
    ASSERT_TRUE(cache->getMemberListInfoVer().has_value());
    EXPECT_EQ(cache->getMemberListInfoVer()->size(), 3u);

    // The member list is replaced as a whole, from 3 entries to 1, but a list without a chief
    // leaves the last known name in place.
    auto noChief = guildResult(GuildOpCode::GOP_GET_MEMBER);
    noChief->setGuildMemberInfoVec({member("Mid", 2)});
    push(*noChief);
    EXPECT_EQ(cache->getChiefName(), "New");
    EXPECT_EQ(cache->getMemberListInfoVer()->size(), 1u);
}

TEST_F(RecordCacheTest, AChangedRecruitVersionAsksForTheRecruitList)
{
    // Sets the version the client already holds, then drops the traffic so far, so the first check
    // sees only what the version reply causes.
    tolv::MainPlayerModel::getInstance()->setRecruitInfoVersion(4);
    takeReceived();
    auto version = guildResult(GuildOpCode::GOP_GET_VERSION_INFO);
    tolv::GuildVersionInfo info;
    info.setRecruitVersion(4);
    version->setGuildVersionInfo(info);
    push(*version);
    EXPECT_TRUE(takeReceived().empty()) << "the same version asks nothing";

    info.setRecruitVersion(5);
    version->setGuildVersionInfo(info);
    push(*version);
    const auto sent = takeReceived();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].id, NetMsgID::CM_GUILD_OP);
    auto request = tolv::CM_GuildOp::fromWire(sent[0]);
    EXPECT_EQ(request->getOpID(), GuildOpCode::GOP_GET_RECRUIT);
    // The request carries the version the client holds, 4, and not the newer 5 that was just
    // announced.
    EXPECT_EQ(request->getParam(), 4);
}

TEST_F(RecordCacheTest, GuildInfoSetsTheMemberLimitOnlyInAGuild)
{
    // Without a guild name the message counts as belonging to no guild, and its member limit is
    // ignored.
    auto info = tolv::SM_PlayerGuildInfo::create();
    info->setLevelMemberCount(150);
    push(*info);
    EXPECT_EQ(GuildMemeberMaxCount, 100);
    // The same message with a name set is now accepted, which shows that the name alone makes the
    // difference.
    info->setGuildName("Wolves");
    push(*info);
    EXPECT_EQ(GuildMemeberMaxCount, 150);
}

TEST_F(RecordCacheTest, TitlesAccumulateAndTheConfigurationIsIndexed)
{
    auto list = tolv::SM_TitleList::create();
    tolv::TitleInfo a, b;
    a.setTitleID(1);
    a.setEndTime(0);
    b.setTitleID(2);
    b.setEndTime(1700000000);
    // The first list brings titles 1 and 2, a single message adds 3, and the second list holds
    // only 2. Lists are merged by title number, so 1 and 3 must outlive it.
    list->setTitleInfoVec({a, b});
    push(*list);
    auto added = tolv::SM_TitleAdd::create();
    added->setTitleID(3);
    added->setEndTime(5);
    push(*added);
    list->setTitleInfoVec({b});
    push(*list);

    EXPECT_EQ(cache->getTitleState(1), (json{{"id", 1}, {"endTime", 0}})) << "titles the list lacks stay";
    EXPECT_EQ(cache->getTitleState(2), (json{{"id", 2}, {"endTime", 1700000000}}));
    EXPECT_EQ(cache->getTitleState(3), (json{{"id", 3}, {"endTime", 5}}));
    EXPECT_TRUE(cache->getTitleState(4).is_null());

    auto config = tolv::SM_ClientConfig::create();
    // Any type other than the title one must leave the title configuration untouched, even though
    // the text would parse.
    config->setType(ClientConfigType::title + 1);
    config->setConfigStr(R"([{"id":9}])");
    push(*config);
    EXPECT_TRUE(cache->getTitleConfigInfo().is_null()) << "another configuration type";

    config->setType(ClientConfigType::title);
    config->setConfigStr(R"([{"id":1,"desc":"x"},{"id":2,"desc":"y"},{"desc":"no id"}])");
    push(*config);
    // The configuration is kept whole, with the entry that has no id among its three. Only the
    // lookup by id passes over that entry.
    EXPECT_EQ(cache->getTitleConfigInfo().size(), 3u);
    EXPECT_EQ(cache->getSingleTitleInfo(2), (json{{"id", 2}, {"desc", "y"}}));
    EXPECT_TRUE(cache->getSingleTitleInfo(3).is_null());
}

TEST_F(RecordCacheTest, InnerStrengthExperienceFollowsTheLatestSource)
{
    auto change = tolv::SM_IntValueChanged::create();
    change->setType(IntValueType::INTVALUE_STORE_INNERSTRENGTH_EXP);
    change->setValue(30);
    // Starts with the wrong object and the right kind; then the object is right and the kind
    // wrong. The value is taken only when both match.
    change->setObjID(kPlayerObjID + 1);
    push(*change);
    EXPECT_TRUE(cache->getPlayerCurInnerStrengthExpValue().is_null()) << "another object";
    change->setObjID(kPlayerObjID);
    change->setType(IntValueType::INTVALUE_EXP);
    push(*change);
    EXPECT_TRUE(cache->getPlayerCurInnerStrengthExpValue().is_null()) << "another value kind";
    change->setType(IntValueType::INTVALUE_STORE_INNERSTRENGTH_EXP);
    push(*change);
    EXPECT_EQ(cache->getPlayerCurInnerStrengthExpValue(), 30);
    // The query reply and the change message write the same value, and the one that came last
    // wins: 30 from the message, 45 from the reply, then 60 from the message again.
    reply(MODULE_ID_INNER_STRENGTH, INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY,
          json{{"curTotalExp", 45}});
    EXPECT_EQ(cache->getPlayerCurInnerStrengthExpValue(), 45);
    change->setValue(60);
    push(*change);
    EXPECT_EQ(cache->getPlayerCurInnerStrengthExpValue(), 60);
}

TEST_F(RecordCacheTest, PlayerFiguresAndUniqueID)
{
    auto* player = tolv::MainPlayerModel::getInstance();
    // The capacities are read from the player model at each call and aren't copied into the cache,
    // so they follow a change at once.
    player->setBagCapacity(40);
    player->setStorageCapacity(24);
    EXPECT_EQ(cache->getBagCapacity(), 40);
    EXPECT_EQ(cache->getStorageCapacity(), 24);
    EXPECT_EQ(cache->getBagMaxCapacity(), tolv::BagMaxCapacity);
    EXPECT_EQ(cache->getStorageMaxCapacity(), tolv::StorageMaxCapacity);

    EXPECT_EQ(cache->getUniqueID(), "");
    auto* controller = tolv::GameController::getInstance();
    // The account information is kept as JSON text and read anew at each call, so text that can't
    // be parsed gives an empty ID and not the earlier one.
    controller->setLastLoginUserAccountInfo(R"({"uniqueID":"u-17","serverID":3})");
    EXPECT_EQ(cache->getUniqueID(), "u-17");
    controller->setLastLoginUserAccountInfo("not json");
    EXPECT_EQ(cache->getUniqueID(), "");

    // With the player model gone, the capacity reads 0 while the cache itself goes on working.
    tolv::MainPlayerModel::destroyInstance();
    EXPECT_EQ(cache->getBagCapacity(), 0);
}

// Works on the list kept in UserDefault, a JSON object keyed by role name. The tests write it
// after the cache has been created, so they also prove that the cache reads the stored list when a
// reply comes in.
class BlackListTest : public RecordCacheTest {
protected:
    static constexpr const char* kKey = "blackList_Hero";

    // Overwrites the whole list with p0, p1 and so on. The extra name comes on top of the count,
    // so 100 with "Eve" stores 101 entries.
    void storeList(int entries, const std::string& extraName = "")
    {
        json list = json::object();
        for (int i = 0; i < entries; ++i) {
            const std::string name = "p" + std::to_string(i);
            list[name] = {{"name", name}, {"lv", 10}, {"job", 1}};
        }
        if (!extraName.empty()) list[extraName] = {{"name", extraName}, {"lv", 1}, {"job", 2}};
        engine::UserDefault::getInstance().setStringForKey(kKey, list.dump());
    }

    json storedList() { return json::parse(engine::UserDefault::getInstance().getStringForKey(kKey, "{}")); }

    // Sends the role brief that makes the cache add the role. Level and job are fixed, so a stored
    // entry can be compared as a whole.
    void block(const std::string& name)
    {
        reply(MODULE_ID_ROLE_INFO, BLACK_LIST_FUNCID::FUN_ROLE_BRIEF,
              json{{"name", name}, {"lv", 30}, {"job", 3}});
    }
};

TEST_F(BlackListTest, ARoleBriefIsAddedToTheOwnBlackList)
{
    block("Eve");
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(storedList(), (json{{"Eve", {{"name", "Eve"}, {"lv", 30}, {"job", 3}}}}));
    block("Fay");
    EXPECT_EQ(storedList().size(), 2u);
}

TEST_F(BlackListTest, AListedNameIsRefusedBeforeTheCountMatters)
{
    // Eve is listed and the list is full, so either rule could refuse her. The tip tells which one
    // was asked first, and the unchanged 101 shows that nothing was rewritten.
    storeList(100, "Eve");
    block("Eve");
    EXPECT_THAT(tips, ElementsAre(MainPlayerModelEx::kTipAlreadyBlocked));
    EXPECT_EQ(storedList().size(), 101u);
}

TEST_F(BlackListTest, AFullListRefusesANewName)
{
    // 101 is tried next to 100 because the limit must hold for a list already above it; a test for
    // exactly 100 would let a longer list grow.
    for (int stored : {100, 101}) {
        SCOPED_TRACE(stored);
        tips.clear();
        storeList(stored);
        block("Eve");
        EXPECT_THAT(tips, ElementsAre(MainPlayerModelEx::kTipBlackListFull));
        EXPECT_FALSE(storedList().contains("Eve"));
    }
    // The last size with room: 99 entries take one more and end at 100, without a tip.
    storeList(99);
    tips.clear();
    block("Eve");
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(storedList().size(), 100u);
}

TEST_F(BlackListTest, ABriefWithoutANameOrABadReplyStoresNothing)
{
    // The name is the key of the entry, so a brief without one has nowhere to go. It is dropped
    // without a tip, just like a reply that can't be parsed.
    reply(MODULE_ID_ROLE_INFO, BLACK_LIST_FUNCID::FUN_ROLE_BRIEF, json{{"lv", 30}});
    reply(MODULE_ID_ROLE_INFO, BLACK_LIST_FUNCID::FUN_ROLE_BRIEF, "not json");
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(storedList(), json::object());
}

} // namespace
