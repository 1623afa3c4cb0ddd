/*
 * Answers a ranking query by building the board afresh from the cast and the stored characters,
 * then comparing its text with the one last given a version. The version decides whether the
 * client needs the list; the asker's place is looked up in the same rows. board and version are
 * static and keep their state in the store alone, and version expects the rows that board returned
 * for the same kind.
 */
#include "devserver/features/Rankings.h"

#include "core/wire/MessageIds.h"
#include "devserver/Log.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"

#include <algorithm>
#include <tuple>

namespace devserver {

namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// One row per kind, holding the board's full text beside its version so that a change can be found
// by comparison.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS ranking_versions (
    kind INTEGER PRIMARY KEY,
    version INTEGER NOT NULL,
    board TEXT NOT NULL
);
)sql";

// Everyone a board may hold, with both values it can rank by.
struct Contender {
    std::string name;
    int job = 1;
    std::string guild;
    int level = 1;
    std::int64_t combatScore = 0;
};

// Cast members come first, then characters by id. Characters get no guild, and their score is
// worked out from their level.
std::vector<Contender> contenders(Store& store)
{
    std::vector<Contender> all;
    for (const CastMember& m : Cast::list(store))
        all.push_back({m.name, m.career, m.guild, m.level, m.combatScore});
    store.withDb([&](sql::Database& db) {
        auto rows = db.prepare("SELECT name, career, level FROM characters ORDER BY id");
        while (rows.step()) {
            const int level = static_cast<int>(rows.intAt(2));
            all.push_back({rows.textAt(0), static_cast<int>(rows.intAt(1)), "", level, devCombatScore(level)});
        }
    });
    return all;
}

// The board written out, to tell whether it changed since its version was given.
std::string fingerprint(const std::vector<Rankings::Row>& rows)
{
    // The separators keep neighbouring fields apart: without them job 1 with guild "2x" and job 12
    // with guild "x" would give the same text.
    std::string text;
    for (const Rankings::Row& r : rows) {
        text += r.name;
        text += '\x1f';
        text += std::to_string(r.job) + '\x1f' + r.guild + '\x1f' + std::to_string(r.value) + '\x1e';
    }
    return text;
}

} // namespace

std::vector<Rankings::Row> Rankings::board(Store& store, int kind)
{
    if (kind != kLevel && kind != kCombatScore && kind != kArena) return {};
    std::vector<Contender> all = contenders(store);
    // Level boards by level, then score; the others (the arena shows the score too) by score, then level.
    const bool byLevel = kind == kLevel;
    // Swapping a and b puts higher numbers first, while names keep their order and sort upwards.
    // At equal level 10, a score of 700 stands before 500; with equal scores too, "Ann" stands
    // before "Bob".
    std::stable_sort(all.begin(), all.end(), [byLevel](const Contender& a, const Contender& b) {
        if (byLevel) return std::tie(b.level, b.combatScore, a.name) < std::tie(a.level, a.combatScore, b.name);
        return std::tie(b.combatScore, b.level, a.name) < std::tie(a.combatScore, a.level, b.name);
    });
    // Cut only after sorting, so that the best rows are the ones kept.
    if (all.size() > kBoardRows) all.resize(kBoardRows);
    std::vector<Row> rows;
    for (const Contender& c : all) rows.push_back({c.name, c.job, c.guild, byLevel ? c.level : c.combatScore});
    return rows;
}

// A kind with no row starts from 0 and is given 1. A stored 4 stays 4 while the text matches and
// becomes 5 once a name, job, guild, value or position differs. Changes below the last row kept do
// not count.
std::int64_t Rankings::version(Store& store, int kind, const std::vector<Row>& rows)
{
    if (!store.ensureTables(kSchema)) return 1;
    const std::string now = fingerprint(rows);
    std::int64_t version = 0;
    std::string was;
    store.withDb([&](sql::Database& db) {
        auto row = db.prepare("SELECT version, board FROM ranking_versions WHERE kind = ?1");
        row.bind(1, std::int64_t{kind});
        if (row.step()) {
            version = row.intAt(0);
            was = row.textAt(1);
        }
    });
    if (version > 0 && was == now) return version;
    ++version;
    store.withDb([&](sql::Database& db) {
        auto put = db.prepare("INSERT OR REPLACE INTO ranking_versions (kind, version, board) VALUES (?1, ?2, ?3)");
        put.bind(1, std::int64_t{kind}).bind(2, version).bind(3, now);
        if (!put.run()) logError("rankings: version of kind ", kind, " not kept");
    });
    return version;
}

// An unknown kind is taken as handled but gets no answer.
bool Rankings::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_RANKING_QUERY) return false;
    const std::int64_t kind = intField(message, "RankType");
    if (kind != kLevel && kind != kCombatScore && kind != kArena) return true;
    const std::vector<Row> rows = board(ctx.store(), static_cast<int>(kind));
    const std::int64_t current = version(ctx.store(), static_cast<int>(kind), rows);
    // A client with version 4 gets the list when the current one is 5, and none when it is 4.
    if (intField(message, "RankVersion") < current) {
        WireList list;
        for (std::size_t i = 0; i < rows.size(); ++i)
            list.push_back(WireRecord{static_cast<std::int64_t>(i + 1), rows[i].name, rows[i].job, rows[i].guild,
                                      rows[i].value});
        ctx.send(serverMessage(id::SM_RANKING_QUERY,
                               {{"RankType", kind}, {"RankVersion", current}, {"RankInfoVec", std::move(list)}}));
    }
    // Places count from 1; -1 stands for a character who is not among the rows, even if only just
    // below the cut.
    std::int64_t place = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == ctx.player.name) {
            place = static_cast<std::int64_t>(i + 1);
            break;
        }
    ctx.send(serverMessage(id::SM_RANKING_QUERY_SELF, {{"RankType", kind}, {"RankIdx", place}}));
    return true;
}

} // namespace devserver
