/*
 * Runs a ranking board where characters fight the stored entries of others and take a better rank
 * by winning. The board and the fight history live in shared tables, while each character's tries,
 * purchases, refresh time and opponent names are loaded on entry and written back after changes. A
 * challenge spends a try, settles the fight in the store at once and only then shows a countdown;
 * the result follows as a transaction, whose answer may start the next challenge. Code that reads
 * the tries rolls the day over first, and the tables are made and filled on first use.
 */
#include "devserver/features/Arena.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Cast.h"
#include "devserver/features/CreditPoints.h"
#include "devserver/features/DrawLuck.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <sstream>

namespace devserver {

using nlohmann::json;
namespace id = tolv::wire::id;

namespace {

// The rank is UNIQUE, so two rows can't hold the same one even for a moment, which shapes how
// fight swaps ranks. The index on owner and id serves both the history read and its trimming.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS arena_board (
    name TEXT PRIMARY KEY,
    rank INTEGER NOT NULL UNIQUE,
    role_id INTEGER NOT NULL,
    career INTEGER NOT NULL,
    sex INTEGER NOT NULL,
    combat_score INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS arena_state (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    used INTEGER NOT NULL,
    bought INTEGER NOT NULL,
    refresh_at INTEGER NOT NULL,
    opponents TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS arena_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    owner TEXT NOT NULL,
    at INTEGER NOT NULL,
    challenger TEXT NOT NULL,
    defender TEXT NOT NULL,
    won INTEGER NOT NULL,
    before_rank INTEGER NOT NULL,
    after_rank INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS arena_history_owner ON arena_history (owner, id);
)sql";

constexpr std::uint64_t kSalt = codes::MODULE_ID_PVP_RANKING;

// One row of the prize table, used for the reward page and for the prize of a single rank.
struct Band {
    int from, to; // ranks, both included
    const char* title;
    std::int64_t points, gold;
};
// The bands follow each other without a gap, so every rank from 1 to 1 << 30 finds one. Rank 7
// falls in 4 to 10 and earns 150 points and 50000 gold.
constexpr Band kBands[] = {
    {1, 1, "第1名", 300, 100000},          {2, 3, "第2-3名", 200, 80000},
    {4, 10, "第4-10名", 150, 50000},       {11, 30, "第11-30名", 100, 30000},
    {31, 1 << 30, "第31名及以后", 50, 10000},
};

// Reads the world's clock, so refresh times and history ages follow the same time as the game day.
std::int64_t epochSeconds(GameWorld& world)
{
    return std::chrono::duration_cast<std::chrono::seconds>(world.now().time_since_epoch()).count();
}

// The history text joins fields with "+" and records with "|": a name keeps neither.
std::string plainName(std::string name)
{
    std::erase_if(name, [](char c) { return c == '+' || c == '|'; });
    return name;
}

// Expects the columns in the order of kEntryColumns. Career is forced into 1 to 3, sex into 1 to 2
// and the score to 0 or more, so a stored career of 0 comes out as 1.
Arena::Entry readEntry(const sql::Statement& st)
{
    return {st.textAt(0),
            static_cast<int>(st.intAt(1)),
            st.intAt(2),
            static_cast<int>(std::clamp<std::int64_t>(st.intAt(3), 1, 3)),
            static_cast<int>(std::clamp<std::int64_t>(st.intAt(4), 1, 2)),
            std::max<std::int64_t>(st.intAt(5), 0)};
}

constexpr const char* kEntryColumns = "SELECT name, rank, role_id, career, sex, combat_score FROM arena_board";

// Makes the tables and puts the cast on the board, strongest first, once per store.
bool ready(Store& store)
{
    // Making the tables is repeatable, since each statement says IF NOT EXISTS; the readers below
    // call this function before each query.
    if (!store.ensureTables(kSchema)) {
        logError("arena: no tables");
        return false;
    }
    std::int64_t count = 0;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT count(*) FROM arena_board");
        if (st.step()) count = st.intAt(0);
    });
    // A single row is enough to count as filled, so later additions to the cast do not reach an
    // existing board.
    if (count > 0) return true;
    std::vector<CastMember> cast = Cast::list(store);
    // The stable sort keeps the cast's own order among equal scores, so the starting ranks are
    // repeatable.
    std::stable_sort(cast.begin(), cast.end(),
                     [](const CastMember& a, const CastMember& b) { return a.combatScore > b.combatScore; });
    return store.withDb([&](sql::Database& db) {
        // All the inserts share one atomic step, because a board left half filled would pass the
        // count test above and never be completed.
        return db.atomically([&] {
            int rank = 0;
            for (const CastMember& m : cast) {
                auto st = db.prepare("INSERT INTO arena_board (name, rank, role_id, career, sex, combat_score) "
                                     "VALUES (?1, ?2, 0, ?3, ?4, ?5)");
                // The rank is raised before it is bound, so the first member gets 1. Cast rows
                // carry role id 0, which keeps them apart from the rows onEnter updates by a
                // character's role id.
                st.bind(1, m.name).bind(2, std::int64_t{++rank}).bind(3, std::int64_t{m.career});
                st.bind(4, std::int64_t{m.sex}).bind(5, m.combatScore);
                if (!st.run()) return false;
            }
            return true;
        });
    });
}

