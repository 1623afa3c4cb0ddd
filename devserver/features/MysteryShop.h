#pragma once
// The mystery shop (module 32), per character: eight offers of which the client shows
// six, renewed every few hours on the game's clock or by a paid refresh (30 a day, a
// refresh token or else bound ingots), each bought at most once.
#include "devserver/Feature.h"

#include <array>

namespace devserver {

class MysteryShop final : public GameFeature {
public:
    static constexpr int kOffers = 8;
    static constexpr int kRefreshesADay = 30;
    static constexpr std::int64_t kRenewSeconds = 4 * 3600;
    static constexpr int kRefreshIngots = 20;

    struct Offer {
        int itemId = 0, num = 1, needId = 0, neednum = 0;
    };
    // The offers of a round of the character's shop, in display order.
    static std::array<Offer, kOffers> offersOf(std::int64_t roleId, std::int64_t round);

    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    struct State {
        std::int64_t day = 0, refreshesUsed = 0, round = 0, bought = 0, renewAt = 0;
        bool renewed = false; // by the clock, as it was loaded
    };
    State load(PlayerContext& ctx);
    bool save(PlayerContext& ctx, const State& state);
    void sendInfo(PlayerContext& ctx, const State& state);
    // False when refused (no refreshes left, nothing to pay with).
    bool refresh(PlayerContext& ctx, State& state);
    bool buy(PlayerContext& ctx, State& state, const nlohmann::json& request);
};

} // namespace devserver
