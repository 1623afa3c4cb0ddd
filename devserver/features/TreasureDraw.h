#pragma once
// The divine-outfit treasure draw: a showcase of 24 items drawn for a treasure
// ticket or ingots (the first ingot draw and ten-draw of a day discounted), each
// draw adding to the character's treasure score, and the score shop where the
// score (and for some entries a handed-in bag item) buys outfit pieces. The last
// draws and exchanges of the whole world are listed with the players' names.
#include "devserver/Feature.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace devserver {

class TreasureDraw final : public GameFeature {
public:
    static constexpr int kTicket = 6027;
    static constexpr int kTicketsPerDraw = 1;
    static constexpr std::int64_t kOnePrice = 100, kOneDiscount = 80;
    static constexpr std::int64_t kTenPrice = 900, kTenDiscount = 800;
    static constexpr std::int64_t kScorePerDraw = 10;
    static constexpr int kHistoryLength = 20;

    struct Prize {
        int itemId;
        int count;
        int weight; // chance among the showcase's weights
    };
    static const std::array<Prize, 24>& showcase();

    struct ShopEntry {
        int id;
        int type; // 1 weapons, 2 level-90 equipment, 3 level-110 equipment, 4 materials
        int itemId;
        int count;
        std::int64_t needScore;
        std::vector<int> needItems; // empty: nothing handed in
        const char* needItemDesc;   // null: no description
    };
    static const std::vector<ShopEntry>& shop();

    // Answers of an exchange ({"retcode"}).
    static constexpr int kExchanged = 0, kUnknownEntry = 1, kScoreShort = 2, kNotHandedIn = 3, kBagFull = 4;

    struct State {
        std::int64_t score = 0;
        std::int64_t draws = 0;
        std::int64_t oneDiscountDay = -1; // the day the discounted one-draw was used
        std::int64_t tenDiscountDay = -1;
    };
    static State load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    nlohmann::json changeRecord(PlayerContext& ctx) const;
    void draw(PlayerContext& ctx, int funcId);
    void exchange(PlayerContext& ctx, const nlohmann::json& request);
    bool save(PlayerContext& ctx);

    State state_;
    std::mt19937_64 gen_;
};

} // namespace devserver
