#pragma once
// What the login-stage screens share: the click sound, the login screen's local
// messages and the sub-view base.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class Layout;
class Text;
class TextField;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

namespace LoginCommon {

inline constexpr const char* kClickSound = "sound/104.mp3";
void playClickSound();
// Finds the widget anywhere below root and makes a tap play the click sound and act.
// False (and the miss logged) when the layout has no such widget.
bool onClick(engine::Node* root, const std::string& name, std::function<void()> action);

// Posts a login-screen message: with a payload, its JSON in an LM_GeneralInfo.
void postLoginMsg(int msgId, const std::optional<nlohmann::json>& payload = std::nullopt);
// The JSON of a login-screen message payload; null when it has none or it is not JSON.
nlohmann::json readLoginMsg(tolv::MsgObject* msg);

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
