#pragma once
// The map the main player is on: its name and ids, its safe areas, where the player
// stands, and the objects in sight. Kept from the server messages by the core before
// their listeners run; it announces the name, the position and the safe-area state
// only when they change, and the object the player selects.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolv {

class SM_GroundItems;
class SM_MapInfo;
class SM_NpcList;

// Kinds of objects in the world as the server reports them.
namespace ObjType {
inline constexpr int MONSTER = 20;
inline constexpr int PLAYER = 36;
inline constexpr int NPC = 50;
inline constexpr int PET = 68;
inline constexpr int SERVANT = 132;
} // namespace ObjType

struct MapObject {
    int objID = 0;
    int type = 0;
    std::string name; // may hold a line break (two-line monster names)
    std::string masterName;
    int sex = 1;
    int job = 1;
    int level = 0;
    std::string guildName;
    int hp = 0;
    int maxHP = 0;
    int gridX = 0;
    int gridY = 0;
    bool isFriend = false;
};

// A valuable item on the ground (SM_GROUND_ITEMS).
struct MapGroundItem {
    std::string name;
    int itemID = 0;
    int iconID = 0;
    int qualityLv = 0;
    int x = 0, y = 0;
    int per = 0; // percent of its protection time left
    std::string playerName; // who claims it; "" for nobody
    long long playerID = 0;
};

struct GridArea {
    int x = 0, y = 0, width = 0, height = 0;
    // In 64 bits: a server's area may reach INT_MAX from any corner.
    bool contains(int px, int py) const
    {
        return px >= x && py >= y && std::int64_t{px} < std::int64_t{x} + width &&
               std::int64_t{py} < std::int64_t{y} + height;
    }
};

// An NPC of the current map as SM_NPCLIST gives it.
class MapNpcInfo {
public:
    MapNpcInfo(int objID, std::string name, int x, int y) : objID_(objID), name_(std::move(name)), x_(x), y_(y) {}
    int getObjID() const { return objID_; }
    const std::string& getName() const { return name_; }
    int getPosX() const { return x_; }
    int getPosY() const { return y_; }

private:
    int objID_;
    std::string name_;
    int x_, y_;
};

class MapNpcList {
public:
    int getNpcNum() const { return static_cast<int>(npcs_.size()); }
    // None outside 0..getNpcNum() - 1.
    const MapNpcInfo* getNpcInfoWithIndex(int index) const
    {
        return index >= 0 && index < getNpcNum() ? &npcs_[static_cast<std::size_t>(index)] : nullptr;
    }
    std::vector<MapNpcInfo>& entries() { return npcs_; }
    const std::vector<MapNpcInfo>& entries() const { return npcs_; }

private:
    std::vector<MapNpcInfo> npcs_;
};

// A cell of a map where a walk leads on to another map.
class MapJumpPoint {
public:
    MapJumpPoint(int x, int y, std::string desc) : x_(x), y_(y), desc_(std::move(desc)) {}
    int getPosX() const { return x_; }
    int getPosY() const { return y_; }
    const std::string& getDesc() const { return desc_; }

private:
    int x_, y_;
    std::string desc_;
};

// What the map data file knows of a map: where travel lands, its blocked cells, its jump points.
struct MapStaticInfo {
    long long uid = 0;
    int entryX = 0, entryY = 0;
    std::vector<GridArea> blocks;
    std::vector<MapJumpPoint> jumpPoints;
};

class MapModel : public engine::Ref {
public:
    // Objects in sight and safe areas kept at most; the server never sends that many.
    static constexpr std::size_t kMaxObjects = 2048;
    static constexpr std::size_t kMaxSafeAreas = 256;
    static constexpr std::size_t kMaxNpcs = 256;
    // Larger maps are taken as this size (cells).
    static constexpr int kMaxMapCells = 4096;

    static MapModel* getInstance();
    static void destroyInstance();

    const std::string& getMapDesc() const { return mapDesc_; }
    int getMapFileID() const { return fileID_; }
    long long getMapUID() const { return mapUID_; }
    int getMapWidth() const { return width_; }
    int getMapHeight() const { return height_; }
    const std::vector<GridArea>& getSafeAreas() const { return safeAreas_; }
    bool isSafeCell(int x, int y) const;

