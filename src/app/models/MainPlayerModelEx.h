#pragma once
// The player record cache of a stay in the game: the server records that
// several panels need (JSON function replies of the welfare, recharge,
// activity, shop and growth features), the waiting friend and guild requests,
// the guild chief, the titles, and two one-second countdowns. A panel opened
// later shows the stored record at once and asks only for changes.
//
// A singleton on a node that never enters a scene: it listens from creation to
// destroyInstance, and its countdowns are scheduler timers it owns. Records are
// nlohmann::json; a null json is "none".
//
// Also here: the function-id tables of the modules it reads and the guild,
// friend and client-configuration codes of its server messages. Their numbers
// are the game server's.
#include "core/msg/NetMessages.h"
#include "engine/scene/Node.h"
#include "src/app/NamedTable.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Guild boss.
// clang-format off
#define GUILDBOSS_FUNCID_LIST(X)                                                    \
    X(FUN_BASE_INFO, 1)                                                             \
    X(FUN_HOT_INFO, 2)                                                              \
    X(FUN_CHG_INFO, 3)                                                              \
    X(FUN_MON_INFO, 4)                                                              \
    X(FUN_GET_BOX_INFO, 5)                                                          \
    X(FUN_OPEN_BOX, 6)                                                              \
    X(FUN_ENTER_COPY, 7)                                                            \
    X(FUN_UPDATE_BOX, 8)
// clang-format on
namespace GUILDBOSS_FUNCID {
NAMED_TABLE(int, GUILDBOSS_FUNCID_LIST)
} // namespace GUILDBOSS_FUNCID
#undef GUILDBOSS_FUNCID_LIST

// HP/MP strength.
// clang-format off
#define HPMP_STRENGTH_FUNCID_LIST(X) X(FUNC_HPMP_STRENGTH_QUERY, 1) X(FUNC_HPMP_STRENGTH_UPGRADE, 2)
// clang-format on
namespace HPMP_STRENGTH_FUNCID {
NAMED_TABLE(int, HPMP_STRENGTH_FUNCID_LIST)
} // namespace HPMP_STRENGTH_FUNCID
#undef HPMP_STRENGTH_FUNCID_LIST

// Inner strength.
// clang-format off
#define INNER_STRENGTH_FUNCID_LIST(X) X(FUNC_INNER_STRENGTH_QUERY, 1) X(FUNC_HPMP_STRENGTH_UPGRADE, 2)
// clang-format on
namespace INNER_STRENGTH_FUNCID {
NAMED_TABLE(int, INNER_STRENGTH_FUNCID_LIST)
} // namespace INNER_STRENGTH_FUNCID
#undef INNER_STRENGTH_FUNCID_LIST

// Divine-outfit treasure draw.
// clang-format off
#define EQUIP_LUCK_DRAW_FUNCID_LIST(X)                                              \
    X(FUN_BASE_INFO, 1)                                                             \
    X(FUN_CHG_INFO, 2)                                                              \
    X(FUN_DRAW_HISTORY, 3)                                                          \
    X(FUN_SHOW_SCORE_SHOP, 4)                                                       \
    X(FUN_SCORE_EXCHANGE_HISTORY, 5)                                                \
    X(FUN_ITEM_DRAW, 6)                                                             \
    X(FUN_YB_DRAW, 7)                                                               \
    X(FUN_YB_TENDRAW, 8)                                                            \
    X(FUN_SCORE_EXCHANGE_ITEM, 9)
// clang-format on
namespace EQUIP_LUCK_DRAW_FUNCID {
NAMED_TABLE(int, EQUIP_LUCK_DRAW_FUNCID_LIST)
} // namespace EQUIP_LUCK_DRAW_FUNCID
#undef EQUIP_LUCK_DRAW_FUNCID_LIST

// Welfare rewards: opening-day targets, online-time and level gifts, sign-in.
// clang-format off
#define REWARD_FUNCTION_ID_LIST(X)                                                  \
    X(Require_BaseConfig, 1)                                                        \
    X(Return_ChangeData, 2)                                                         \
    X(Get_Reward, 3)                                                                \
    X(Get_Config_Or_ReTroactive, 4)                                                 \
    X(One_Key_ReTroactive, 6)
// clang-format on
namespace REWARD_FUNCTION_ID {
NAMED_TABLE(int, REWARD_FUNCTION_ID_LIST)
} // namespace REWARD_FUNCTION_ID
#undef REWARD_FUNCTION_ID_LIST

