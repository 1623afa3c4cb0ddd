/*
 * Owns the player's hero cards and the shared hero state: stored experience, the called hero and
 * its mode. `onEnter` loads everything and then sends it; `onMessage` routes client requests to
 * handlers that check, change memory, save, and report the new values. Gear, skills and training
 * live in the members `gear_`, `skills_` and `training_`, which get their requests after
 * `onboardHero` has accepted the hero. `cards_` must hold an entry for each hero in `kHeroes`,
 * which `load` ensures, because several methods read it with `at`.
 */
#include "devserver/features/Heroes.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"

#include <algorithm>
#include <chrono>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireRecord;

// The `hero_state` row has a second role: its presence tells `load` that the character has been
// here before.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS hero_cards (
    character_id INTEGER NOT NULL,
    hero_id INTEGER NOT NULL,
    status INTEGER NOT NULL,
    slot INTEGER NOT NULL,
    level INTEGER NOT NULL,
    relive_at INTEGER NOT NULL,
    PRIMARY KEY (character_id, hero_id)
);
CREATE TABLE IF NOT EXISTS hero_state (
    character_id INTEGER PRIMARY KEY,
    hero_exp INTEGER NOT NULL,
    called_hero INTEGER NOT NULL,
    mode INTEGER NOT NULL
);
)sql";

// Uses the world's clock, not the machine's, so the relive times stored in the cards must be on
// the same scale.
std::int64_t clockSeconds(PlayerContext& ctx)
{
    return std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
}

} // namespace

// The catalogue of heroes, and the order in which their cards are sent. Hero 3, for example, is of
// job 2 and is recruited with ten pieces of item 8103.
const std::array<Heroes::Hero, 8> Heroes::kHeroes = {{
    {1, "烈焰", 4, 1, 8101, 1, 1},
    {2, "青锋", 2, 1, 8102, 10, 1},
    {3, "寒冰", 3, 2, 8103, 10, 2},
    {4, "紫电", 1, 2, 8104, 10, 1},
    {5, "玄武", 2, 3, 8105, 10, 1},
    {6, "灵犀", 3, 3, 8106, 10, 2},
    {7, "破军", 3, 1, 8107, 20, 1},
    {8, "天机", 4, 3, 8108, 20, 2},
}};

const Heroes::Hero* Heroes::find(std::int64_t heroId)
{
    for (const Hero& h : kHeroes)
        if (h.id == heroId) return &h;
    return nullptr;
}

void Heroes::onEnter(PlayerContext& ctx)
{
    // Must come before any sending, since building a card record throws when `cards_` lacks the
    // hero.
    load(ctx);
    // The cards first: the called hero's strip draws it from its card.
    sendCards(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_HEROEXP, heroExp_));
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_HERO_AIMODE, mode_));
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_SELECTED_HEROID, called_));
}

bool Heroes::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    // True means the message belongs here, even when its handler refuses the request; false leaves
    // it unhandled.
    switch (message.id) {
    case id::CM_REQ_HEROCARDLIST: sendCards(ctx); return true;
    case id::CM_HEROCARD_CHGSTATUS: changeStatus(ctx, message); return true;
    case id::CM_HERO_REQ_UPGRADE: upgrade(ctx, message); return true;
    case id::CM_HERO_RELIVE: relive(ctx, intField(message, "HeroID")); return true;
    case id::CM_HERO_RECALL: recall(ctx, intField(message, "HeroID")); return true;
    case id::CM_HERO_CHANGE_MODE: changeMode(ctx, message); return true;
    case id::CM_HERO_USE_ITEM:
    case id::CM_HERO_SKILL_STATUS:
    case id::CM_HERO_REQ_ADDSKILLEXP: skillRequest(ctx, message); return true;
    case id::CM_HERO_TAKEON:
    case id::CM_HERO_TAKEOFF: gearRequest(ctx, message); return true;
    case id::CM_HERO_REQ_TRAINING: trainingRequest(ctx, message); return true;
    default: return false;
    }
}

std::int64_t Heroes::reliveSeconds(PlayerContext& ctx, const Card& card) const
{
    // 0 means the hero is ready. With `reliveAt` at 1000, a clock of 940 gives 60 and a clock of
    // 1200 gives 0, not -200.
    return std::max<std::int64_t>(0, card.reliveAt - clockSeconds(ctx));
}

