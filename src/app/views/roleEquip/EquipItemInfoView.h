#pragma once
// The tip of one worn piece: name, needs, durability and strength, the three ability
// sections, the suit and the description, with a take-off button. Beside a bag item
// tip it goes without the button and without touches of its own.
#include "engine/scene/Scene.h"

#include <functional>
#include <optional>

namespace tolv {
class EquipInfo;
}

class EquipItemInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/EquipInfo.csb";

    static engine::RefPtr<EquipItemInfoView> create(tolv::EquipInfo* equip, int playerLev, int playerJob, int playerSex,
                                                    std::function<void()> takeOffCallBack = nullptr);
    bool init() override { return Layer::init(); }
    bool init(tolv::EquipInfo* equip, int playerLev, int playerJob, int playerSex, std::function<void()> takeOff);

    void setTakeOffButtonVisible(bool visible);
    void setIsTouchEnabled(bool enabled);

    float getTipHeight() const { return height_; }
    tolv::EquipInfo* getEquipInfo() const { return equipInfo_.get(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "EquipItemInfoView"; }

private:
    void build();
    void applyTakeOffVisible();
    void close();

    engine::RefPtr<tolv::EquipInfo> equipInfo_;
    int playerLev_ = 0;
    int playerJob_ = 0;
    int playerSex_ = 0;
    std::function<void()> takeOffCallBack_;
    bool isTouchEnabled_ = true;
    std::optional<bool> isTakeOffButtonVisible_;
    engine::RefPtr<engine::Ref> touchEventListener_;
    engine::RefPtr<engine::Node> layout_;
    float height_ = 0;
};
