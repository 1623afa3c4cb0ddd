/*
 * Runs the single-player copies: chapters of fights that cost physical points and daily challenges
 * and pay stars and prizes. JSON requests come in through onJson, which first rolls the day over
 * and then shows, enters, sweeps or claims a star box. A fight is only a timer: enter charges the
 * costs and schedules fightEnds, which awards stars and prizes and sends what changed. Which
 * chapters, copies and boxes are open is not stored but worked out from the stars in copies_ and
 * the role level. Progress is kept as one JSON text per character, written after each charge or
 * award.
 */
#include "devserver/features/SoloCopies.h"

#include "devserver/GameCodes.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;
namespace F = codes::SINGLECOPY_FUNCID;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS solo_copies (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    state TEXT NOT NULL
);
)sql";

void reply(PlayerContext& ctx, int funcId, const json& data)
{
    ctx.sendJson(codes::MODULE_ID_SINGLECOPY, funcId, data);
}

// Accepts whole numbers from 0 to 1,000,000,000. A missing key, another type, a value outside the
// range or a request that is no object gives nullopt, so callers have one case to refuse.
std::optional<int> intOf(const json& request, const char* key)
{
    const json v = request.is_object() ? request.value(key, json()) : json();
    if (!v.is_number_integer()) return std::nullopt;
    const long long n = v.get<long long>();
    return n >= 0 && n <= 1'000'000'000 ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
}

json prizeList(const std::vector<SoloCopies::Prize>& prizes)
{
    json out = json::array();
    for (const auto& p : prizes) out.push_back({{"id", p.itemId}, {"num", p.count}});
    return out;
}

// Counts as VIP 0 when the character has no wallet feature.
int vipOf(PlayerContext& ctx)
{
    const Wallet* wallet = ctx.feature<Wallet>();
    return wallet ? wallet->recharge().vipLevel : 0;
}

} // namespace

// Searches all chapters by copy id. When the id is unknown it returns null and leaves phaseIdx
// untouched, so callers set it beforehand.
const SoloCopies::Copy* SoloCopies::findCopy(int copyId, int* phaseIdx) const
{
    for (const Chapter& c : chapters())
        for (const Copy& copy : c.copies)
            if (copy.copyId == copyId) {
                if (phaseIdx) *phaseIdx = c.idx;
                return &copy;
            }
    return nullptr;
}

// The furthest open chapter. The walk starts at 1 and moves on while every copy of a chapter has
// at least one star and the role level reaches the next chapter's; it stops at the first gap, so
// later stars cannot skip a chapter.
int SoloCopies::curPhase(const PlayerContext& ctx) const
{
    const auto& all = chapters();
    int phase = 1;
    for (std::size_t k = 0; k + 1 < all.size(); ++k) {
        const bool cleared = std::all_of(all[k].copies.begin(), all[k].copies.end(), [&](const Copy& c) {
            auto it = copies_.find(c.copyId);
            return it != copies_.end() && it->second.stars > 0;
        });
        if (!cleared || ctx.player.level < all[k + 1].needLevel) break;
        phase = all[k + 1].idx;
    }
    return phase;
}

// Adds up the best star result of each copy; a copy never entered adds nothing.
int SoloCopies::chapterStars(int idx) const
{
    int sum = 0;
    for (const Chapter& c : chapters())
        if (c.idx == idx)
            for (const Copy& copy : c.copies)
                if (auto it = copies_.find(copy.copyId); it != copies_.end()) sum += it->second.stars;
    return sum;
}

// 0 means not reached or no such box, 1 ready to claim, 2 already claimed. Boxes are numbered from
// 1, the vectors from 0.
int SoloCopies::boxFlag(int idx, int box) const
{
    for (const Chapter& c : chapters()) {
        if (c.idx != idx || box < 1 || box > static_cast<int>(c.boxes.size())) continue;
        auto claimed = boxes_.find(idx);
        // The claimed list may be shorter than the chapter's boxes, for example before the first
        // claim; a box beyond its end counts as unclaimed.
        if (claimed != boxes_.end() && box <= static_cast<int>(claimed->second.size()) && claimed->second[box - 1])
            return 2;
        return chapterStars(idx) >= c.boxes[box - 1].starCount ? 1 : 0;
    }
    return 0;
}