// In the field order of the HeroCard record.
WireRecord Heroes::cardRecord(PlayerContext& ctx, const Hero& hero) const
{
    // The record is positional. The stone count is read from the player's items at this moment, so
    // a card sent earlier does not follow later changes of the bag.
    const Card& card = cards_.at(hero.id);
    return WireRecord{std::int64_t{hero.id},
                      std::string(hero.name),
                      std::int64_t{hero.quality},
                      std::int64_t{hero.job},
                      std::int64_t{card.status},
                      Items::countIn(ctx, hero.stoneItemId),
                      std::int64_t{hero.stonesNeeded},
                      std::int64_t{card.level},
                      reliveSeconds(ctx, card),
                      std::int64_t{hero.stoneItemId},
                      std::int64_t{card.status == codes::kHeroOnboard ? card.slot : 0}};
}

// In the field order of the HeroAbility record: values that grow with the level.
WireRecord Heroes::abilityRecord(const Hero& hero) const
{
    const std::int64_t lv = cards_.at(hero.id).level;
    // Kept training results add to the attack pair of the job, AC, MAC and max HP.
    const HeroTraining::Values g = training_.gains(hero.id);
    // Example: level 20 without training gives 80 + 600 = 680 HP and 40 + 240 = 280 MP. Index 6 of
    // the gains is max HP.
    const std::int64_t hp = 80 + 30 * lv + g[6], mp = 40 + 12 * lv;
    const bool fighter = hero.job == 1;
    // Training gains are stored once for the attack pair, whatever the job, so they are added just
    // where the hero's own job matches; the other two pairs stay at their base. A level 20 fighter
    // has 22 to 45 before gains.
    auto trained = [&](bool job, std::int64_t base, int i) { return job ? base + g[std::size_t(i)] : base; };
    return WireRecord{std::int64_t{hero.id},
                      std::int64_t{hero.job},
                      lv,
                      hp,
                      trained(fighter, fighter ? 2 + lv : 1, 0),
                      trained(fighter, fighter ? 5 + 2 * lv : 2, 1),
                      trained(hero.job == 2, hero.job == 2 ? 2 + lv : 0, 0),
                      trained(hero.job == 2, hero.job == 2 ? 4 + 2 * lv : 0, 1),
                      trained(hero.job == 3, hero.job == 3 ? 2 + lv : 0, 0),
                      trained(hero.job == 3, hero.job == 3 ? 4 + 2 * lv : 0, 1),
                      lv + g[2],
                      2 * lv + g[3],
                      lv / 2 + g[4],
                      lv + g[5],
                      recogId(hero.id),
                      std::int64_t{hero.sex},
                      std::int64_t{0},
                      nextExp(static_cast<int>(lv)),
                      hp,
                      mp,
                      mp,
                      std::int64_t{10},
                      std::int64_t{8},
                      std::int64_t{hero.id % 3 - 1},
                      std::int64_t{0},
                      std::int64_t{0},
                      std::int64_t{0}};
}

// The whole list goes out before the details of the onboard heroes, and the bag follows once at
// the end, as it is not tied to a single hero.
void Heroes::sendCards(PlayerContext& ctx)
{
    tolv::wire::WireList list;
    for (const Hero& hero : kHeroes) list.push_back(cardRecord(ctx, hero));
    ctx.send(serverMessage(id::SM_HEROCARDS_INFO, {{"CardVec", std::move(list)}}));
    for (const Hero& hero : kHeroes)
        if (cards_[hero.id].status == codes::kHeroOnboard) {
            sendOnboard(ctx, hero);
        }
    gear_.sendBag(ctx);
}

void Heroes::sendCard(PlayerContext& ctx, int heroId)
{
    if (const Hero* hero = find(heroId))
        ctx.send(serverMessage(id::SM_HEROCARD_UPDATE, {{"Card", cardRecord(ctx, *hero)}}));
}

void Heroes::sendAbility(PlayerContext& ctx, int heroId)
{
    if (const Hero* hero = find(heroId))
        ctx.send(serverMessage(id::SM_HERO_ABILITY, {{"Ability", abilityRecord(*hero)}}));
}

