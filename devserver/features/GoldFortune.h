#pragma once
// The gold fortune: draws that turn into gold. Three free draws a day, five
// minutes apart, and 2 + VIP ingot draws a day at rising prices; every fifth
// draw is critical. Counts, prices and the next free time are kept per
// character and reset with the game's day.
#include "devserver/Feature.h"
#include "devserver/features/Wallet.h"

#include <cstdint>
#include <random>

namespace devserver {

class GoldFortune final : public GameFeature {
public:
    static constexpr int kMinVip = 3;
    static constexpr int kFreePerDay = 3;
    static constexpr std::int64_t kFreeGapSeconds = 300;
    static constexpr int kIngotBase = 2; // plus the VIP level
    static constexpr int kCritEvery = 5;
    static constexpr std::int64_t kGoldLow = 800, kGoldHigh = 1200, kCritFactor = 3;

    // The price of the next ingot draw after `used` ones today.
    static std::int64_t ingotPrice(int used) { return 20 + 10 * static_cast<std::int64_t>(used); }

    struct State {
        std::int64_t day = 0;
        int freeUsed = 0;
        int ingotUsed = 0;
        std::int64_t nextFreeAt = 0; // seconds since the epoch on the game's calendar
        std::int64_t draws = 0;      // all draws ever, for the critical ones
    };
    static State load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    nlohmann::json changeRecord(PlayerContext& ctx);
    void rollDay(PlayerContext& ctx);
    // One draw paid as decided; sends the result and the change record.
    void draw(PlayerContext& ctx, int funcId);
    bool save(PlayerContext& ctx);

    State state_;
    std::mt19937_64 gen_;
};

} // namespace devserver