// Copies open one after another: the chapter must be reached, the role level must be enough, and
// the copy before must have a star. The first copy of a chapter has none before it.
bool SoloCopies::copyOpen(const PlayerContext& ctx, int phaseIdx, const Copy& copy) const
{
    if (phaseIdx > curPhase(ctx) || ctx.player.level < copy.needLevel) return false;
    for (const Chapter& c : chapters()) {
        if (c.idx != phaseIdx) continue;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            if (c.copies[i].copyId != copy.copyId) continue;
            if (i == 0) return true;
            auto before = copies_.find(c.copies[i - 1].copyId);
            return before != copies_.end() && before->second.stars > 0;
        }
    }
    return false;
}

json SoloCopies::chapterRecord(int idx) const
{
    json flags = json::array();
    for (const Chapter& c : chapters())
        if (c.idx == idx)
            for (int b = 1; b <= static_cast<int>(c.boxes.size()); ++b) flags.push_back({{"idx", b}, {"flag", boxFlag(idx, b)}});
    return {{"idx", idx}, {"starcount", chapterStars(idx)}, {"btnflags", flags}};
}

// Looks the progress up without creating an entry, so a copy never entered reports zero stars and
// zero challenges.
json SoloCopies::copyRecord(const PlayerContext& ctx, int phaseIdx, const Copy& copy) const
{
    Progress p;
    if (auto it = copies_.find(copy.copyId); it != copies_.end()) p = it->second;
    return {{"phaseidx", phaseIdx},
            {"copyid", copy.copyId},
            {"starcount", p.stars},
            {"status", copyOpen(ctx, phaseIdx, copy) ? 1 : 0},
            {"maxtimes", copy.maxTimes},
            {"curtimes", p.times},
            {"needvip", copy.needVip}};
}

// Starts from the defaults of a new character and replaces them only when a readable row exists.
// Day -1 marks that nothing was loaded, which rollDay relies on.
void SoloCopies::load(PlayerContext& ctx)
{
    copies_.clear();
    boxes_.clear();
    physical_ = kMaxPhysical;
    day_ = -1;
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT day, state FROM solo_copies WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        if (!st.step()) return;
        // With exceptions turned off, broken text gives a value that is no object, and the
        // defaults stay.
        const json state = json::parse(st.textAt(1), nullptr, false);
        if (!state.is_object()) return;
        day_ = st.intAt(0);
        physical_ = std::clamp(state.value("physical", kMaxPhysical), 0, kMaxPhysical);
        for (const json& c : state.value("copies", json::array())) {
            const auto id = intOf(c, "id");
            // Progress of a copy that the chapters no longer have is dropped, and the next save
            // leaves it out.
            if (!id || !findCopy(*id)) continue;
            copies_[*id] = {std::clamp(intOf(c, "stars").value_or(0), 0, 3), std::max(0, intOf(c, "times").value_or(0))};
        }
        for (const json& b : state.value("boxes", json::array())) {
            const auto idx = intOf(b, "idx");
            if (!idx) continue;
            for (const json& v : b.value("claimed", json::array())) boxes_[*idx].push_back(v == true);
        }
    });
}

// Replaces the whole row, so copies_, boxes_, physical_ and day_ must all be up to date before the
// call.
void SoloCopies::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    json copies = json::array(), boxes = json::array();
    for (const auto& [id, p] : copies_) copies.push_back({{"id", id}, {"stars", p.stars}, {"times", p.times}});
    for (const auto& [idx, claimed] : boxes_) boxes.push_back({{"idx", idx}, {"claimed", claimed}});
    const std::string state = json{{"physical", physical_}, {"copies", copies}, {"boxes", boxes}}.dump();
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO solo_copies (character_id, day, state) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(character_id) DO UPDATE SET day = ?2, state = ?3");
        st.bind(1, ctx.player.roleId).bind(2, day_).bind(3, state);
        return st.run();
    });
}

