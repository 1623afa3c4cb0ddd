#pragma once
// The game store: a fixed list of offers over the hot, ingot, bound-ingot and gold
// pages, one of them sold only in a window of minutes that moves on with the game's
// clock, and purchases paid in the offer's own currency.
#include "devserver/Feature.h"

#include <span>

namespace devserver {

class GameStore final : public GameFeature {
public:
    // Page bits of an offer (the client's PageTypeFlag).
    static constexpr int kPageIngot = 1, kPageBindIngot = 2, kPageGold = 4, kPageHot = 8;
    static constexpr int kMaxUnits = 999;
    // The limited offer sells in windows of this length, one after the other.
    static constexpr std::int64_t kLimitedWindowSeconds = 20 * 60;

    struct Offer {
        int storeId = 0;
        int itemId = 0;
        int itemCount = 1; // pieces per unit
        std::int64_t price = 0;
        std::int64_t discountPrice = 0; // 0: none
        int currency = 0;               // a money item id: 140..143
        int pages = 0;
        bool limited = false;
    };
    static std::span<const Offer> offers();

    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

private:
    void sendOffers(PlayerContext& ctx);
    // False when refused; nothing changes then.
    bool buy(PlayerContext& ctx, std::int64_t storeId, std::int64_t units);
};

} // namespace devserver
