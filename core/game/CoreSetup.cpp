#include "core/game/CoreSetup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "core/base/Numbers.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/KeyWordFilter.h"
#include "core/game/LocalDataManager.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/game/TaskBook.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/ClickLinkNodeMsg.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace tolv {

namespace {

struct Bindings {
    MsgCenter::ObserverId net = 0;
    MsgCenter::ObserverId local = 0;
};
Bindings g_bindings;

engine::RefPtr<ItemInfo> itemFrom(const BagItem& b)
{
    return ItemInfo::createFromRecord(b);
}

void postPos(int localMsg, int pos)
{
    auto payload = LM_ItemPos::create();
    payload->setPos(pos);
    MsgCenter::getInstance()->postLocalMsg(localMsg, payload.get());
}

// One side of the player's items as the server messages address it.
struct Side {
    const char* name;
    int capacity; // positions 0 .. capacity - 1
    int addMsg, delMsg, updateMsg;
    ItemInfo* (MainPlayerModel::*get)(int) const;
    bool (MainPlayerModel::*set)(int, engine::RefPtr<ItemInfo>);
    int (MainPlayerModel::*posOf)(int) const;
};

const Side kBag{"bag",
                BagMaxCapacity,
                CoreLocalMsg::LM_ADD_BAGITEM,
                CoreLocalMsg::LM_DEL_BAGITEM,
                CoreLocalMsg::LM_BAGITEM_UPDATE,
                &MainPlayerModel::getBagItemInfoWithPos,
                &MainPlayerModel::setBagItem,
                &MainPlayerModel::getBagItemPosWithRecogID};
const Side kStorage{"storage",
                    StorageMaxCapacity,
                    CoreLocalMsg::LM_ADD_STORAGEITEM,
                    CoreLocalMsg::LM_DEL_STORAGEITEM,
                    CoreLocalMsg::LM_STORAGEITEM_UPDATE,
                    &MainPlayerModel::getStorageItemInfoWithPos,
                    &MainPlayerModel::setStorageItem,
                    &MainPlayerModel::getStorageItemPosWithRecogID};

bool validPos(const Side& side, std::int64_t pos, const char* msg)
{
    if (pos >= 0 && pos < side.capacity) return true;
    engine::logWarn("core: ", msg, " refused: ", side.name, " position ", pos, " does not exist");
    return false;
}

bool validSlot(std::int64_t pos, const char* msg)
{
    if (pos >= EquipPos::EQUIPPOS_MIN && pos <= EquipPos::EQUIPPOS_MAX) return true;
    engine::logWarn("core: ", msg, " refused: no equipment slot ", pos);
    return false;
}

// A whole list is checked before anything of it is applied.
bool validList(const Side& side, const std::vector<BagItem>& items, const char* msg)
{
    if (items.size() > static_cast<std::size_t>(side.capacity)) {
        engine::logWarn("core: ", msg, " refused: ", items.size(), " entries for ", side.capacity, " cells");
        return false;
    }
    std::set<std::int64_t> cells, instances;
    for (const BagItem& b : items) {
        if (!validPos(side, b.getPos(), msg)) return false;
        if (!cells.insert(b.getPos()).second) {
            engine::logWarn("core: ", msg, " refused: ", side.name, " position ", b.getPos(), " given twice");
            return false;
        }
        // One instance is in one cell only; 0 marks none.
        if (b.getRecogID() != 0 && !instances.insert(b.getRecogID()).second) {
            engine::logWarn("core: ", msg, " refused: item instance ", b.getRecogID(), " given twice");
            return false;
        }
    }
    return true;
}

void applyList(MainPlayerModel& p, const Side& side, const std::vector<BagItem>& items, bool perCell)
{
    std::vector<bool> had(std::size_t(side.capacity));
    for (int pos = 0; pos < side.capacity; ++pos) {
        had[std::size_t(pos)] = (p.*side.get)(pos) != nullptr;
        (p.*side.set)(pos, nullptr);
    }
    for (const BagItem& b : items) (p.*side.set)(static_cast<int>(b.getPos()), itemFrom(b));
    if (!perCell) return;
    for (int pos = 0; pos < side.capacity; ++pos) {
        if ((p.*side.get)(pos))
            postPos(side.addMsg, pos);
        else if (had[std::size_t(pos)])
            postPos(side.delMsg, pos);
    }
}

void onBagList(MainPlayerModel& p, const SM_BagItemList& m)
{
    if (!validList(kBag, m.getItems(), "SM_BAGITEM_LIST")) return;
    applyList(p, kBag, m.getItems(), false);
    // One redraw of the whole bag rather than a message per cell.
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_TIDY_BAGITEM, nullptr);
}

