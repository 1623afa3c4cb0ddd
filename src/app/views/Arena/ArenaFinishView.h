#pragma once
// The arena fight result for a transaction: success or failure art, the two prizes
// and the challenges left. It answers the transaction itself: again 1, leave 2, and
// 2 by itself after 5 seconds; the first answer closes it and no other follows.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

class ArenaFinishView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Arena/ArenaFinishView.csb";
    static constexpr const char* kRays = "csb/Animation/beijingfangsheguang/beijingfangsheguang.csb";
    static constexpr const char* kAutoExitSuffix = "秒后自动退出";
    static constexpr int kAutoExitSeconds = 5;
    static constexpr int kResultAgain = 1;
    static constexpr int kResultLeave = 2;

    static engine::RefPtr<ArenaFinishView> create();
    bool init() override;
    // Both before the view enters the scene.
    void setTransID(long long id) { transID = id; }
    void setInfoJsonStr(const std::string& hint);

    // Sends the answer once and closes.
    void answer(int result);
    const nlohmann::json& getInfo() const { return info_; }
    int secondsLeft() const { return autoExitCountDownTime; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ArenaFinishView"; }

private:
    void build();
    void fillPrize(int index, const nlohmann::json& prize);
    void tick();

    long long transID = 0;
    std::string infoJsonStr;
    nlohmann::json info_ = nlohmann::json::object(); // the decoded hint; empty when it does not decode
    engine::Node* layout_ = nullptr;
    int autoExitCountDownTime = kAutoExitSeconds;
    bool autoExitCountDownScheduleEntry = false;
    bool answered_ = false;
};
