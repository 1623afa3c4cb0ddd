#pragma once
// The arena fight result for a transaction (dungeons subsystem). It answers the transaction itself: again 1,
// leave 2, and 2 by itself after 5 seconds; each answer closes it. The arena subsystem builds its face from
// the hint.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

class ArenaFinishView : public engine::Layer {
public:
    static constexpr float kAutoAnswerSeconds = 5;
    static constexpr int kResultAgain = 1;
    static constexpr int kResultLeave = 2;

    static engine::RefPtr<ArenaFinishView> create();
    bool init() override;
    // Both before the view enters the scene.
    void setTransID(long long id) { transID_ = id; }
    void setInfoJsonStr(const std::string& hint);

    // Sends the answer once and closes.
    void answer(int result);
    const nlohmann::json& getInfo() const { return info_; }

    void onEnter() override;
    std::string typeName() const override { return "ArenaFinishView"; }

private:
    long long transID_ = 0;
    nlohmann::json info_;
    bool answered_ = false;
};
