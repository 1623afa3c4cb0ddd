#pragma once
// The cooperative challenge of the development world: the player and one cast member
// work towards a goal that moves with the game's clock (the partner more slowly), the
// player may urge the partner once per interval (a step forward), and the prize is
// granted once, when everyone has finished and it is claimed, or when the time is out.
#include "devserver/Feature.h"
#include "devserver/GameWorld.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

class CoopChallenge {
public:
    static constexpr int kSeconds = 300;
    static constexpr int kGoal = 5;
    static constexpr int kPromptInterval = 30;
    static constexpr int kSelfStepSeconds = 10;
    static constexpr int kPartnerStepSeconds = 40;
    static constexpr int kAwardItem = 406;
    static constexpr int kAwardCount = 2;

    bool on() const { return on_; }
    // Starts a new one (the base record, the member list and its tip are sent).
    void start(PlayerContext& ctx);
    // Ends it without a prize.
    void stop(PlayerContext& ctx);
    // The challenge module's requests; false for one it does not serve.
    bool onJson(PlayerContext& ctx, int funcId, const nlohmann::json& request);

    nlohmann::json baseRecord() const;
    nlohmann::json memberList(GameWorld::WallClock::time_point now) const;

private:
    struct Member {
        std::string name;
        bool self = false;
        int stepSeconds = 0;
        int urged = 0; // steps gained by urging
        GameWorld::WallClock::time_point lastUrged{};
    };
    int progress(const Member& m, GameWorld::WallClock::time_point now) const;
    bool allFinished(GameWorld::WallClock::time_point now) const;
    void urge(PlayerContext& ctx, const nlohmann::json& request);
    void claim(PlayerContext& ctx, bool timeOver);
    void end(PlayerContext& ctx);
    void tip(PlayerContext& ctx, const std::string& text) const;
    void pushWhileOn(PlayerContext& ctx, int generation);

    bool on_ = false;
    bool granted_ = false;
    int generation_ = 0;
    GameWorld::WallClock::time_point startedAt_{};
    std::vector<Member> members_;
    std::string lastSent_;
};

} // namespace devserver
