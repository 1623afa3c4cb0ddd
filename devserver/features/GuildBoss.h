#pragma once
// The guild boss of module 31, one challenge per guild in the store: three stages whose
// boss loses HP to each member's entry (a simulated fight: damage by level), the damage
// ranking of each stage, three entries a day per character, and once the last boss
// falls a grid of chests that members open one each, every online member told of each
// opening. The red dot (FUN_HOT_INFO) lights while an entry or a chest waits.
#include "devserver/Feature.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver {

class GuildBoss final : public GameFeature {
public:
    static constexpr int kStages = 3;
    static constexpr std::int64_t kStageHp[kStages] = {12000, 20000, 30000};
    static constexpr int kEntriesPerDay = 3;
    static constexpr int kChests = 9;
    static constexpr int kChestPhase = 2;

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // The stages, rank awards and chest items (FUN_BASE_INFO).
    static nlohmann::json baseInfo();
    // The damage one entry of a character of that level deals.
    static std::int64_t damageOf(int level);
};

} // namespace devserver