void onStorageList(MainPlayerModel& p, const SM_StorageItemList& m)
{
    if (!validList(kStorage, m.getItems(), "SM_STORAGEITEM_LIST")) return;
    applyList(p, kStorage, m.getItems(), true);
}

void onItemAdd(MainPlayerModel& p, const Side& side, const BagItem& b, const char* msg)
{
    if (!validPos(side, b.getPos(), msg)) return;
    const int pos = static_cast<int>(b.getPos());
    (p.*side.set)(pos, itemFrom(b));
    postPos(side.addMsg, pos);
}

void onItemDel(MainPlayerModel& p, const Side& side, std::int64_t rawPos, const char* msg)
{
    if (!validPos(side, rawPos, msg)) return;
    const int pos = static_cast<int>(rawPos);
    (p.*side.set)(pos, nullptr);
    postPos(side.delMsg, pos);
}

void onEquipList(MainPlayerModel& p, const SM_EquipList& m)
{
    if (m.getItems().size() > std::size_t(EquipPos::EQUIPPOS_MAX + 1)) {
        engine::logWarn("core: SM_EQUIP_LIST refused: ", m.getItems().size(), " entries");
        return;
    }
    for (const BagItem& b : m.getItems())
        if (!validSlot(b.getPos(), "SM_EQUIP_LIST")) return;
    std::vector<bool> had(EquipPos::EQUIPPOS_MAX + 1);
    for (int pos = EquipPos::EQUIPPOS_MIN; pos <= EquipPos::EQUIPPOS_MAX; ++pos) {
        had[std::size_t(pos)] = p.getEquipInfoWithPos(pos) != nullptr;
        p.setEquip(pos, nullptr);
    }
    for (const BagItem& b : m.getItems()) p.setEquip(static_cast<int>(b.getPos()), itemFrom(b));
    for (int pos = EquipPos::EQUIPPOS_MIN; pos <= EquipPos::EQUIPPOS_MAX; ++pos) {
        if (p.getEquipInfoWithPos(pos))
            postPos(CoreLocalMsg::LM_ADD_EQUIP, pos);
        else if (had[std::size_t(pos)])
            postPos(CoreLocalMsg::LM_DEL_EQUIP, pos);
    }
}

// The instance of that recognition id wherever the player has it; false when nowhere.
template <class Found> bool findInstance(MainPlayerModel& p, int recogId, Found&& found)
{
    if (recogId == 0) return false;
    for (const Side* side : {&kBag, &kStorage}) {
        const int pos = (p.*side->posOf)(recogId);
        if (pos >= 0) {
            found(side, pos);
            return true;
        }
    }
    const int slot = p.getEquipPosWithRecogID(recogId);
    if (slot < 0) return false;
    found(nullptr, slot);
    return true;
}

void onItemUpdate(MainPlayerModel& p, const SM_ItemUpdate& m)
{
    const int recogId = clampInt(m.getItem().getRecogID());
    const bool known = findInstance(p, recogId, [&](const Side* side, int pos) {
        if (side) {
            (p.*side->set)(pos, itemFrom(m.getItem()));
            postPos(side->updateMsg, pos);
        } else {
            // A worn piece that changed is shown as worn again.
            p.setEquip(pos, itemFrom(m.getItem()));
            postPos(CoreLocalMsg::LM_ADD_EQUIP, pos);
        }
    });
    if (!known) engine::logWarn("core: SM_ITEM_UPDATE for item ", recogId, " that the player does not have");
}

