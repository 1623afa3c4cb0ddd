#pragma once
// The level-gift packs and the material gift: offered after each entry, their
// records answered on request, and bought with ingots through the wallet. A
// pack bought once is kept per character and never offered again.
#include "devserver/Feature.h"

#include <cstdint>
#include <optional>

namespace devserver {

class LevelGifts final : public GameFeature {
public:
    // Answers of a purchase ({"result", "id"}).
    static constexpr int kBought = 1;
    static constexpr int kNotOffered = 0;
    static constexpr int kTooFewIngots = -3;

    struct Pack {
        int id;
        int rankid;
        const char* name;
        std::int64_t price; // ingots
    };
    static constexpr Pack kLevelPacks[] = {{501, 1, "成长礼包", 60}, {502, 2, "进阶礼包", 80}};
    static constexpr Pack kMaterialGift{1, 0, "材料礼包", 30};

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    static bool isBought(Store& store, std::int64_t characterId, int kind, int packId);

private:
    void offerLevelPacks(PlayerContext& ctx, bool needTip);
    void offerMaterialGift(PlayerContext& ctx);
    // The purchase's answer code.
    int buy(PlayerContext& ctx, int kind, const Pack& pack);
};

} // namespace devserver
