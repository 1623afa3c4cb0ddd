/*
 * Keeps the learned skills, shortcut slots and cooldowns, and turns button presses and auto fight
 * ticks into requests to the game server. Server messages enter through applyNetMessage, which
 * updates the fields that the getters read. A press resolves its slot to a skill id and then to a
 * learned skill before a request goes out; local messages announce changed slots, toggled switches
 * and started cooldowns. Auto fight runs on a scheduler timer and uses the same spell and
 * clickSkillButton paths as a press, so both share cooldowns and target choice.
 */
#include "core/game/SkillBook.h"

#include "core/base/Numbers.h"
#include "core/game/LocalDataManager.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>

namespace tolv {

namespace {

double now()
{
    return engine::Director::getInstance()->getTotalTime();
}

void post(int id, MsgObject* payload)
{
    MsgCenter::getInstance()->postLocalMsg(id, payload);
}

void postSlot(int index, int magicID)
{
    auto update = LM_MagicShortCutUpdate::create();
    update->setButtonIndex(index);
    update->setMagicID(magicID);
    post(CoreLocalMsg::LM_MAGIC_SHORTCUT_UPDATE, update.get());
}

// The larger of the two axis distances, so a diagonal step counts as one cell: a monster at (10,
// 7) seen from (8, 6) is max(2, 1) = 2 cells away.
int cellDistance(const MapObject& o, engine::Vec2 from)
{
    return std::max(std::abs(o.gridX - static_cast<int>(from.x)), std::abs(o.gridY - static_cast<int>(from.y)));
}

const MapObject* nearestMonster()
{
    MainPlayerModel* player = MainPlayerModel::getInstance();
    if (!player) return nullptr;
    const MapObject* best = nullptr;
    int bestDistance = INT_MAX;
    for (const auto& [id, o] : MapModel::getInstance()->getObjects()) {
        if (o.type != ObjType::MONSTER) continue;
        const int d = cellDistance(o, player->getGridPos());
        // The comma keeps both assignments under the if. Only a strictly smaller distance replaces
        // the best, so among equally near monsters the first one visited stays.
        if (d < bestDistance) best = &o, bestDistance = d;
    }
    return best;
}

} // namespace

SkillBook::~SkillBook()
{
    // The timer's callback captures this, so it must be unscheduled before the object goes away.
    stopAutoFight();
}

engine::RefPtr<MagicData> SkillBook::fromWire(const MagicInfo& r)
{
    auto magic = MagicData::create();
    magic->setMagicID(clampInt(r.getMagicID()));
    magic->setMagicKind(clampInt(r.getKind()));
    magic->setLevel(clampInt(r.getLevel()));
    magic->setMaxLevel(clampInt(r.getMaxLevel()));
    magic->setExp(clampInt(r.getExp()));
    magic->setMaxExp(clampInt(r.getMaxExp()));
    magic->setAddExpItemID(clampInt(r.getAddExpItemID()));
    magic->setAddExpItemNum(clampInt(r.getAddExpItemNum()));
    magic->setNextNeedLevel(clampInt(r.getNextNeedLevel()));
    magic->setIsSwitchOpen(r.getIsSwitchOpen());
    // A negative cooldown becomes 0, which getMagicLeftCDTime reports as ready.
    magic->setCDTime(std::max(0, clampInt(r.getCDTime())));
    // Uses the id set above; when the skill table lacks it, the record is still returned, without
    // a name set here.
    if (const SkillStaticInfo* info = LocalDataManager::getInstance()->lookupSkillInfo(magic->getMagicID()))
        magic->setMagicName(info->getName());
    return magic;
}

// The result says whether the id is a skill message, not whether anything changed: a payload that
// fails msgCast still gives true and leaves the state as it was.
bool SkillBook::applyNetMessage(int id, MsgObject* msg)
{
    switch (id) {
    case SM_MagicList::kMsgID:
        if (auto* m = msgCast<SM_MagicList>(msg)) {
            // The list replaces the learned skills, but cdStart_ is left alone, so a skill that is
            // in the new list again keeps its running cooldown.
            magics_.clear();
            const auto& list = m->getMagicList();
            if (list.size() > kMaxMagics)
                engine::logWarn("skills: a list of ", list.size(), " skills is cut to ", kMaxMagics);
            // put skips ids of 0 or less and merges repeats, so the book can end up shorter than
            // the list: ids 5, 0, 5 leave one skill.
            for (std::size_t i = 0; i < list.size() && i < kMaxMagics; ++i) put(fromWire(list[i]));
        }
        return true;
    case SM_MagicAdd::kMsgID:
        if (auto* m = msgCast<SM_MagicAdd>(msg)) put(fromWire(m->getMagic()));
        return true;
    case SM_MagicDel::kMsgID:
        if (auto* m = msgCast<SM_MagicDel>(msg)) remove(clampInt(m->getMagicID()));
        return true;
    case SM_ShortCut::kMsgID:
        if (auto* m = msgCast<SM_ShortCut>(msg)) applyShortCuts(m->getShortCuts());
        return true;
    case SM_AngerUpdate::kMsgID:
        if (auto* m = msgCast<SM_AngerUpdate>(msg)) {
            angerStatus_ = clampInt(m->getAngerStatus());
            anger_ = std::max(0, clampInt(m->getAngerValue()));
            maxAnger_ = std::max(0, clampInt(m->getMaxAnger()));
        }
        return true;
    default: return false;
    }
}

// Adds a skill or refreshes the one with the same id. Keeps two rules for magics_: ids are
// positive and unique.
void SkillBook::put(engine::RefPtr<MagicData> magic)
{
    if (magic->getMagicID() <= 0) {
        engine::logWarn("skills: a skill without an id is ignored");
        return;
    }
    for (auto& held : magics_)
        if (held->getMagicID() == magic->getMagicID()) {
            // Replaced in place so the skill keeps its position for getMagicInfoWithIndex. This
            // happens before the size check, so a full book still accepts updates of skills it
            // holds.
            held = std::move(magic);
            return;
        }
    if (magics_.size() >= kMaxMagics) {
        engine::logWarn("skills: more than ", kMaxMagics, " skills; ", magic->getMagicID(), " is not kept");
        return;
    }
    magics_.push_back(std::move(magic));
}

// Forgets the skill together with its cooldown, so learning it again starts ready. Slots are
// emptied through setShortCut, which posts an update for each one that held the skill.
void SkillBook::remove(int magicID)
{
    std::erase_if(magics_, [magicID](const auto& m) { return m->getMagicID() == magicID; });
    cdStart_.erase(magicID);
    for (int i = 1; i <= kShortCutCount; ++i)
        if (shortCuts_[i - 1] == magicID) setShortCut(i, 0);
}

void SkillBook::applyShortCuts(const std::vector<ShortCutInfo>& list)
{
    // The list describes the whole wheel: a slot it does not mention ends up empty, and of two
    // entries for one slot the later wins. Listeners get one message at the end instead of one per
    // slot.
    shortCuts_.fill(0);
    std::size_t seen = 0;
    for (const ShortCutInfo& s : list) {
        // Bounds the work for an overlong list: with nine slots, 36 entries are looked at and the
        // 37th ends the loop. Entries that are ignored count too.
        if (++seen > static_cast<std::size_t>(kShortCutCount) * 4) {
            engine::logWarn("skills: a shortcut list of ", list.size(), " entries is cut");
            break;
        }
        // Checked before the index is used for the array, where slot 1 is element 0. Whether the
        // skill is learned is not checked here; clickSkillButton does nothing for a slot whose
        // skill is not in the book.
        if (s.getIndex() < 1 || s.getIndex() > kShortCutCount || s.getMagicID() < 0) {
            engine::logWarn("skills: shortcut slot ", s.getIndex(), " ignored");
            continue;
        }
        shortCuts_[static_cast<std::size_t>(s.getIndex() - 1)] = clampInt(s.getMagicID());
    }
    post(CoreLocalMsg::LM_MAGIC_SHORTCUT_INFO, nullptr);
}

// The pointer is borrowed from magics_: a later message that replaces or removes the skill drops
// the book's reference, so look it up again instead of storing it.
MagicData* SkillBook::getMagicInfoWithID(int magicID) const
{
    for (const auto& m : magics_)
        if (m->getMagicID() == magicID) return m.get();
    return nullptr;
}

MagicData* SkillBook::getMagicInfoWithIndex(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < magics_.size()
               ? magics_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

std::string SkillBook::getMagicName(int magicID) const
{
    const MagicData* m = getMagicInfoWithID(magicID);
    return m ? m->getMagicName() : std::string();
}

float SkillBook::getMagicLeftCDTime(int magicID) const
{
    const MagicData* m = getMagicInfoWithID(magicID);
    auto it = cdStart_.find(magicID);
    if (!m || it == cdStart_.end()) return 0;
    // The record holds milliseconds, the clock seconds. With 3000 ms, started at 10.0 and asked at
    // 11.2, the result is 3.0 - 1.2 = 1.8; from 13.0 on it is 0.
    const double left = m->getCDTime() / 1000.0 - (now() - it->second);
    return left > 0 ? static_cast<float>(left) : 0.f;
}

int SkillBook::getMagicIDWithShortCutIndex(int index) const
{
    return index >= 1 && index <= kShortCutCount ? shortCuts_[static_cast<std::size_t>(index - 1)] : 0;
}

void SkillBook::setShortCut(int index, int magicID)
{
    if (index < 1 || index > kShortCutCount || magicID < 0) {
        engine::logWarn("skills: no shortcut slot ", index, " for ", magicID);
        return;
    }
    int& slot = shortCuts_[static_cast<std::size_t>(index - 1)];
    // An unchanged slot returns early, so listeners hear only real changes. The change is local;
    // saveShortCut is what sends the slots to the server.
    if (slot == magicID) return;
    slot = magicID;
    postSlot(index, magicID);
}

void SkillBook::saveShortCut() const
{
    std::vector<ShortCutInfo> list;
    // Empty slots go into the request as well, with skill id 0, so it always carries all nine.
    for (int i = 1; i <= kShortCutCount; ++i) {
        ShortCutInfo s;
        s.setIndex(i);
        s.setMagicID(shortCuts_[static_cast<std::size_t>(i - 1)]);
        list.push_back(s);
    }
    auto request = CM_ShortCutUpdate::create();
    request->setShortCuts(std::move(list));
    NetManager::getInstance()->sendMsgToGameServer(CM_ShortCutUpdate::kMsgID, request.get());
}

int SkillBook::target() const
{
    MapModel* map = MapModel::getInstance();
    // The selection may name an object that has left the map; then the nearest monster is taken
    // instead.
    if (const int selected = map->getSelectedObjID(); selected && map->getObject(selected)) return selected;
    const MapObject* monster = nearestMonster();
    if (!monster) return 0;
    const int id = monster->objID;
    map->selectObj(id);
    return id;
}

// Slot 0 needs a target, while the other slots need a learned skill. An empty or out of range slot
// gives id 0 and ends quietly, as does a skill that is neither a switch nor active.
void SkillBook::clickSkillButton(int slot)
{
    if (slot == 0) {
        const int to = target();
        if (!to) return; // nothing in sight to hit
        auto hit = CM_Hit::create();
        hit->setTargetID(to);
        NetManager::getInstance()->sendMsgToGameServer(CM_Hit::kMsgID, hit.get());
        return;
    }
    const int magicID = getMagicIDWithShortCutIndex(slot);
    MagicData* magic = magicID ? getMagicInfoWithID(magicID) : nullptr;
    if (!magic) return;
    if (magic->getMagicKind() == MagicKind::SWITCH) {
        // The switch flips locally at once, without waiting for an answer; the request and the
        // button message below both read the new state from the record.
        magic->setIsSwitchOpen(!magic->getIsSwitchOpen());
        auto change = CM_SwitchChanged::create();
        change->setMagicID(magicID);
        change->setIsOpen(magic->getIsSwitchOpen());
        NetManager::getInstance()->sendMsgToGameServer(CM_SwitchChanged::kMsgID, change.get());
        auto status = LM_SkillButtonStatusChanged::create();
        status->setButtonIndex(slot);
        status->setIsOpen(magic->getIsSwitchOpen());
        post(CoreLocalMsg::LM_SKILL_BUTTON_STATUS_CHANGED, status.get());
        return;
    }
    if (magic->getMagicKind() == MagicKind::ACTIVE) spell(slot, *magic);
}

// Unlike the normal blow, the request goes out even when target() finds nothing, with target id 0.
void SkillBook::spell(int slot, MagicData& magic)
{
    if (getMagicLeftCDTime(magic.getMagicID()) > 0) return; // still cooling
    auto request = CM_Spell::create();
    request->setMagicID(magic.getMagicID());
    request->setTargetID(target());
    NetManager::getInstance()->sendMsgToGameServer(CM_Spell::kMsgID, request.get());
    // The cooldown counts from the moment of sending. Both the button and the auto fight tick pass
    // the check above, so neither can repeat the skill before this time has run out.
    cdStart_[magic.getMagicID()] = now();
    auto cd = LM_SkillButtonStartCD::create();
    cd->setButtonIndex(slot);
    cd->setCDTime(magic.getCDTime() / 1000.f);
    post(CoreLocalMsg::LM_SKILL_BUTTON_START_CD, cd.get());
}

void SkillBook::clickComboSkillButton()
{
    // The combo belongs to the heroes on the field; without them there is none to use.
    if (!comboMagicID_) engine::logInfo("skills: no hero combo skill to use");
}

void SkillBook::clickAutoSwitchButton()
{
    autoFight_ = !autoFight_;
    auto& scheduler = engine::Director::getInstance()->getScheduler();
    if (autoFight_)
        autoFightTimer_ = scheduler.schedule([this](float) { autoFightTick(); }, nullptr, kAutoFightInterval);
    else
        stopAutoFight();
    auto state = LM_AutoStateUpdate::create();
    state->setIsSwitchOn(autoFight_);
    post(CoreLocalMsg::LM_AUTO_FIGHT_STATE_UPDATE, state.get());
}

// May be called when auto fight is off: a timer id of 0 means nothing is scheduled, and the
// scheduler is not touched then. Clearing walkingTo_ lets the next session ask for a walk to the
// same monster again.
void SkillBook::stopAutoFight()
{
    autoFight_ = false;
    walkingTo_ = 0;
    if (autoFightTimer_) engine::Director::getInstance()->getScheduler().unschedule(autoFightTimer_);
    autoFightTimer_ = 0;
}

// One tick takes at most one action, in order of preference: a skill, a normal blow, a walk. For a
// monster 4 cells away a usable skill is cast, since its reach is 6; without one the player walks,
// since a blow reaches 1 cell.
void SkillBook::autoFightTick()
{
    MainPlayerModel* player = MainPlayerModel::getInstance();
    const MapObject* monster = nearestMonster();
    if (!player || !monster) return;
    const int distance = cellDistance(*monster, player->getGridPos());
    // A ready skill that may be used automatically, else a normal blow.
    for (int slot = 1; slot <= kShortCutCount; ++slot) {
        // An empty slot gives id 0, which finds no skill because put refuses such ids. Lower slots
        // are tried first, so their order on the wheel is the order of preference.
        MagicData* magic = getMagicInfoWithID(getMagicIDWithShortCutIndex(slot));
        if (!magic || magic->getMagicKind() != MagicKind::ACTIVE || distance > kSpellReach) continue;
        if (!LocalSettingMgr::getInstance()->getIsMagicAutoUse(magic->getMagicID())) continue;
        if (getMagicLeftCDTime(magic->getMagicID()) > 0) continue;
        // Selected before the cast because target() prefers the current selection; otherwise the
        // spell could go to an object selected earlier.
        MapModel::getInstance()->selectObj(monster->objID);
        spell(slot, *magic);
        return;
    }
    if (distance <= kMeleeReach) {
        MapModel::getInstance()->selectObj(monster->objID);
        clickSkillButton(0);
        return;
    }
    // Without this check every tick would start the path search to the same monster again.
    if (walkingTo_ == monster->objID) return; // already asked for that walk
    walkingTo_ = monster->objID;
    player->findPathToMonster(static_cast<int>(MapModel::getInstance()->getMapUID()), monster->gridX, monster->gridY,
                              monster->name);
}

} // namespace tolv
