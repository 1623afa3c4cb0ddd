#pragma once
// The map the main player is on: its name and ids, its safe areas, where the player
// stands, and the objects in sight. Kept from the server messages by the core before
// their listeners run; it announces the name, the position and the safe-area state
// only when they change, and the object the player selects.
#include "engine/base/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolv {

class SM_MapInfo;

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

struct GridArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

class MapModel : public engine::Ref {
public:
    // Objects in sight and safe areas kept at most; the server never sends that many.
    static constexpr std::size_t kMaxObjects = 2048;
    static constexpr std::size_t kMaxSafeAreas = 256;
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
    // The player stands on another cell (kept within the map).
    void setMainPlayerGridPos(int x, int y);

    // Objects in sight. A second appearance of an id replaces the first.
    void addObject(MapObject object);
    void removeObject(int objID);
    // None for an object not in sight.
    const MapObject* getObject(int objID) const;
    const std::map<int, MapObject>& getObjects() const { return objects_; }
    void updateObjectHP(int objID, int hp, int maxHP);

    // Posts LM_SHOW_OBJ_BRIEF_INFO; false (and nothing posted) for an object not in sight.
    bool selectObj(int objID);
    // Posts LM_HIDE_OBJ_BRIEF_INFO when something was selected.
    void clearSelection();
    int getSelectedObjID() const { return selected_; }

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
    int selected_ = 0;

    // What was last announced; none before the first announcement of a stay.
    std::optional<std::string> shownName_;
    std::optional<std::pair<int, int>> shownPos_;
    std::optional<bool> shownSafe_;
};

} // namespace tolv
