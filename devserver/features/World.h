#pragma once
// The world of the development game: three maps (a town with a safe area, a monster
// field, a pig wood) with their NPCs, jump points and blocked cells; where the player
// stands, kept from one stay to the next (the treasure hunt's map is left at exit); walking, travel and the fly shoe; monsters
// that take hits, go at 0, give experience, report the kill and come back.
#include "devserver/Feature.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class World final : public GameFeature {
public:
    struct Rect {
        int x, y, width, height;
        bool contains(int px, int py) const
        {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };
    struct JumpPoint {
        int x, y;
        const char* desc;
        std::int64_t destMap;
        int destX, destY;
    };
    struct Figure {
        std::int64_t objId;
        int type;
        const char* name;
        const char* master;
        int job, sex, level, x, y;
        bool isFriend;
        int monsterKind; // 0 for anything but a monster
    };
    struct MapDef {
        std::int64_t uid;
        int fileId;
        const char* desc;
        int width, height;
        int startX, startY;
        std::vector<Rect> safeAreas;
        std::vector<Rect> blocks;
        std::vector<JumpPoint> jumps;
        std::vector<Figure> figures; // NPCs, monsters and the others in sight
    };
    struct MonsterKind {
        int kind;
        std::int64_t maxHp;
        std::int64_t exp;
    };

    static constexpr std::int64_t kTownMap = 50008;
    static constexpr std::int64_t kFieldMap = 50009;
    static constexpr std::int64_t kWoodMap = 50006;
    // The treasure hunt's map: entered only through the hunt, never a stay's place.
    static constexpr std::int64_t kHuntMap = 50010;
    // A monster at 0 comes back after this long.
    static constexpr std::chrono::seconds kRespawn{8};
    // How far (cells) a hit or a spell reaches.
    static constexpr int kReach = 12;
    static constexpr std::int64_t kStartShoes = 20;
    // Gold (bound first) that a world-map travel costs.
    static constexpr std::int64_t kTravelFare = 100;

    static const std::vector<MapDef>& maps();
    static const MapDef* findMap(std::int64_t uid);
    static const MonsterKind* monsterKind(int kind);
    static bool isFree(const MapDef& map, int x, int y);
    // Where a world-map travel may go: a map's start cell, or where a jump point lands.
    static bool isTravelDestination(std::int64_t mapUid, std::int64_t x, std::int64_t y);

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onLeave(PlayerContext& ctx) override;

    std::int64_t mapId() const { return map_ ? map_->uid : 0; }
    int posX() const { return x_; }
    int posY() const { return y_; }
    std::int64_t shoes() const { return shoes_; }
    // Puts the player on a map's cell (its start when the cell cannot be stood on).
    void travel(PlayerContext& ctx, std::int64_t mapUid, int x, int y);

private:
    struct Monster {
        std::int64_t hp = 0;
        std::optional<std::chrono::steady_clock::time_point> backAt; // set while it is gone
    };
    void sendMap(PlayerContext& ctx);
    void sendFigure(PlayerContext& ctx, const Figure& f);
    void walk(PlayerContext& ctx, std::int64_t x, std::int64_t y);
    void mapPath(PlayerContext& ctx, std::int64_t mapUid, std::int64_t x, std::int64_t y);
    void hit(PlayerContext& ctx, std::int64_t target, std::int64_t damage);
    void respawnDue(PlayerContext& ctx);
    void savePosition(PlayerContext& ctx);
    void saveShoes(PlayerContext& ctx);

    const MapDef* map_ = nullptr;
    int x_ = 0, y_ = 0;
    int unsavedSteps_ = 0;
    std::int64_t shoes_ = kStartShoes;
    std::map<std::int64_t, Monster> monsters_; // of the current map
};

} // namespace devserver