void onItemChange(MainPlayerModel& p, const SM_ItemChange& m)
{
    const int recogId = clampInt(m.getRecogID());
    const int count = clampInt(m.getCount());
    const bool known = findInstance(p, recogId, [&](const Side* side, int pos) {
        if (!side) {
            if (count <= 0) {
                p.setEquip(pos, nullptr);
                postPos(CoreLocalMsg::LM_DEL_EQUIP, pos);
            } else {
                p.getEquipInfoWithPos(pos)->getItemInfo()->setPileCount(count);
                postPos(CoreLocalMsg::LM_ADD_EQUIP, pos);
            }
            return;
        }
        if (count <= 0) {
            (p.*side->set)(pos, nullptr);
            postPos(side->delMsg, pos);
        } else {
            (p.*side->get)(pos)->setPileCount(count);
            postPos(side->updateMsg, pos);
        }
    });
    if (!known) engine::logWarn("core: SM_ITEM_CHANGE for item ", recogId, " that the player does not have");
}

void onEnterGame(const SM_EnterGame& m)
{
    MainPlayerModel* p = MainPlayerModel::createInstance();
    p->setObjID(clampInt(m.getObjID()));
    p->setName(m.getName());
    p->setLevel(clampInt(m.getLevel()));
    p->setSex(clampInt(m.getSex()));
    p->setCareer(clampInt(m.getCareer()));
    p->setHP(clampInt(m.getHP()));
    p->setMaxHP(clampInt(m.getMaxHP()));
    p->setVipLevel(clampInt(m.getVipLevel()));
    p->setGuildName(m.getGuildName());
    p->setGoldNum(clampInt(m.getGoldNum()));
    p->setBindGoldNum(clampInt(m.getBindGoldNum()));
    p->setYBNum(clampInt(m.getYBNum()));
    p->setBindYBNum(clampInt(m.getBindYBNum()));
    p->setCreditPoint(clampInt(m.getCreditPoint()));
    p->setBagCapacity(clampInt(m.getBagCapacity()));
    p->setStorageCapacity(clampInt(m.getStorageCapacity()));
    p->setHairID(clampInt(m.getHairID()));
    p->setPowerLv(clampInt(m.getGuildPowerLv()));
    MapModel::getInstance()->reset();
    LocalSettingMgr::getInstance()->loadForCharacter(p->getName());
}

void onAbility(MainPlayerModel& p, const SM_PlayerAbility& m)
{
    if (m.getObjID() != p.getObjID()) return;
    const bool maxChanged = p.getMaxHP() != clampInt(m.getMaxHP()) || p.getMaxMP() != clampInt(m.getMaxMP());
    p.setLevel(clampInt(m.getLevel()));
    p.setMaxHP(clampInt(m.getMaxHP()));
    p.setMaxMP(clampInt(m.getMaxMP()));
    p.setNextExp(std::max<std::int64_t>(0, m.getNextExp()));
    MainPlayerModel::Ability a;
    a.dc = clampInt(m.getDC());
    a.maxDc = clampInt(m.getMaxDC());
    a.mc = clampInt(m.getMC());
    a.maxMc = clampInt(m.getMaxMC());
    a.sc = clampInt(m.getSC());
    a.maxSc = clampInt(m.getMaxSC());
    a.ac = clampInt(m.getAC());
    a.maxAc = clampInt(m.getMaxAC());
    a.mac = clampInt(m.getMAC());
    a.maxMac = clampInt(m.getMaxMAC());
    a.nicety = clampInt(m.getNicety());
    a.quick = clampInt(m.getQuick());
    a.luck = clampInt(m.getLuck());
    a.critRate = clampInt(m.getCritRate());
    a.antiCritRate = clampInt(m.getAntiCritRate());
    a.increaseDamage = clampInt(m.getIncreaseDamage());
    a.reduceDamage = clampInt(m.getReduceDamage());
    a.innerStrengthShield = clampInt(m.getInnerStrengthShield());
    a.innerStrengthReduceDamage = clampInt(m.getInnerStrengthReduceDamage());
    a.pkPoint = clampInt(m.getPKPoint());
    p.setAbility(a);
    // A new level's maximum: the HP and MP bars follow it without waiting for the next HP message.
    if (maxChanged) MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_MAIN_PLAYER_HPMP_CHANGED, nullptr);
}