// Must run before challenge counts or physical points are read, so entry and each request of this
// module call it. Stars and claimed boxes last beyond the day. It does not save: if nothing else
// does, the next load finds the old day and rolls over again with the same result.
void SoloCopies::rollDay(PlayerContext& ctx)
{
    const std::int64_t today = ctx.world.today();
    if (day_ == today) return;
    // A new day: the challenges start again and the physical points are full.
    const bool known = day_ >= 0;
    day_ = today;
    for (auto& [id, p] : copies_) p.times = 0;
    // The client hears of the refill only when a known day ended with points spent. After a load
    // without a stored day, onEnter sends the value itself.
    if (known && physical_ != kMaxPhysical) {
        physical_ = kMaxPhysical;
        sendPhysical(ctx);
    }
    physical_ = kMaxPhysical;
}

void SoloCopies::onEnter(PlayerContext& ctx)
{
    load(ctx);
    rollDay(ctx);
    sendPhysical(ctx);
}

void SoloCopies::sendPhysical(PlayerContext& ctx)
{
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_PHYSICALPOINT, physical_));
}

void SoloCopies::refuse(PlayerContext& ctx, const char* why)
{
    ctx.send(window(codes::cwMessageBox, why));
}

// The chapter's record, then its copies' records (the client drops a copy record before its chapter's).
void SoloCopies::sendChapter(PlayerContext& ctx, int idx)
{
    for (const Chapter& c : chapters()) {
        if (c.idx != idx) continue;
        reply(ctx, F::FUNC_PHASECHANGEINFO, chapterRecord(idx));
        for (const Copy& copy : c.copies) reply(ctx, F::FUNC_COPYCHANGEINFO, copyRecord(ctx, idx, copy));
    }
}

// Lists each chapter with at least one box ready to claim. The break keeps a chapter with several
// such boxes from appearing twice.
void SoloCopies::sendHotPoint(PlayerContext& ctx)
{
    json dots = json::array();
    for (const Chapter& c : chapters())
        for (int b = 1; b <= static_cast<int>(c.boxes.size()); ++b)
            if (boxFlag(c.idx, b) == 1) {
                dots.push_back(c.idx);
                break;
            }
    reply(ctx, F::FUNC_HOTPOINT, dots);
}

bool SoloCopies::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_SINGLECOPY) return false;
    rollDay(ctx);
    switch (funcId) {
    case F::FUNC_CONFIGINFO:
        // One answer per chapter, each with its copies and star boxes; box numbers go out from 1,
        // as drawBox expects them back.
        for (const Chapter& c : chapters()) {
            json copies = json::array(), awards = json::array();
            for (const Copy& copy : c.copies)
                copies.push_back({{"copyid", copy.copyId},
                                  {"needlv", copy.needLevel},
                                  {"maxstar", copy.maxStar},
                                  {"stardesp", copy.starDesc},
                                  {"awards", prizeList(copy.awards)},
                                  {"physical", copy.physical}});
            for (std::size_t b = 0; b < c.boxes.size(); ++b)
                awards.push_back(
                    {{"idx", b + 1}, {"starcount", c.boxes[b].starCount}, {"items", prizeList(c.boxes[b].items)}});
            reply(ctx, funcId, {{"idx", c.idx}, {"needlv", c.needLevel}, {"copyinfos", copies}, {"awards", awards}});
        }
        return true;
    case F::FUNC_CURSTAGE: reply(ctx, funcId, {{"curphase", curPhase(ctx)}}); return true;
    case F::FUNC_PHASECHANGEINFO: {
        const auto idx = intOf(request, "idx");
        if (idx) sendChapter(ctx, *idx);
        return true;
    }
    case F::FUNC_ENTERCOPY: enter(ctx, request); return true;
    case F::FUNC_QUICKFINISH: sweep(ctx, request); return true;
    case F::FUNC_DRAWBOX: drawBox(ctx, request); return true;
    case F::FUNC_EXITCOPY:
        // An exit during a fight is ignored, so inCopy_ keeps the copy until the fight has ended.
        if (!fighting_) inCopy_ = 0;
        return true;
    case F::FUNC_HOTPOINT: sendHotPoint(ctx); return true;
    default: return false;
    }
}