    // A new map from the server; the player stands at its given cell.
    void applyMapInfo(const SM_MapInfo& info);
    // The player stands on another cell (kept within the map, or the largest map while
    // the size is unknown).
    void setMainPlayerGridPos(int x, int y);
    // Where the main player stands; the one record of it that the player model reads.
    engine::Vec2 getMainPlayerGridPos() const { return {static_cast<float>(posX_), static_cast<float>(posY_)}; }
    bool isMainPlayerInSafeArea() const { return isSafeCell(posX_, posY_); }

    // Objects in sight. A second appearance of an id replaces the first.
    void addObject(MapObject object);
    void removeObject(int objID);
    // None for an object not in sight.
    const MapObject* getObject(int objID) const;
    const std::map<int, MapObject>& getObjects() const { return objects_; }
    void updateObjectHP(int objID, int hp, int maxHP);
    // The other players in sight, each "name|level|career|guild", in object-id order.
    std::vector<std::string> getNearbyPlayers() const;

    // Posts LM_SHOW_OBJ_BRIEF_INFO; false (and nothing posted) for an object not in sight.
    bool selectObj(int objID);
    // Posts LM_HIDE_OBJ_BRIEF_INFO when something was selected.
    void clearSelection();
    int getSelectedObjID() const { return selected_; }

    // The NPCs of the current map; none until SM_NPCLIST arrives after its SM_MAPINFO.
    const MapNpcList* getNpcList() const { return npcList_ ? &*npcList_ : nullptr; }
    void applyNpcList(const SM_NpcList& list);
    // "" for an object id that is no NPC of the map.
    std::string getNpcNameWithObjID(int objID) const;

    // Map pixels: a cell's centre, y growing upwards from the map's lower edge, so that a
    // picture of the map drawn from its lower-left corner shows row 0 at the top.
    engine::Vec2 convertGirdPosToPixelPos(const engine::Vec2& grid) const;
    // The cell holding a map pixel.
    engine::Vec2 convertPixelPosToGridPos(const engine::Vec2& pixel) const;

    // The map data file ("data/config/MapInfo.json" under the resource folder): blocked
    // cells, jump points and travel entries by map id. A bad file or entry is logged and
    // left out; false when the file cannot be read.
    bool loadMapData(const std::string& resourceFolder);
    // None for a map the data file does not know.
    const MapStaticInfo* getMapStaticInfo(long long mapUID) const;
    // The jump points of a map in file order (none for an unknown map).
    const std::vector<MapJumpPoint>& getMapJumpPointInfo(long long mapUID) const;
    // A cell of the current map that cannot be stood on (outside the map counts as blocked).
    bool isBlockedCell(int x, int y) const;

    // Ground items kept at most; the rest of a longer list is cut with a log line.
    static constexpr std::size_t kMaxGroundItems = 50;
    // The server's list replaces the one kept; SM_MAPINFO empties it.
    void applyGroundItems(const SM_GroundItems& list);
    // The ground items of quality min..max, in the server's order, each as
    // "name|itemID|iconID|qualityLv|x|y|per|playerName|playerID".
    std::vector<std::string> getItemInfoWithQuality(int minQuality, int maxQuality) const;
    // Percent of protection left of the item the main player claims at its cell (0 for none).
    int getMainPlayerPosItemLeftProtectTimePercent() const { return protectPercent_; }

    // A new stay: no map, no objects, nothing announced yet.
    void reset();

private:
    MapModel() = default;
    void announce();

    std::string mapDesc_;
    int fileID_ = 0;
    long long mapUID_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<GridArea> safeAreas_;
    int posX_ = 0, posY_ = 0;
    std::map<int, MapObject> objects_;
    bool refusedObjects_ = false; // an object past kMaxObjects was refused on this map
    int selected_ = 0;
    std::optional<MapNpcList> npcList_;
    std::map<long long, MapStaticInfo> staticInfo_;
    std::vector<MapGroundItem> groundItems_;
    int protectPercent_ = 0;

    // What was last announced; none before the first announcement of a stay.
    std::optional<std::string> shownName_;
    std::optional<std::pair<int, int>> shownPos_;
    std::optional<bool> shownSafe_;
};

} // namespace tolv
