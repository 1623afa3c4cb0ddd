#include "src/app/models/MainPlayerModelEx.h"

#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/net/NetManager.h"
#include "engine/scene/Director.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"

#include <cmath>

MainPlayerModelEx* MainPlayerModelEx::instance_ = nullptr;

namespace {

// The member of an object, or null for a missing member or a value that is no object.
const nlohmann::json* member(const nlohmann::json& value, const char* key)
{
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// A whole number, also when the server writes it with a zero fraction.
std::optional<long long> wholeNumber(const nlohmann::json* value)
{
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return value->get<long long>();
    if (value->is_number_float()) {
        double d = value->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return static_cast<long long>(d);
    }
    return std::nullopt;
}

const nlohmann::json& keyed(const std::map<int, nlohmann::json>& records, int key)
{
    static const nlohmann::json kNone;
    auto it = records.find(key);
    return it == records.end() ? kNone : it->second;
}

void postTip(const char* text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

engine::Scheduler& scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

} // namespace

// --- which reply goes where

const MainPlayerModelEx::Route* MainPlayerModelEx::findRoute(int moduleID, int funcID)
{
    using namespace ModuleID;
    static const Route kRoutes[] = {
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDCONFIG, Kind::Record,
         BagExtendConfig},
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_BAG_EXTENDINFO, Kind::Record,
         BagExtendChange},
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDCONFIG, Kind::Record,
         StorageExtendConfig},
        {MODULE_ID_EXTEND_CAPACITY, EXTEND_CAPACITY_FUNCID::QUERY_STORAGE_EXTENDINFO, Kind::Record,
         StorageExtendChange},
        {MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, Kind::Record, CooperateConfig},
        {MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::SEND_CHALLENGE_INFO, Kind::Record, CooperateChange},
        {MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_BASE_INFO, Kind::Record, GuildBossConfig},
        {MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_HOT_INFO, Kind::GuildBossFlag, RecordCount},
        {MODULE_ID_UNDERGROUND_MINE, UNDERGROUND_MINE_FUNCID::FUNC_ID_SEND_BASECONFIG, Kind::Record,
         UnderGroundMineConfig},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CONFIG, Kind::Record, RechargeConfig},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CHANGE, Kind::Record, RechargeChange},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::FIRST_RECHARGE_BASE_INFO, Kind::Record, FirstRechargeConfig},
        {MODULE_ID_RECHARGE, RECHARGE_FUNCID::FUN_GET_RECHARGE_MODE, Kind::Record, RechargeMode},
        {MODULE_ID_RANDOM_SHOP, RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO, Kind::Record, MysteryShopConfig},
        {MODULE_ID_ACTIVITY_OPENSERVER, REWARD_FUNCTION_ID::Require_BaseConfig, Kind::OpenServerDay,
         RecordCount},
        {MODULE_ID_ACTIVITY_OPENSERVER, REWARD_FUNCTION_ID::Return_ChangeData, Kind::Record,
         OpenServerRewardChange},
        {MODULE_ID_ONLINE_GIFT, REWARD_FUNCTION_ID::Require_BaseConfig, Kind::Record, OnlineRewardConfig},
        {MODULE_ID_ONLINE_GIFT, REWARD_FUNCTION_ID::Return_ChangeData, Kind::Record, OnlineRewardChange},
        {MODULE_ID_LEVEL_GIFT, REWARD_FUNCTION_ID::Require_BaseConfig, Kind::Record, LevelRewardConfig},
        {MODULE_ID_LEVEL_GIFT, REWARD_FUNCTION_ID::Return_ChangeData, Kind::Record, LevelRewardChange},
        {MODULE_ID_SIGN, REWARD_FUNCTION_ID::Require_BaseConfig, Kind::Record, SignRewardConfig},
        {MODULE_ID_SIGN, REWARD_FUNCTION_ID::Return_ChangeData, Kind::Record, SignRewardChange},
        {MODULE_ID_LIVENESS, LIVENESS_FUNCID::FUN_BASE_INFO, Kind::Record, DayActiveConfig},
        {MODULE_ID_LIVENESS, LIVENESS_FUNCID::FUN_CHG_INFO, Kind::Record, DayActiveChange},
        {MODULE_ID_LIVENESS, LIVENESS_FUNCID::FUN_SINGLE_CHG_INFO, Kind::DayActiveTask, RecordCount},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_BASE_INFO, Kind::Record, EquipLuckDrawConfig},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_CHG_INFO, Kind::Record, EquipLuckDrawChange},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_DRAW_HISTORY, Kind::Record,
         EquipLuckDrawHistory},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_SHOW_SCORE_SHOP, Kind::Record,
         EquipLuckDrawScoreShop},
        {MODULE_ID_EQUIP_LUCK_DRAW, EQUIP_LUCK_DRAW_FUNCID::FUN_SCORE_EXCHANGE_HISTORY, Kind::Record,
         EquipLuckDrawScoreExchange},
        {MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CONFIG, Kind::Record, FundsConfig},
        {MODULE_ID_ACTIVITY_SINGLE_RECHARGE, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG, Kind::Record,
         SingleRechargeConfig},
        {MODULE_ID_ACTIVITY_TOTAL_RECHARGE, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG, Kind::Record,
         TotalRechargeConfig},
        {MODULE_ID_ACTIVITY_CONSUME_YB, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG, Kind::Record,
         ConsumeYBConfig},
        {MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG, Kind::Record,
         ConsumeBindYBConfig},
        {MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_BASE_INFO, Kind::Record, VipRewardConfig},
        {MODULE_ID_INNER_STRENGTH, INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY, Kind::Record,
         InnerStrengthConfig},
        {MODULE_ID_HPMP_STRENGTH, HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY, Kind::Record,
         HPMPStrengthConfig},
        {MODULE_ID_ROLE_INFO, BLACK_LIST_FUNCID::FUN_ROLE_BRIEF, Kind::RoleBrief, RecordCount},
    };
    for (const auto& route : kRoutes)
        if (route.moduleID == moduleID && route.funcID == funcID) return &route;
    return nullptr;
}

