/*
 * Copies a server record into an ItemInfo, answers for its ability values by id, and builds a list
 * of worn items from several records. createFromRecord() narrows the record's numbers with
 * clampInt and passes them through the setters, some of which apply limits of their own.
 * EquipList::create() uses it for each record with a possible slot and files the result under the
 * slot number.
 */
#include "core/game/ItemInfo.h"

#include "core/base/Numbers.h"
#include "core/game/GameEnums.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tolv {

void ItemInfo::setQuality(int quality)
{
    // A quality of 9 is stored as 5; comparing with the argument afterwards shows whether to log.
    quality_ = std::clamp(quality, kMinQuality, kMaxQuality);
    if (quality_ != quality) engine::logWarn("item ", itemId_, ": quality ", quality, " out of range");
}

void ItemInfo::setStarNum(int stars)
{
    // Even a negative count sets the flag, so the item then has a star number of 0; clearStarNum()
    // is the way to have none.
    hasStarNum_ = true;
    starNum_ = std::max(stars, 0);
}

int ItemInfo::getBaseAbility(int id) const
{
    // Null only for an id outside 1..28; an id in range that was never set reads as 0.
    const Values* v = ability(id);
    return v ? v->base : 0;
}

int ItemInfo::getSoulAbility(int id) const
{
    const Values* v = ability(id);
    return v ? v->soul : 0;
}

int ItemInfo::getRandomAbility(int id) const
{
    const Values* v = ability(id);
    return v ? v->random : 0;
}

int ItemInfo::getAbility(int id) const
{
    const Values* v = ability(id);
    // Adds in 64 bits, since 2,000,000,000 + 2,000,000,000 would already overflow an int, and
    // narrows only the sum.
    return v ? clampInt(std::int64_t{v->base} + v->soul + v->random) : 0;
}

int ItemInfo::getStrengthNextLvAbility(int id) const
{
    const Values* v = ability(id);
    return v ? v->next : 0;
}

bool ItemInfo::setAbility(int id, int base, int soul, int random)
{
    if (!validAbility(id)) return false;
    // Leaves next alone, so this and setStrengthNextLvAbility() may run in either order.
    Values& v = abilities_[std::size_t(id)];
    v.base = base;
    v.soul = soul;
    v.random = random;
    return true;
}

bool ItemInfo::setStrengthNextLvAbility(int id, int value)
{
    if (!validAbility(id)) return false;
    abilities_[std::size_t(id)].next = value;
    return true;
}

engine::RefPtr<ItemInfo> ItemInfo::createFromRecord(const BagItem& b)
{
    auto item = create();
    // Set first, because the log lines of setQuality() and of the ability loops name the item by
    // this id.
    item->setItemID(clampInt(b.getItemID()));
    item->setRecogID(clampInt(b.getRecogID()));
    item->setName(b.getName());
    item->setIconID(clampInt(b.getIconID()));
    item->setQuality(clampInt(b.getQuality()));
    item->setRace(clampInt(b.getRace()));
    item->setSubRace(clampInt(b.getSubRace()));
    // A negative number in the record stands for no star number; passing it on would mark the item
    // as having 0.
    if (b.getStarNum() >= 0) item->setStarNum(clampInt(b.getStarNum()));
    item->setStrengthLv(clampInt(b.getStrengthLv()));
    item->setStrengthRealLv(clampInt(b.getStrengthRealLv()));
    item->setCtrlFlags(clampInt(b.getCtrlFlags()));
    item->setPileCount(clampInt(b.getCount()));
    item->setMaxPileCount(clampInt(b.getMaxPile()));
    item->setCDType(clampInt(b.getCDType()));
    item->setCDTime(clampInt(b.getCDTime()));
    item->setDura(clampInt(b.getDura()));
    item->setMaxDura(clampInt(b.getMaxDura()));
    item->setSoulLevel(clampInt(b.getSoulLevel()));
    item->setMaxSoulLevel(clampInt(b.getMaxSoulLevel()));
    item->setSuitID(clampInt(b.getSuitID()));
    item->setNeedLv(clampInt(b.getNeedLevel()));
    item->setNeedJob(clampInt(b.getNeedJob()));
    item->setNeedSex(clampInt(b.getNeedSex()));
    item->setStrengthNeedGold(clampInt(b.getStrengthNeedGold()));
    item->setStrengthNeedItemID(clampInt(b.getStrengthNeedItemID()));
    item->setStrengthNeedItemNum(clampInt(b.getStrengthNeedItemNum()));
    // A repeated id overwrites the earlier values; a refused one does not stop the rest of the
    // record.
    for (const ItemAbility& a : b.getAbilities())
        if (!item->setAbility(clampInt(a.getID()), clampInt(a.getBase()), clampInt(a.getSoul()),
                              clampInt(a.getRandom())))
            engine::logWarn("item ", item->getItemID(), ": ability id ", a.getID(), " skipped");
    for (const ItemAbilityValue& a : b.getNextLvAbilities())
        if (!item->setStrengthNextLvAbility(clampInt(a.getID()), clampInt(a.getValue())))
            engine::logWarn("item ", item->getItemID(), ": next-level ability id ", a.getID(), " skipped");
    return item;
}

engine::RefPtr<EquipList> EquipList::create(const std::vector<BagItem>& records)
{
    engine::RefPtr<EquipList> list(new EquipList());
    // One entry per number up to EQUIPPOS_MAX, so a position is its own index; unfilled entries
    // stay null.
    list->slots_.resize(EquipPos::EQUIPPOS_MAX + 1);
    for (const BagItem& b : records) {
        // Kept in 64 bits until checked, so a huge position cannot wrap into a real slot.
        const std::int64_t pos = b.getPos();
        if (pos < EquipPos::EQUIPPOS_MIN || pos > EquipPos::EQUIPPOS_MAX) {
            engine::logWarn("equipment list: slot ", pos, " skipped");
            continue;
        }
        // A second record for the same slot replaces the first.
        list->slots_[std::size_t(pos)] = EquipInfo::create(ItemInfo::createFromRecord(b), int(pos));
    }
    return list;
}

EquipInfo* EquipList::getEquipInfoWithPos(int pos) const
{
    // The pointer is borrowed: the reference in slots_ keeps the entry alive.
    return pos >= 0 && std::size_t(pos) < slots_.size() ? slots_[std::size_t(pos)].get() : nullptr;
}

} // namespace tolv
