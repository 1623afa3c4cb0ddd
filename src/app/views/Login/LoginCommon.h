#pragma once
// What the login-stage screens share: the waiting veil, the click sound, the
// login screen's local messages, the message box on the scene root and placing a
// layout at the screen's centre.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class Layout;
class TextField;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

namespace LoginCommon {

inline constexpr const char* kClickSound = "sound/104.mp3";
inline constexpr const char* kWaitingImage = "image/ui/login/waiting.png";
inline constexpr int kWaitingZOrder = 100;
inline constexpr std::uint8_t kWaitingOpacity = 120;
inline constexpr const char* kWaitingName = "Panel_TouchBlock";

// A screen-sized panel that takes every touch: black at opacity 120 with the waiting
// image turning once a second at the screen's centre.
engine::RefPtr<engine::ui::Layout> createWaitingPanel();

void playClickSound();
// Finds the widget anywhere below root and makes a tap play the click sound and act.
// False (and the miss logged) when the layout has no such widget.
bool onClick(engine::Node* root, const std::string& name, std::function<void()> action);

// Posts a login-screen message: with a payload, its JSON in an LM_GeneralInfo.
void postLoginMsg(int msgId, const std::optional<nlohmann::json>& payload = std::nullopt);
// The JSON of a login-screen message payload; null when it has none or it is not JSON.
nlohmann::json readLoginMsg(tolv::MsgObject* msg);

// A text-only message box on the scene root at MessageBoxViewZOrder.
void showMessageBox(const std::string& text);

// The layout by name with its anchor at its middle, at the view's origin; none when missing.
engine::RefPtr<engine::Node> loadCentredLayout(engine::Node* view, const std::string& layoutName);
// The centre of the visible screen.
engine::Vec2 screenCentre();

// The text typed into the field anywhere below root; "" without the field.
std::string fieldText(engine::Node* root, const std::string& name);

} // namespace LoginCommon

// A sub-view of the login screen: a layer that loads its layout, centred on its own
// origin, when it first enters and then wires the layout's controls.
class LoginSubView : public engine::Layer {
public:
    void onEnter() override;
    // None before the view first entered or when the layout is missing.
    engine::Node* getLayout() const { return layout_; }

protected:
    virtual const char* layoutName() const = 0;
    virtual void bindLayout(engine::Node* layout) = 0;

private:
    engine::Node* layout_ = nullptr;
    bool built_ = false;
};
