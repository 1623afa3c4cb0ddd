#pragma once
// Credit points, the arena's currency: earned in arena fights, spent in the credit
// shop. Kept per character; every change reaches the client as int value 6.
#include "devserver/Feature.h"

#include <cstdint>

namespace devserver {

class CreditPoints final : public GameFeature {
public:
    static std::int64_t load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;

    std::int64_t amount() const { return points_; }
    // False (nothing changed) when the amount cannot be kept.
    bool give(PlayerContext& ctx, std::int64_t amount);
    // Takes the amount when there is enough; false (nothing taken) otherwise.
    bool spend(PlayerContext& ctx, std::int64_t amount);

private:
    bool save(PlayerContext& ctx, std::int64_t points);

    std::int64_t points_ = 0;
};

} // namespace devserver
