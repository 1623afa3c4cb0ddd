#pragma once
// The hero lottery: draws for items and whole hero cards, paid with gold or ingots,
// one or ten at a time. A free gold draw every 10 minutes (five a day) and a free
// ingot draw every 48 hours; every tenth ingot draw brings a hero card, recruited
// through the heroes feature. Ingot prices are lowered on every third day of the
// game's calendar. Ten draws are answered under the single-draw id, with ten entries.
#include "devserver/Feature.h"

#include <cstdint>
#include <random>
#include <vector>

namespace devserver {

class HeroLottery final : public GameFeature {
public:
    static constexpr std::int64_t kOneGold = 1000, kTenGold = 9000;
    static constexpr std::int64_t kOneIngot = 100, kTenIngot = 900;
    static constexpr std::int64_t kOneIngotDiscount = 80, kTenIngotDiscount = 800;
    static constexpr int kGoldFreePerDay = 5;
    static constexpr std::int64_t kGoldFreeGapSeconds = 600;
    static constexpr std::int64_t kIngotFreeGapSeconds = 48 * 3600;
    static constexpr int kHeroEvery = 10; // ingot draws
    // The item id a hero card entry shows.
    static constexpr int kHeroCardItem = 8100;

    // The ingot prices are lowered on the days of the game's calendar that divide by this.
    static constexpr std::int64_t kDiscountDayEvery = 3;

    struct State {
        std::int64_t day = 0;
        int goldFreeUsed = 0;
        std::int64_t nextGoldFreeAt = 0; // seconds since the epoch on the game's calendar
        std::int64_t nextIngotFreeAt = 0;
        std::int64_t ingotDraws = 0; // all ingot draws ever, for the hero cards
    };
    static State load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    nlohmann::json changeRecord(PlayerContext& ctx);
    void rollDay(PlayerContext& ctx);
    bool discounted(PlayerContext& ctx) const;
    // Takes the price of the draw (or its free draw); false when it cannot be paid.
    bool pay(PlayerContext& ctx, bool gold, int count);
    // The draw's prizes decided before it is paid, granted after.
    std::vector<int> plan(bool gold, int count);
    bool roomFor(PlayerContext& ctx, bool gold, const std::vector<int>& picks);
    nlohmann::json grant(PlayerContext& ctx, bool gold, const std::vector<int>& picks);
    nlohmann::json heroCard(PlayerContext& ctx);
    void draw(PlayerContext& ctx, bool gold, int count);
    bool save(PlayerContext& ctx);

    State state_;
    std::mt19937_64 gen_;
};

} // namespace devserver