// Cooperative challenge.
// clang-format off
#define CHALLENGE_FUNCID_LIST(X)                                                    \
    X(SEND_CHALLENGE_BASE, 1)                                                       \
    X(SEND_CHALLENGE_INFO, 2)                                                       \
    X(REQ_CHALLENGE_REWARD, 3)                                                      \
    X(DELETE_CHALLENGE, 4)                                                          \
    X(SEND_TIP_INFO, 5)                                                             \
    X(REQ_SEND_URGING, 6)
// clang-format on
namespace CHALLENGE_FUNCID {
NAMED_TABLE(int, CHALLENGE_FUNCID_LIST)
} // namespace CHALLENGE_FUNCID
#undef CHALLENGE_FUNCID_LIST

// VIP rewards.
// clang-format off
#define VIP_FUNCID_LIST(X)                                                          \
    X(VIP_REWARD_BASE_INFO, 1)                                                      \
    X(VIP_REWARD_CHANGE_INFO, 2)                                                    \
    X(VIP_BASE_INFO, 3)                                                             \
    X(VIP_CHANGE_INFO, 4)                                                           \
    X(VIP_GET_REWARD, 5)                                                            \
    X(VIP_REWARD_GET_REWARD, 6)
// clang-format on
namespace VIP_FUNCID {
NAMED_TABLE(int, VIP_FUNCID_LIST)
} // namespace VIP_FUNCID
#undef VIP_FUNCID_LIST

// Recharge and first recharge.
// clang-format off
#define RECHARGE_FUNCID_LIST(X)                                                     \
    X(RECHARGE_CONFIG, 1)                                                           \
    X(RECHARGE_CHANGE, 2)                                                           \
    X(FIRST_RECHARGE_BASE_INFO, 3)                                                  \
    X(FUN_GET_RECHARGE_MODE, 4)                                                     \
    X(FIRST_RECHARGE_CHG_INFO, 5)                                                   \
    X(DRAW_FIRST_RECHARGE, 6)
// clang-format on
namespace RECHARGE_FUNCID {
NAMED_TABLE(int, RECHARGE_FUNCID_LIST)
} // namespace RECHARGE_FUNCID
#undef RECHARGE_FUNCID_LIST

// Claim states of first recharge and the VIP packs (the game server's).
// clang-format off
#define BTN_STATE_LIST(X) X(STATUS_NOT_DRAW, 0) X(STATUS_CAN_DRAW, 1) X(STATUS_HAVE_DRAW, 2)
// clang-format on
namespace BtnState {
NAMED_TABLE(int, BTN_STATE_LIST)
} // namespace BtnState
#undef BTN_STATE_LIST

// Bag and storage extension.
// clang-format off
#define EXTEND_CAPACITY_FUNCID_LIST(X)                                              \
    X(QUERY_BAG_EXTENDCONFIG, 1)                                                    \
    X(QUERY_BAG_EXTENDINFO, 2)                                                      \
    X(QUERY_STORAGE_EXTENDCONFIG, 3)                                                \
    X(QUERY_STORAGE_EXTENDINFO, 4)                                                  \
    X(REQ_BAG_EXTEND, 5)                                                            \
    X(REQ_STORAGE_EXTEND, 6)
// clang-format on
namespace EXTEND_CAPACITY_FUNCID {
NAMED_TABLE(int, EXTEND_CAPACITY_FUNCID_LIST)
} // namespace EXTEND_CAPACITY_FUNCID
#undef EXTEND_CAPACITY_FUNCID_LIST

// The recharge and spending activities.
// clang-format off
#define RECHARGE_ACTIVITY_FUNCID_LIST(X) X(RECHARGE_CONFIG, 1) X(RECHARGE_CHANGE, 2) X(RECHARGE_GETREWARD, 3)
// clang-format on
namespace RECHARGE_ACTIVITY_FUNCID {
NAMED_TABLE(int, RECHARGE_ACTIVITY_FUNCID_LIST)
} // namespace RECHARGE_ACTIVITY_FUNCID
#undef RECHARGE_ACTIVITY_FUNCID_LIST

// Daily liveness.
// clang-format off
#define LIVENESS_FUNCID_LIST(X)                                                                        \
    X(FUN_BASE_INFO, 1) X(FUN_CHG_INFO, 2) X(FUN_SINGLE_CHG_INFO, 3) X(FUN_DRAW_GIFT, 4) X(FUN_DRAW_GOTO, 5) \
        X(FUN_DRAW_PHASE_GIFT, 6)
