#pragma once
// The gained-item notice: the item with one button, "立即穿戴" or "立即使用". It closes
// by its button or after 5 s, and whatever removes it, the item is worn or used then.
#include "engine/scene/Scene.h"

#include <string>

namespace tolv {
class ItemInfo;
}

class GainEquipView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/guide/guide_gainEquip.csb";
    static constexpr int kSeconds = 5;

    // Its own pair toggles, apart from the item tip's; true at start, for the whole run.
    static bool equipArmringFlag;
    static bool equipRingFlag;

    static engine::RefPtr<GainEquipView> create(tolv::ItemInfo* item, int type);
    bool init() override { return Layer::init(); }
    bool init(tolv::ItemInfo* item, int type);

    // --- the rules, apart from the widgets

    // The slot of one more armring or ring: both worn → left while the flag is true (the
    // flag flips), right while it is false (it flips back); one worn → the other; none → left.
    static int pairSlot(bool leftWorn, bool rightWorn, bool& flag, int left, int right);
    // The quality frame: qualities 1 to 4 have their own, 0 and anything above 4 the first.
    static std::string qualityFrame(int quality);

    int getTimeLeft() const { return time_; }
    int getRecogID() const { return recogId_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GainEquipView"; }

private:
    void equipTakeOnRightAway();
    void close();

    int recogId_ = 0;
    engine::RefPtr<tolv::ItemInfo> equipInfo_;
    int type_ = 0;
    int time_ = kSeconds;
    engine::Scheduler::Handle testUpdateCallBackEntry_ = 0;
    engine::RefPtr<engine::Node> layout_;
    engine::RefPtr<engine::Ref> touchListener_;
};
