#pragma once
// The single-copy result dialog (dungeons subsystem). show() takes the decoded fight-end
// reply and puts the dialog into the UI root's dialog slot; the dungeon subsystem builds
// its stars, rewards and buttons.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

class Dialog_SingleCopy : public engine::Layer {
public:
    static constexpr float kAutoCloseSeconds = 5;

    static engine::RefPtr<Dialog_SingleCopy> create();
    bool init() override;
    // Nothing outside the game (no UI root).
    void show(const nlohmann::json& result);
    const nlohmann::json& getResult() const { return result_; }
    std::string typeName() const override { return "Dialog_SingleCopy"; }

private:
    nlohmann::json result_;
};