// clang-format on
namespace LIVENESS_FUNCID {
NAMED_TABLE(int, LIVENESS_FUNCID_LIST)
} // namespace LIVENESS_FUNCID
#undef LIVENESS_FUNCID_LIST

// Mystery shop.
// clang-format off
#define RANDOM_SHOP_FUNCID_LIST(X)                                                  \
    X(FUNC_SHOP_INFO, 1)                                                            \
    X(FUNC_REFRESH_SHOP, 2)                                                         \
    X(FUNC_BUY_ITEM, 3)                                                             \
    X(FUNC_CLOSE_WIN, 4)
// clang-format on
namespace RANDOM_SHOP_FUNCID {
NAMED_TABLE(int, RANDOM_SHOP_FUNCID_LIST)
} // namespace RANDOM_SHOP_FUNCID
#undef RANDOM_SHOP_FUNCID_LIST

// Underground mine.
// clang-format off
#define UNDERGROUND_MINE_FUNCID_LIST(X)                                             \
    X(FUNC_ID_SEND_BASECONFIG, 1)                                                   \
    X(FUNC_ID_SEND_CHANGEINFO, 2)                                                   \
    X(FUNC_ID_ENTER_UNDERGROUND, 3)
// clang-format on
namespace UNDERGROUND_MINE_FUNCID {
NAMED_TABLE(int, UNDERGROUND_MINE_FUNCID_LIST)
} // namespace UNDERGROUND_MINE_FUNCID
#undef UNDERGROUND_MINE_FUNCID_LIST

// Funds.
// clang-format off
#define FUNDS_FUNCID_LIST(X) X(FUNDS_CONFIG, 1) X(FUNDS_CHANGE, 2) X(FUNDS_BUY, 3) X(FUNDS_GETREWARD, 4)
// clang-format on
namespace FUNDS_FUNCID {
NAMED_TABLE(int, FUNDS_FUNCID_LIST)
} // namespace FUNDS_FUNCID
#undef FUNDS_FUNCID_LIST

// Role information (the blacklist's role brief).
// clang-format off
#define BLACK_LIST_FUNCID_LIST(X) X(FUN_ROLE_BRIEF, 1)
// clang-format on
namespace BLACK_LIST_FUNCID {
NAMED_TABLE(int, BLACK_LIST_FUNCID_LIST)
} // namespace BLACK_LIST_FUNCID
#undef BLACK_LIST_FUNCID_LIST

// The friends' JSON functions (module 46): recommendations and the kill history.
// clang-format off
#define FRIEND_EXT_FUNCID_LIST(X) X(FUNC_TJHY, 1) X(FUNC_CRJL, 2)
// clang-format on
namespace FRIEND_EXT_FUNCID {
NAMED_TABLE(int, FRIEND_EXT_FUNCID_LIST)
} // namespace FRIEND_EXT_FUNCID
#undef FRIEND_EXT_FUNCID_LIST

// Guild operations of CM_GUILD_OP and SM_GUILD_OP_RESULT.
// clang-format off
#define GUILD_OP_CODE_LIST(X)                                                       \
    X(GOP_GET_ALL_GUILD_INFO, 1)                                                    \
    X(GOP_GET_VERSION_INFO, 2)                                                      \
    X(GOP_GET_MEMBER, 3)                                                            \
    X(GOP_GET_RECRUIT, 4)                                                           \
    X(GOP_ADD_MEMBER_FROMREQ, 5)                                                    \
    X(GOP_REFUSE_REQ, 6)                                                            \
    X(GOP_CANCEL_REQ, 7)                                                            \
    X(GOP_REQ_JOIN, 8)                                                              \
    X(GOP_LEAVE_GUILD, 9)                                                           \
    X(GOP_DEL_MEMBER, 10)                                                           \
    X(GOP_MOVE_MEMBER, 11)                                                          \
    X(GOP_REQ_DISBAND, 12)                                                          \
    X(GOP_POWER_CHG, 13)                                                            \
    X(GOP_CREAT_GUILD, 14)
// clang-format on
namespace GuildOpCode {
NAMED_TABLE(int, GUILD_OP_CODE_LIST)
} // namespace GuildOpCode
#undef GUILD_OP_CODE_LIST

// Results of the guild operations.
// clang-format off
#define GUILD_OP_RES_CODE_LIST(X) X(RES_SUCCESS, 0) X(RES_SAME_VERSION, 1)
// clang-format on
namespace GuildOpResCode {
NAMED_TABLE(int, GUILD_OP_RES_CODE_LIST)
} // namespace GuildOpResCode
#undef GUILD_OP_RES_CODE_LIST