// Checks the request, takes the costs and starts the fight timer. The charge is saved before the
// fight runs, so a stay that ends halfway has still used the challenge and the points.
void SoloCopies::enter(PlayerContext& ctx, const json& request)
{
    const auto copyId = intOf(request, "copyid");
    int phaseIdx = 0;
    const Copy* copy = copyId ? findCopy(*copyId, &phaseIdx) : nullptr;
    if (!copy) return refuse(ctx, "没有这个副本");
    if (fighting_) return refuse(ctx, "正在副本中");
    if (phaseIdx > curPhase(ctx) || !copyOpen(ctx, phaseIdx, *copy)) {
        // The level is the reason when it is the only one left.
        return refuse(ctx, ctx.player.level < copy->needLevel ? "等级不足" : "副本尚未开启");
    }
    Progress& p = copies_[copy->copyId];
    if (p.times >= copy->maxTimes) return refuse(ctx, "今日挑战次数已用完");
    if (physical_ < copy->physical) return refuse(ctx, "体力不足");
    physical_ -= copy->physical;
    ++p.times;
    save(ctx);
    sendPhysical(ctx);
    fighting_ = inCopy_ = copy->copyId;
    // Each entry gets a new number, and the timers carry the one they were started with. A timer
    // from an earlier visit then finds a different number and does nothing.
    const int visit = ++visit_;
    const int id = copy->copyId;
    if (ctx.later)
        ctx.later(std::chrono::milliseconds(kFightMs), [this, id, visit](PlayerContext& c) {
            if (visit == visit_) fightEnds(c, id);
        });
}

// Settles a fight: stars, prizes, save, and then the messages. The result comes first, then the
// chapter's records, then a newly opened chapter and the box hints, all built from the state
// already updated.
void SoloCopies::fightEnds(PlayerContext& ctx, int copyId)
{
    int phaseIdx = 0;
    const Copy* copy = findCopy(copyId, &phaseIdx);
    // Cleared before the early return, or enter would go on refusing new fights.
    fighting_ = 0;
    if (!copy) return;
    const int level = ctx.player.level;
    // One star for the win, one more at 2 levels above the copy's need and another at 5. A copy
    // for level 10 gives 1 star at 11, 2 at 12 and 3 at 15, but not more than its maximum.
    const int stars =
        std::min(copy->maxStar, 1 + (level >= copy->needLevel + 2 ? 1 : 0) + (level >= copy->needLevel + 5 ? 1 : 0));
    // Read before the stars change, because the first star on a chapter's last uncleared copy can
    // open the next chapter; the comparison further down notices it.
    const int phaseBefore = curPhase(ctx);
    Progress& p = copies_[copyId];
    // Keeps the best result, so a weaker repeat takes nothing away. The answer below reports the
    // stars of this fight.
    p.stars = std::max(p.stars, stars);
    // Prizes the bag cannot hold are not given: the fight still counts.
    const bool paid = givePrizes(ctx, copy->awards);
    save(ctx);
    const bool again = p.times < copy->maxTimes && physical_ >= copy->physical;
    reply(ctx, F::FUNC_FIGHT_END,
          {{"success", true},
           {"starcount", stars},
           {"gifts", paid ? prizeList(copy->awards) : json::array()},
           {"status", again ? 1 : 0},
           {"copyid", copyId}});
    sendChapter(ctx, phaseIdx);
    if (curPhase(ctx) != phaseBefore) {
        reply(ctx, F::FUNC_CURSTAGE, {{"curphase", curPhase(ctx)}});
        sendChapter(ctx, curPhase(ctx));
    }
    sendHotPoint(ctx);
    // The finished copy is left once the result has had its time, exit request or not.
    const int visit = visit_;
    if (ctx.later)
        ctx.later(std::chrono::milliseconds(kLeaveAfterMs), [this, visit](PlayerContext&) {
            if (visit == visit_ && !fighting_) inCopy_ = 0;
        });
}

