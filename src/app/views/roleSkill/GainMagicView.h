#pragma once
// The notice of a newly learned skill: its icon and name for five seconds or until its
// button; when it closes, the skill goes on the lowest empty shortcut slot (unless it is
// passive) and the shortcut table is saved.
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace tolv {
class MagicData;
} // namespace tolv

class GainMagicView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/guide/guide_gainEquip.csb";
    static constexpr const char* kCaption = "image/ui/EquipInfo/common_xuehuijineng.png";
    static constexpr int kTicks = 5;

    static engine::RefPtr<GainMagicView> create(tolv::MagicData* magicInfo);
    bool init(tolv::MagicData* magicInfo);
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GainMagicView"; }

    // The placing step of closing.
    void setMagicShortCut();
    void close();
    int getMagicID() const;

private:
    void build();

    engine::RefPtr<tolv::MagicData> magic_;
    engine::Scheduler::Handle timer_ = 0;
    int ticks_ = 0;
    bool built_ = false;
    bool closed_ = false;
};
