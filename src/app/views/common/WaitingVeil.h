#pragma once
// The waiting veil: what a screen shows over itself while a step is under way.
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine::ui {
class Layout;
} // namespace engine::ui

inline constexpr const char* kWaitingImage = "image/ui/login/waiting.png";
inline constexpr int kWaitingZOrder = 100;
inline constexpr std::uint8_t kWaitingOpacity = 120;
inline constexpr const char* kWaitingName = "Panel_TouchBlock";

// A screen-sized panel that takes every touch: black at opacity 120 with the waiting
// image turning once a second at the screen's centre.
engine::RefPtr<engine::ui::Layout> createWaitingPanel();

// The waiting panel of one screen while a step is under way: at most one, at
// kWaitingZOrder.
class WaitingVeil {
public:
    // Adds a waiting panel to the screen unless this veil shows one already.
    void show(engine::Node* screen);
    void hide();
    engine::Node* panel() const { return panel_; }

private:
    engine::Node* panel_ = nullptr; // a child of the screen while set
};