// Asks whether the bag can hold the whole list before giving anything, so a refusal leaves the bag
// as it was. False also when there is no bag feature.
bool SoloCopies::givePrizes(PlayerContext& ctx, const std::vector<Prize>& prizes)
{
    Items* items = ctx.feature<Items>();
    std::vector<std::pair<int, int>> pieces;
    for (const Prize& p : prizes) pieces.emplace_back(p.itemId, p.count);
    if (!items || !items->canHold(pieces)) return false;
    for (const Prize& p : prizes) items->give(ctx, p.itemId, p.count);
    return true;
}

// Gives the prizes of 1 or 10 challenges at once, without a fight and without changing stars. The
// copy must have been won before, and only the tenfold sweep asks for a VIP level.
void SoloCopies::sweep(PlayerContext& ctx, const json& request)
{
    const auto copyId = intOf(request, "copyid");
    const auto times = intOf(request, "times");
    int phaseIdx = 0;
    const Copy* copy = copyId ? findCopy(*copyId, &phaseIdx) : nullptr;
    if (!copy || !times || (*times != 1 && *times != 10)) return refuse(ctx, "扫荡失败");
    Progress& p = copies_[copy->copyId];
    if (p.stars <= 0) return refuse(ctx, "通关后才能扫荡");
    if (*times == 10 && vipOf(ctx) < copy->needVip)
        return refuse(ctx, ("VIP" + std::to_string(copy->needVip) + "才能扫荡十次").c_str());
    if (p.times + *times > copy->maxTimes) return refuse(ctx, "今日挑战次数不足");
    if (physical_ < copy->physical * *times) return refuse(ctx, "体力不足");
    std::vector<Prize> gifts;
    // Counts are multiplied before the bag is asked, so the room is checked for the full amount: a
    // prize of 3 swept ten times is one entry of 30.
    for (const Prize& prize : copy->awards) gifts.push_back({prize.itemId, prize.count * *times});
    // The prizes go in before points and challenges are taken, so a full bag costs the player
    // nothing.
    if (!givePrizes(ctx, gifts)) return refuse(ctx, "背包空间不足");
    physical_ -= copy->physical * *times;
    p.times += *times;
    save(ctx);
    sendPhysical(ctx);
    reply(ctx, F::FUNC_QUICKFINISH, {{"gifts", prizeList(gifts)}});
    reply(ctx, F::FUNC_COPYCHANGEINFO, copyRecord(ctx, phaseIdx, *copy));
}

// Claims one star box. An unknown chapter or box falls through the loop to the refusal at the end,
// the same answer as for a box not yet reached or already claimed.
void SoloCopies::drawBox(PlayerContext& ctx, const json& request)
{
    const auto idx = intOf(request, "phaseidx");
    const auto box = intOf(request, "idx");
    for (const Chapter& c : chapters()) {
        if (!idx || !box || c.idx != *idx || *box < 1 || *box > static_cast<int>(c.boxes.size())) continue;
        if (boxFlag(c.idx, *box) != 1) return refuse(ctx, "宝箱不可领取");
        if (!givePrizes(ctx, c.boxes[*box - 1].items)) return refuse(ctx, "背包空间不足");
        auto& claimed = boxes_[c.idx];
        // Makes room for all boxes of the chapter with the new ones unclaimed; flags already set
        // stay. The box is marked only once its prizes are in the bag, so a refused claim can be
        // tried again.
        claimed.resize(c.boxes.size(), false);
        claimed[*box - 1] = true;
        save(ctx);
        // Sent after the mark is set, so the record shows the box as 2 and the hint list no longer
        // counts it.
        reply(ctx, F::FUNC_PHASECHANGEINFO, chapterRecord(c.idx));
        sendHotPoint(ctx);
        return;
    }
    refuse(ctx, "宝箱不可领取");
}

} // namespace devserver
