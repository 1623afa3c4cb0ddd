#pragma once
// One item instance of the main player's bag or equipment, as the server describes it.
#include "engine/base/Ref.h"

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

private:
    ItemInfo() = default;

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