// The shared gate of the gear, skill, training and upgrade requests: the hero must exist, be
// onboard and be named with its matching recog id. It logs the refusal itself, so callers just
// return on null.
const Heroes::Hero* Heroes::onboardHero(const WireMessage& message) const
{
    const Hero* hero = find(intField(message, "HeroID"));
    if (!hero || cards_.at(hero->id).status != codes::kHeroOnboard || intField(message, "HeroRecogID") != recogId(hero->id)) {
        logInfo("heroes: no onboard hero ", intField(message, "HeroID"), " (", intField(message, "HeroRecogID"), ")");
        return nullptr;
    }
    return hero;
}

void Heroes::sendOnboard(PlayerContext& ctx, const Hero& hero)
{
    sendAbility(ctx, hero.id);
    gear_.sendEquip(ctx, hero.id);
    skills_.send(ctx, hero.id, hero.job, cards_[hero.id].level);
    training_.send(ctx, hero.id, hero.job);
}

void Heroes::trainingRequest(PlayerContext& ctx, const WireMessage& message)
{
    const Hero* hero = onboardHero(message);
    if (!hero) return;
    // Training and abandoning leave the gains alone; keeping a result or a reset can change them.
    // Comparing before and after sends the ability values when they really differ, without looking
    // at the operation code.
    const auto before = training_.gains(hero->id);
    training_.request(ctx, hero->id, hero->job, intField(message, "OperCode"));
    if (training_.gains(hero->id) != before) sendAbility(ctx, hero->id);
}

void Heroes::gearRequest(PlayerContext& ctx, const WireMessage& message)
{
    const Hero* hero = onboardHero(message);
    if (!hero) return;
    const std::int64_t recog = intField(message, "EquipObjID"), pos = intField(message, "Pos");
    // `onMessage` passes two message ids here, so whatever is not a take-on is a take-off.
    if (message.id == id::CM_HERO_TAKEON)
        gear_.takeOn(ctx, hero->id, recog, pos);
    else
        gear_.takeOff(ctx, hero->id, recog, pos);
}

void Heroes::skillRequest(PlayerContext& ctx, const WireMessage& message)
{
    const Hero* hero = onboardHero(message);
    if (!hero) return;
    // Three message ids lead here; the last branch is the request for skill experience, which also
    // needs the hero's level.
    if (message.id == id::CM_HERO_USE_ITEM)
        skills_.learn(ctx, hero->id, hero->job, intField(message, "ItemRecogID"));
    else if (message.id == id::CM_HERO_SKILL_STATUS)
        skills_.toggle(ctx, hero->id, intField(message, "SkillID"));
    else
        skills_.addExp(ctx, hero->id, cards_.at(hero->id).level, intField(message, "SkillID"), intField(message, "Param"));
}

// Three changes are allowed: not recruited to recruited, paid with stones; onboard to recruited;
// and recruited to onboard. Anything else, including a request for the present status, is logged
// and leaves the card as it was.
void Heroes::changeStatus(PlayerContext& ctx, const WireMessage& message)
{
    const Hero* hero = find(intField(message, "HeroID"));
    const std::int64_t status = intField(message, "Status");
    if (!hero) {
        logInfo("heroes: no hero ", intField(message, "HeroID"));
        return;
    }
    Card& card = cards_[hero->id];
    if (status == codes::kHeroRecruited && card.status == codes::kHeroNotRecruited) {
        // The stones are taken before the status changes, so a failed payment leaves the hero not
        // recruited.
        if (!Items::takeFrom(ctx, hero->stoneItemId, hero->stonesNeeded)) {
            logInfo("heroes: too few stones to recruit hero ", hero->id);
            return;
        }
        card.status = codes::kHeroRecruited;
    } else if (status == codes::kHeroRecruited && card.status == codes::kHeroOnboard) {
        card.status = codes::kHeroRecruited;
        card.slot = 0;
        // A hero that leaves its slot cannot stay the called one, so the selection is cleared,
        // saved and told to the client before the card is.
        if (called_ == hero->id) {
            called_ = 0;
            saveState(ctx);
            ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_SELECTED_HEROID, called_));
        }
    } else if (status == codes::kHeroOnboard && card.status == codes::kHeroRecruited) {
        const std::int64_t slot = intField(message, "ReadyIdx");
        // The range test must stand first: it stops the evaluation before a slot such as 0 or 4 is
        // used as an index. Slots 1 to 3 map to entries 0 to 2.
        const bool open = slot >= 1 && slot <= 3 && ctx.player.level >= kSlotOpenLevel[std::size_t(slot - 1)];
        // The hero itself is still merely recruited here, so it never counts as the one taking the
        // slot.
        const bool taken = std::any_of(cards_.begin(), cards_.end(), [&](const auto& e) {
            return e.second.status == codes::kHeroOnboard && e.second.slot == slot;
        });
        if (!open || taken || reliveSeconds(ctx, card) > 0) {
            logInfo("heroes: slot ", slot, " does not take hero ", hero->id);
            return;
        }
        card.status = codes::kHeroOnboard;
        card.slot = static_cast<int>(slot);
    } else {
        logInfo("heroes: hero ", hero->id, " cannot go from status ", card.status, " to ", status);
        return;
    }
    // Each refusal returned earlier, so a card that gets here has changed and is worth saving.
    saveCard(ctx, hero->id);
    sendCard(ctx, hero->id);
    if (card.status == codes::kHeroOnboard) {
        sendOnboard(ctx, *hero);
    }
}

