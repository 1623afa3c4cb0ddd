#include "core/game/CoreSetup.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace tolv {

namespace {

struct Bindings {
    MsgCenter::ObserverId net = 0;
    MsgCenter::ObserverId local = 0;
};
Bindings g_bindings;

// Server values are 64-bit on the wire; the model keeps ints.
int clampInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

engine::RefPtr<ItemInfo> itemFrom(const BagItem& b)
{
    auto item = ItemInfo::create();
    item->setItemID(clampInt(b.getItemID()));
    item->setIconID(clampInt(b.getIconID()));
    item->setQuality(clampInt(b.getQuality()));
    item->setRace(clampInt(b.getRace()));
    if (b.getStarNum() >= 0) item->setStarNum(clampInt(b.getStarNum()));
    item->setStrengthLv(clampInt(b.getStrengthLv()));
    item->setCtrlFlags(clampInt(b.getCtrlFlags()));
    item->setPileCount(clampInt(b.getCount()));
    return item;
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
    MapModel::getInstance()->reset();
    LocalSettingMgr::getInstance()->loadForCharacter(p->getName());
}

void onAbility(MainPlayerModel& p, const SM_PlayerAbility& m)
{
    if (m.getObjID() != p.getObjID()) return;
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
    case CoreIntValue::INTVALUE_COMBAT_SCORE: p.setCombatScore(v); break;
    case CoreIntValue::INTVALUE_CUR_TITLEID: p.setTitleID(v); break;
    case CoreIntValue::INTVALUE_VIP_LEVEL: p.setVipLevel(v); break;
    case CoreIntValue::INTVALUE_BAG_SPACE: p.setBagCapacity(v); break;
    case CoreIntValue::INTVALUE_STORE_SPACE: p.setStorageCapacity(v); break;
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
    case SM_Appear::kMsgID:
        if (auto* m = msgCast<SM_Appear>(msg)) MapModel::getInstance()->addObject(objectFrom(*m));
        break;
    case SM_Disappear::kMsgID:
        if (auto* m = msgCast<SM_Disappear>(msg)) MapModel::getInstance()->removeObject(clampInt(m->getObjID()));
        break;
    case SM_BagItemList::kMsgID:
        if (auto* m = msgCast<SM_BagItemList>(msg)) {
            for (int pos = 0; pos < BagMaxCapacity; ++pos) p->setBagItem(pos, nullptr);
            for (const BagItem& b : m->getItems()) p->setBagItem(clampInt(b.getPos()), itemFrom(b));
        }
        break;
    case SM_BagItemAdd::kMsgID:
        if (auto* m = msgCast<SM_BagItemAdd>(msg)) p->setBagItem(clampInt(m->getItem().getPos()), itemFrom(m->getItem()));
        break;
    case SM_BagItemDel::kMsgID:
        if (auto* m = msgCast<SM_BagItemDel>(msg)) p->setBagItem(clampInt(m->getPos()), nullptr);
        break;
    default: break;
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
    }

    MsgCenter* mc = MsgCenter::getInstance();
    g_bindings.net = mc->addNetObserver(onNetMessage);
    g_bindings.local = mc->addLocalObserver([](int id, MsgObject*) {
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
