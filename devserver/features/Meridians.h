#pragma once
// Meridians: 120 points opened one after another, ten to a road. Each point is
// priced in gold and blood stones and needs a role level; what is missing can be
// bought with ingots. The tenth point of a road teaches the road's skill. The
// number of opened points is kept per character.
#include "devserver/Feature.h"

namespace devserver {

class Meridians final : public GameFeature {
public:
    static constexpr int kPoints = 120;
    static constexpr int kPerRoad = 10;

    struct Point {
        std::int64_t gold = 0;
        std::int64_t stones = 0;
        int needLevel = 1;
        std::int64_t skill = 0; // the road's skill
    };
    // The price and needs of a point 1..120 for a career.
    static Point point(int id, int career);
    // Ingots for missing gold and stones.
    static std::int64_t ingotPrice(std::int64_t gold, std::int64_t stones);
    // The stored number of opened points of a character (0 before its first save).
    static int load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

    int opened() const { return opened_; }

private:
    void answerInfo(PlayerContext& ctx, std::int64_t pointId);
    void upgrade(PlayerContext& ctx, std::int64_t operCode);
    WireMessage record(int number, PlayerContext& ctx, int retCode, int queryId) const;
    void save(PlayerContext& ctx);

    int opened_ = 0;
};

} // namespace devserver
