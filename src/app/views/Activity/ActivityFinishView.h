#pragma once
// The result of a single-player copy for a transaction (activities subsystem). It answers the transaction
// itself: again 1, exit 2, and after a fight 2 by itself after 5 seconds; a sweep closes without an answer.
// The activities subsystem builds its face from the hint.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

class ActivityFinishView : public engine::Layer {
public:
    static constexpr float kAutoAnswerSeconds = 5;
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

    void onEnter() override;
    std::string typeName() const override { return "ActivityFinishView"; }

private:
    long long transID_ = 0;
    nlohmann::json info_;
    bool answered_ = false;
};
