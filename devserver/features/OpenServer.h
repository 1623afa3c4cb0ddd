#pragma once
// The opening-days targets: for each of the first seven days since the server opened,
// a few targets counted from what other features report (kills, items used, skills
// learned) or from the character's level, each with its prizes, claimed once and all or
// nothing, and a showcase of the day's grand reward. The opening day is the world's,
// kept in the store on its first use; progress and claims are kept per character.
#include "devserver/Feature.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class OpenServer final : public GameFeature {
public:
    static constexpr int kDays = 7;
    struct Task {
        int id;
        int day;
        const char* desp;
        const char* event; // the report that counts it; "level" reads the level, "" is done by the day itself
        int target;        // 0: no progress to show
        std::vector<std::pair<int, int>> award;
    };
    struct Showcase {
        int day, type, id;
    };
    static const std::vector<Task>& tasks();
    static const std::vector<Showcase>& showcases();

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onEvent(PlayerContext& ctx, const std::string& event, const nlohmann::json& data) override;

    // Today's opening day, 1 to kDays (the last one stays once the week is over).
    int openDay(PlayerContext& ctx) const;
    nlohmann::json dayList(PlayerContext& ctx) const;
    nlohmann::json baseRecord(int day) const;
    nlohmann::json changeRecord(PlayerContext& ctx, int day) const;

private:
    int progress(const PlayerContext& ctx, const Task& task) const;
    int status(PlayerContext& ctx, const Task& task) const;
    bool hasGift(PlayerContext& ctx, int day) const;
    int claimable(PlayerContext& ctx) const;
    // The in-game button's red dot: the number of targets waiting to be claimed.
    void sendDot(PlayerContext& ctx);
    void load(PlayerContext& ctx);
    void claim(PlayerContext& ctx, const nlohmann::json& request);

    std::map<std::string, int> counts_;
    std::set<int> claimed_;
};

} // namespace devserver