bool setRank(sql::Database& db, const std::string& name, int rank)
{
    auto st = db.prepare("UPDATE arena_board SET rank = ?2 WHERE name = ?1");
    st.bind(1, name).bind(2, std::int64_t{rank});
    // An update that matches no row still runs without error, so the change count is what reveals
    // an unknown name.
    return st.run() && db.changes() == 1;
}

// Adds one line to the owner's history and then trims it. A fight is written twice, once for each
// side, so each owner's copy can be trimmed alone and holds that side's own ranks.
bool writeRecord(sql::Database& db, const std::string& owner, const Arena::Record& r)
{
    auto st = db.prepare("INSERT INTO arena_history (owner, at, challenger, defender, won, before_rank, after_rank) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.bind(1, owner).bind(2, r.at).bind(3, r.challenger).bind(4, r.defender).bind(5, std::int64_t{r.won});
    st.bind(6, std::int64_t{r.before}).bind(7, std::int64_t{r.after});
    if (!st.run()) return false;
    // Keeps the owner's newest kHistoryKept rows, judged by id rather than by time, so records of
    // the same second still have a clear order.
    auto trim = db.prepare("DELETE FROM arena_history WHERE owner = ?1 AND id NOT IN "
                           "(SELECT id FROM arena_history WHERE owner = ?1 ORDER BY id DESC LIMIT ?2)");
    trim.bind(1, owner).bind(2, std::int64_t{Arena::kHistoryKept});
    return trim.run();
}

json prizeList(const Band& band)
{
    return json::array({{{"id", Arena::kCreditPointItem}, {"num", band.points}},
                        {{"id", Arena::kGoldItem}, {"num", band.gold}}});
}

} // namespace

// Gives the whole board from rank 1 down; an empty list also stands for tables that could not be
// made.
std::vector<Arena::Entry> Arena::board(Store& store)
{
    std::vector<Entry> out;
    if (!ready(store)) return out;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare(std::string(kEntryColumns) + " ORDER BY rank");
        while (st.step()) out.push_back(readEntry(st));
    });
    return out;
}

// Looks up by name, the table's key; nothing comes back for an unknown name or an unusable store.
std::optional<Arena::Entry> Arena::entry(Store& store, const std::string& name)
{
    std::optional<Entry> out;
    if (!ready(store)) return out;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare(std::string(kEntryColumns) + " WHERE name = ?1");
        st.bind(1, name);
        if (st.step()) out = readEntry(st);
    });
    return out;
}

