#pragma once
// The result of a single-player copy for a transaction: success, failure or sweep
// art, the two prizes and the tries left. It answers the transaction once: go
// again 1, leave 2, or 2 by itself after 5 seconds. A sweep's close button and its
// auto exit leave as well, so that the server's transaction ends.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine::ui {
class Button;
} // namespace engine::ui

class ActivityFinishView : public engine::Layer {
public:
    static constexpr const char* kLayout = "Activity/ActivityFinishView";
    static constexpr const char* kGuideName = "guide_ActivityFinishView";
    static constexpr int kAutoExitSeconds = 5;
    static constexpr int kResultAgain = 1;
    static constexpr int kResultLeave = 2;

    static engine::RefPtr<ActivityFinishView> create();
    bool init() override;
    // Both before the view enters the scene.
    void setTransID(long long id) { transID_ = id; }
    void setInfoJsonStr(const std::string& hint);

    // Sends the answer once and closes.
    void answer(int result);
    const nlohmann::json& getInfo() const { return info_; }
    bool isSweep() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ActivityFinishView"; }

private:
    void build();
    void fillPrize(int index, const nlohmann::json& prize);
    void wire(engine::ui::Button* button, int result);
    void tick();

    long long transID_ = 0;
    nlohmann::json info_;
    bool answered_ = false;
    bool built_ = false;
    int counter_ = kAutoExitSeconds;
    engine::Node* layout_ = nullptr;
};
