#pragma once
// One item instance of the main player's bag or equipment, as the server describes it.
#include "engine/base/Ref.h"

#include <map>

namespace tolv {

class ItemInfo : public engine::Ref {
public:
    static constexpr int kMinQuality = 0;
    static constexpr int kMaxQuality = 5;

    static engine::RefPtr<ItemInfo> create() { return engine::RefPtr<ItemInfo>(new ItemInfo()); }

    int getItemID() const { return itemId_; }
    int getIconID() const { return iconId_; }
    // 0 (white) to 5 (red).
    int getQuality() const { return quality_; }
    // A TItemRace member.
    int getRace() const { return race_; }
    // Only some items carry a star number; getStarNum gives 0 for the others.
    bool hasStarNum() const { return hasStarNum_; }
    int getStarNum() const { return hasStarNum_ ? starNum_ : 0; }
    int getStrengthLv() const { return strengthLv_; }
    // True when every bit of the CtrlFlag member is set.
    bool checkCtrlFlag(int flag) const { return flag != 0 && (ctrlFlags_ & flag) == flag; }
    int getCtrlFlags() const { return ctrlFlags_; }
    // Number of pieces in this stack, at least 1.
    int getPileCount() const { return pileCount_; }

    void setItemID(int id) { itemId_ = id; }
    void setIconID(int id) { iconId_ = id; }
    // A quality outside 0..5 is brought to the nearest end (and logged), so that tables
    // indexed by quality stay in range.
    void setQuality(int quality);
    void setRace(int race) { race_ = race; }
    void setStarNum(int stars);
    void clearStarNum() { hasStarNum_ = false; }
    void setStrengthLv(int level) { strengthLv_ = level; }
    void setCtrlFlag(int flag, bool on) { ctrlFlags_ = on ? (ctrlFlags_ | flag) : (ctrlFlags_ & ~flag); }
    void setCtrlFlags(int mask) { ctrlFlags_ = mask; }
    // Counts below 1 are taken as 1.
    void setPileCount(int count) { pileCount_ = count < 1 ? 1 : count; }

    // The instance id that requests name the item by.
    long long getRecogID() const { return recogId_; }
    void setRecogID(long long id) { recogId_ = id; }
    // Strengthening: the level that decides a wing's stage (getStrengthLv is the level
    // shown), and the price of the next level.
    int getStrengthRealLv() const { return strengthRealLv_; }
    int getStrengthNeedGold() const { return strengthNeedGold_; }
    int getStrengthNeedItemID() const { return strengthNeedItemId_; }
    int getStrengthNeedItemNum() const { return strengthNeedItemNum_; }
    void setStrengthRealLv(int level) { strengthRealLv_ = level; }
    void setStrengthNeed(int gold, int itemId, int itemNum)
    {
        strengthNeedGold_ = gold;
        strengthNeedItemId_ = itemId;
        strengthNeedItemNum_ = itemNum;
    }
    // Abilities by AllTAbility id, now and after the next strengthening; 0 when absent.
    int getAbility(int id) const { return valueOf(ability_, id); }
    int getStrengthNextLvAbility(int id) const { return valueOf(nextLvAbility_, id); }
    void setAbility(int id, int value) { ability_[id] = value; }
    void setStrengthNextLvAbility(int id, int value) { nextLvAbility_[id] = value; }

private:
    ItemInfo() = default;
    static int valueOf(const std::map<int, int>& values, int id)
    {
        auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }

    long long recogId_ = 0;
    int strengthRealLv_ = 0;
    int strengthNeedGold_ = 0;
    int strengthNeedItemId_ = 0;
    int strengthNeedItemNum_ = 0;
    std::map<int, int> ability_;
    std::map<int, int> nextLvAbility_;

    int itemId_ = 0;
    int iconId_ = 0;
    int quality_ = 0;
    int race_ = 0;
    bool hasStarNum_ = false;
    int starNum_ = 0;
    int strengthLv_ = 0;
    int ctrlFlags_ = 0;
    int pileCount_ = 1;
};

} // namespace tolv