MapObject objectFrom(const SM_Appear& m)
{
    MapObject o;
    o.objID = clampInt(m.getObjID());
    o.type = clampInt(m.getType());
    o.name = m.getName();
    o.masterName = m.getMasterName();
    o.sex = clampInt(m.getSex());
    o.job = clampInt(m.getJob());
    o.level = clampInt(m.getLevel());
    o.guildName = m.getGuildName();
    o.hp = clampInt(m.getHP());
    o.maxHP = clampInt(m.getMaxHP());
    o.gridX = clampInt(m.getPosX());
    o.gridY = clampInt(m.getPosY());
    o.isFriend = m.getIsFriend();
    return o;
}

// A friend list of a report, kept to the core's bound; nameless records are left out.
void addFriends(std::vector<FriendRoleInfo>& friends, const std::vector<FriendRoleInfo>& records)
{
    for (const FriendRoleInfo& record : records) {
        if (record.getRoleName().empty()) continue;
        if (friends.size() >= CoreFriendOp::kMaxFriends) {
            engine::logWarn("core: friend list cut at ", CoreFriendOp::kMaxFriends, " entries");
            return;
        }
        auto same = [&](const FriendRoleInfo& f) { return f.getRoleName() == record.getRoleName(); };
        if (std::none_of(friends.begin(), friends.end(), same)) friends.push_back(record);
    }
}

void onFriendOp(MainPlayerModel& p, const SM_FriendOpResult& m)
{
    auto& friends = p.friendInfoVec();
    switch (m.getOpID()) {
    case CoreFriendOp::FOP_FRIEND_LIST:
        friends.clear();
        addFriends(friends, m.getRoleInfoVec());
        break;
    case CoreFriendOp::FOP_ADD_FRIEND: addFriends(friends, m.getRoleInfoVec()); break;
    case CoreFriendOp::FOP_DEL_FRIEND:
        std::erase_if(friends, [&](const FriendRoleInfo& f) { return f.getRoleName() == m.getTargName(); });
        break;
    case CoreFriendOp::FOP_UP_ONLINE:
        for (FriendRoleInfo& f : friends)
            if (f.getRoleName() == m.getTargName()) f.setIsOnline(m.getOpResult() == 1);
        break;
    default: break;
    }
}

void onIntValue(MainPlayerModel& p, const SM_IntValueChanged& m)
{
    if (m.getObjID() != p.getObjID()) return; // another object's value
    const int v = clampInt(m.getValue());
    switch (m.getType()) {
    case CoreIntValue::INTVALUE_GAMEGOLD: p.setYBNum(v); break;
    case CoreIntValue::INTVALUE_BINDGAMEGOLD: p.setBindYBNum(v); break;
    case CoreIntValue::INTVALUE_GOLD: p.setGoldNum(v); break;
    case CoreIntValue::INTVALUE_BINDGOLD: p.setBindGoldNum(v); break;
    case CoreIntValue::INTVALUE_ATTACKMODE: p.setAttackMode(v); break;
    case CoreIntValue::INTVALUE_EXP: p.setExp(std::max<std::int64_t>(0, m.getValue())); break;
    case CoreIntValue::INTVALUE_LEVEL: p.setLevel(v); break;
    case CoreIntValue::INTVALUE_CUR_TITLEID: p.setCurTitleID(v); break;
    case CoreIntValue::INTVALUE_COMBAT_SCORE: p.setCombatScore(v); break;
    case CoreIntValue::INTVALUE_VIP_LEVEL: p.setVipLevel(v); break;
    case CoreIntValue::INTVALUE_BAG_SPACE: p.setBagCapacity(v); break;
    case CoreIntValue::INTVALUE_STORE_SPACE: p.setStorageCapacity(v); break;
    case CoreIntValue::INTVALUE_STORE_HEROEXP: p.setHeroExp(std::max<std::int64_t>(0, m.getValue())); break;
    case CoreIntValue::INTVALUE_SELECTED_HEROID: p.getHeroManager()->setCurCalledHeroID(v); break;
    case CoreIntValue::INTVALUE_HERO_AIMODE: p.getHeroManager()->setCurCalledHeroMode(v); break;
    case CoreIntValue::INTVALUE_HEROCARD_ADDABILITY: p.getHeroManager()->setHeroCardAddAbility(v); break;
    case CoreIntValue::INTVALUE_CREDITPOINT: p.setCreditPoint(std::max(0, v)); break;
    default: break;
    }
}

