#pragma once
// The activity centre's modules: the group list; the daily copies with their
// tries per day (kept per character, renewed when the game's day turns), where
// a copy fought or swept grants its prizes at once and opens the result
// transaction, whose answer 1 plays it again while tries remain and 2 ends it;
// the fireworks maps, entered for fireworks; the boss timer on the game's
// clock; the quiz, five timed questions a stay; and the rule-page activities,
// the single boss among them entered for ingots three times a day; and the
// castle siege with its sign-up and treasure house.
#include "devserver/Feature.h"
#include "devserver/features/ActivityCatalog.h"

#include <map>

namespace devserver {

class Activities final : public GameFeature {
public:
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // Tries of the copy left today for the character (the full count before its first try).
    static int leftTimes(PlayerContext& ctx, const activity::DailyCopy& copy);

private:
    bool dailyCopies(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    // Spends a try and grants the prizes, then opens the result; nothing when the
    // level or the tries do not allow it.
    void play(PlayerContext& ctx, const activity::DailyCopy& copy, bool quick);
    void sendCopiesChange(PlayerContext& ctx);
    void sendHasNew(PlayerContext& ctx, int moduleId);
    bool fireworks(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    bool bossTimer(PlayerContext& ctx, int funcId);
    bool quiz(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    bool rulePage(PlayerContext& ctx, const activity::RulePage& page, int funcId);
    void enterSingleBoss(PlayerContext& ctx);
    bool castle(PlayerContext& ctx, int funcId);
    void sendQuestion(PlayerContext& ctx);
    // Moves past questions whose time ran out.
    void expireQuestion(PlayerContext& ctx);

    struct OpenResult {
        int copyId;
        bool quick;
    };
    std::map<std::int64_t, OpenResult> results_; // by transaction id

    struct Quiz {
        int seq = 0; // the question asked; 0 before the start
        int right = 0;
        GameWorld::WallClock::time_point askedAt{};
    };
    Quiz quiz_;
};

} // namespace devserver
