#pragma once
// The wing model (items-and-character subsystem): an invisible node of the in-game UI
// root that, while in the scene, is the class's one instance and keeps the decoded reply
// of the wing module's function 1 under "wing" of g_gameConfCache.
#include "engine/scene/Node.h"

namespace tolv {
class MsgObject;
} // namespace tolv

class Model_Wing_upgrade : public engine::Node {
public:
    static constexpr int kWingStageFunc = 1;

    static engine::RefPtr<Model_Wing_upgrade> create();
    static Model_Wing_upgrade* getInstance() { return instance_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Wing_upgrade"; }

private:
    void onRecvJsonMsg(tolv::MsgObject* msg);
    static Model_Wing_upgrade* instance_;
};