// Guild member titles.
// clang-format off
#define MEMBER_TITLE_ID_LIST(X) X(GUILD_CHIEF_TITLEID, 1) X(GUILD_MANAGER_TITLEID, 2) X(GUILD_NORMAL_TITLEID, 3)
// clang-format on
namespace MemberTitleID {
NAMED_TABLE(int, MEMBER_TITLE_ID_LIST)
} // namespace MemberTitleID
#undef MEMBER_TITLE_ID_LIST

// The guild title of another player's equipment check.
// clang-format off
#define GUILD_TITLE_NAME_LIST(X) X(TITLENAME_CHIEF, 1) X(TITLENAME_MANAGER, 2) X(TITLENAME_NORMAL, 3)
// clang-format on
namespace GuildTitleName {
NAMED_TABLE(int, GUILD_TITLE_NAME_LIST)
} // namespace GuildTitleName
#undef GUILD_TITLE_NAME_LIST

// Friend operations of CM_FRIEND_OP and SM_FRIEND_OP_RESULT.
// clang-format off
#define FRIEND_OP_CODE_LIST(X)                                                      \
    X(FOP_ADD_FRIEND, 1)                                                            \
    X(FOP_DEL_FRIEND, 2)                                                            \
    X(FOP_UP_ONLINE, 3)                                                             \
    X(FOP_REQ_ADD, 4)                                                               \
    X(FOP_IGNORE_ADD, 5)                                                            \
    X(FOP_REQADDFRIEND_LIST, 6)                                                     \
    X(FOP_FRIEND_LIST, 7)
// clang-format on
namespace FriendOpCode {
NAMED_TABLE(int, FRIEND_OP_CODE_LIST)
} // namespace FriendOpCode
#undef FRIEND_OP_CODE_LIST

// Kinds of SM_CLIENT_CONFIG.
// clang-format off
#define CLIENT_CONFIG_TYPE_LIST(X) X(title, 1)
// clang-format on
namespace ClientConfigType {
NAMED_TABLE(int, CLIENT_CONFIG_TYPE_LIST)
} // namespace ClientConfigType
#undef CLIENT_CONFIG_TYPE_LIST

class MainPlayerModelEx : public engine::Node {
public:
    // Floating tips of the blacklist add.
    static constexpr const char* kTipAlreadyBlocked = "该玩家已被拉黑！";
    static constexpr const char* kTipBlackListFull = "黑名单列表已满！";

    // Created on the first call: empty records, eight listeners, and the
    // guild boss, inner strength and HP/MP strength queries sent.
    static MainPlayerModelEx* getInstance();
    // Removes the listeners, stops both countdowns and forgets the cache; the
    // next getInstance starts afresh.
    static void destroyInstance();
    static void releaseInstance() { destroyInstance(); }
    static bool hasInstance() { return instance_ != nullptr; }

