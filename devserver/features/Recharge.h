#pragma once
// Recharge (module 16): the six recharge products with their first-purchase
// bonuses, the player's progress towards the next VIP level, the first
// recharge and its rewards, and the orders the order service takes. An order
// is paid by the vendor's notification or a verified store receipt, and its
// ingots are credited in the character's own turn, exactly once: at once when
// the character is in the game, else at its next entry.
#include "devserver/Feature.h"

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

class Recharge final : public GameFeature {
public:
    struct Product {
        int itemId;             // the recharge item (key of the client's product map)
        const char* productId;  // the app-store product id
        const char* name;
        std::int64_t priceFen;
        std::int64_t ingots;
        std::int64_t bonus;     // bound ingots of the first purchase
        bool once;              // can be bought only once
    };
    static constexpr Product kProducts[] = {
        {1, "dev.tolv.recharge.1", "60元宝", 600, 60, 60, false},
        {2, "dev.tolv.recharge.2", "300元宝", 3000, 300, 300, false},
        {3, "dev.tolv.recharge.3", "980元宝", 9800, 980, 980, false},
        {4, "dev.tolv.recharge.4", "1980元宝", 19800, 1980, 1980, false},
        {5, "dev.tolv.recharge.5", "3280元宝", 32800, 3280, 3280, false},
        {6, "dev.tolv.recharge.6", "月卡", 2500, 250, 300, true},
    };
    static constexpr int kBonusItem = 143; // bound ingots, as the recharge list names the bonus
    static constexpr int kMaxCount = 10;

    static const Product* productById(const std::string& productId);
    static const Product* productByItem(std::int64_t itemId);

    // The order record the order service keeps.
    struct Order {
        std::string orderNo;
        std::int64_t accountId = 0;
        std::int64_t characterId = 0;
        std::string productId;
        int count = 0;
        std::int64_t amountFen = 0;
        std::int64_t createdAt = 0;
        std::string state; // "open", "paid", "credited"
    };
    // Keeps a new open order under an unguessable number; none when it cannot be kept.
    static std::optional<std::string> createOrder(Store& store, std::int64_t accountId, std::int64_t characterId,
                                                  const Product& product, int count, std::int64_t now);
    static std::optional<Order> order(Store& store, const std::string& orderNo);
    // Open -> paid, once; false when the order was not open (or not kept).
    static bool markPaid(Store& store, const std::string& orderNo, std::int64_t paidAt);

    void onEnter(PlayerContext& ctx) override;
    // CM_RECHARGE_VERIFY: a store receipt of the character's account's order.
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    // Verifications held for a test (PaymentHold) are never answered once the stay ends.
    void onLeave(PlayerContext& ctx) override;

    // Credits every paid order of the character not yet credited, then sends the change record.
    void creditPaidOrders(PlayerContext& ctx);
    nlohmann::json changeRecord(PlayerContext& ctx) const;
    static nlohmann::json rechargeList();

    static bool ensureTables(Store& store);
    // The largest single credited order of a character, in fen.
    static std::int64_t largestCreditedFen(Store& store, std::int64_t characterId);

    // The answer code of a receipt's verification (crediting it when it is good).
    int verifyReceipt(PlayerContext& ctx, const std::string& orderNo, const std::string& receipt);

private:
    // Verifies the receipt and sends its SM_RECHARGE_VERIFY_RSP.
    void answerReceipt(PlayerContext& ctx, const std::string& orderNo, const std::string& receipt);
    bool creditOrder(PlayerContext& ctx, const Order& order);
    bool boughtBefore(Store& store, std::int64_t characterId, int itemId) const;
};

} // namespace devserver
