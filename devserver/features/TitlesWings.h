#pragma once
// Titles and the wing, kept per character: the titles owned (with their end) and the
// one worn, and the worn wing's strength level. After each entry: the worn title, the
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
    // The material of every strengthening, and what one piece or 1000 gold cost in ingots.
    static constexpr int kWingMaterial = 7320;
    static constexpr int kIngotsPerMaterial = 10;
    static constexpr int kIngotsPer1000Gold = 5;

    // The price of strengthening a wing from real level `level`.
    static std::int64_t goldFor(int level) { return 1000 + 500 * static_cast<std::int64_t>(level); }
    static int materialFor(int level) { return 1 + level / 5; }
    static nlohmann::json stageTable();

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // Gives a title (kept from one stay to the next) and tells the client.
    void grantTitle(PlayerContext& ctx, int titleId, std::int64_t endTime);
    bool ownsTitle(int titleId) const { return owned_.count(titleId) != 0; }
    int wornTitle() const { return worn_; }
    int wingLevel() const { return wingLevel_; }

private:
    void load(PlayerContext& ctx);
    void saveTitle(PlayerContext& ctx, int titleId, std::int64_t endTime);
    void saveWorn(PlayerContext& ctx);
    void saveWing(PlayerContext& ctx);
    void wearTitle(PlayerContext& ctx, std::int64_t titleId);
    void strengthenWing(PlayerContext& ctx, std::int64_t recogId, std::int64_t operCode);
    // The worn wing in the items backend: its recog id (none without a wing), the
    // material in the bag, taking it, and telling the client of the new level.
    std::optional<std::int64_t> wornWingRecogId(PlayerContext& ctx) const;
    std::int64_t materialCount(PlayerContext& ctx) const;
    void takeMaterial(PlayerContext& ctx, std::int64_t count);
    void wingChanged(PlayerContext& ctx);

    std::map<int, std::int64_t> owned_;
    int worn_ = 0;
    int wingLevel_ = 0;
};

} // namespace devserver
