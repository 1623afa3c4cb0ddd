#pragma once
// HAND-OVER POINT: the login-stage screens that the main scene root creates (the login
// screen and the reconnect view) belong to the login subsystem. The root reaches them
// only through these slots, which those modules fill when they load; an empty slot
// creates nothing and logs the miss.
#include "engine/scene/Node.h"

#include <functional>

namespace SharedWidgetHooks {

using NodeFactory = std::function<engine::RefPtr<engine::Node>()>;

struct Slots {
    // Login stage (login screen and automatic reconnection).
    NodeFactory createLoginView;
    NodeFactory createAutoReconnectView;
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
