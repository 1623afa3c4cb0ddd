#pragma once
// The level-gift packs and the material gift: offered after each entry, their
// records answered on request, and bought with ingots through the wallet, their
// items into the bag. A pack bought once is kept per character and never
// offered again.
#include "devserver/Feature.h"

#include <cstdint>
#include <iterator>
#include <optional>

namespace devserver {

class LevelGifts final : public GameFeature {
public:
    // Answers of a purchase ({"retcode", "id"}).
    static constexpr int kBought = 1;
    static constexpr int kNotOffered = 0;
    static constexpr int kTooFewIngots = -3;

    struct Item {
        int id;
        int num;
        int strengthlv;
        bool hot;
    };
    static constexpr Item kGrowthItems[] = {{406, 10, 0, false}, {6201, 2, 0, true}};
    static constexpr Item kAdvanceItems[] = {{2013, 1, 3, true}, {406, 20, 0, false}, {6002, 50, 0, false},
                                             {6101, 5, 0, false}, {7323, 2, 0, false}, {6301, 10, 0, false}};
    static constexpr Item kMaterialItems[] = {{406, 30, 0, true}, {6301, 20, 0, false}, {6101, 10, 0, false}};
    struct Offer {
        int id;
        int rankid;
        const char* name;
        std::int64_t price;    // ingots
        std::int64_t oldPrice; // ingots before the discount
        int discount;          // the digit of the discount picture
        const char* tipinfo;
        const Item* items;
        std::size_t itemCount;
    };
    static constexpr Offer kLevelPacks[] = {
        {501, 1, "成长礼包", 60, 200, 3, "强化石与技能经验丹，助你快速成长", kGrowthItems, std::size(kGrowthItems)},
        {502, 2, "进阶礼包", 80, 400, 2, "龙纹剑与进阶材料，一步到位", kAdvanceItems, std::size(kAdvanceItems)}};
    static constexpr Offer kMaterialGift{1, 0, "材料礼包", 30, 100, 3, "", kMaterialItems, std::size(kMaterialItems)};

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    static nlohmann::json record(const Offer& pack);
    static bool isBought(Store& store, std::int64_t characterId, int kind, int packId);

private:
    void offerLevelPacks(PlayerContext& ctx, bool needTip);
    void offerMaterialGift(PlayerContext& ctx);
    // The purchase's answer code.
    int buy(PlayerContext& ctx, int kind, const Offer& pack);
};

} // namespace devserver
