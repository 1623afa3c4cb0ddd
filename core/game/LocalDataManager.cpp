#include "core/game/LocalDataManager.h"

#include "engine/base/Log.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

namespace tolv {

// Table files are JSON documents of our own:
//
//   data/items.json   {"items": [{"id": 140, "name": "金币", "picID": 140, "quality": 0}, ...]}
//   data/colors.json  {"colors": [{"id": 0, "rgb": "FFFFFF"}, ...]}
//
// "id", "picID" and "quality" are integers (quality 0 to 5); "name" is UTF-8 text; "rgb"
// is six hexadecimal digits, red first. An entry that breaks these rules, or repeats an
// id, is skipped with a log line and the rest of the table still loads.

namespace {

using Json = nlohmann::json;

std::unique_ptr<LocalDataManager>& current()
{
    static std::unique_ptr<LocalDataManager> instance;
    return instance;
}

std::optional<int> intField(const Json& entry, const char* key)
{
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<engine::Color3B> rgbField(const Json& entry, const char* key)
{
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    const unsigned long rgb = std::stoul(text, nullptr, 16);
    return engine::Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb));
}

template <class Record> using Entry = std::optional<std::pair<int, Record>>;

Entry<ItemStaticInfo> parseItem(const Json& entry)
{
    const auto id = intField(entry, "id");
    const auto picId = intField(entry, "picID");
    const auto quality = intField(entry, "quality");
    auto name = entry.find("name");
    if (!id || !picId || !quality || *quality < 0 || *quality > 5 || name == entry.end() ||
        !name->is_string())
        return std::nullopt;
    return std::pair(*id, ItemStaticInfo(*id, name->get<std::string>(), *picId, *quality));
}

Entry<ColorInfo> parseColor(const Json& entry)
{
    const auto id = intField(entry, "id");
    const auto color = rgbField(entry, "rgb");
    if (!id || !color) return std::nullopt;
    return std::pair(*id, ColorInfo(*id, *color));
}

// Fills the table from the array under listKey; false when the file itself is unusable.
template <class Record, class Parse>
bool loadTable(const std::string& path, const char* listKey, Parse parse,
               std::unordered_map<int, Record>& table)
{
    table.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::logWarn("data table missing: ", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const Json doc = Json::parse(text.str(), nullptr, false);
    const auto list = doc.is_object() ? doc.find(listKey) : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        engine::logWarn("data table unreadable: ", path);
        return false;
    }
    std::size_t index = 0;
    for (const Json& entry : *list) {
        Entry<Record> record = entry.is_object() ? parse(entry) : std::nullopt;
        if (!record)
            engine::logWarn("data table ", path, ": entry ", index, " skipped (bad fields)");
        else if (!table.emplace(std::move(*record)).second)
            engine::logWarn("data table ", path, ": entry ", index, " skipped (repeated id)");
        ++index;
    }
    return true;
}

} // namespace

LocalDataManager* LocalDataManager::getInstance()
{
    auto& instance = current();
    if (!instance) instance.reset(new LocalDataManager());
    return instance.get();
}

void LocalDataManager::destroyInstance()
{
    current().reset();
}

bool LocalDataManager::loadTables(const std::string& resourceFolder)
{
    const std::filesystem::path base(resourceFolder);
    const bool items = loadTable((base / kItemTableFile).string(), "items", parseItem, items_);
    const bool colors = loadTable((base / kColorTableFile).string(), "colors", parseColor, colors_);
    // The skill table is read as well; without it no skill is listed (logged).
    skills_.load((base / SkillTable::kFile).string());
    return items && colors;
}

const ItemStaticInfo* LocalDataManager::lookupItemInfo(int itemId) const
{
    auto it = items_.find(itemId);
    return it != items_.end() ? &it->second : nullptr;
}

const ColorInfo* LocalDataManager::lookupColorInfo(int colorId) const
{
    auto it = colors_.find(colorId);
    return it != colors_.end() ? &it->second : nullptr;
}

} // namespace tolv
