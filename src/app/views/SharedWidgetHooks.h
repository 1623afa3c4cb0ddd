#pragma once
// HAND-OVER POINT: the login-stage screens that the main scene root creates (the login
// screen and the reconnect view) belong to the login subsystem. The root reaches them
// only through these slots, which those modules fill when they load; an empty slot
// creates nothing and logs the miss.
//
// The tips, marquee and combat-score slots are filled by their modules but no longer
// read: the in-game UI root now creates those widgets directly.
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace SharedWidgetHooks {

using NodeFactory = std::function<engine::RefPtr<engine::Node>()>;

struct Slots {
    // Login stage (login screen and automatic reconnection).
    NodeFactory createLoginView;
    NodeFactory createAutoReconnectView;
    // Shared widgets of the in-game UI root (see above).
    NodeFactory createMarqueeTipsView;
    NodeFactory createTipsView;
    std::function<void(engine::Node* tipsView, const std::string& text)> goneWordTips;
    std::function<void(engine::Node* tipsView, int pictureID, int count, int quality,
                       const std::string& name)>
        getItemTips;
    std::function<void(engine::Node* marquee, const std::string& text, bool richText, int colorID)>
        showMarquee;
    std::function<engine::RefPtr<engine::Node>(int curScore, int change)> createCombatScoreView;
};

Slots& slots();

// Calls a factory slot; none (and a log line naming the slot) when it is empty.
engine::RefPtr<engine::Node> make(const NodeFactory& factory, const char* what);

} // namespace SharedWidgetHooks

// What a login-stage screen offers its successor, which stops the music before removing it.
class LoginStageScreen {
public:
    virtual void stopBackGroundMusic() = 0;

protected:
    ~LoginStageScreen() = default;
};
