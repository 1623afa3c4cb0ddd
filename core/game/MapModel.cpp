/*
 * Keeps the state of the map the player is on: its size and safe areas, the player's cell, the
 * objects and NPCs in sight, the selected target and the items on the ground. Server messages come
 * in through the apply methods, which clamp and cap the values before storing them. A new map
 * first drops what belonged to the former one, then places the player, and that step tells the
 * interface what has changed. A separate table, read from a JSON file, adds blocked cells and jump
 * points by map id and stays in place across map changes.
 */
#include "core/game/MapModel.h"

#include "core/base/Numbers.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tolv {

namespace {

engine::RefPtr<MapModel>& current()
{
    static engine::RefPtr<MapModel> instance;
    return instance;
}

} // namespace

// Creates the model on first use, so the result is never null; after destroyInstance the next call
// starts with a new one.
MapModel* MapModel::getInstance()
{
    if (!current()) current() = engine::RefPtr<MapModel>(new MapModel());
    return current().get();
}

void MapModel::destroyInstance()
{
    current().reset();
}

// Back to the state before any map, without posting a message. The loaded map data stays. Emptying
// the three shown values makes the next announce post all its messages, even if the new values
// equal the old ones.
void MapModel::reset()
{
    mapDesc_.clear();
    fileID_ = 0;
    mapUID_ = 0;
    width_ = height_ = 0;
    safeAreas_.clear();
    posX_ = posY_ = 0;
    objects_.clear();
    refusedObjects_ = false;
    selected_ = 0;
    npcList_.reset();
    groundItems_.clear();
    protectPercent_ = 0;
    shownName_.reset();
    shownPos_.reset();
    shownSafe_.reset();
}

bool MapModel::isSafeCell(int x, int y) const
{
    return std::any_of(safeAreas_.begin(), safeAreas_.end(), [x, y](const GridArea& a) { return a.contains(x, y); });
}

// The order matters: size and safe areas must be stored before the player is placed, because
// setMainPlayerGridPos clamps to the size and its announce reads the safe areas.
void MapModel::applyMapInfo(const SM_MapInfo& info)
{
    mapUID_ = info.getMapUID();
    fileID_ = clampInt(info.getFileID());
    mapDesc_ = info.getMapDesc();
    width_ = std::clamp(clampInt(info.getWidth()), 0, kMaxMapCells);
    height_ = std::clamp(clampInt(info.getHeight()), 0, kMaxMapCells);
    safeAreas_.clear();
    for (const GridRect& r : info.getSafeAreas()) {
        // Tested before adding, so exactly kMaxSafeAreas areas are kept.
        if (safeAreas_.size() == kMaxSafeAreas) {
            engine::logWarn("map: more than ", kMaxSafeAreas, " safe areas, the rest ignored");
            break;
        }
        GridArea a{clampInt(r.getX()), clampInt(r.getY()), std::max(0, clampInt(r.getWidth())),
                   std::max(0, clampInt(r.getHeight()))};
        safeAreas_.push_back(a);
    }
    // Objects and NPCs of the former map are out of sight.
    objects_.clear();
    // Allows the warning about too many objects once more on the new map.
    refusedObjects_ = false;
    npcList_.reset();
    groundItems_.clear();
    protectPercent_ = 0;
    // The objects are already gone, so no disappearance will take the target away; the hide
    // message has to be posted from here.
    if (selected_) clearSelection();
    setMainPlayerGridPos(clampInt(info.getPosX()), clampInt(info.getPosY()));
}

// Forces the cell into the map: with a width of 100, x = 120 becomes 99 and x = -3 becomes 0.
void MapModel::setMainPlayerGridPos(int x, int y)
{
    // Before a map's size is known, within the largest map.
    x = std::clamp(x, 0, (width_ > 0 ? width_ : kMaxMapCells) - 1);
    y = std::clamp(y, 0, (height_ > 0 ? height_ : kMaxMapCells) - 1);
    posX_ = x;
    posY_ = y;
    announce();
}

