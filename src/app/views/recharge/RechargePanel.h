#pragma once
// What the recharge, first-recharge and VIP panels share: their layout loaded at the
// screen's centre, closing at once under a beginner guide and on GOTO_MAINSCENE, and
// hearing their module's JSON replies while they are shown.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace tolv {
class MsgObject;
}

class RechargePanel : public engine::Layer {
protected:
    // Opening: false when the panel closed at once (a beginner guide runs).
    bool enterPanel(int moduleId);
    void exitPanel();
    // The layout at the screen's centre with the recharge atlas loaded; none when missing.
    engine::Node* loadPanelLayout(const char* layoutName);
    void close();
    // A reply of the panel's module, its data decoded.
    virtual void onModuleReply(int funcId, const nlohmann::json& data) = 0;

    static void playSound(const char* path);

private:
    int moduleId_ = 0;
};