const nlohmann::json& MainPlayerModelEx::none()
{
    static const nlohmann::json kNone;
    return kNone;
}

// --- life

MainPlayerModelEx::MainPlayerModelEx()
{
    for (Record r :
         {BagExtendConfig, BagExtendChange, StorageExtendConfig, StorageExtendChange, CooperateChange})
        records_[r] = nlohmann::json::object();
}

MainPlayerModelEx* MainPlayerModelEx::getInstance()
{
    if (!instance_) {
        instance_ = new MainPlayerModelEx();
        instance_->retain();
        instance_->addListeners();
        instance_->sendCreationRequests();
    }
    return instance_;
}

void MainPlayerModelEx::destroyInstance()
{
    if (!instance_) return;
    engine::RefPtr<MainPlayerModelEx> cache(instance_);
    instance_ = nullptr;
    cache->removeListeners();
    cache->stopTimer(TimeOut);
    cache->stopTimer(timeCountDown);
    cache->release();
}

void MainPlayerModelEx::sendCreationRequests()
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GUILD_BOSS, GUILDBOSS_FUNCID::FUN_BASE_INFO);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_INNER_STRENGTH,
                             INNER_STRENGTH_FUNCID::FUNC_INNER_STRENGTH_QUERY);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_HPMP_STRENGTH,
                             HPMP_STRENGTH_FUNCID::FUNC_HPMP_STRENGTH_QUERY);
}

namespace {
struct ListenerRow {
    int msgId;
    void (MainPlayerModelEx::*handler)(tolv::MsgObject*);
};
} // namespace

void MainPlayerModelEx::addListeners()
{
    const ListenerRow rows[] = {
        {NetMsgID::SM_ACK_JSONFUNCTION, &MainPlayerModelEx::onRecvJsonMsg},
        {NetMsgID::SM_FRIEND_OP_RESULT, &MainPlayerModelEx::onFriendOpResultInfo},
        {NetMsgID::SM_GUILD_OP_RESULT, &MainPlayerModelEx::onGuildOpResultInfo},
        {NetMsgID::SM_TITLE_LIST, &MainPlayerModelEx::onRecvTitleListInfo},
        {NetMsgID::SM_CLIENT_CONFIG, &MainPlayerModelEx::onRecvClientConfigInfo},
        {NetMsgID::SM_TITLE_ADD, &MainPlayerModelEx::onAddTitle},
        {NetMsgID::SM_INTVALUE_CHANGED, &MainPlayerModelEx::intValueChanged},
        {NetMsgID::SM_PLAYER_GUILD_INFO, &MainPlayerModelEx::playerGuildInfo},
    };
    auto* center = tolv::MsgCenter::getInstance();
    for (const auto& row : rows)
        center->addNetMsgListener(row.msgId, this, [this, handler = row.handler](int, tolv::MsgObject* msg) {
            (this->*handler)(msg);
        });
}