// HP of anything in sight; for the player also MP when the message carries it.
template <class Msg> void onHP(MainPlayerModel& p, const Msg& m)
{
    if (m.getObjID() != p.getObjID()) {
        MapModel::getInstance()->updateObjectHP(clampInt(m.getObjID()), clampInt(m.getHP()), clampInt(m.getMaxHP()));
        return;
    }
    p.setMaxHP(clampInt(m.getMaxHP()));
    p.setHP(clampInt(m.getHP()));
    if constexpr (requires { m.getMP(); }) {
        p.setMaxMP(clampInt(m.getMaxMP()));
        p.setMP(clampInt(m.getMP()));
    }
    // Before the message's own listeners: the screens read the applied values.
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_MAIN_PLAYER_HPMP_CHANGED, nullptr);
}

void onNetMessage(int id, MsgObject* msg)
{
    if (id == SM_EnterGame::kMsgID) {
        if (auto* m = msgCast<SM_EnterGame>(msg)) onEnterGame(*m);
        return;
    }
    MainPlayerModel* p = MainPlayerModel::getInstance();
    if (!p) return; // nothing to update outside a stay
    switch (id) {
    case SM_IntValueChanged::kMsgID:
        if (auto* m = msgCast<SM_IntValueChanged>(msg)) onIntValue(*p, *m);
        break;
    case SM_HPChanged::kMsgID:
        if (auto* m = msgCast<SM_HPChanged>(msg)) onHP(*p, *m);
        break;
    case SM_HPMPChanged::kMsgID:
        if (auto* m = msgCast<SM_HPMPChanged>(msg)) onHP(*p, *m);
        break;
    case SM_PlayerAbility::kMsgID:
        if (auto* m = msgCast<SM_PlayerAbility>(msg)) onAbility(*p, *m);
        break;
    case SM_MapInfo::kMsgID:
        if (auto* m = msgCast<SM_MapInfo>(msg)) MapModel::getInstance()->applyMapInfo(*m);
        break;
    case SM_NpcList::kMsgID:
        if (auto* m = msgCast<SM_NpcList>(msg)) MapModel::getInstance()->applyNpcList(*m);
        break;
    case SM_Appear::kMsgID:
        if (auto* m = msgCast<SM_Appear>(msg)) MapModel::getInstance()->addObject(objectFrom(*m));
        break;
    case SM_Disappear::kMsgID:
        if (auto* m = msgCast<SM_Disappear>(msg)) MapModel::getInstance()->removeObject(clampInt(m->getObjID()));
        break;
    case SM_GroundItems::kMsgID:
        if (auto* m = msgCast<SM_GroundItems>(msg)) MapModel::getInstance()->applyGroundItems(*m);
        break;
    case SM_BagItemList::kMsgID:
        if (auto* m = msgCast<SM_BagItemList>(msg)) onBagList(*p, *m);
        break;
    case SM_BagItemAdd::kMsgID:
        if (auto* m = msgCast<SM_BagItemAdd>(msg)) onItemAdd(*p, kBag, m->getItem(), "SM_BAGITEM_ADD");
        break;
    case SM_BagItemDel::kMsgID:
        if (auto* m = msgCast<SM_BagItemDel>(msg)) onItemDel(*p, kBag, m->getPos(), "SM_BAGITEM_DEL");
        break;
    case SM_StorageItemList::kMsgID:
        if (auto* m = msgCast<SM_StorageItemList>(msg)) onStorageList(*p, *m);
        break;
    case SM_StorageItemAdd::kMsgID:
        if (auto* m = msgCast<SM_StorageItemAdd>(msg)) onItemAdd(*p, kStorage, m->getItem(), "SM_STORAGEITEM_ADD");
        break;
    case SM_StorageItemDel::kMsgID:
        if (auto* m = msgCast<SM_StorageItemDel>(msg)) onItemDel(*p, kStorage, m->getPos(), "SM_STORAGEITEM_DEL");
        break;
    case SM_EquipList::kMsgID:
        if (auto* m = msgCast<SM_EquipList>(msg)) onEquipList(*p, *m);
        break;
    case SM_EquipAdd::kMsgID:
        if (auto* m = msgCast<SM_EquipAdd>(msg)) {
            if (!validSlot(m->getItem().getPos(), "SM_EQUIP_ADD")) break;
            const int pos = static_cast<int>(m->getItem().getPos());
            p->setEquip(pos, itemFrom(m->getItem()));
            postPos(CoreLocalMsg::LM_ADD_EQUIP, pos);
        }
        break;
    case SM_EquipDel::kMsgID:
        if (auto* m = msgCast<SM_EquipDel>(msg)) {
            if (!validSlot(m->getPos(), "SM_EQUIP_DEL")) break;
            const int pos = static_cast<int>(m->getPos());
            p->setEquip(pos, nullptr);
            postPos(CoreLocalMsg::LM_DEL_EQUIP, pos);
        }
        break;
    case SM_ItemUpdate::kMsgID:
        if (auto* m = msgCast<SM_ItemUpdate>(msg)) onItemUpdate(*p, *m);
        break;
    case SM_ItemChange::kMsgID:
        if (auto* m = msgCast<SM_ItemChange>(msg)) onItemChange(*p, *m);
        break;
    case SM_OverlapItemEnd::kMsgID:
        // The server has tidied; the same order here keeps the positions agreed even
        // when no bag window is open to ask for it.
        p->tidyUpBagItem();
        break;
    case SM_FriendOpResult::kMsgID:
        if (auto* m = msgCast<SM_FriendOpResult>(msg)) onFriendOp(*p, *m);
        break;
    case SM_TaskData::kMsgID:
        if (auto* m = msgCast<SM_TaskData>(msg)) applyTaskData(*p, *m);
        break;
    case SM_TaskParam::kMsgID:
        if (auto* m = msgCast<SM_TaskParam>(msg)) applyTaskParam(*p, *m);
        break;
    default:
        if (!p->getHeroManager()->applyNetMessage(id, msg)) p->getSkillBook().applyNetMessage(id, msg);
        break;
    }
}

} // namespace

