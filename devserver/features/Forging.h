#pragma once
// Forging of worn equipment: strengthening a worn piece (not the wing) level by
// level up to a target no higher than the role level, paid with gold and
// strengthen stones, or with ingots for what is missing; and blessing the worn
// weapon with blessing oil (a luck item raises the chance, a protection item keeps
// the luck on a failure), its luck from a curse up to 9. Levels and luck are the
// item's, kept by the items backend.
#include "devserver/Feature.h"

#include <random>

namespace devserver {

class Forging final : public GameFeature {
public:
    static constexpr int kMaxLuck = 9;
    static constexpr int kMinLuck = -9;
    // The success rate in per cent of a blessing at that luck.
    static int blessRate(int luck, bool withLuckItem);

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

private:
    struct BlessItems {
        bool oil = false, luck = false, protect = false;
    };
    // The items of the request that the bag holds (one of each at most).
    static BlessItems heldOf(PlayerContext& ctx, const WireMessage& message);
    void strengthen(PlayerContext& ctx, std::int64_t recogId, std::int64_t targetLv, std::int64_t operCode);
    int bless(PlayerContext& ctx, const BlessItems& items);

    // Seeded per character: a stay's blessings can be played again.
    std::minstd_rand dice_;
};

} // namespace devserver
