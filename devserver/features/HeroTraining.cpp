/*
 * Runs the training of heroes as a small state machine per hero: a paid training leaves a pending
 * result, which has to be kept or abandoned before the next one. `request` checks and applies an
 * operation, then saves and sends the state whatever the outcome. `load` fills `states_`
 * beforehand, and `gains` hands the sum of the kept results to whoever computes the hero's values.
 * The seven numbers of a result, of the gains and of `kLargest` share one order, so an index means
 * the same ability in each.
 */
#include "devserver/features/HeroTraining.h"

#include "core/wire/MessageIds.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <nlohmann/json.hpp>
#include <random>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// `pending` and `gained` hold JSON arrays of seven integers; `pending` holds the word null when no
// result waits.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS hero_training (
    character_id INTEGER NOT NULL,
    hero_id INTEGER NOT NULL,
    used INTEGER NOT NULL,
    pending TEXT NOT NULL,
    gained TEXT NOT NULL,
    PRIMARY KEY (character_id, hero_id)
);
)sql";

// The ability ids of the seven changes: the attack pair follows the job.
std::array<int, 7> abilityIds(int job)
{
    // Example: job 2 gives 9, 10, 3, 4, 5, 6, 1. Any job other than 1 and 2 is treated as the
    // third.
    const int low = job == 1 ? 7 : job == 2 ? 9 : 11; // DC, MC or SC
    return {low, low + 1, 3, 4, 5, 6, 1};              // AC, MAC, max HP
}

// Text that does not parse, or is not an array of exactly seven, gives all zeros, and an element
// that is no integer gives 0; nothing is thrown.
HeroTraining::Values valuesOf(const std::string& text)
{
    HeroTraining::Values v{};
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_array() && doc.size() == v.size())
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = doc[i].is_number_integer() ? doc[i].get<int>() : 0;
    return v;
}

} // namespace

void HeroTraining::load(PlayerContext& ctx)
{
    states_.clear();
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto rows = db.prepare("SELECT hero_id, used, pending, gained FROM hero_training WHERE character_id = ?1");
        rows.bind(1, ctx.player.roleId);
        while (rows.step()) {
            // The index creates the hero's entry, so heroes without a row have none and count as
            // untrained.
            State& st = states_[static_cast<int>(rows.intAt(0))];
            st.used = std::clamp(static_cast<int>(rows.intAt(1)), 0, kMaxTrainings);
            const std::string pending = rows.textAt(2);
            st.pending = pending != "null";
            if (st.pending) st.result = valuesOf(pending);
            st.gained = valuesOf(rows.textAt(3));
        }
    });
}

void HeroTraining::save(PlayerContext& ctx, int heroId) const
{
    if (!ctx.store().ensureTables(kSchema)) return;
    // Throws when the hero has no entry; `request` creates it before it saves.
    const State& st = states_.at(heroId);
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto q = db.prepare("INSERT INTO hero_training (character_id, hero_id, used, pending, gained) VALUES (?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT(character_id, hero_id) DO UPDATE SET used = ?3, pending = ?4, gained = ?5");
        q.bind(1, ctx.player.roleId);
        q.bind(2, std::int64_t{heroId});
        q.bind(3, std::int64_t{st.used});
        q.bind(4, st.pending ? nlohmann::json(st.result).dump() : std::string("null"));
        q.bind(5, nlohmann::json(st.gained).dump());
        return q.run();
    });
    if (!saved) logError("hero training: cannot save hero ", heroId, " of character ", ctx.player.roleId);
}

HeroTraining::Values HeroTraining::gains(int heroId) const
{
    auto it = states_.find(heroId);
    return it != states_.end() ? it->second.gained : Values{};
}

void HeroTraining::send(PlayerContext& ctx, int heroId, int job) const
{
    auto it = states_.find(heroId);
    // A hero that never trained is sent as a fresh state, without adding an entry to the map.
    const State st = it != states_.end() ? it->second : State{};
    WireList changes;
    if (st.pending) {
        const auto ids = abilityIds(job);
        for (std::size_t i = 0; i < ids.size(); ++i)
            changes.push_back(WireRecord{std::int64_t{ids[i]}, std::int64_t{st.result[i]}, std::int64_t{kLargest[i]}});
    }
    ctx.send(serverMessage(id::SM_HERO_UPDATE_TRAININGINFO,
                           {{"HeroID", heroId}, {"AbilityList", std::move(changes)}, {"CurTrainingCount", st.used},
                            {"MaxTrainingCount", kMaxTrainings}, {"NeedGoldNum", kGoldCost}, {"NeedYBNum", 0},
                            {"NeedJHNum", kMaterialCost}, {"ResetNeedYBNum", kResetIngots}}));
}

void HeroTraining::request(PlayerContext& ctx, int heroId, int job, std::int64_t operCode)
{
    // The entry is created even if the operation is then refused, because the save and the answer
    // at the end need it.
    State& st = states_[heroId];
    Wallet* wallet = ctx.feature<Wallet>();
    auto refuse = [&](const char* why) { logInfo("hero training: operation ", operCode, " of hero ", heroId, " refused: ", why); };
    switch (operCode) {
    case 1: // train
        if (st.pending) {
            refuse("a result is pending");
        } else if (st.used >= kMaxTrainings) {
            refuse("no trainings left");
        } else if (!wallet || Wallet::goldOf(ctx) < kGoldCost || Items::countIn(ctx, itemid::kHeroTrainingItem) < kMaterialCost) {
            // Gold and material are both looked up before either is taken, so this refusal costs
            // nothing.
            refuse("too little gold or material");
        } else if (wallet->spendGoldPreferBound(ctx, kGoldCost) && Items::takeFrom(ctx, itemid::kHeroTrainingItem, kMaterialCost)) {
            // The seed uses the count before it is raised: character 1, hero 2 and no trainings so
            // far give 7919 + 262 + 0 = 8181. Raising the count first would change the results.
            std::mt19937 draw(static_cast<unsigned>(ctx.player.roleId * 7919 + heroId * 131 + st.used));
            for (std::size_t i = 0; i < st.result.size(); ++i)
                st.result[i] = std::uniform_int_distribution<int>(-kLargest[i], kLargest[i])(draw);
            st.pending = true;
            ++st.used;
        }
        break;
    case 2: // abandon
    case 3: // keep
        if (!st.pending) {
            refuse("no result is pending");
            break;
        }
        // Sums may go below zero: 20 max HP gained and a kept -35 leave -15. Abandoning skips this
        // step but does not give the training back.
        if (operCode == 3)
            for (std::size_t i = 0; i < st.gained.size(); ++i) st.gained[i] += st.result[i];
        st.pending = false;
        break;
    case 4: // reset
        if (st.used == 0 || !wallet || !wallet->spend(ctx, Wallet::Ingot, kResetIngots)) {
            refuse("nothing to reset or too few ingots");
            break;
        }
        // Reached after the ingots are paid; it also drops a result that is still pending.
        st = State{};
        break;
    default: refuse("unknown operation");
    }
    save(ctx, heroId);
    send(ctx, heroId, job);
}

} // namespace devserver
