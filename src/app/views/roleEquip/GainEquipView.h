#pragma once
// The gained-item notice: the item with one button, "立即穿戴" or "立即使用". It closes
// by its button or after 5 s, and whatever removes it, the item is worn or used then.
#include "engine/scene/Scene.h"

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

    int getTimeLeft() const { return time_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GainEquipView"; }

private:
    void equipTakeOnRightAway();
    void close();

    engine::RefPtr<tolv::ItemInfo> equipInfo_;
    int type_ = 0;
    int time_ = kSeconds;
    engine::Scheduler::Handle testUpdateCallBackEntry_ = 0;
    engine::RefPtr<engine::Node> layout_;
    engine::RefPtr<engine::Ref> touchListener_;
};
