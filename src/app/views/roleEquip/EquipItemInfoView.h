#pragma once
// The tip of one worn piece of equipment (the main player's or a hero's): name, binding,
// needs against the figure that would wear it, icon, durability, strengthen level, the
// base, weapon-soul and random sections, the suit and the description, and a take-off
// button. Built when it enters the scene, so the caller may set it up first; at position
// (0, 0) its picture stands at the screen centre. As a comparison tip beside a bag-item tip it is shown
// without take-off and without touch.
#include "engine/scene/Scene.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class EquipInfo;
}
namespace engine {
class EventListenerTouchOneByOne;
}
namespace engine::ui {
class Text;
}

class EquipItemInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/EquipInfo.csb";
    static constexpr float kWidth = 300;
    static constexpr float kStartHeight = 145;
    // The suit list is clipped so that the tip stays this high.
    static constexpr float kMaxHeight = 610;
    static constexpr float kRow = 24;
    enum Section { Base = 0, Soul = 1, Random = 2 };

    using TakeOffCallBack = std::function<void()>;

    // None without a worn piece or without its item record. job 1..3, sex 1..2.
    static engine::RefPtr<EquipItemInfoView> create(engine::RefPtr<tolv::EquipInfo> equip, int level, int job,
                                                    int sex, TakeOffCallBack takeOff = {});
    using engine::Layer::init;
    bool init(engine::RefPtr<tolv::EquipInfo> equip, int level, int job, int sex, TakeOffCallBack takeOff);

    void setIsTouchEnabled(bool enabled);
    void setTakeOffButtonVisible(bool visible);

    // The height of the background once built (145 before).
    float getTipHeight() const { return height_; }
    // The texts of a section's lines, in order; empty before the build.
    std::vector<std::string> sectionLines(Section section) const;
    tolv::EquipInfo* getEquipInfo() const { return equip_.get(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "EquipItemInfoView"; }

private:
    void build();
    void buildHeader();
    void takeOff();
    void close();
    // Adds the section's lines to its node, returns how many.
    int addLines(Section section, engine::Node* node, const std::function<long long(int)>& value, float firstY,
                 bool green);

    engine::RefPtr<tolv::EquipInfo> equip_;
    int playerLev_ = 0;
    int playerJob_ = 0;
    int playerSex_ = 0;
    TakeOffCallBack takeOffCallBack_;
    bool isTouchEnabled_ = true;
    std::optional<bool> isTakeOffButtonVisible_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchEventListener_;
    bool built_ = false;
    float height_ = kStartHeight;
    engine::Node* layout_ = nullptr;
    engine::Node* takeoffBtn_ = nullptr;
    engine::Node* panel_ = nullptr;
    std::array<std::vector<engine::ui::Text*>, 3> lines_{};
};
