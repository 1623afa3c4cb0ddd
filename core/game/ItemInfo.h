#pragma once
// One item instance of the main player's bag, storage or equipment (or the record of
// an item id that the server described), as the server describes it.
#include "engine/base/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace tolv {

class BagItem;

class ItemInfo : public engine::Ref {
public:
    static constexpr int kMinQuality = 0;
    static constexpr int kMaxQuality = 5;
    // Ability ids run from 1 to 28 (the system's AllTAbility).
    static constexpr int kMinAbilityID = 1;
    static constexpr int kMaxAbilityID = 28;

    static engine::RefPtr<ItemInfo> create() { return engine::RefPtr<ItemInfo>(new ItemInfo()); }
    // The record of a server message. Abilities with an id outside 1..28 are skipped
    // with a log line; out-of-range values are brought into range.
    static engine::RefPtr<ItemInfo> createFromRecord(const BagItem& record);

    int getItemID() const { return itemId_; }
    // The instance id that requests carry; 0 for the record of an item id.
    int getRecogID() const { return recogId_; }
    const std::string& getName() const { return name_; }
    int getIconID() const { return iconId_; }
    // Items have one picture; the tables call it the picture id.
    int getPicID() const { return iconId_; }
    // 0 (white) to 5 (red).
    int getQuality() const { return quality_; }
    // A TItemRace member.
    int getRace() const { return race_; }
    // The kind within a race (a gem's type).
    int getSubRace() const { return subRace_; }
    // Only some items carry a star number; getStarNum gives 0 for the others.
    bool hasStarNum() const { return hasStarNum_; }
    int getStarNum() const { return hasStarNum_ ? starNum_ : 0; }
    // The strengthening level shown, and the one that counts (a wing's stage).
    int getStrengthLv() const { return strengthLv_; }
    int getStrengthRealLv() const { return strengthRealLv_; }
    // True when every bit of the CtrlFlag member is set.
    bool checkCtrlFlag(int flag) const { return flag != 0 && (ctrlFlags_ & flag) == flag; }
    int getCtrlFlags() const { return ctrlFlags_; }
    // Number of pieces in this stack, at least 1.
    int getPileCount() const { return pileCount_; }
    // The largest stack, at least 1 (1: the item does not stack).
    int getMaxPileCount() const { return maxPile_; }
    int getCDType() const { return cdType_; }
    int getCDTime() const { return cdTime_; }
    int getDura() const { return dura_; }
    // A gem's level is its maximum durability.
    int getMaxDura() const { return maxDura_; }
    int getSoulLevel() const { return soulLevel_; }
    int getMaxSoulLevel() const { return maxSoulLevel_; }
    // 0: no suit.
    int getSuitID() const { return suitId_; }
    int getNeedLv() const { return needLevel_; }
    // A Job member; 0 for any.
    int getNeedJob() const { return needJob_; }
    // A Sex member; 0 for either.
    int getNeedSex() const { return needSex_; }
    // The next strengthening: gold (unbound and bound together) and material.
    int getStrengthNeedGold() const { return strengthNeedGold_; }
    int getStrengthNeedItemID() const { return strengthNeedItemId_; }
    int getStrengthNeedItemNum() const { return strengthNeedItemNum_; }

    // Ability values by id; 0 for an id the item lacks or outside 1..28. Percent
    // abilities are in hundredths of a per cent.
    int getBaseAbility(int id) const;
    int getSoulAbility(int id) const;
    int getRandomAbility(int id) const;
    // The item's whole value of that ability: base, soul and random together.
    int getAbility(int id) const;
    // The base value after the next strengthening.
    int getStrengthNextLvAbility(int id) const;