    // --- JSON records (null: none yet)
    const nlohmann::json& getBagExtendConfigInfo() const { return record(BagExtendConfig); }
    const nlohmann::json& getBagExtendChangeInfo() const { return record(BagExtendChange); }
    const nlohmann::json& getStorageExtendConfigInfo() const { return record(StorageExtendConfig); }
    const nlohmann::json& getStorageLevelExtendConfigInfo() const;
    const nlohmann::json& getStorageLevelExtendMaxNum() const;
    const nlohmann::json& getStorageVipExtendConfigInfo() const;
    const nlohmann::json& getStorageVipExtendMaxNum() const;
    const nlohmann::json& getStorageYBExtendMaxNum() const;
    const nlohmann::json& getStorageYBExtendNeedYBOnce() const;
    const nlohmann::json& getStorageYBExtendNumOnce() const;
    const nlohmann::json& getStorageExtendInfo() const { return record(StorageExtendChange); }
    const nlohmann::json& getStorageCurYBExtendedNum() const;
    const nlohmann::json& getCooperateConfigInfo() const { return record(CooperateConfig); }
    const nlohmann::json& getCooperateChangeInfo() const { return record(CooperateChange); }
    const nlohmann::json& getGuildBossConfigInfo() const { return record(GuildBossConfig); }
    const nlohmann::json& getGuildBossRedStoneFlag() const { return boss_flag; }
    const nlohmann::json& getUnderGroundMineBaseConfig() const { return record(UnderGroundMineConfig); }
    const nlohmann::json& getRechargeConfigInfo() const { return record(RechargeConfig); }
    const nlohmann::json& getRechargeChangeInfo() const { return record(RechargeChange); }
    const nlohmann::json& getFristRechargeConfigInfo() const { return record(FirstRechargeConfig); }
    const nlohmann::json& getRechargeModeInfo() const { return record(RechargeMode); }
    const nlohmann::json& getMysteryConfigInfo() const { return record(MysteryShopConfig); }
    const nlohmann::json& getOpenServerRewardConfigInfo(int day) const;
    const nlohmann::json& getRightServerRewardConfigInfo(int day) const;
    const nlohmann::json& getOpenServerRewardChangeInfo() const { return record(OpenServerRewardChange); }
    const nlohmann::json& getOnlineRewardConfigInfo() const { return record(OnlineRewardConfig); }
    const nlohmann::json& getOnlineRewardChangeInfo() const { return record(OnlineRewardChange); }
    const nlohmann::json& getLevelRewardConfigInfo() const { return record(LevelRewardConfig); }
    const nlohmann::json& getLevelRewardChangeInfo() const { return record(LevelRewardChange); }
    const nlohmann::json& getSignRewardConfigInfo() const { return record(SignRewardConfig); }
    const nlohmann::json& getSignRewardChangeInfo() const { return record(SignRewardChange); }
    const nlohmann::json& getDayActiveConfigInfo() const { return record(DayActiveConfig); }
    const nlohmann::json& getDayActiveChangeInfo() const { return record(DayActiveChange); }
    const nlohmann::json& getDayActiveTaskChangeInfo(int idx) const;
    const nlohmann::json& getShenzhuangbaozangConfigInfo() const { return record(EquipLuckDrawConfig); }
    const nlohmann::json& getShenzhuangbaozangChangeInfo() const { return record(EquipLuckDrawChange); }
    const nlohmann::json& getShenzhuangbaozangLotteryHistoryInfo() const
    {
        return record(EquipLuckDrawHistory);
    }
    const nlohmann::json& getShenzhuangbaozangScoreShopConfigInfo() const
    {
        return record(EquipLuckDrawScoreShop);
    }
    const nlohmann::json& getShenzhuangbaozangScoreExchangeHistoryInfo() const
    {
        return record(EquipLuckDrawScoreExchange);
    }
    // VIP replies are not kept: always none, the welfare centre asks the server.
    const nlohmann::json& getVipRewardConfigInfo() const { return record(VipRewardConfig); }
    const nlohmann::json& getVipRewardChangeInfo() const { return none(); }
    const nlohmann::json& getFundsRewardConfigInfo() const { return record(FundsConfig); }
    const nlohmann::json& getSingleRechargeConfigInfo() const { return record(SingleRechargeConfig); }
    const nlohmann::json& getTotalRechargeConfigInfo() const { return record(TotalRechargeConfig); }
    const nlohmann::json& getConsumeYBConfigInfo() const { return record(ConsumeYBConfig); }
    const nlohmann::json& getConsumeBindConfigInfo() const { return record(ConsumeBindYBConfig); }
    const nlohmann::json& getInnerStrengthConfigInfo() const { return record(InnerStrengthConfig); }
    const nlohmann::json& getHPMPStrengthConfigInfo() const { return record(HPMPStrengthConfig); }
    // The query's "curTotalExp" or the last SM_INTVALUE_CHANGED, whichever came last.
    const nlohmann::json& getPlayerCurInnerStrengthExpValue() const { return innerStrengthExpValue; }

    // --- the core's player model (0 without a character)
    int getBagCapacity() const;
    int getStorageCapacity() const;
    int getBagMaxCapacity() const;
    int getStorageMaxCapacity() const;

    // --- guild
    const std::optional<std::string>& getChiefName() const { return chiefName; }
    const std::optional<std::vector<tolv::GuildMemberInfo>>& getMemberListInfoVer() const
    {
        return memberListInfoVer;
    }
    const std::optional<std::vector<tolv::GuildRecruitInfo>>& getrecruitPlayerInfoVec() const
    {
        return recruitPlayerInfoVec;
    }

    // --- titles
    const nlohmann::json& getTitleConfigInfo() const { return titleConfigInfo; }
    const nlohmann::json& getSingleTitleInfo(int titleID) const;
    // {"id", "endTime"} of an owned title; none for one not owned.
    const nlohmann::json& getTitleState(int titleID) const;

