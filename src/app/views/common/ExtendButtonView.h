#pragma once
// A button that the server puts on the in-game screen: placed where its record says,
// with a countdown (type 0) or a cooldown after each click (type 1); a click sends the
// button's id back to the server.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

// The server's record of one button; fields missing from it read as 0 or "".
struct ExtendButtonInfo {
    nlohmann::json btnid; // number or text, sent back unchanged
    long long btntype = 0;
    double posx = 0;
    double posy = 0;
    std::string caption;
    long long lefttime = 0;

    // None (logged) without a btnid or for a record that is not an object.
    static std::optional<ExtendButtonInfo> fromJson(const nlohmann::json& record);
    // The key the screen keeps the button under: the id's text form.
    std::string key() const;
};

class ExtendButtonView : public engine::Layer {
public:
    static constexpr const char* kLayoutCountdown = "csb/common/ExtendButton0.csb";
    static constexpr const char* kLayoutCooldown = "csb/common/ExtendButton1.csb";

    static engine::RefPtr<ExtendButtonView> create(const ExtendButtonInfo& info);
    bool init() override { return Layer::init(); }

    // "%02d:%02d" of whole minutes and seconds.
    static std::string countdownText(long long seconds);
    static std::string cooldownText(long long seconds);

    long long getColdTime() const { return coldTime; }
    const ExtendButtonInfo& getInfo() const { return info_; }
    engine::ui::Button* getButton() const { return button_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ExtendButtonView"; }

private:
    void build();
    void onClick();
    void tick();
    void stopTimer();

    ExtendButtonInfo info_;
    long long coldTime = 0;
    engine::Scheduler::Handle timer_ = 0;
    engine::RefPtr<engine::Node> layout_;
    engine::ui::Button* button_ = nullptr;
    engine::ui::Text* coldText_ = nullptr;
};
