#pragma once
// The timed events of the in-game screen as the game would bring them, on the
// development buttons: a random boss on its own button, and on the event button,
// one tap each in turn, a cooperative challenge, a collection bar, the arena's
// start countdown, a group-copy warning and a temporary prize. The boss's copy is
// entered while its time lasts. After each entry
// the server also tells which panels have something new.
#include "devserver/Feature.h"
#include "devserver/GameWorld.h"
#include "devserver/features/CoopChallenge.h"

#include <cstdint>

namespace devserver {

class HudEvents final : public GameFeature {
public:
    enum Event { Challenge, CollectionBar, ArenaCountdown, Warning, Prize, kEvents };

    // The id of the development button that brings the events in turn.
    static constexpr const char* kEventButton = "dev_event";
    static constexpr int kCollectionSeconds = 3;
    // The item and the count of the temporary prize.
    static constexpr int kPrizeItem = 406;
    static constexpr int kPrizeCount = 5;

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // What the event button shows for the event it brings next.
    static nlohmann::json eventButton(Event next);
    // Sends one event as the game does.
    void fire(PlayerContext& ctx, Event event);
    void fireBoss(PlayerContext& ctx);
    const CoopChallenge& challenge() const { return challenge_; }

private:
    void enterBossCopy(PlayerContext& ctx);

    Event next_ = Challenge;
    bool barShown_ = false;
    CoopChallenge challenge_;
    GameWorld::WallClock::time_point bossUntil_{};
    bool prizeShown_ = false;
};

} // namespace devserver
