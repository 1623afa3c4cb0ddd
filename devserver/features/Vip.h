#pragma once
// VIP (module 12): the fifteen VIP levels with the recharge each asks, its privileges
// and its welfare pack, and the packs a character has bought. A pack is bought once,
// with ingots, when its level is reached; its items go into the bag.
#include "devserver/Feature.h"

#include <cstdint>

namespace devserver {

class Vip final : public GameFeature {
public:
    // Answers of a pack purchase ({"result", "id"}).
    static constexpr int kBought = 1;
    static constexpr int kRefused = 0;
    static constexpr int kTooFewIngots = -3;

    static nlohmann::json levels();
    static std::int64_t packPrice(int level);
    nlohmann::json changeRecord(PlayerContext& ctx) const;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    int buy(PlayerContext& ctx, const nlohmann::json& request);
    bool isBought(Store& store, std::int64_t characterId, int level) const;
};

} // namespace devserver