void MainPlayerModelEx::removeListeners()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
}

// --- JSON records

void MainPlayerModelEx::onRecvJsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply) return;
    const Route* route =
        findRoute(static_cast<int>(reply->getModuleID()), static_cast<int>(reply->getFuncID()));
    if (!route) return;
    nlohmann::json value = JsonMsg_replyData(reply->getJsonData());

    switch (route->kind) {
    case Kind::Record:
        storeRecord(route->record, std::move(value));
        break;
    case Kind::OpenServerDay:
        if (auto day = wholeNumber(member(value, "openday"))) {
            nlohmann::json right = nlohmann::json::object();
            for (const char* key : {"showid", "showtype"})
                if (const auto* field = member(value, key)) right[key] = *field;
            openServerRightRewardConfigInfo[static_cast<int>(*day)] = std::move(right);
            openServerRewardConfigInfo[static_cast<int>(*day)] = std::move(value);
        }
        break;
    case Kind::DayActiveTask:
        if (auto idx = wholeNumber(member(value, "idx")))
            dayActiveTaskChangeInfo[static_cast<int>(*idx)] = std::move(value);
        break;
    case Kind::GuildBossFlag:
        if (!value.is_null()) {
            const auto* flag = member(value, "flag");
            boss_flag = flag ? *flag : nlohmann::json();
        }
        break;
    case Kind::RoleBrief:
        if (value.is_object()) blackListBrife(value);
        break;
    }
}

void MainPlayerModelEx::storeRecord(Record r, nlohmann::json value)
{
    records_[r] = std::move(value);
    const nlohmann::json& stored = records_[r];
    // A reply that did not decode changes nothing beyond its record.
    if (stored.is_null()) return;
    switch (r) {
    case CooperateConfig:
        startCooperateCountDown(member(stored, "LimitSecond"));
        break;
    case MysteryShopConfig:
        mysteryTimeCountDown(member(stored, "leftsecond"));
        break;
    case InnerStrengthConfig: {
        const auto* exp = member(stored, "curTotalExp");
        innerStrengthExpValue = exp ? *exp : nlohmann::json();
        break;
    }
    default:
        break;
    }
}

const nlohmann::json& MainPlayerModelEx::storageConfigField(const char* key) const
{
    const auto* field = member(record(StorageExtendConfig), key);
    return field ? *field : none();
}

const nlohmann::json& MainPlayerModelEx::getStorageLevelExtendConfigInfo() const
{
    return storageConfigField("LevelExtend");
}
const nlohmann::json& MainPlayerModelEx::getStorageLevelExtendMaxNum() const
{
    return storageConfigField("LevelExtendMaxNum");
}
const nlohmann::json& MainPlayerModelEx::getStorageVipExtendConfigInfo() const
{
    return storageConfigField("VipExtend");
}
const nlohmann::json& MainPlayerModelEx::getStorageVipExtendMaxNum() const
{
    return storageConfigField("VipExtendMaxNum");
}
const nlohmann::json& MainPlayerModelEx::getStorageYBExtendMaxNum() const
{
    return storageConfigField("YBExtendMaxNum");
}
const nlohmann::json& MainPlayerModelEx::getStorageYBExtendNeedYBOnce() const
{
    return storageConfigField("YBExtendNeedYB");
}
const nlohmann::json& MainPlayerModelEx::getStorageYBExtendNumOnce() const
{
    return storageConfigField("YBExtendNum");
}
const nlohmann::json& MainPlayerModelEx::getStorageCurYBExtendedNum() const
{
    const auto* field = member(record(StorageExtendChange), "CurYBExtendNum");
    return field ? *field : none();
}

const nlohmann::json& MainPlayerModelEx::getOpenServerRewardConfigInfo(int day) const
{
    return keyed(openServerRewardConfigInfo, day);
}
const nlohmann::json& MainPlayerModelEx::getRightServerRewardConfigInfo(int day) const
{
    return keyed(openServerRightRewardConfigInfo, day);
}
const nlohmann::json& MainPlayerModelEx::getDayActiveTaskChangeInfo(int idx) const
{
    return keyed(dayActiveTaskChangeInfo, idx);
}

// --- countdowns

