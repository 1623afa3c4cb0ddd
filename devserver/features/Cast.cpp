/*
 * Keeps a fixed set of made-up characters in the store and hands them out as a name-ordered list,
 * as one member found by name, or as a short JSON brief. Both lookups first go through ready,
 * which creates the table and adds missing rows, so callers need no setup step. Nothing is cached
 * here: each lookup reads the store again, and kCast serves just as the seed.
 */
#include "devserver/features/Cast.h"

#include "devserver/Log.h"
#include "devserver/Sqlite.h"

#include <iterator>

namespace devserver {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS cast_members (
    name TEXT PRIMARY KEY,
    sex INTEGER NOT NULL,
    career INTEGER NOT NULL,
    level INTEGER NOT NULL,
    guild TEXT NOT NULL,
    combat_score INTEGER NOT NULL
);
)";

// The values follow the field order of CastMember. Editing a row here does not change a store that
// already holds that name, since the insert skips existing keys.
const CastMember kCast[] = {
    {"云中鹤", 1, 1, 42, "逍遥阁", 48210},   {"紫萱", 2, 2, 38, "逍遥阁", 39870},
    {"铁血战神", 1, 1, 55, "战神殿", 80120}, {"小桃红", 2, 3, 27, "", 15230},
    {"风清扬", 1, 2, 60, "华山派", 95400},   {"月下独酌", 2, 2, 33, "华山派", 30110},
    {"霸刀", 1, 1, 47, "战神殿", 61200},     {"灵儿", 2, 3, 21, "", 9800},
    {"孤星", 1, 3, 36, "星辰宫", 35600},     {"青鸾", 2, 2, 44, "星辰宫", 52300},
    {"赤焰", 1, 2, 50, "战神殿", 70450},     {"白衣胜雪", 2, 1, 39, "逍遥阁", 41800},
    {"狂龙", 1, 1, 58, "", 88900},           {"素心", 2, 3, 30, "华山派", 24500},
    {"寒江雪", 1, 3, 41, "星辰宫", 46700},   {"落花", 2, 2, 25, "", 13400},
    {"追风", 1, 1, 34, "逍遥阁", 32100},     {"蝶舞", 2, 3, 46, "星辰宫", 57800},
    {"剑无名", 1, 1, 52, "华山派", 74300},   {"若水", 2, 2, 29, "", 20100},
    {"沧海", 1, 2, 37, "战神殿", 37600},     {"倾城", 2, 1, 48, "逍遥阁", 63900},
    {"夜枭", 1, 3, 43, "", 50200},           {"琴心", 2, 3, 35, "华山派", 33800},
    {"破军", 1, 1, 57, "战神殿", 86500},     {"雨霏", 2, 2, 23, "", 11200},
    {"墨客", 1, 2, 31, "星辰宫", 27400},     {"凌波", 2, 1, 40, "逍遥阁", 44900},
    {"烈阳", 1, 2, 45, "战神殿", 55100},     {"初雪", 2, 3, 20, "", 8600},
    {"路人甲", 2, 2, 30, "", 21000}, // the one who stands in the town
};

// Makes the table and seeds it, once per store.
bool ready(Store& store)
{
    if (!store.ensureTables(kSchema)) {
        logError("cast: no table; the world has no cast");
        return false;
    }
    bool ok = true;
    std::int64_t count = 0;
    store.withDb([&](sql::Database& db) {
        auto rows = db.prepare("SELECT count(*) FROM cast_members");
        if (rows.step()) count = rows.intAt(0);
    });
    // The table counts as seeded once it has at least as many rows as kCast. With 31 entries here
    // and 30 rows stored, the inserts run again and add the missing one.
    if (count >= static_cast<std::int64_t>(std::size(kCast))) return true;
    store.atomically([&] {
        store.withDb([&](sql::Database& db) {
            for (const CastMember& m : kCast) {
                auto insert = db.prepare("INSERT OR IGNORE INTO cast_members "
                                         "(name, sex, career, level, guild, combat_score) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
                insert.bind(1, m.name)
                    .bind(2, std::int64_t{m.sex})
                    .bind(3, std::int64_t{m.career})
                    .bind(4, std::int64_t{m.level})
                    .bind(5, m.guild)
                    .bind(6, m.combatScore);
                // run stands before ok, so one failed row does not keep the rest from being tried.
                ok = insert.run() && ok;
            }
        });
    });
    return ok;
}

// Reads by position, so the column order in kColumns and the field order of CastMember must change
// together.
CastMember rowOf(const sql::Statement& row)
{
    return {row.textAt(0), static_cast<int>(row.intAt(1)), static_cast<int>(row.intAt(2)),
            static_cast<int>(row.intAt(3)), row.textAt(4), row.intAt(5)};
}

constexpr const char* kColumns = "SELECT name, sex, career, level, guild, combat_score FROM cast_members";

} // namespace

// Callers depend on the fixed order: the challenge takes the first member as partner and the chat
// picks speakers by index. SQLite orders the names by their bytes, not by pronunciation.
std::vector<CastMember> Cast::list(Store& store)
{
    std::vector<CastMember> members;
    if (!ready(store)) return members;
    store.withDb([&](sql::Database& db) {
        auto rows = db.prepare(std::string(kColumns) + " ORDER BY name");
        while (rows.step()) members.push_back(rowOf(rows));
    });
    return members;
}

std::optional<CastMember> Cast::find(Store& store, const std::string& name)
{
    std::optional<CastMember> found;
    // An empty name is answered without touching the store; the role brief request in Chat relies
    // on this.
    if (name.empty() || !ready(store)) return found;
    store.withDb([&](sql::Database& db) {
        auto row = db.prepare(std::string(kColumns) + " WHERE name = ?1");
        row.bind(1, name);
        if (row.step()) found = rowOf(row);
    });
    return found;
}

// Uses the same four keys as the brief that Chat builds for stored characters, so both replies
// read alike.
nlohmann::json Cast::brief(const CastMember& member)
{
    return {{"name", member.name}, {"lv", member.level}, {"job", member.career}, {"sex", member.sex}};
}

} // namespace devserver
