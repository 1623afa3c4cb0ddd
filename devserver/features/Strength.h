#pragma once
// The two levelled strengths of a character: inner strength, raised with
// inner-strength experience that pills give, and HP/MP strength, bought with gold
// and the strong blood item (or ingots for what is missing). Neither may pass the
// role level. Levels and experience are kept per character.
#include "devserver/Feature.h"

namespace devserver {

class Strength final : public GameFeature {
public:
    static constexpr int kMaxInnerLevel = 100;
    static constexpr int kMaxHpmpLevel = 100;

    struct Levels {
        int inner = 0;
        std::int64_t innerExp = 0;
        int hpmp = 0;
    };
    static Levels load(Store& store, std::int64_t characterId);

    // Experience that the next inner level needs; gold and items of the next HP/MP level.
    static std::int64_t innerNeed(int level) { return 100 * (static_cast<std::int64_t>(level) + 1); }
    static std::int64_t hpmpGold(int level) { return 200 * (static_cast<std::int64_t>(level) + 1); }
    static std::int64_t hpmpItems(int level) { return 1 + level / 10; }
    static std::int64_t ingotPrice(std::int64_t gold, std::int64_t items);
    // Experience per pill, by item id; 0 for an item that is no pill.
    static std::int64_t pillExp(std::int64_t itemId);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onEvent(PlayerContext& ctx, const std::string& event, const nlohmann::json& data) override;

    const Levels& levels() const { return levels_; }

private:
    nlohmann::json innerInfo() const;
    nlohmann::json hpmpInfo() const;
    int innerUpgrade(PlayerContext& ctx);
    nlohmann::json hpmpUpgrade(PlayerContext& ctx, int opertype);
    void save(PlayerContext& ctx);

    Levels levels_;
};

} // namespace devserver
