#pragma once
// The game's static data tables, read from data files under the resource folder.
#include "core/game/SkillTable.h"
#include "engine/base/Types.h"

#include <string>
#include <unordered_map>

namespace tolv {

// The static record of an item id.
class ItemStaticInfo {
public:
    ItemStaticInfo(int id, std::string name, int picId, int quality)
        : id_(id), name_(std::move(name)), picId_(picId), quality_(quality)
    {}
    int getItemID() const { return id_; }
    const std::string& getName() const { return name_; }
    // The picture number of "itm%04d.png".
    int getPicID() const { return picId_; }
    // 0 (white) to 5 (red).
    int getQuality() const { return quality_; }

private:
    int id_;
    std::string name_;
    int picId_;
    int quality_;
};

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

    static LocalDataManager* getInstance();
    static void destroyInstance();

    // Replaces the tables with those of the folder. A missing or unreadable file leaves
    // its table empty (with a log line); false then.
    bool loadTables(const std::string& resourceFolder);

    // None for an id the table lacks. Records stay valid until the next loadTables.
    const ItemStaticInfo* lookupItemInfo(int itemId) const;
    const ColorInfo* lookupColorInfo(int colorId) const;

    // The skill table of a job (Job member), in listing order.
    int getSkillInfoNumWithJob(int job) const { return skills_.countWithJob(job); }
    const SkillStaticInfo* getSkillInfoWithJobAndIndex(int job, int index) const
    {
        return skills_.withJobAndIndex(job, index);
    }
    const SkillStaticInfo* lookupSkillInfo(int magicID) const { return skills_.lookup(magicID); }

private:
    LocalDataManager() = default;

    std::unordered_map<int, ItemStaticInfo> items_;
    std::unordered_map<int, ColorInfo> colors_;
    SkillTable skills_;
};

} // namespace tolv
