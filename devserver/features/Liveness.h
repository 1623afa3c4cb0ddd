#pragma once
// The daily liveness: eight tasks that other features' reports move on (kills, items
// used, skills learned...), each worth points once done and with its own prize, and
// five chests opened at point thresholds. Progress, points and claims are kept per
// character and start again with the game's day.
#include "devserver/Feature.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

class Liveness final : public GameFeature {
public:
    struct Task {
        int idx;
        const char* name;
        int points;
        int maxtimes;
        const char* event; // the report that counts it
        int minLevel;
        int prizeItem, prizeCount;
        const char* hint; // what the go button tells
    };
    struct Chest {
        int maxnum;
        int prizeItem, prizeCount;
    };
    static const std::vector<Task>& tasks();
    static const std::vector<Chest>& chests();
    enum Status { CanDraw = 0, NotDraw = 1, LevelLow = 2, HaveDraw = 3 };

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onEvent(PlayerContext& ctx, const std::string& event, const nlohmann::json& data) override;

    nlohmann::json baseRecord() const;
    nlohmann::json changeRecord(const PlayerContext& ctx) const;
    int liveness() const;

private:
    struct Day {
        std::int64_t day = -1;
        std::vector<int> times;    // per task
        std::vector<bool> claimed; // per task
        std::vector<bool> opened;  // per chest
    };
    int status(const PlayerContext& ctx, std::size_t task) const;
    nlohmann::json taskState(const PlayerContext& ctx, std::size_t task) const;
    void rollDay(PlayerContext& ctx);
    void load(PlayerContext& ctx);
    void save(PlayerContext& ctx);
    void drawTask(PlayerContext& ctx, const nlohmann::json& request);
    void drawChest(PlayerContext& ctx, const nlohmann::json& request);
    void sendChange(PlayerContext& ctx);

    Day day_;
};

} // namespace devserver
