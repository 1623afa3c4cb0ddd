#pragma once
// The reward centre: prizes kept for the character until taken. Three are seeded at the
// first entry, the list follows every entry, and a take (one prize or -1 for all) puts
// a prize's items into the bag and its money into the wallet, all or nothing, then
// reports it gone. With the world's events-at-entry option one more arrives later.
#include "devserver/Feature.h"

#include <string>
#include <vector>

namespace devserver {

class RewardCentre final : public GameFeature {
public:
    struct Prize {
        std::int64_t id = 0;
        std::string title;
        std::string items; // "itemID:count" joined by "|"
    };
    // What a new character finds.
    static const std::vector<Prize>& seeds();
    static constexpr int kLaterPrizeSeconds = 5;

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

    // Keeps a new prize and tells the client; its id.
    std::int64_t addPrize(PlayerContext& ctx, const std::string& title, const std::string& items);
    static std::vector<Prize> held(Store& store, std::int64_t characterId);

private:
    void take(PlayerContext& ctx, std::int64_t prizeId);
    bool grant(PlayerContext& ctx, const Prize& prize);
};

} // namespace devserver