void Heroes::upgrade(PlayerContext& ctx, const WireMessage& message)
{
    const Hero* hero = onboardHero(message);
    if (!hero) return;
    Card& card = cards_[hero->id];
    const bool quick = intField(message, "UpgradeMode") == 1;
    // Taken before the loop, because the values are computed from the card's level, which the loop
    // raises.
    const WireRecord before = abilityRecord(*hero);
    int levels = 0;
    // Goes up one level, or in quick mode as many as the stored experience pays, but never past
    // the player's own level: a hero at 28 with a player at 30 gains two at most. The price is
    // read anew for each level.
    while (card.level < ctx.player.level && heroExp_ >= nextExp(card.level) && (quick || levels == 0)) {
        heroExp_ -= nextExp(card.level);
        ++card.level;
        ++levels;
    }
    if (levels == 0) {
        logInfo("heroes: hero ", hero->id, " cannot level up (level ", card.level, ", stored ", heroExp_, ")");
        return;
    }
    // Reached with at least one level gained. The card and the reduced experience are both saved,
    // as the loop changed both.
    saveCard(ctx, hero->id);
    saveState(ctx);
    ctx.send(serverMessage(id::SM_HERO_ACK_UPGRADE, {{"BeforeAbility", before}, {"AfterAbility", abilityRecord(*hero)}}));
    sendAbility(ctx, hero->id);
    // Runs with the new level, so skills reached on the way, even several in one quick upgrade,
    // are granted and announced now.
    skills_.grant(ctx, hero->id, hero->job, card.level);
    sendCard(ctx, hero->id);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_HEROEXP, heroExp_));
}

void Heroes::relive(PlayerContext& ctx, std::int64_t heroId)
{
    const Hero* hero = find(heroId);
    // Does not ask for an onboard hero, since one that is merely recruited can be waiting too, as
    // hero 3 is after a first entry.
    if (!hero || reliveSeconds(ctx, cards_[hero->id]) == 0) {
        logInfo("heroes: hero ", heroId, " is not waiting to relive");
        return;
    }
    // Zero lies in the past, so `reliveSeconds` gives 0 from now on.
    cards_[hero->id].reliveAt = 0;
    saveCard(ctx, hero->id);
    sendCard(ctx, hero->id);
}

void Heroes::recall(PlayerContext& ctx, std::int64_t heroId)
{
    const Hero* hero = find(heroId);
    if (!hero || cards_[hero->id].status != codes::kHeroOnboard || reliveSeconds(ctx, cards_[hero->id]) > 0) {
        logInfo("heroes: hero ", heroId, " cannot be called out");
        return;
    }
    // Replaces the hero called before, which keeps its slot and its onboard status.
    called_ = hero->id;
    saveState(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_SELECTED_HEROID, called_));
}

void Heroes::changeMode(PlayerContext& ctx, const WireMessage& message)
{
    const std::int64_t mode = intField(message, "HeroMode");
    // The mode belongs to the called hero, so the request must name that one; with none called,
    // each mode is refused.
    if (called_ == 0 || intField(message, "HeroID") != called_ || intField(message, "HeroRecogID") != recogId(called_) ||
        mode < 1 || mode > 4) {
        logInfo("heroes: mode ", mode, " refused");
        return;
    }
    mode_ = static_cast<int>(mode);
    saveState(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_HERO_AIMODE, mode_));
}