// Posts name, position and safe state, each only when it differs from the value last posted. An
// empty shown value differs from every real one, so the first call after a reset posts all three.
// Walking inside a safe area therefore posts positions but no repeated safe state.
void MapModel::announce()
{
    const bool safe = isMainPlayerInSafeArea();
    MsgCenter* center = MsgCenter::getInstance();
    if (shownName_ != mapDesc_) {
        shownName_ = mapDesc_;
        auto m = LM_MapNameUpdate::create();
        m->setMapName(mapDesc_);
        center->postLocalMsg(CoreLocalMsg::LM_MAP_NAME_UPDATE, m.get());
    }
    const std::pair<int, int> pos{posX_, posY_};
    if (shownPos_ != pos) {
        shownPos_ = pos;
        auto m = LM_MainPlayerPosUpdate::create();
        m->setPosX(posX_);
        m->setPosY(posY_);
        center->postLocalMsg(CoreLocalMsg::LM_MAIN_PLAYER_POS_UPDATE, m.get());
    }
    if (shownSafe_ != safe) {
        shownSafe_ = safe;
        auto m = LM_SafeAreaStatusUpdate::create();
        m->setIsInSafeArea(safe);
        center->postLocalMsg(CoreLocalMsg::LM_SAFE_AREA_STATUS_UPDATE, m.get());
    }
}

// The limit holds for new ids only: an object already in sight is replaced as a whole even when
// the table is full.
void MapModel::addObject(MapObject object)
{
    if (!objects_.count(object.objID) && objects_.size() >= kMaxObjects) {
        // Once per map: a flood of them must not become a flood of log lines.
        if (!refusedObjects_)
            engine::logWarn("map: more than ", kMaxObjects, " objects in sight, object ", object.objID,
                            " ignored, and the others past the limit on this map");
        refusedObjects_ = true;
        return;
    }
    const int id = object.objID;
    objects_[id] = std::move(object);
}

void MapModel::removeObject(int objID)
{
    objects_.erase(objID);
    // The target card hides itself on the disappearance.
    if (selected_ == objID) selected_ = 0;
}

// The pointer leads into the table, so use it before objects are removed or the map changes.
const MapObject* MapModel::getObject(int objID) const
{
    auto it = objects_.find(objID);
    return it != objects_.end() ? &it->second : nullptr;
}

// An unknown id is ignored. No message is posted from here.
void MapModel::updateObjectHP(int objID, int hp, int maxHP)
{
    auto it = objects_.find(objID);
    if (it == objects_.end()) return;
    it->second.hp = hp;
    it->second.maxHP = maxHP;
}

// An object out of sight gives false and leaves the former selection as it was. Selecting the same
// object again posts its card data again.
bool MapModel::selectObj(int objID)
{
    const MapObject* o = getObject(objID);
    if (!o) return false;
    selected_ = objID;
    auto m = LM_ObjBriefInfo::create();
    m->setObjID(o->objID);
    m->setName(o->name);
    m->setMasterName(o->masterName);
    m->setSex(o->sex);
    m->setJob(o->job);
    m->setCurHP(o->hp);
    m->setMaxHP(o->maxHP);
    m->setType(o->type);
    m->setIsFriend(o->isFriend);
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_SHOW_OBJ_BRIEF_INFO, m.get());
    return true;
}

// Does nothing without a selection, so a selection is hidden at most once.
void MapModel::clearSelection()
{
    if (!selected_) return;
    selected_ = 0;
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_HIDE_OBJ_BRIEF_INFO, nullptr);
}

// One text per named player: name, level, job and guild, split by "|". A player without a guild
// keeps the last separator, as in "Ann|40|1|".
std::vector<std::string> MapModel::getNearbyPlayers() const
{
    std::vector<std::string> players;
    for (const auto& [id, object] : objects_)
        if (object.type == ObjType::PLAYER && !object.name.empty())
            players.push_back(object.name + "|" + std::to_string(object.level) + "|" + std::to_string(object.job) +
                              "|" + object.guildName);
    return players;
}

} // namespace tolv

