#pragma once
// Forging of worn equipment: strengthening a worn piece (not the wing) level by
// level up to a target no higher than the role level, paid with gold and
// strengthen stones, or with ingots for what is missing; and blessing the worn
// weapon with blessing oil (a luck item raises the chance, a protection item keeps
// the luck on a failure), its luck from a curse up to 9; and infusing the worn
// weapon's soul level by level with spirit stones, recycled for gold (70 % of the
// stones back) or ingots (all back); adding stars to worn pieces, the chance raised
// by sacrificed bag equipment, and passing a bag piece's stars on to a worn gold or
// red piece without stars; refining the random ability lines of worn pieces, a result
// held until it is kept or dropped. Levels, luck, soul, stars and the held result are
// the item's, kept by the items backend.
#include "devserver/Feature.h"
#include "devserver/features/Items.h"

#include <random>
#include <vector>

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

    // Star-up: the highest star level, the bonus of a level in per cent, the gold of the
    // next attempt, and its chance in per cent for an item and its sacrifice.
    static constexpr int kMaxStars = 10;
    static constexpr int kMaxSacrifice = 5;
    static int starBonus(int stars) { return 5 * stars; }
    static int starGold(int stars) { return 1000 * (stars + 1); }
    static int starRate(const Items::Instance& item, const std::vector<const Items::Instance*>& sacrifice);
    // Star inheritance: the stars a target of that quality takes from the source (0 when
    // the source does not qualify), and their price in ingots.
    static int passedStars(int targetQuality, const Items::Instance& source);
    static int passIngots(int stars) { return 10 * stars; }

    // Refine: the lines a piece can hold by its quality, the catalogue of its slot, the
    // prices of a random (gold) and a directed (ingot) refine.
    static int refineLines(int quality);
    struct RefineKind {
        int id, lowId, min, max; // lowId: the lower id of a pair, 0 for a single value
    };
    static std::vector<RefineKind> refineCatalogue(int slotPos);
    static constexpr int kRefineGold = 2000;
    static constexpr int kRefineIngots = 20;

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
    bool onStars(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    int starUp(PlayerContext& ctx, int slotPos, const std::vector<std::int64_t>& stuff);
    int passStars(PlayerContext& ctx, int slotPos, std::int64_t sourceId);
    bool onRefine(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    nlohmann::json refineInfo(PlayerContext& ctx, int slotPos) const;
    nlohmann::json refine(PlayerContext& ctx, int slotPos, int createType, int srcId);
    int keepRefine(PlayerContext& ctx, int slotPos);
    int dropRefine(PlayerContext& ctx, int slotPos);

    // Seeded per character: a stay's blessings can be played again.
    std::minstd_rand dice_;
};

} // namespace devserver
