#pragma once
// The game's static data tables, read from data files under the resource folder.
#include "core/game/SkillTable.h"
#include "core/game/MapModel.h"
#include "engine/base/Types.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tolv {

// The static record of an item id.
class ItemStaticInfo {
public:
    ItemStaticInfo(int id, std::string name, int picId, int quality, std::string des = {},
                   std::string desEx = {})
        : id_(id), name_(std::move(name)), picId_(picId), quality_(quality), des_(std::move(des)),
          desEx_(std::move(desEx))
    {}
    int getItemID() const { return id_; }
    const std::string& getName() const { return name_; }
    // The picture number of "itm%04d.png".
    int getPicID() const { return picId_; }
    // 0 (white) to 5 (red).
    int getQuality() const { return quality_; }
    // The short description, and the longer one of the item tip; "" for none.
    const std::string& getDes() const { return des_; }
    const std::string& getDesEx() const { return desEx_; }

private:
    int id_;
    std::string name_;
    int picId_;
    int quality_;
    std::string des_;
    std::string desEx_;
};

// A suit: the pieces (item ids joined by ":", in piece order) and its three tier
// texts, active and inactive (each joined by "|").
class SuitInfo {
public:
    SuitInfo(int id, std::string name, std::string desc, int job, std::string itemIds, std::string actDesc,
             std::string nonactDesc);
    int getSuitID() const { return id_; }
    const std::string& getSuitName() const { return name_; }
    const std::string& getSuitDesc() const { return desc_; }
    // The job the suit is made for (a Job member; 0 for every job).
    int getSuitJob() const { return job_; }
    const std::string& getSuitItemIDStr() const { return itemIds_; }
    const std::string& getSuitActPropDesc() const { return actDesc_; }
    const std::string& getSuitNonactPropDesc() const { return nonactDesc_; }
    // The piece ids split at ":"; a piece that is no number is skipped with a log line.
    const std::vector<int>& getSuitItemIDVec() const { return itemIdVec_; }
    // The tier texts split at "|".
    const std::vector<std::string>& getSuitActPropDescVec() const { return actVec_; }
    const std::vector<std::string>& getSuitNonactPropDescVec() const { return nonactVec_; }

private:
    int id_;
    std::string name_;
    std::string desc_;
    int job_;
    std::string itemIds_;
    std::string actDesc_;
    std::string nonactDesc_;
    std::vector<int> itemIdVec_;
    std::vector<std::string> actVec_;
    std::vector<std::string> nonactVec_;
};

// Splits at every separator; "" gives no part, "a||b" three.
std::vector<std::string> splitText(const std::string& text, char separator);

class ColorInfo {
public:
    ColorInfo(int id, engine::Color3B color) : id_(id), color_(color) {}
    int getColorID() const { return id_; }
    engine::Color3B getColor3B() const { return color_; }

private:
    int id_;
    engine::Color3B color_;
};

class LocalDataManager {
public:
    // Table files, relative to the resource folder.
    static constexpr const char* kItemTableFile = "data/items.json";
    static constexpr const char* kColorTableFile = "data/colors.json";
    static constexpr const char* kSuitTableFile = "data/suits.json";

    static LocalDataManager* getInstance();
    static void destroyInstance();

    // Replaces the tables with those of the folder. A missing or unreadable file leaves
    // its table empty (with a log line); false then. The suit file may be left out.
    bool loadTables(const std::string& resourceFolder);

    // None for an id the table lacks. Records stay valid until the next loadTables.
    const ItemStaticInfo* lookupItemInfo(int itemId) const;
    const ColorInfo* lookupColorInfo(int colorId) const;
    // None for an id the suit table lacks.
    const SuitInfo* getSuitInfo(int suitId) const;
    // Every suit, by id.
    std::vector<const SuitInfo*> getSuitInfoVec() const;
    // The jump points of a map (kept by the map model from its data file).
    const std::vector<MapJumpPoint>& getMapJumpPointInfo(long long mapUID) const;

    // The skill table of a job (Job member), in listing order.
    int getSkillInfoNumWithJob(int job) const { return skills_.countWithJob(job); }
    const SkillStaticInfo* getSkillInfoWithJobAndIndex(int job, int index) const
    {
        return skills_.withJobAndIndex(job, index);
    }
    const SkillStaticInfo* lookupSkillInfo(int magicID) const { return skills_.lookup(magicID); }
    const SkillStaticInfo* getSkillInfoWithJobAndMagicID(int job, int magicID) const
    {
        return skills_.lookup(job, magicID);
    }

private:
    LocalDataManager() = default;

    std::unordered_map<int, ItemStaticInfo> items_;
    std::unordered_map<int, ColorInfo> colors_;
    SkillTable skills_;
    std::unordered_map<int, SuitInfo> suits_;
};

} // namespace tolv
