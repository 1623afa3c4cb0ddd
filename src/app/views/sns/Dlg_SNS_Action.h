#pragma once
// The player-action menu: one button per action key, in a column beside the widget
// the player tapped, pushed back inside the screen. A tap on a button runs its
// action with the menu's sender id; any other tap closes the menu and goes no further.
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <string>
#include <vector>

class Dlg_SNS_Action : public engine::Layer {
public:
    static constexpr const char* kButtonFrame = "common_btn_3_1.png";
    static constexpr const char* kButtonPressedFrame = "common_btn_3_2.png";
    static constexpr float kScale = 0.8f;
    static constexpr float kSidePad = 5;
    static constexpr float kEndPad = 2;

    struct Params {
        std::vector<std::string> action;
        engine::Node* sender = nullptr;
        SnsActionArg senderID = 0;
    };
    static engine::RefPtr<Dlg_SNS_Action> create(Params params);
    bool init() override { return Layer::init(); }
    bool init(Params params);

    // The menu that entered last; none once it left.
    static Dlg_SNS_Action* _instance;

    // Runs the action at that 1-based position with the sender id, then closes.
    void onAction(int index);

    // The menu's frame in screen coordinates once built (zero before or without frames).
    engine::Rect getMenuRect() const { return menuRect_; }
    const engine::Rect& getSenderRect() const { return _rt; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Dlg_SNS_Action"; }

private:
    void build();

    std::vector<std::string> _action;
    SnsActionArg _senderID = 0;
    engine::Rect _rt;
    engine::Rect menuRect_;
    bool built_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch_;
};
