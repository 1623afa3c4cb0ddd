#pragma once
// Forging of worn equipment: strengthening a worn piece (not the wing) level by
// level up to a target no higher than the role level, paid with gold and
// strengthen stones, or with ingots for what is missing; and blessing the worn
// weapon with blessing oil (a luck item raises the chance, a protection item keeps
// the luck on a failure), its luck from a curse up to 9; and infusing the worn
// weapon's soul level by level with spirit stones, recycled for gold (70 % of the
// stones back) or ingots (all back). Levels, luck and soul are the item's, kept by
// the items backend.
#include "devserver/Feature.h"

#include <random>

namespace devserver {

class Forging final : public GameFeature {
public:
    static constexpr int kMaxLuck = 9;
    static constexpr int kMinLuck = -9;
    // The success rate in per cent of a blessing at that luck.
    static int blessRate(int luck, bool withLuckItem);

    // Infusion: spirit stones of the next level, and all that a level cost on the way.
    static int soulStones(int level) { return 1 + level / 3; }
    static int soulStonesUpTo(int level);
    static constexpr int kSoulBonusPerLevel = 250; // hundredths of a per cent of damage

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    struct BlessItems {
        bool oil = false, luck = false, protect = false;
    };
    // The items of the request that the bag holds (one of each at most).
    static BlessItems heldOf(PlayerContext& ctx, const WireMessage& message);
    void strengthen(PlayerContext& ctx, std::int64_t recogId, std::int64_t targetLv, std::int64_t operCode);
    int bless(PlayerContext& ctx, const BlessItems& items);
    nlohmann::json soulInfo(PlayerContext& ctx) const;
    nlohmann::json infuse(PlayerContext& ctx, int opertype);
    int recycle(PlayerContext& ctx, int opertype);

    // Seeded per character: a stay's blessings can be played again.
    std::minstd_rand dice_;
};

} // namespace devserver