std::vector<Arena::Record> Arena::history(Store& store, const std::string& owner)
{
    std::vector<Record> out;
    if (!ready(store)) return out;
    store.withDb([&](sql::Database& db) {
        // Oldest first, since ids grow with each insert.
        auto st = db.prepare("SELECT at, challenger, defender, won, before_rank, after_rank FROM arena_history "
                             "WHERE owner = ?1 ORDER BY id");
        st.bind(1, owner);
        while (st.step())
            out.push_back({st.intAt(0), st.textAt(1), st.textAt(2), st.intAt(3) != 0, static_cast<int>(st.intAt(4)),
                           static_cast<int>(st.intAt(5))});
    });
    return out;
}

json Arena::rewardTable()
{
    json rows = json::array();
    for (const Band& band : kBands) rows.push_back({{"title", band.title}, {"reward", prizeList(band)}});
    return rows;
}

// Returns a JSON null for a rank outside the bands, such as 0.
json Arena::dayPrize(int rank)
{
    for (const Band& band : kBands)
        if (rank >= band.from && rank <= band.to) return prizeList(band);
    return nullptr;
}

void Arena::onEnter(PlayerContext& ctx)
{
    // The shuffle in pickOpponents and the draw in fight both take from this generator, so it is
    // set before any request is served.
    gen_ = drawGenerator(ctx.world, ctx.player.roleId, kSalt);
    loadState(ctx);
    // A character already on the board shows itself as it is now.
    if (!ready(ctx.store())) return;
    ctx.store().withDb([&](sql::Database& db) {
        // Matches nothing for a character who has not joined yet; self adds that row on the first
        // look. The rank is left alone, as only fights move it.
        auto st = db.prepare("UPDATE arena_board SET career = ?2, sex = ?3, combat_score = ?4 WHERE role_id = ?1");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{ctx.career}).bind(3, std::int64_t{ctx.sex});
        st.bind(4, 100 * std::int64_t{ctx.player.level} + 35); // the score the entry sends
        return st.run();
    });
}

void Arena::loadState(PlayerContext& ctx)
{
    // Cleared first, so a character without a stored row, or one whose tables fail, starts from
    // the defaults.
    state_ = {};
    if (!ready(ctx.store())) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT day, used, bought, refresh_at, opponents FROM arena_state WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        if (!st.step()) return;
        state_.day = st.intAt(0);
        // Stored counts are held to their possible range: the most tries ever used in a day is the
        // free ones plus all that can be bought.
        state_.used = static_cast<int>(std::clamp<std::int64_t>(st.intAt(1), 0, kFreeChallenges + kMaxBuyTimes));
        state_.bought = static_cast<int>(std::clamp<std::int64_t>(st.intAt(2), 0, kMaxBuyTimes));
        state_.refreshAt = st.intAt(3);
        // The names are stored one to a line in slot order. Empty lines are skipped and reading
        // stops at kOpponents.
        std::istringstream names(st.textAt(4));
        for (std::string name; std::getline(names, name) && state_.opponents.size() < kOpponents;)
            if (!name.empty()) state_.opponents.push_back(name);
    });
}

bool Arena::saveState(PlayerContext& ctx)
{
    std::string names;
    for (const std::string& name : state_.opponents) names += name + "\n";
    return ctx.store().withDb([&](sql::Database& db) {
        // One row per character: the first save inserts it and later ones overwrite it through the
        // conflict clause.
        auto st = db.prepare("INSERT INTO arena_state (character_id, day, used, bought, refresh_at, opponents) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(character_id) DO UPDATE SET day = ?2, "
                             "used = ?3, bought = ?4, refresh_at = ?5, opponents = ?6");
        st.bind(1, ctx.player.roleId).bind(2, state_.day).bind(3, std::int64_t{state_.used});
        st.bind(4, std::int64_t{state_.bought}).bind(5, state_.refreshAt).bind(6, names);
        return st.run();
    });
}

