/*
 * Loads the skill table from JSON and answers lookups by id, by job and by position within a job.
 * load fills entries_ and two indexes that hold positions in it, because pointers would break when
 * the vector grows. The lookups return pointers into entries_, so these last only until the next
 * load.
 */
#include "core/game/SkillTable.h"

#include "engine/base/Log.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tolv {

// data/skills.json:
//   {"skills": [{"id": 101, "job": 1, "tag": 1, "name": "基本剑术", "des": ["...", "..."],
//                "noDes": "...", "visible": true, "canAuto": false}, ...]}
// "id", "job" and "tag" are integers; "des" holds the description of level 0, 1, ...
// Entries keep the file's order within their job.

namespace {

using Json = nlohmann::json;

// Writes out only on success, so a failed read leaves the field's default. A number written as
// 101.0 is not an integer here and fails, as does one outside the range of int.
bool intOf(const Json& entry, const char* key, int& out)
{
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

std::string textOf(const Json& entry, const char* key)
{
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flagOf(const Json& entry, const char* key, bool fallback)
{
    auto it = entry.find(key);
    return it != entry.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace

std::string SkillStaticInfo::getDes(int level) const
{
    // A negative level or one past the end gives an empty text: with two descriptions, levels 0
    // and 1 have one and level 2 does not.
    return level >= 0 && static_cast<std::size_t>(level) < des_.size() ? des_[static_cast<std::size_t>(level)]
                                                                         : std::string();
}

bool SkillTable::load(const std::string& path)
{
    // Cleared before the file is opened, so a failed load does not leave the previous table's
    // entries behind.
    entries_.clear();
    byJob_.clear();
    byId_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::logWarn("data table missing: ", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value. That is not an object,
    // so the check below catches it along with a wrong layout.
    const Json doc = Json::parse(text.str(), nullptr, false);
    const auto list = doc.is_object() ? doc.find("skills") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        engine::logWarn("data table unreadable: ", path);
        return false;
    }
    std::size_t index = 0;
    for (const Json& entry : *list) {
        // Counts the entries kept, not those read, so skipped ones do not use up the limit.
        if (entries_.size() >= kMaxEntries) {
            engine::logWarn("data table ", path, ": cut after ", kMaxEntries, " entries");
            break;
        }
        SkillStaticInfo info;
        const bool ok = entry.is_object() && intOf(entry, "id", info.id_) && intOf(entry, "job", info.job_) &&
                        intOf(entry, "tag", info.tag_);
        // The first entry with an id wins. The id is looked up only when all three required fields
        // were read.
        if (!ok || byId_.count(info.id_)) {
            engine::logWarn("data table ", path, ": entry ", index, ok ? " skipped (repeated id)" : " skipped (bad fields)");
            ++index;
            continue;
        }
        info.name_ = textOf(entry, "name");
        info.noDes_ = textOf(entry, "noDes");
        info.visible_ = flagOf(entry, "visible", true);
        info.canAuto_ = flagOf(entry, "canAuto", false);
        // Optional columns: 0 when absent.
        intOf(entry, "kind", info.kind_);
        // The results are ignored on purpose: a missing or unsuitable value leaves the 0 from the
        // class.
        intOf(entry, "needItemID", info.needItemID_);
        intOf(entry, "needItemCnt", info.needItemCnt_);
        intOf(entry, "masterJob", info.masterJob_);
        intOf(entry, "needLevel", info.needLevel_);
        // A description that is not a string becomes an empty one instead of being dropped, so
        // later levels keep their index: in ["a", 5, "c"], level 2 is still "c".
        if (auto des = entry.find("des"); des != entry.end() && des->is_array())
            for (const Json& d : *des) info.des_.push_back(d.is_string() ? d.get<std::string>() : std::string());
        // Both indexes take the size before the push, which is the position the entry is about to
        // get.
        byId_[info.id_] = entries_.size();
        byJob_[info.job_].push_back(entries_.size());
        entries_.push_back(std::move(info));
        ++index;
    }
    return true;
}

int SkillTable::countWithJob(int job) const
{
    auto it = byJob_.find(job);
    return it != byJob_.end() ? static_cast<int>(it->second.size()) : 0;
}

const SkillStaticInfo* SkillTable::withJobAndIndex(int job, int index) const
{
    auto it = byJob_.find(job);
    // The index counts within the job, not within entries_: if a job's skills sit at positions 0,
    // 3 and 7, index 1 gives entry 3.
    if (it == byJob_.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return nullptr;
    return &entries_[it->second[static_cast<std::size_t>(index)]];
}

const SkillStaticInfo* SkillTable::lookup(int magicID) const
{
    auto it = byId_.find(magicID);
    return it != byId_.end() ? &entries_[it->second] : nullptr;
}

const SkillStaticInfo* SkillTable::lookup(int job, int magicID) const
{
    const SkillStaticInfo* info = lookup(magicID);
    return info && info->job_ == job ? info : nullptr;
}

} // namespace tolv
