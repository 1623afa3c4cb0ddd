#pragma once
// The skill wheel of the in-game screen: nine shortcut slots on three pages turned by
// the finger, and beside it normal attack, auto fight, the heroes' combo skill with its
// anger cover and two quick items (an HP drug, a teleport item).
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <array>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Button;
class CheckBox;
class LoadingBar;
class ProgressTimer;
class Text;
class Widget;
} // namespace engine::ui
class SkillButton;

class SkillLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/SkillLayer1.csb";
    static constexpr const char* kSheet = "res/image/ui/ui_skill.plist";
    static constexpr int kSlots = 9;
    static constexpr float kTapSlack = 15;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSlideDrop = 200;
    static constexpr int kItemIconTag = 100;
    static constexpr const char* kNoDrugTip = "药品已用完请及时补充……";
    static constexpr const char* kNoTeleportTip = "传送石已用完请及时补充……";

    static engine::RefPtr<SkillLayer> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "SkillLayer"; }

    // true slides the wheel and its buttons out of view, false back in.
    void showSkillShortCut(bool hide);

    // The resting turn: 0, 120 or 240.
    float getRotate() const { return Rotate; }
    SkillButton* getSkillButton(int slot) const;
    engine::Node* getSlotFrame(int slot) const;
    engine::Node* getWheelPanel() const { return Panel_3; }
    bool isDrugUsable() const { return isDrinkDrugButtonCanTouch; }
    bool isTeleportUsable() const { return isUseTeleportItemButtonCanTouch; }

    // The turn a release settles on: below or at 60, or at or above 300, gives 0; up to
    // 180 gives 120; else 240. Negative turns are taken one round up first.
    static float snapRotation(float turn);
    // Signed clockwise angle (-180, 180] from one direction to another.
    static float clockwiseAngle(engine::Vec2 from, engine::Vec2 to);

private:
    struct QuickItem {
        engine::ui::Widget* button = nullptr;
        engine::Node* holder = nullptr;
        engine::ui::Text* count = nullptr;
        engine::ui::ProgressTimer* cover = nullptr;
        int itemID = 0;
        bool* usable = nullptr;
        const char* emptyTip = "";
    };

    void build();
    void addListeners();
    void removeListeners();
    void setSlot(int slot, int magicID);
    void showPage(float turn);
    void refreshAllSlots();
    void onShortCutUpdate(tolv::MsgObject* msg);
    void onStatusChanged(tolv::MsgObject* msg);
    void onStartCD(tolv::MsgObject* msg);
    void onAutoFight(tolv::MsgObject* msg);
    void onComboChanged(tolv::MsgObject* msg);
    void onAnger(tolv::MsgObject* msg);
    void applyAnger(int status, int anger);
    void buildQuickItem(QuickItem& item);
    void tapQuickItem(QuickItem& item);
    void rebuildQuickItems();

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch, bool cancelled);
    int slotAt(engine::Vec2 world) const;
    engine::Vec2 wheelCentre() const;
    engine::Vec2 directionTo(engine::Vec2 world) const;

    engine::RefPtr<engine::Node> layout_;
    engine::Node* Panel_3 = nullptr;
    engine::Node* Node_1 = nullptr;
    engine::Node* Node_2 = nullptr;
    std::array<engine::Node*, kSlots> frames_{};
    std::array<SkillButton*, kSlots> buttons_{};
    engine::ui::CheckBox* autoBox_ = nullptr;
    engine::ui::Widget* comboButton_ = nullptr;
    engine::ui::LoadingBar* angerCover_ = nullptr;
    QuickItem drug_, teleport_;

    float Rotate = 0;
    int index = 0; // 0: none
    engine::Vec2 beganPoint;
    engine::Vec2 touchBegan;
    engine::Vec2 panelPos1, panelPos2, nodePos1, nodePos2;
    int drugItemID = 0, teleportItemID = 0;
    bool isDrinkDrugButtonCanTouch = true, isUseTeleportItemButtonCanTouch = true;
    bool btnIsCanTouch = false;
    int maxAngerValue = 0;
    bool autoFightOn_ = false;
    bool built_ = false;
};