// Recruits without taking stones. False means that the hero is unknown or already recruited, and
// nothing was changed, so the caller can tell whether the card was really given.
bool Heroes::grantCard(PlayerContext& ctx, int heroId)
{
    const Hero* hero = find(heroId);
    if (!hero || cards_[hero->id].status != codes::kHeroNotRecruited) return false;
    cards_[hero->id].status = codes::kHeroRecruited;
    saveCard(ctx, hero->id);
    sendCard(ctx, hero->id);
    // Its values too, so that the client can draw the won hero's doll.
    sendAbility(ctx, hero->id);
    return true;
}

// Returns true just for a first entry that was set up here; a known character and a store without
// the tables both give false.
bool Heroes::load(PlayerContext& ctx)
{
    cards_.clear();
    // Defaults for every hero come first and the stored rows are laid over them, so a hero without
    // a row still has a card.
    for (const Hero& hero : kHeroes) cards_[hero.id] = Card{};
    heroExp_ = 0;
    called_ = 0;
    mode_ = 2;
    skills_.load(ctx);
    training_.load(ctx);
    Store& store = ctx.store();
    if (!store.ensureTables(kSchema)) return false;
    bool seen = false;
    store.withDb([&](sql::Database& db) {
        auto rows = db.prepare("SELECT hero_id, status, slot, level, relive_at FROM hero_cards WHERE character_id = ?1");
        rows.bind(1, ctx.player.roleId);
        while (rows.step()) {
            // A row whose hero is not in the catalogue is skipped, which keeps `cards_` to the
            // known ids.
            auto it = cards_.find(static_cast<int>(rows.intAt(0)));
            if (it == cards_.end()) continue;
            it->second = Card{static_cast<int>(rows.intAt(1)), static_cast<int>(rows.intAt(2)),
                              static_cast<int>(rows.intAt(3)), rows.intAt(4)};
        }
        auto state = db.prepare("SELECT hero_exp, called_hero, mode FROM hero_state WHERE character_id = ?1");
        state.bind(1, ctx.player.roleId);
        if (state.step()) {
            heroExp_ = state.intAt(0);
            called_ = static_cast<int>(state.intAt(1));
            mode_ = static_cast<int>(state.intAt(2));
            seen = true;
        }
    });
    // Told whether this is a first entry, which is known only once the state row has been looked
    // for.
    gear_.load(ctx, !seen);
    if (seen) return false;
    // A first entry: hero 2 onboard and called, hero 3 fallen and waiting.
    cards_[2] = Card{codes::kHeroOnboard, 1, 20, 0};
    cards_[3] = Card{codes::kHeroRecruited, 0, 12, clockSeconds(ctx) + kStartReliveSeconds};
    heroExp_ = kStartHeroExp;
    called_ = 2;
    // The state row is written last on purpose of order: if the cards are saved but that row is
    // not, the next entry still counts as the first and sets the cards up again.
    for (const Hero& hero : kHeroes) saveCard(ctx, hero.id);
    saveState(ctx);
    return true;
}

void Heroes::saveCard(PlayerContext& ctx, int heroId)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    // Saves the card as it stands in memory, so callers change it first. A failed write is logged
    // and the change stays in memory.
    const Card& card = cards_[heroId];
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO hero_cards (character_id, hero_id, status, slot, level, relive_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(character_id, hero_id) DO UPDATE SET "
                             "status = ?3, slot = ?4, level = ?5, relive_at = ?6");
        st.bind(1, ctx.player.roleId);
        st.bind(2, std::int64_t{heroId});
        st.bind(3, std::int64_t{card.status});
        st.bind(4, std::int64_t{card.slot});
        st.bind(5, std::int64_t{card.level});
        st.bind(6, card.reliveAt);
        return st.run();
    });
    if (!saved) logError("heroes: cannot save hero ", heroId, " of character ", ctx.player.roleId);
}

void Heroes::saveState(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        // One row per character: the first save inserts it, later ones overwrite its three values
        // through the same numbered parameters.
        auto st = db.prepare("INSERT INTO hero_state (character_id, hero_exp, called_hero, mode) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT(character_id) DO UPDATE SET hero_exp = ?2, called_hero = ?3, mode = ?4");
        st.bind(1, ctx.player.roleId);
        st.bind(2, heroExp_);
        st.bind(3, std::int64_t{called_});
        st.bind(4, std::int64_t{mode_});
        return st.run();
    });
    if (!saved) logError("heroes: cannot save the hero state of character ", ctx.player.roleId);
}

} // namespace devserver