bool MainPlayerModelEx::isCooperateCountDownRunning() const
{
    return scheduler().isScheduled(TimeOut, this);
}
bool MainPlayerModelEx::isMysteryCountDownRunning() const
{
    return scheduler().isScheduled(timeCountDown, this);
}

void MainPlayerModelEx::startTimer(const char* key, void (MainPlayerModelEx::*tick)())
{
    // The first tick one second from now, then every second; the same key
    // replaces a running timer.
    scheduler().schedule(
        [this, tick](float) {
            engine::RefPtr<MainPlayerModelEx> keep(this);
            (this->*tick)();
        },
        this, 1.f, engine::Scheduler::kRepeatForever, 1.f, key);
}

void MainPlayerModelEx::stopTimer(const char* key)
{
    scheduler().unschedule(key, this);
}

void MainPlayerModelEx::startCooperateCountDown(const nlohmann::json* limitSecond)
{
    stopTimer(TimeOut);
    auto seconds = wholeNumber(limitSecond);
    // Without a time limit there is nothing to count down, and no reward to ask for.
    TimeCountDown = seconds.value_or(0);
    if (seconds) startTimer(TimeOut, &MainPlayerModelEx::TimeCountDownFunc);
}

void MainPlayerModelEx::TimeCountDownFunc()
{
    --TimeCountDown;
    if (TimeCountDown > 0) return;
    stopTimer(TimeOut);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_COOPERATE_CHALLENGE, CHALLENGE_FUNCID::REQ_CHALLENGE_REWARD);
}

void MainPlayerModelEx::mysteryTimeCountDown(const nlohmann::json* seconds)
{
    stopTimer(timeCountDown);
    auto left = wholeNumber(seconds);
    mysteryShopLeftTime = left.value_or(0);
    if (left) startTimer(timeCountDown, &MainPlayerModelEx::mysteryTick);
}

void MainPlayerModelEx::mysteryTick()
{
    --mysteryShopLeftTime;
    if (mysteryShopLeftTime <= 0) stopTimer(timeCountDown);
}

// --- friends and guild

void MainPlayerModelEx::onFriendOpResultInfo(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_FriendOpResult>(msg);
    if (!result) return;
    const auto op = result->getOpID();
    if (op == FriendOpCode::FOP_REQ_ADD) {
        friendApplyListTb.push_back(result->getTargName());
    } else if (op == FriendOpCode::FOP_ADD_FRIEND || op == FriendOpCode::FOP_IGNORE_ADD) {
        std::erase(friendApplyListTb, result->getTargName());
    } else if (op == FriendOpCode::FOP_REQADDFRIEND_LIST) {
        for (const auto& role : result->getRoleInfoVec()) friendApplyListTb.push_back(role.getRoleName());
    }
}

void MainPlayerModelEx::onGuildOpResultInfo(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_GuildOpResult>(msg);
    if (!result) return;
    const auto op = result->getOpID();
    if (op == GuildOpCode::GOP_GET_ALL_GUILD_INFO) {
        recruitNum = 0;
        boss_flag = 0;
    } else if (op == GuildOpCode::GOP_GET_VERSION_INFO) {
        const auto* player = tolv::MainPlayerModel::getInstance();
        if (!player) return;
        const int local = player->getRecruitInfoVersion();
        if (local == result->getGuildVersionInfo().getRecruitVersion()) return;
        auto request = tolv::CM_GuildOp::create();
        request->setOpID(GuildOpCode::GOP_GET_RECRUIT);
        request->setParam(local);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_GUILD_OP, request.get());
    } else if (op == GuildOpCode::GOP_GET_MEMBER) {
        // A same-version answer carries no list: the held one stays.
        if (result->getRes() != GuildOpResCode::RES_SUCCESS) return;
        memberListInfoVer = result->getGuildMemberInfoVec();
        for (const auto& member : *memberListInfoVer)
            if (member.getTitleID() == MemberTitleID::GUILD_CHIEF_TITLEID) chiefName = member.getPlayerName();
    } else if (op == GuildOpCode::GOP_GET_RECRUIT) {
        if (result->getRes() != GuildOpResCode::RES_SUCCESS) return;
        recruitPlayerInfoVec = result->getRecruitPlayerInfoVec();
        recruitNum = static_cast<long long>(recruitPlayerInfoVec->size());
    } else if (op == GuildOpCode::GOP_ADD_MEMBER_FROMREQ || op == GuildOpCode::GOP_REFUSE_REQ) {
        --recruitNum;
    }
}

