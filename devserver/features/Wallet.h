#pragma once
// The character's money, kept from one stay to the next: gold, bound gold,
// ingots and bound ingots. Other features spend and give through it, and
// every change reaches the client as its int value.
#include "devserver/Feature.h"

#include <array>

namespace devserver {

class Wallet final : public GameFeature {
public:
    enum Kind { Gold, BindGold, Ingot, BindIngot, kKinds };
    // What a new character starts with.
    static constexpr std::array<std::int64_t, kKinds> kStart{10000, 5000, 100, 0};

    // The stored amounts of a character (the start amounts before its first save).
    static std::array<std::int64_t, kKinds> load(Store& store, std::int64_t characterId);

    void onEnter(PlayerContext& ctx) override;

    std::int64_t amount(Kind kind) const { return purse_[kind]; }
    // Gold and bound gold together of the stay's wallet; 0 without one.
    static std::int64_t goldOf(PlayerContext& ctx);
    // Takes the amount when there is enough; false (nothing taken) otherwise.
    bool spend(PlayerContext& ctx, Kind kind, std::int64_t amount);
    // Bound gold first, then gold: true when both together cover it.
    bool spendGoldPreferBound(PlayerContext& ctx, std::int64_t amount);
    void give(PlayerContext& ctx, Kind kind, std::int64_t amount);

private:
    void save(PlayerContext& ctx, Kind changed);

    std::array<std::int64_t, kKinds> purse_ = kStart;
};

} // namespace devserver
