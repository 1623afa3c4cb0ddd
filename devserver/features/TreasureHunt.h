#pragma once
// The treasure hunt: entering puts the player on the hunt's map for a stay of
// the world's hunt length (on the game's calendar). Valuable items lie on the
// ground, some claimed by development players; standing on a free item's cell
// claims it, and the item goes into the bag once its protection has run out on
// the clock. A hit on a claiming player makes that player drop the item. Chests
// drop more items at their times; when the stay is over the player is sent back
// to where the hunt was entered from. A timer of the stay pushes what falls due.
#include "devserver/Feature.h"

#include <optional>
#include <string>
#include <vector>

namespace devserver {

class TreasureHunt final : public GameFeature {
public:
    // How long a claim protects an item before it is the claimer's.
    static constexpr std::chrono::seconds kProtection{10};
    // Seconds from the entry to each chest, on the clock.
    static constexpr int kChestEvery = 30, kChests = 3;
    static constexpr std::chrono::milliseconds kTick{500};

    struct GroundItem {
        int itemId;
        int x, y;
        std::string holder; // "" for nobody
        std::int64_t holderId = 0;
        int heldPer = 0; // a development holder's fixed protection left
        std::optional<GameWorld::WallClock::time_point> claimedAt; // the player's own claim
    };

    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    void onLeave(PlayerContext& ctx) override;

    bool inHunt() const { return inHunt_; }
    const std::vector<GroundItem>& items() const { return items_; }

private:
    void enter(PlayerContext& ctx);
    void armTick(PlayerContext& ctx, unsigned stay);
    void sendFocus(PlayerContext& ctx);
    void sendItems(PlayerContext& ctx);
    // Chests, claims, pickups and the end of the stay that fell due, in that order.
    void tick(PlayerContext& ctx);
    void leave(PlayerContext& ctx);
    int percentLeft(PlayerContext& ctx, const GroundItem& item) const;

    bool inHunt_ = false;
    unsigned stay_ = 0; // the timer of an earlier stay stops at a newer one
    GameWorld::WallClock::time_point enteredAt_{};
    GameWorld::WallClock::time_point leaveAt_{};
    int chestsDropped_ = 0;
    std::int64_t fromMap_ = 0;
    int fromX_ = -1, fromY_ = -1;
    std::vector<GroundItem> items_;
};

} // namespace devserver
