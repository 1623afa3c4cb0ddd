#pragma once
// The arena's credit shop: eight goods paid with credit points, each with an allowance
// of purchases a day kept per character. A purchase is all or nothing: the slot, the
// count within today's allowance, the points and the room in the bag are checked first.
#include "devserver/Feature.h"

#include <array>
#include <cstdint>

namespace devserver {

class CreditShop final : public GameFeature {
public:
    struct Goods {
        int idx;
        int itemId;
        int num;        // pieces per purchase
        int price;      // credit points per purchase
        int maxDaySell; // purchases a day
    };
    static const std::array<Goods, 8>& goods();
    static const Goods* find(int idx);
    // Purchases of the goods the character made on that day.
    static int bought(Store& store, std::int64_t characterId, int idx, std::int64_t day);

    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

private:
    void sendBuyInfo(PlayerContext& ctx);
    void buy(PlayerContext& ctx, const nlohmann::json& request);
};

} // namespace devserver