void setupCore(const CoreSetup& setup)
{
    teardownCore();
    GameController* gc = GameController::getInstance();
    gc->setWritablePath(setup.writablePath);
    gc->setLocalMsgPoster([](int msgId, int percent) {
        if (msgId == CoreLocalMsg::LM_LOADING_PROGRESS) {
            auto payload = LM_LoadingProgress::create();
            payload->setPercent(percent);
            MsgCenter::getInstance()->postLocalMsg(msgId, payload.get());
        } else {
            MsgCenter::getInstance()->postLocalMsg(msgId, nullptr);
        }
    });
    if (!setup.dataFolder.empty()) {
        LocalDataManager::getInstance()->loadTables(setup.dataFolder);
        LocalSettingMgr::getInstance()->loadConfig(setup.dataFolder);
        MapModel::getInstance()->loadMapData(setup.dataFolder);
        KeyWordFilter::getInstance()->loadWords(setup.dataFolder);
    }

    MsgCenter* mc = MsgCenter::getInstance();
    g_bindings.net = mc->addNetObserver(onNetMessage);
    g_bindings.local = mc->addLocalObserver([](int id, MsgObject* msg) {
        // Before the listeners: an NPC dialog that closes on the tap still names its NPC.
        if (id == CoreLocalMsg::LM_CLICK_LINK_NODE)
            if (auto* link = msgCast<LM_ClickLinkNode>(msg)) followLink(link->getextData());
        // Observers run before listeners: the exit-game listeners still read the player,
        // so it goes at the start of the next frame.
        if (id == CoreLocalMsg::LM_EXIT_GAME)
            engine::Director::getInstance()->getScheduler().performNextFrame([] {
                MainPlayerModel::destroyInstance();
                MapModel::getInstance()->reset();
            });
    });
}

void teardownCore()
{
    MsgCenter* mc = MsgCenter::getInstance();
    if (g_bindings.net) mc->removeObserver(g_bindings.net);
    if (g_bindings.local) mc->removeObserver(g_bindings.local);
    g_bindings = {};
    GameController::getInstance()->setLocalMsgPoster(nullptr);
}

} // namespace tolv
