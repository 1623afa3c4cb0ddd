#pragma once
// The underground mine's entry panel: the rules and rewards of the base configuration
// (cached for the stay), the entries left of the total, and the enter button, which
// asks the server and closes the panel whatever it answers.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace tolv {
class MsgObject;
} // namespace tolv

class UnderGroundMineView : public engine::Layer {
public:
    static constexpr const char* kLayout = "UnderGroundMine/UnderGroundMine";
    // Rewards run right to left this far apart.
    static constexpr float kRewardStep = 80;
    // A longer list is cut: the server's data grows no cells without bound.
    static constexpr std::size_t kMaxRewards = 20;

    static engine::RefPtr<UnderGroundMineView> create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "UnderGroundMineView"; }

private:
    void updateBaseInfoDisplay(const nlohmann::json& base);
    void updateChangeInfoDisplay(const nlohmann::json& change);
    void onRecvJsonMsg(int id, tolv::MsgObject* msg);
    void close();

    engine::Node* root_ = nullptr;
    float titleGap_ = 0;
};