// Renews the tries and purchases when the game day differs from the stored one; the opponents and
// the refresh time carry over. Nothing is saved here, and if no save follows, the old day is
// simply rolled again after the next load.
void Arena::rollDay(PlayerContext& ctx)
{
    const std::int64_t today = ctx.world.today();
    if (state_.day == today) return;
    state_.day = today;
    state_.used = 0;
    state_.bought = 0;
}

// Finds the character's row and, if there is none, joins it to the board in last place. The row is
// read back at the end, so a failed join shows up as an empty result that callers must check.
std::optional<Arena::Entry> Arena::self(PlayerContext& ctx)
{
    if (auto me = entry(ctx.store(), ctx.player.name)) return me;
    // Ranks run from 1 without gaps, as swaps only exchange them, so the size plus one is free: 12
    // rows give rank 13.
    const int rank = static_cast<int>(board(ctx.store()).size()) + 1;
    const bool joined = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO arena_board (name, rank, role_id, career, sex, combat_score) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        st.bind(1, ctx.player.name).bind(2, std::int64_t{rank}).bind(3, ctx.player.roleId);
        st.bind(4, std::int64_t{ctx.career}).bind(5, std::int64_t{ctx.sex});
        // Level 30 gives 3035. onEnter uses the same formula, so the two must change together.
        st.bind(6, 100 * std::int64_t{ctx.player.level} + 35);
        return st.run();
    });
    if (!joined) logError("arena: character ", ctx.player.roleId, " could not join the board");
    return entry(ctx.store(), ctx.player.name);
}

