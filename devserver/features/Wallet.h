#pragma once
// The character's money, kept from one stay to the next: gold, bound gold,
// ingots and bound ingots. Other features spend and give through it, and
// every change reaches the client as its int value.
#include "devserver/Feature.h"
#include "devserver/GameCodes.h"

#include <array>
#include <functional>
#include <optional>

namespace devserver {

class Wallet final : public GameFeature {
public:
    enum Kind { Gold, BindGold, Ingot, BindIngot, kKinds };
    // The kind of money an item id stands for (gold, bound gold, ingots, bound ingots).
    static std::optional<Kind> moneyOf(std::int64_t itemId);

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

    // What the character has recharged: the total in fen, the VIP level it reached and
    // the first-recharge state (a BtnState: nothing yet, rewards to claim, claimed).
    struct Recharge {
        std::int64_t totalFen = 0;
        int vipLevel = 0;
        int firstState = codes::STATUS_NOT_DRAW;
    };
    // Total recharge in yuan that each VIP level asks (level 1 first); the top level is 15.
    static constexpr std::array<std::int64_t, 15> kVipRechargeYuan{
        6, 60, 200, 500, 1000, 2000, 3000, 5000, 8000, 12000, 18000, 25000, 35000, 50000, 80000};
    static int vipLevelFor(std::int64_t totalFen);
    static Recharge loadRecharge(Store& store, std::int64_t characterId);
    const Recharge& recharge() const { return recharge_; }

    // A paid recharge in one store transaction with `alongside` (which marks the order
    // credited; false rolls everything back): ingots and bound ingots added, the total,
    // the VIP level and the first-recharge state moved on. Only once it is kept does the
    // stay's wallet change and the client hear of it. False when nothing was kept.
    bool creditRecharge(PlayerContext& ctx, std::int64_t ingots, std::int64_t bindIngots, std::int64_t fen,
                        const std::function<bool(sql::Database&)>& alongside);
    // Ingots or bound ingots spent so far, kept from one stay to the next.
    std::int64_t spent(Kind kind) const { return spent_[kind]; }
    // The first-recharge rewards were handed out.
    bool markFirstRechargeDrawn(PlayerContext& ctx);

private:
    void save(PlayerContext& ctx, Kind changed);
    bool writeRecharge(sql::Database& db, std::int64_t characterId, const Recharge& r);

    std::array<std::int64_t, kKinds> purse_ = kStart;
    Recharge recharge_;
    std::array<std::int64_t, kKinds> spent_{};
};

} // namespace devserver
