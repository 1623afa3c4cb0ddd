#include "core/game/ItemInfo.h"

#include "core/game/GameEnums.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tolv {

namespace {

// Server values are 64-bit on the wire; the record keeps ints.
int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

void ItemInfo::setQuality(int quality)
{
    quality_ = std::clamp(quality, kMinQuality, kMaxQuality);
    if (quality_ != quality) engine::logWarn("item ", itemId_, ": quality ", quality, " out of range");
}

void ItemInfo::setStarNum(int stars)
{
    hasStarNum_ = true;
    starNum_ = std::max(stars, 0);
}

int ItemInfo::getBaseAbility(int id) const
{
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
    return v ? toInt(std::int64_t{v->base} + v->soul + v->random) : 0;
}

int ItemInfo::getStrengthNextLvAbility(int id) const
{
    const Values* v = ability(id);
    return v ? v->next : 0;
}

bool ItemInfo::setAbility(int id, int base, int soul, int random)
{
    if (!validAbility(id)) return false;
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
    item->setItemID(toInt(b.getItemID()));
    item->setRecogID(toInt(b.getRecogID()));
    item->setName(b.getName());
    item->setIconID(toInt(b.getIconID()));
    item->setQuality(toInt(b.getQuality()));
    item->setRace(toInt(b.getRace()));
    item->setSubRace(toInt(b.getSubRace()));
    if (b.getStarNum() >= 0) item->setStarNum(toInt(b.getStarNum()));
    item->setStrengthLv(toInt(b.getStrengthLv()));
    item->setStrengthRealLv(toInt(b.getStrengthRealLv()));
    item->setCtrlFlags(toInt(b.getCtrlFlags()));
    item->setPileCount(toInt(b.getCount()));
    item->setMaxPileCount(toInt(b.getMaxPile()));
    item->setCDType(toInt(b.getCDType()));
    item->setCDTime(toInt(b.getCDTime()));
    item->setDura(toInt(b.getDura()));
    item->setMaxDura(toInt(b.getMaxDura()));
    item->setSoulLevel(toInt(b.getSoulLevel()));
    item->setMaxSoulLevel(toInt(b.getMaxSoulLevel()));
    item->setSuitID(toInt(b.getSuitID()));
    item->setNeedLv(toInt(b.getNeedLevel()));
    item->setNeedJob(toInt(b.getNeedJob()));
    item->setNeedSex(toInt(b.getNeedSex()));
    item->setStrengthNeedGold(toInt(b.getStrengthNeedGold()));
    item->setStrengthNeedItemID(toInt(b.getStrengthNeedItemID()));
    item->setStrengthNeedItemNum(toInt(b.getStrengthNeedItemNum()));
    for (const ItemAbility& a : b.getAbilities())
        if (!item->setAbility(toInt(a.getID()), toInt(a.getBase()), toInt(a.getSoul()), toInt(a.getRandom())))
            engine::logWarn("item ", item->getItemID(), ": ability id ", a.getID(), " skipped");
    for (const ItemAbilityValue& a : b.getNextLvAbilities())
        if (!item->setStrengthNextLvAbility(toInt(a.getID()), toInt(a.getValue())))
            engine::logWarn("item ", item->getItemID(), ": next-level ability id ", a.getID(), " skipped");
    return item;
}

engine::RefPtr<EquipList> EquipList::create(const std::vector<BagItem>& records)
{
    engine::RefPtr<EquipList> list(new EquipList());
    list->slots_.resize(EquipPos::EQUIPPOS_MAX + 1);
    for (const BagItem& b : records) {
        const std::int64_t pos = b.getPos();
        if (pos < EquipPos::EQUIPPOS_MIN || pos > EquipPos::EQUIPPOS_MAX) {
            engine::logWarn("equipment list: slot ", pos, " skipped");
            continue;
        }
        list->slots_[std::size_t(pos)] = EquipInfo::create(ItemInfo::createFromRecord(b), int(pos));
    }
    return list;
}

EquipInfo* EquipList::getEquipInfoWithPos(int pos) const
{
    return pos >= 0 && std::size_t(pos) < slots_.size() ? slots_[std::size_t(pos)].get() : nullptr;
}

} // namespace tolv