// Fills the slots with names near the character's rank. The first look takes the closest ones
// above; a refresh, with draw set, picks at random from a wider window above.
void Arena::pickOpponents(PlayerContext& ctx, const Entry& me, bool draw)
{
    std::vector<Entry> all = board(ctx.store());
    std::vector<Entry> above, below;
    for (const Entry& e : all) {
        if (e.name == me.name) continue;
        (e.rank < me.rank ? above : below).push_back(e);
    }
    // The nearest above first; the top of the board fights those just below.
    std::reverse(above.begin(), above.end());
    // Cut before the shuffle, so a random pick never reaches further up than kRefreshWindow
    // places.
    if (above.size() > static_cast<std::size_t>(kRefreshWindow)) above.resize(kRefreshWindow);
    if (draw) std::shuffle(above.begin(), above.end(), gen_);
    std::vector<Entry> chosen(above.begin(), above.begin() + std::min<std::size_t>(above.size(), kOpponents));
    // Only fills slots the ranks above could not. At rank 1 nothing is above, so the list starts
    // with rank 2 and goes down; a small board gives fewer opponents.
    for (std::size_t i = 0; chosen.size() < kOpponents && i < below.size(); ++i) chosen.push_back(below[i]);
    // Puts the slots in rank order again after the shuffle and the reversal.
    std::sort(chosen.begin(), chosen.end(), [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
    state_.opponents.clear();
    // Only names are kept, so info reads each opponent's present rank and score.
    for (const Entry& e : chosen) state_.opponents.push_back(e.name);
}

json Arena::info(PlayerContext& ctx)
{
    rollDay(ctx);
    const std::optional<Entry> me = self(ctx);
    // The list is empty on a first visit and after a rank swap; otherwise the same opponents stay
    // until a refresh.
    if (me && state_.opponents.empty()) pickOpponents(ctx, *me, false);
    // This save also keeps what the caller changed just before, such as the new list and refresh
    // time of a refresh.
    if (!saveState(ctx)) logError("arena: the state of character ", ctx.player.roleId, " not kept");
    json players = json::array();
    for (const std::string& name : state_.opponents)
        if (auto e = entry(ctx.store(), name))
            players.push_back(
                {{"Name", e->name}, {"CombatScore", e->combatScore}, {"RankID", e->rank}, {"Job", e->career}, {"Sex", e->sex}});
    // A rank of 0 tells of a character with no place on the board, and such a reply has no
    // DayPrizeInfo. The refresh time is sent as seconds left, never below 0.
    json out = {{"MyRankID", me ? me->rank : 0},
                {"LeftChallengeTimes", left()},
                {"RefreshCDTime", std::max<std::int64_t>(state_.refreshAt - epochSeconds(ctx.world), 0)},
                {"PlayerList", players},
                {"MaxBuyTimes", kMaxBuyTimes},
                {"AlreadyBuyTimes", state_.bought},
                {"BuyChallengeNeedYB", kBuyPrice}};
    if (me) out["DayPrizeInfo"] = dayPrize(me->rank);
    return out;
}

// Also the answer to a refused purchase or challenge, so the client's counters return to the
// server's values.
void Arena::sendCounts(PlayerContext& ctx)
{
    rollDay(ctx);
    ctx.sendJson(codes::MODULE_ID_PVP_RANKING, codes::FUNC_ID_UPDATE_CHALLENGE_TIMES,
                 {{"MaxBuyTimes", kMaxBuyTimes}, {"AlreadyBuyTimes", state_.bought}, {"LeftChallengeTimes", left()}});
}

bool Arena::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_PVP_RANKING) return false;
    switch (funcId) {
    case codes::FUNC_ID_SHOW_PVPINFO:
        ctx.sendJson(moduleId, funcId, info(ctx));
        return true;
    case codes::FUNC_ID_REFRESH:
        // A refresh asked for too early changes nothing, but the current list is still sent as the
        // answer.
        if (state_.refreshAt <= epochSeconds(ctx.world))
            if (auto me = self(ctx)) {
                pickOpponents(ctx, *me, true);
                state_.refreshAt = epochSeconds(ctx.world) + kRefreshSeconds;
            }
        ctx.sendJson(moduleId, codes::FUNC_ID_SHOW_PVPINFO, info(ctx));
        return true;
    case codes::FUNC_ID_BUY_CHALLENGE_TIMES:
        buy(ctx, request);
        return true;
    case codes::FUNC_ID_DO_CHALLENGE: {
        // value() throws on JSON that is not an object, so the type is tested first; a missing
        // field becomes null and fails the checks below.
        const auto idx = request.is_object() ? request.value("idx", json()) : json();
        const auto name = request.is_object() ? request.value("name", json()) : json();
        if (idx.is_number_integer() && name.is_string())
            challenge(ctx, idx.get<int>(), name.get<std::string>());
        else
            logWarn("arena: a challenge without its slot or name from character ", ctx.player.roleId);
        return true;
    }
    case codes::FUNC_ID_SHOW_PVP_HISTORY: {
        std::string text;
        const std::int64_t now = epochSeconds(ctx.world);
        for (const Record& r : history(ctx.store(), ctx.player.name)) {
            if (!text.empty()) text += "|";
            // A record reads age in seconds, challenger, defender, won, rank before, rank after:
            // 90+A+B+1+12+9 is a win 90 seconds ago that moved the owner from 12 to 9.
            text += std::to_string(std::max<std::int64_t>(now - r.at, 0)) + "+" + plainName(r.challenger) + "+" +
                    plainName(r.defender) + "+" + (r.won ? "1" : "0") + "+" + std::to_string(r.before) + "+" +
                    std::to_string(r.after);
        }
        ctx.sendJson(moduleId, funcId, {{"history", text}});
        return true;
    }
    case codes::FUNC_ID_SHOW_PVP_REWARD_INFO:
        ctx.sendJson(moduleId, funcId, rewardTable());
        return true;
    default:
        return false;
    }
}

