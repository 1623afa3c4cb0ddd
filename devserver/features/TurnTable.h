#pragma once
// The lucky wheel: six slots, a spin paid by the free spin (every 8 h), a lucky
// coin or ingots (the first ingot spin of a day at a discount), and every tenth
// spin landing on the guaranteed gem. A started spin keeps its prize pending,
// over a restart too, until the claim grants it once.
#include "devserver/Feature.h"

#include <cstdint>
#include <random>

namespace devserver {

class TurnTable final : public GameFeature {
public:
    static constexpr int kLuckyCoin = 6041;
    static constexpr int kCoinsPerSpin = 1;
    static constexpr std::int64_t kIngotPrice = 50, kDiscountPrice = 40;
    static constexpr std::int64_t kFreeGapSeconds = 8 * 3600;
    static constexpr int kMustEvery = 10;
    struct Prize {
        int itemId;
        int count;
    };
    // Slots 1 to 6; the last is the guaranteed gem.
    static constexpr Prize kSlots[6] = {{4001, 1}, {6101, 2}, {4011, 1}, {6201, 3}, {7320, 5}, {4002, 1}};
    static constexpr int kMustSlot = 6;

    // Answers of a claim ({"retcode"}) and of a refused spin.
    static constexpr int kGranted = 0, kNothingPending = 1, kBagFull = 2, kCannotPay = 1;

    struct State {
        std::int64_t nextFreeAt = 0; // seconds since the epoch on the game's calendar
        std::int64_t spins = 0;
        std::int64_t discountDay = -1; // the day the discounted spin was used
        int pendingSlot = 0;           // 0: no prize pending
    };
    static State load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    nlohmann::json changeRecord(PlayerContext& ctx) const;
    void start(PlayerContext& ctx);
    void claim(PlayerContext& ctx);
    // Takes the spin's price the first way that pays; false when none does.
    bool pay(PlayerContext& ctx);
    bool save(PlayerContext& ctx);

    State state_;
    std::mt19937_64 gen_;
};

} // namespace devserver