    // --- countdowns, in seconds
    long long getCooperateTimeCountDown() const { return TimeCountDown; }
    long long getMysteryLeftTime() const { return mysteryShopLeftTime; }
    bool isCooperateCountDownRunning() const;
    bool isMysteryCountDownRunning() const;

    // "uniqueID" of the last-login account record; "" without one.
    std::string getUniqueID() const;

    // --- red dots
    bool showFriendRedPoint() const;
    bool showFriendViewRedPoint() const;
    bool ShowGuildViewRedPoint() const;
    bool showGuilsBossRedPoint() const;

    std::string typeName() const override { return "MainPlayerModelEx"; }

private:
    MainPlayerModelEx();
    ~MainPlayerModelEx() override = default;

    enum Record {
        BagExtendConfig,
        BagExtendChange,
        StorageExtendConfig,
        StorageExtendChange,
        CooperateConfig,
        CooperateChange,
        GuildBossConfig,
        UnderGroundMineConfig,
        RechargeConfig,
        RechargeChange,
        FirstRechargeConfig,
        RechargeMode,
        MysteryShopConfig,
        OpenServerRewardChange,
        OnlineRewardConfig,
        OnlineRewardChange,
        LevelRewardConfig,
        LevelRewardChange,
        SignRewardConfig,
        SignRewardChange,
        DayActiveConfig,
        DayActiveChange,
        EquipLuckDrawConfig,
        EquipLuckDrawChange,
        EquipLuckDrawHistory,
        EquipLuckDrawScoreShop,
        EquipLuckDrawScoreExchange,
        FundsConfig,
        SingleRechargeConfig,
        TotalRechargeConfig,
        ConsumeYBConfig,
        ConsumeBindYBConfig,
        VipRewardConfig,
        InnerStrengthConfig,
        HPMPStrengthConfig,
        RecordCount
    };
    // What a (module, function) reply does.
    enum class Kind { Record, OpenServerDay, DayActiveTask, GuildBossFlag, RoleBrief };
    struct Route {
        int moduleID;
        int funcID;
        Kind kind;
        Record record; // for Kind::Record
    };
    static const Route* findRoute(int moduleID, int funcID);
    static const nlohmann::json& none();
    const nlohmann::json& record(Record r) const { return records_[r]; }
    const nlohmann::json& storageConfigField(const char* key) const;

    void addListeners();
    void removeListeners();
    void sendCreationRequests();

    void onRecvJsonMsg(tolv::MsgObject* msg);
    void storeRecord(Record r, nlohmann::json value);
    void onFriendOpResultInfo(tolv::MsgObject* msg);
    void onGuildOpResultInfo(tolv::MsgObject* msg);
    void onRecvTitleListInfo(tolv::MsgObject* msg);
    void onRecvClientConfigInfo(tolv::MsgObject* msg);
    void onAddTitle(tolv::MsgObject* msg);
    void intValueChanged(tolv::MsgObject* msg);
    void playerGuildInfo(tolv::MsgObject* msg);
    void blackListBrife(const nlohmann::json& brief);
    void setTitleState(long long titleID, long long endTime);

    void startCooperateCountDown(const nlohmann::json* limitSecond);
    void TimeCountDownFunc();
    void mysteryTimeCountDown(const nlohmann::json* seconds);
    void startTimer(const char* key, void (MainPlayerModelEx::*tick)());
    void stopTimer(const char* key);
    void mysteryTick();

    std::array<nlohmann::json, RecordCount> records_;
    std::map<int, nlohmann::json> openServerRewardConfigInfo;
    std::map<int, nlohmann::json> openServerRightRewardConfigInfo;
    std::map<int, nlohmann::json> dayActiveTaskChangeInfo;
    nlohmann::json boss_flag;

    std::vector<std::string> friendApplyListTb;
    long long recruitNum = 0;
    std::optional<std::vector<tolv::GuildRecruitInfo>> recruitPlayerInfoVec;
    std::optional<std::vector<tolv::GuildMemberInfo>> memberListInfoVer;
    std::optional<std::string> chiefName;

    std::map<long long, nlohmann::json> titleStateInfo;
    nlohmann::json titleConfigInfo;
    std::map<long long, nlohmann::json> singleTitleInfo;

    // The countdowns' timers are keyed on this node in the director's scheduler.
    static constexpr const char* TimeOut = "TimeOut";
    static constexpr const char* timeCountDown = "timeCountDown";
    long long TimeCountDown = 0;
    long long mysteryShopLeftTime = 0;

    nlohmann::json innerStrengthExpValue;

    static MainPlayerModelEx* instance_;
};