void MainPlayerModelEx::playerGuildInfo(tolv::MsgObject* msg)
{
    auto* info = tolv::msgCast<tolv::SM_PlayerGuildInfo>(msg);
    if (!info || info->getGuildName().empty()) return;
    GuildMemeberMaxCount = static_cast<int>(info->getLevelMemberCount());
}

// --- titles

void MainPlayerModelEx::setTitleState(long long titleID, long long endTime)
{
    titleStateInfo[titleID] = {{"id", titleID}, {"endTime", endTime}};
}

void MainPlayerModelEx::onRecvTitleListInfo(tolv::MsgObject* msg)
{
    auto* list = tolv::msgCast<tolv::SM_TitleList>(msg);
    if (!list) return;
    for (const auto& title : list->getTitleInfoVec()) setTitleState(title.getTitleID(), title.getEndTime());
}

void MainPlayerModelEx::onAddTitle(tolv::MsgObject* msg)
{
    auto* title = tolv::msgCast<tolv::SM_TitleAdd>(msg);
    if (title) setTitleState(title->getTitleID(), title->getEndTime());
}

void MainPlayerModelEx::onRecvClientConfigInfo(tolv::MsgObject* msg)
{
    auto* config = tolv::msgCast<tolv::SM_ClientConfig>(msg);
    if (!config || config->getType() != ClientConfigType::title) return;
    titleConfigInfo = JsonMsg_decode(config->getConfigStr());
    if (!titleConfigInfo.is_array()) return;
    for (const auto& row : titleConfigInfo)
        if (auto id = wholeNumber(member(row, "id"))) singleTitleInfo[*id] = row;
}

const nlohmann::json& MainPlayerModelEx::getSingleTitleInfo(int titleID) const
{
    auto it = singleTitleInfo.find(titleID);
    return it == singleTitleInfo.end() ? none() : it->second;
}

const nlohmann::json& MainPlayerModelEx::getTitleState(int titleID) const
{
    auto it = titleStateInfo.find(titleID);
    return it == titleStateInfo.end() ? none() : it->second;
}

// --- player values

void MainPlayerModelEx::intValueChanged(tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!change || !player || change->getObjID() != player->getObjID()) return;
    if (change->getType() == IntValueType::INTVALUE_STORE_INNERSTRENGTH_EXP)
        innerStrengthExpValue = change->getValue();
}

int MainPlayerModelEx::getBagCapacity() const
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getBagCapacity() : 0;
}

int MainPlayerModelEx::getStorageCapacity() const
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getStorageCapacity() : 0;
}

int MainPlayerModelEx::getBagMaxCapacity() const
{
    return tolv::BagMaxCapacity;
}
int MainPlayerModelEx::getStorageMaxCapacity() const
{
    return tolv::StorageMaxCapacity;
}

std::string MainPlayerModelEx::getUniqueID() const
{
    const auto record = JsonMsg_decode(tolv::GameController::getInstance()->getLastLoginUserAccountInfo());
    const auto* id = member(record, "uniqueID");
    if (!id) return {};
    if (id->is_string()) return id->get<std::string>();
    if (id->is_number_integer()) return id->dump();
    return {};
}

// --- red dots

bool MainPlayerModelEx::showFriendViewRedPoint() const
{
    return !friendApplyListTb.empty();
}
bool MainPlayerModelEx::ShowGuildViewRedPoint() const
{
    return recruitNum != 0;
}
bool MainPlayerModelEx::showGuilsBossRedPoint() const
{
    return boss_flag.is_number() && boss_flag == 1;
}
bool MainPlayerModelEx::showFriendRedPoint() const
{
    return showFriendViewRedPoint() || ShowGuildViewRedPoint() || showGuilsBossRedPoint();
}

// --- blacklist

void MainPlayerModelEx::blackListBrife(const nlohmann::json& brief)
{
    // The store checks the stored list itself: a name already there, or a list
    // at the limit (or past it), is refused.
    switch (Game_UserDefault::addToBlackList(brief)) {
    case Game_UserDefault::BlackListAdd::AlreadyListed:
        postTip(kTipAlreadyBlocked);
        break;
    case Game_UserDefault::BlackListAdd::Full:
        postTip(kTipBlackListFull);
        break;
    case Game_UserDefault::BlackListAdd::Added:
    case Game_UserDefault::BlackListAdd::Refused:
        break;
    }
}