namespace tolv {

namespace {

using Json = nlohmann::json;

// A whole number within int, else none.
std::optional<int> intOf(const Json& entry, const char* key)
{
    // A number written as 5.0 or as the text "5" does not count as whole and gives none.
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Maps and points kept at most from the data file.
constexpr std::size_t kMaxDataMaps = 256;
// Counted for each map, and for blocks and jump points separately: one map can keep 256 of each.
constexpr std::size_t kMaxDataEntries = 256;

} // namespace

// Replaces the whole list. An empty message still stores a list, so npcList_ is none only until
// the first one arrives for the map.
void MapModel::applyNpcList(const SM_NpcList& list)
{
    MapNpcList kept;
    for (const NpcInfo& n : list.getNpcList()) {
        if (kept.entries().size() == kMaxNpcs) {
            engine::logWarn("map: more than ", kMaxNpcs, " NPCs, the rest ignored");
            break;
        }
        kept.entries().emplace_back(clampInt(n.getObjID()), n.getName(), clampInt(n.getPosX()),
                                    clampInt(n.getPosY()));
    }
    npcList_ = std::move(kept);
}

// Gives "" for an unknown id and also before any list has arrived.
std::string MapModel::getNpcNameWithObjID(int objID) const
{
    if (npcList_)
        for (const MapNpcInfo& n : npcList_->entries())
            if (n.getObjID() == objID) return n.getName();
    return {};
}

// Centre of a cell in map pixels. Grid rows count from the top and pixels from the bottom, so y is
// mirrored by the map's height. With 100 rows, cell (2, 3) gives x = 2 * 48 + 24 = 120 and y = (99
// - 3) * 32 + 16 = 3088.
engine::Vec2 MapModel::convertGirdPosToPixelPos(const engine::Vec2& grid) const
{
    const float rows = static_cast<float>(std::max(height_, 1));
    return {std::floor(grid.x) * MapCellWidth + MapCellWidth / 2.f,
            (rows - 1 - std::floor(grid.y)) * MapCellHeight + MapCellHeight / 2.f};
}

// The inverse: with 100 rows, pixel (120, 3088) gives column floor(2.5) = 2 and row 99 -
// floor(96.5) = 3. The result is not clamped, so a pixel left of the map gives a negative column.
engine::Vec2 MapModel::convertPixelPosToGridPos(const engine::Vec2& pixel) const
{
    const float rows = static_cast<float>(std::max(height_, 1));
    return {std::floor(pixel.x / MapCellWidth), rows - 1 - std::floor(pixel.y / MapCellHeight)};
}

// The map data file, a JSON document of our own:
//
//   {"maps": [{"MapID": 50008, "EntryX": 50, "EntryY": 50,
//              "Blocks": [[x, y, width, height], ...],
//              "JumpPoints": [{"PosX": 50, "PosY": 92, "Desc": "..."}, ...]}, ...]}
bool MapModel::loadMapData(const std::string& resourceFolder)
{
    // Cleared first, so a failed load leaves no map data rather than the former set.
    staticInfo_.clear();
    const std::filesystem::path file = std::filesystem::path(resourceFolder) / "data/config/MapInfo.json";
    std::ifstream in(file);
    if (!in) {
        engine::logWarn("map: no map data file ", file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken JSON yields a discarded value, which fails the object
    // test below.
    const Json doc = Json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("maps") || !doc["maps"].is_array()) {
        engine::logError("map: the map data file ", file.string(), " is not a map list");
        return false;
    }
    for (const Json& m : doc["maps"]) {
        const auto id = m.is_object() ? intOf(m, "MapID") : std::nullopt;
        // The first entry of a MapID wins; later ones with the same id are skipped.
        if (!id || staticInfo_.count(*id)) {
            engine::logWarn("map: a map data entry without a new MapID is left out");
            continue;
        }
        if (staticInfo_.size() == kMaxDataMaps) {
            engine::logWarn("map: more than ", kMaxDataMaps, " maps in the data file, the rest left out");
            break;
        }
        MapStaticInfo info;
        info.uid = *id;
        // A missing or unusable entry point becomes 0 and does not cost the map its entry.
        info.entryX = intOf(m, "EntryX").value_or(0);
        info.entryY = intOf(m, "EntryY").value_or(0);
        if (auto blocks = m.find("Blocks"); blocks != m.end() && blocks->is_array())
            for (const Json& b : *blocks) {
                if (info.blocks.size() == kMaxDataEntries) break;
                if (!b.is_array() || b.size() != 4 ||
                    !std::all_of(b.begin(), b.end(), [](const Json& v) { return v.is_number_integer(); })) {
                    engine::logWarn("map: a bad block of map ", *id, " is left out");
                    continue;
                }
                info.blocks.push_back({b[0].get<int>(), b[1].get<int>(), std::max(0, b[2].get<int>()),
                                       std::max(0, b[3].get<int>())});
            }
        if (auto jumps = m.find("JumpPoints"); jumps != m.end() && jumps->is_array())
            for (const Json& j : *jumps) {
                if (info.jumpPoints.size() == kMaxDataEntries) break;
                const auto x = j.is_object() ? intOf(j, "PosX") : std::nullopt;
                const auto y = j.is_object() ? intOf(j, "PosY") : std::nullopt;
                auto desc = j.is_object() ? j.find("Desc") : j.end();
                // The end test must come before desc is dereferenced.
                if (!x || !y || desc == j.end() || !desc->is_string()) {
                    engine::logWarn("map: a bad jump point of map ", *id, " is left out");
                    continue;
                }
                info.jumpPoints.emplace_back(*x, *y, desc->get<std::string>());
            }
        staticInfo_.emplace(*id, std::move(info));
    }
    // Also true when single entries were left out; false means that the file could not be opened
    // or holds no map list.
    return true;
}

// Null for a map the data file does not list. The pointer holds until loadMapData runs again.
const MapStaticInfo* MapModel::getMapStaticInfo(long long mapUID) const
{
    auto it = staticInfo_.find(mapUID);
    return it != staticInfo_.end() ? &it->second : nullptr;
}

// An unknown map gets a shared empty list, so the returned reference is valid in either case.
const std::vector<MapJumpPoint>& MapModel::getMapJumpPointInfo(long long mapUID) const
{
    static const std::vector<MapJumpPoint> none;
    const MapStaticInfo* info = getMapStaticInfo(mapUID);
    return info ? info->jumpPoints : none;
}

// Cells outside the map count as blocked: with a width of 100, x = 100 is blocked. Before the size
// is known every cell is. A map without data has no blocks inside its bounds.
bool MapModel::isBlockedCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return true;
    const MapStaticInfo* info = getMapStaticInfo(mapUID_);
    return info && std::any_of(info->blocks.begin(), info->blocks.end(),
                               [x, y](const GridArea& a) { return a.contains(x, y); });
}

// Each message replaces the whole list of ground items.
void MapModel::applyGroundItems(const SM_GroundItems& list)
{
    // A "|" inside a name would shift the fields of the item's text.
    const auto plain = [](std::string text) {
        std::erase(text, '|');
        return text;
    };
    groundItems_.clear();
    for (const tolv::GroundItem& in : list.getItems()) {
        if (groundItems_.size() == kMaxGroundItems) {
            engine::logWarn("map: more than ", kMaxGroundItems, " ground items, the rest ignored");
            break;
        }
        MapGroundItem item;
        item.name = plain(in.getName());
        item.itemID = clampInt(in.getItemID());
        item.iconID = clampInt(in.getIconID());
        item.qualityLv = clampInt(in.getQualityLv());
        item.x = clampInt(in.getPosX());
        item.y = clampInt(in.getPosY());
        item.per = std::clamp(clampInt(in.getPer()), 0, 100);
        item.playerName = plain(in.getPlayerName());
        item.playerID = in.getPlayerID();
        groundItems_.push_back(std::move(item));
    }
    protectPercent_ = std::clamp(clampInt(list.getProtectPercent()), 0, 100);
}

// Both bounds are included. An item becomes nine fields split by "|", such as
// "Sword|1001|12|2|50|60|100|Ann|7"; the count is fixed because applyGroundItems strips that sign
// from both names.
std::vector<std::string> MapModel::getItemInfoWithQuality(int minQuality, int maxQuality) const
{
    std::vector<std::string> out;
    for (const MapGroundItem& i : groundItems_) {
        if (i.qualityLv < minQuality || i.qualityLv > maxQuality) continue;
        std::ostringstream text;
        text << i.name << '|' << i.itemID << '|' << i.iconID << '|' << i.qualityLv << '|' << i.x << '|' << i.y << '|'
             << i.per << '|' << i.playerName << '|' << i.playerID;
        out.push_back(text.str());
    }
    return out;
}

} // namespace tolv
