#pragma once
// Titles and the wing: the titles owned (with their end) and the one worn, kept per
// character; the worn wing's level is its item's, kept by the items backend. After each entry: the worn title, the
// title configuration and the owned titles; the wing stage table on request; wearing
// a title and strengthening the wing (with the buy-missing answer and its purchase).
#include "devserver/Feature.h"

#include <array>
#include <map>
#include <optional>

namespace devserver {

class TitlesWings final : public GameFeature {
public:
    struct Title {
        int id;
        const char* name;
        const char* desc;
        const char* abildesc;
        const char* abilexdesc;
    };
    static const std::array<Title, 6> kTitles;
    // What a new character owns: title id → end time (0: no end).
    static const std::map<int, std::int64_t> kStartTitles;

    struct Stage {
        int showIcon;
        const char* showName;
        int quality;
        int minLevel;
        int maxLevel;
    };
    static const std::array<Stage, 4> kStages;
    // What one piece of material or 1000 gold cost in ingots.
    static constexpr int kIngotsPerMaterial = 10;
    static constexpr int kIngotsPer1000Gold = 5;

    static nlohmann::json stageTable();

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // Gives a title (kept from one stay to the next) and tells the client.
    void grantTitle(PlayerContext& ctx, int titleId, std::int64_t endTime);
    bool ownsTitle(int titleId) const { return owned_.count(titleId) != 0; }
    int wornTitle() const { return worn_; }

private:
    void load(PlayerContext& ctx);
    void saveTitle(PlayerContext& ctx, int titleId, std::int64_t endTime);
    void saveWorn(PlayerContext& ctx);
    void wearTitle(PlayerContext& ctx, std::int64_t titleId);
    void strengthenWing(PlayerContext& ctx, std::int64_t recogId, std::int64_t operCode);

    std::map<int, std::int64_t> owned_;
    int worn_ = 0;
};

} // namespace devserver
