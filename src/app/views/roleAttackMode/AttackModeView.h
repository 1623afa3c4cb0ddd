#pragma once
// The attack-mode selector of the in-game screen: a button showing the player's mode
// and a menu of the five modes. A pick asks the server; the button changes only when
// the server confirms the new mode.
#include "engine/scene/Scene.h"

#include <string>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Button;
class Widget;
} // namespace engine::ui

class AttackModeView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/AttackMode.csb";
    static constexpr int kModes = 5;

    static engine::RefPtr<AttackModeView> create();
    bool init() override;

    // The button image of a mode 0..4; none for any other.
    static const char* modeImage(int mode);
    bool isMenuOpen() const;
    // The mode whose image the button shows; -1 before any.
    int getShownMode() const { return shownMode_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "AttackModeView"; }

private:
    void showMode(long long mode);
    void setMenuOpen(bool open);
    void onIntValue(tolv::MsgObject* msg);

    engine::RefPtr<engine::Node> layout_;
    engine::Node* menu_ = nullptr;
    engine::ui::Button* modeButton_ = nullptr;
    engine::ui::Widget* catcher_ = nullptr;
    int shownMode_ = -1;
};
