#pragma once
// The treasure hunt's stay: hears the server say that the player is in the hunt's
// map or has left it, keeps that in the "dxdb" entry of g_gameConfCache and tells
// the in-game screen. Made by the hunt's go button, released by the leave reply
// (not at exit game); a plain node, never in the scene.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace tolv {
class MsgObject;
} // namespace tolv

class Model_Activity_DGDB : public engine::Node {
public:
    // Chest countdowns of a FOCUS_LIST reply that carries none.
    static const nlohmann::json& defaultChestCountdowns();

    // The instance, made (and listening) on the first call.
    static Model_Activity_DGDB* getInstance();
    static bool hasInstance();
    // Stops listening and lets the instance go; nothing without one.
    static void releaseInstance();

    bool init() override;
    std::string typeName() const override { return "Model_Activity_DGDB"; }

private:
    void onRecvJson(tolv::MsgObject* msg);
};
