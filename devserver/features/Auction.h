#pragma once
// The auction house: bag items listed for ingots, open to all or to one named buyer,
// searched, bought, refused, taken down and collected; each character's history of
// deals. Listings expire 48 hours after listing on the game's clock. Development
// sellers list a few items across the categories, and each new character finds an
// offer addressed to it. A change reaches the other party, when it is in the game,
// as SM_ACK_UPDATE_TRADING.
#include "devserver/Feature.h"

namespace devserver {

class Auction final : public GameFeature {
public:
    static constexpr std::int64_t kListingSeconds = 48 * 3600;
    static constexpr std::int64_t kMaxPrice = 999999999;
    static constexpr int kMaxLines = 100;
    // Result codes (docs/protocol.md).
    enum Result { kOk = 0, kNoDeal = 1, kWrongState = 2, kTooLittleMoney = 3, kBadRequest = 4, kNoRoom = 5 };
    // The listing fee in gold and the tax in ingots of a price.
    static std::int64_t feeOf(std::int64_t price) { return std::max<std::int64_t>(100, price / 100); }
    static std::int64_t taxOf(std::int64_t price) { return price * 5 / 100; }

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

private:
    void search(PlayerContext& ctx, const WireMessage& m);
    void own(PlayerContext& ctx, std::int64_t kind);
    void submit(PlayerContext& ctx, const WireMessage& m);
    int accept(PlayerContext& ctx, std::int64_t dealIdx);
    int refuse(PlayerContext& ctx, std::int64_t dealIdx);
    int cancel(PlayerContext& ctx, std::int64_t dealIdx);
    int fetch(PlayerContext& ctx, std::int64_t dealIdx);
    void answer(PlayerContext& ctx, int number, const WireMessage& m,
                int (Auction::*act)(PlayerContext&, std::int64_t));
};

} // namespace devserver