void Arena::buy(PlayerContext& ctx, const json& request)
{
    rollDay(ctx);
    const json times = request.is_object() ? request.value("buyTimes", json()) : json();
    // A missing or non-integer count becomes 0 and is refused with the rest.
    const std::int64_t n = times.is_number_integer() ? times.get<std::int64_t>() : 0;
    Wallet* wallet = ctx.feature<Wallet>();
    // Subtracting from the limit, rather than adding n to bought, cannot overflow on a huge n, and
    // it bounds the price worked out below.
    if (n <= 0 || n > kMaxBuyTimes - state_.bought || !wallet) {
        logWarn("arena: refused a purchase of ", n, " challenges by character ", ctx.player.roleId);
        sendCounts(ctx);
        return;
    }
    // Bound ingots go first, as the client counts both together.
    const std::int64_t price = n * kBuyPrice;
    const std::int64_t bound = std::min(wallet->amount(Wallet::BindIngot), price);
    // The total is tested before anything is spent, so a short wallet loses nothing. For a price
    // of 100 with 30 bound ingots, 30 bound and 70 plain ones go.
    if (wallet->amount(Wallet::Ingot) + bound >= price && wallet->spend(ctx, Wallet::BindIngot, bound) &&
        wallet->spend(ctx, Wallet::Ingot, price - bound)) {
        state_.bought += static_cast<int>(n);
        if (!saveState(ctx)) logError("arena: a purchase of character ", ctx.player.roleId, " not kept");
    }
    sendCounts(ctx);
}

void Arena::challenge(PlayerContext& ctx, int idx, const std::string& name)
{
    rollDay(ctx);
    // Slots count from 1, and the name must match too: a client showing an old list would
    // otherwise fight whoever now holds that slot.
    const bool inSlot = idx >= 1 && idx <= static_cast<int>(state_.opponents.size()) &&
                        state_.opponents[static_cast<std::size_t>(idx - 1)] == name;
    // The fighting_ flag refuses a second challenge while the result of the first is still waiting
    // for its countdown.
    if (!inSlot || left() <= 0 || fighting_) {
        logWarn("arena: refused a challenge of slot ", idx, " by character ", ctx.player.roleId);
        sendCounts(ctx);
        return;
    }
    // The try is spent and saved before the fight, which takes it back if its outcome can't be
    // stored.
    ++state_.used;
    if (!saveState(ctx)) {
        logError("arena: a challenge of character ", ctx.player.roleId, " not kept");
        return;
    }
    // Decided and kept at once; the result comes when the client's countdown has run.
    const std::optional<json> hint = fight(ctx, name);
    if (!hint) return;
    ctx.sendJson(codes::MODULE_ID_PVP_RANKING, codes::FUNC_ID_SHOW_PVP_COUNTDOWN, json::object());
    // Must be set before sendResult can run: without a timer it runs at once below and clears the
    // flag.
    fighting_ = true;
    // May run after this function has returned, so the name and the hint are captured as copies
    // and the context comes in as a parameter.
    auto sendResult = [this, name, hint = *hint](PlayerContext& c) {
        fighting_ = false;
        const std::int64_t tranId = c.world.newTransactionId();
        // Remembers the opponent under the transaction id, so onMessage can tell who to fight when
        // the answer is 1.
        results_[tranId] = name;
        c.send(serverMessage(id::SM_ADD_TRAN, {{"TranType", std::int64_t{codes::tranScriptUse1}},
                                               {"TranID", tranId},
                                               {"Hint", hint.dump()},
                                               {"ButtonContent", std::string()},
                                               {"Flag", std::int64_t{0}}}));
    };
    if (ctx.later)
        ctx.later(kFightDelay, sendResult);
    else
        sendResult(ctx);
}

