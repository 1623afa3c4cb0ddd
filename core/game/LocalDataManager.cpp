#include "core/game/LocalDataManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <charconv>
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
//   data/suits.json   {"suits": [{"id": 1, "name": "…", "desc": "…", "job": 1,
//                      "items": "5101:5102", "actDesc": "a|b|c", "nonactDesc": "a|b|c"}, ...]}
//
// An item may add "des" and "desEx" texts (descriptions; "" when absent). A suit's "job"
// is 0 to 3 and "desc" may be absent; its other texts are required.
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

// A text field; absent gives "" when optional, none when required; not a text gives none.
std::optional<std::string> textField(const Json& entry, const char* key, bool optional = true)
{
    auto it = entry.find(key);
    if (it == entry.end()) return optional ? std::optional<std::string>(std::string()) : std::nullopt;
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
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
    const auto des = textField(entry, "des");
    const auto desEx = textField(entry, "desEx");
    if (!des || !desEx) return std::nullopt;
    return std::pair(*id, ItemStaticInfo(*id, name->get<std::string>(), *picId, *quality, *des, *desEx));
}

Entry<SuitInfo> parseSuit(const Json& entry)
{
    const auto id = intField(entry, "id");
    const auto job = intField(entry, "job");
    const auto name = textField(entry, "name", false);
    const auto desc = textField(entry, "desc");
    const auto items = textField(entry, "items", false);
    const auto act = textField(entry, "actDesc", false);
    const auto nonact = textField(entry, "nonactDesc", false);
    if (!id || !job || *job < 0 || *job > 3 || !name || !desc || !items || !act || !nonact)
        return std::nullopt;
    return std::pair(*id, SuitInfo(*id, *name, *desc, *job, *items, *act, *nonact));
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
    // A folder without suits has none; only a suit file that is there and broken fails.
    bool suits = true;
    suits_.clear();
    if (std::filesystem::exists(base / kSuitTableFile))
        suits = loadTable((base / kSuitTableFile).string(), "suits", parseSuit, suits_);
    // The skill table is read as well; without it no skill is listed (logged).
    skills_.load((base / SkillTable::kFile).string());
    return items && colors && suits;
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

const std::vector<MapJumpPoint>& LocalDataManager::getMapJumpPointInfo(long long mapUID) const
{
    return MapModel::getInstance()->getMapJumpPointInfo(mapUID);
}

} // namespace tolv

namespace tolv {

std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

SuitInfo::SuitInfo(int id, std::string name, std::string desc, int job, std::string itemIds, std::string actDesc,
                   std::string nonactDesc)
    : id_(id), name_(std::move(name)), desc_(std::move(desc)), job_(job), itemIds_(std::move(itemIds)),
      actDesc_(std::move(actDesc)), nonactDesc_(std::move(nonactDesc))
{
    for (const std::string& part : splitText(itemIds_, ':')) {
        int value = 0;
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, value);
        if (part.empty() || ec != std::errc() || ptr != end) {
            engine::logWarn("suit ", id_, ": piece id \"", part, "\" skipped");
            continue;
        }
        itemIdVec_.push_back(value);
    }
    actVec_ = splitText(actDesc_, '|');
    nonactVec_ = splitText(nonactDesc_, '|');
}

const SuitInfo* LocalDataManager::getSuitInfo(int suitId) const
{
    auto it = suits_.find(suitId);
    return it != suits_.end() ? &it->second : nullptr;
}

std::vector<const SuitInfo*> LocalDataManager::getSuitInfoVec() const
{
    std::vector<const SuitInfo*> all;
    all.reserve(suits_.size());
    for (const auto& [id, suit] : suits_) all.push_back(&suit);
    std::sort(all.begin(), all.end(),
              [](const SuitInfo* a, const SuitInfo* b) { return a->getSuitID() < b->getSuitID(); });
    return all;
}

} // namespace tolv