    void setItemID(int id) { itemId_ = id; }
    void setRecogID(int id) { recogId_ = id; }
    void setName(std::string name) { name_ = std::move(name); }
    void setIconID(int id) { iconId_ = id; }
    // A quality outside 0..5 is brought to the nearest end (and logged), so that tables
    // indexed by quality stay in range.
    void setQuality(int quality);
    void setRace(int race) { race_ = race; }
    void setSubRace(int subRace) { subRace_ = subRace; }
    void setStarNum(int stars);
    void clearStarNum() { hasStarNum_ = false; }
    void setStrengthLv(int level) { strengthLv_ = level; }
    void setStrengthRealLv(int level) { strengthRealLv_ = level; }
    void setCtrlFlag(int flag, bool on) { ctrlFlags_ = on ? (ctrlFlags_ | flag) : (ctrlFlags_ & ~flag); }
    void setCtrlFlags(int mask) { ctrlFlags_ = mask; }
    // Counts below 1 are taken as 1.
    void setPileCount(int count) { pileCount_ = count < 1 ? 1 : count; }
    void setMaxPileCount(int count) { maxPile_ = count < 1 ? 1 : count; }
    void setCDType(int type) { cdType_ = type; }
    void setCDTime(int time) { cdTime_ = time; }
    void setDura(int dura) { dura_ = dura; }
    void setMaxDura(int dura) { maxDura_ = dura; }
    void setSoulLevel(int level) { soulLevel_ = level; }
    void setMaxSoulLevel(int level) { maxSoulLevel_ = level; }
    void setSuitID(int id) { suitId_ = id; }
    void setNeedLv(int level) { needLevel_ = level; }
    void setNeedJob(int job) { needJob_ = job; }
    void setNeedSex(int sex) { needSex_ = sex; }
    void setStrengthNeedGold(int gold) { strengthNeedGold_ = gold; }
    void setStrengthNeedItemID(int id) { strengthNeedItemId_ = id; }
    void setStrengthNeedItemNum(int num) { strengthNeedItemNum_ = num; }
    // False (nothing stored) for an id outside 1..28.
    bool setAbility(int id, int base, int soul, int random);
    bool setStrengthNextLvAbility(int id, int value);

private:
    ItemInfo() = default;

    struct Values {
        int base = 0, soul = 0, random = 0, next = 0;
    };
    static bool validAbility(int id) { return id >= kMinAbilityID && id <= kMaxAbilityID; }
    const Values* ability(int id) const { return validAbility(id) ? &abilities_[std::size_t(id)] : nullptr; }

    int itemId_ = 0;
    int recogId_ = 0;
    std::string name_;
    int iconId_ = 0;
    int quality_ = 0;
    int race_ = 0;
    int subRace_ = 0;
    bool hasStarNum_ = false;
    int starNum_ = 0;
    int strengthLv_ = 0;
    int strengthRealLv_ = 0;
    int ctrlFlags_ = 0;
    int pileCount_ = 1;
    int maxPile_ = 1;
    int cdType_ = 0;
    int cdTime_ = 0;
    int dura_ = 0;
    int maxDura_ = 0;
    int soulLevel_ = 0;
    int maxSoulLevel_ = 0;
    int suitId_ = 0;
    int needLevel_ = 0;
    int needJob_ = 0;
    int needSex_ = 0;
    int strengthNeedGold_ = 0;
    int strengthNeedItemId_ = 0;
    int strengthNeedItemNum_ = 0;
    std::array<Values, kMaxAbilityID + 1> abilities_{}; // index 0 unused
};

// A worn item: the item and the slot (an EquipPos value) it is worn in.
class EquipInfo : public engine::Ref {
public:
    static engine::RefPtr<EquipInfo> create(engine::RefPtr<ItemInfo> item, int pos)
    {
        return engine::RefPtr<EquipInfo>(new EquipInfo(std::move(item), pos));
    }
    ItemInfo* getItemInfo() const { return item_.get(); }
    int getPos() const { return pos_; }
    int getRecogID() const { return item_ ? item_->getRecogID() : 0; }

private:
    EquipInfo(engine::RefPtr<ItemInfo> item, int pos) : item_(std::move(item)), pos_(pos) {}

    engine::RefPtr<ItemInfo> item_;
    int pos_;
};

// The worn items of someone else (another player's equipment check): answers
// getEquipInfoWithPos as the main player does.
class EquipList : public engine::Ref {
public:
    // Entries whose slot is outside the twelve of a player are skipped with a log line.
    static engine::RefPtr<EquipList> create(const std::vector<BagItem>& records);
    // None for an empty or impossible slot.
    EquipInfo* getEquipInfoWithPos(int pos) const;

private:
    EquipList() = default;
    std::vector<engine::RefPtr<EquipInfo>> slots_;
};

} // namespace tolv