// Decides the fight, stores ranks and history together, then pays the prizes and returns the text
// for the result window. Nothing is returned when a side is missing or the store fails, and then
// no prize is paid.
std::optional<json> Arena::fight(PlayerContext& ctx, const std::string& opponent)
{
    const std::optional<Entry> me = self(ctx);
    const std::optional<Entry> them = entry(ctx.store(), opponent);
    if (!me || !them) {
        logError("arena: the fight of character ", ctx.player.roleId, " lost a side");
        return std::nullopt;
    }
    // Even scores are an even fight; the stronger side wins more often, never always.
    const double total = static_cast<double>(std::max<std::int64_t>(me->combatScore + them->combatScore, 1));
    // Scores of 3035 against 1035 give 0.5 + 2000 / 8140, about 0.75. The lower bound applies once
    // the opponent has three times the score, the upper one from nine times in the character's
    // favour.
    const double chance = std::clamp(0.5 + static_cast<double>(me->combatScore - them->combatScore) / (2 * total), 0.25, 0.9);
    const bool won = std::uniform_real_distribution<double>(0, 1)(gen_) < chance;
    // Ranks change only on a win over a better-placed opponent: rank 12 beating rank 9 trades
    // places, while a loss or a win over a lower rank moves nobody.
    const bool swap = won && them->rank < me->rank;
    const int myAfter = swap ? them->rank : me->rank;
    const int theirAfter = swap ? me->rank : them->rank;
    const std::int64_t now = epochSeconds(ctx.world);
    const bool kept = ctx.store().withDb([&](sql::Database& db) {
        return db.atomically([&] {
            // Through a free rank, as each rank is held once.
            if (swap && !(setRank(db, me->name, -1) && setRank(db, them->name, theirAfter) &&
                          setRank(db, me->name, myAfter)))
                return false;
            // Both records name the same challenger and defender but carry their owner's ranks.
            // They share the step with the swap, so the history can't disagree with the board.
            return writeRecord(db, me->name, {now, me->name, them->name, won, me->rank, myAfter}) &&
                   writeRecord(db, them->name, {now, me->name, them->name, won, them->rank, theirAfter});
        });
    });
    if (!kept) {
        logError("arena: the fight of character ", ctx.player.roleId, " not kept; the challenge is given back");
        --state_.used;
        saveState(ctx);
        return std::nullopt;
    }
    // Clearing the list also means that a request to fight again after a swap finds no slot and
    // gets only the counts.
    if (swap) state_.opponents.clear(); // new neighbours on the next look
    if (!saveState(ctx)) logError("arena: the state of character ", ctx.player.roleId, " not kept");

    const std::int64_t points = won ? kWinPoints : kLosePoints;
    const std::int64_t gold = won ? kWinGold : kLoseGold;
    // Prizes come after the outcome is stored; a feature the context does not have is passed over.
    if (auto* credit = ctx.feature<CreditPoints>()) credit->give(ctx, points);
    if (auto* wallet = ctx.feature<Wallet>()) wallet->give(ctx, Wallet::Gold, gold);
    return json{{"IsSuccess", won},
                {"PrizeInfo", json::array({{{"id", kCreditPointItem}, {"qualityLv", 2}, {"num", points}},
                                           {{"id", kGoldItem}, {"qualityLv", 0}, {"num", gold}}})},
                {"LeftTimes", left()}};
}

bool Arena::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_TRAN_COMMIT) return false;
    auto open = results_.find(intField(message, "TranID"));
    // Returning false leaves the message to whichever feature opened that transaction.
    if (open == results_.end()) return false; // another feature's transaction
    const std::string opponent = open->second;
    // The name is copied first because erasing ends the entry's life. Once erased, a repeated
    // answer to the same transaction finds nothing and can't start another fight.
    results_.erase(open);
    if (intField(message, "Result") != 1) return true;
    // Again: the same opponent while it is still in a slot.
    const auto slot = std::find(state_.opponents.begin(), state_.opponents.end(), opponent);
    if (slot == state_.opponents.end()) {
        sendCounts(ctx);
        return true;
    }
    // Turns the position back into a slot number counted from 1. The fight goes through the same
    // checks as any other, so it is refused when no tries remain.
    challenge(ctx, static_cast<int>(slot - state_.opponents.begin()) + 1, opponent);
    return true;
}

} // namespace devserver
