/*
 * Runs one timed challenge for the player and a cast partner. Progress is not stored but worked
 * out from the seconds since the start plus the urged steps. start sets the members and launches a
 * repeating check that sends the list when it has changed; onJson routes the client's requests to
 * urge and claim; claim and stop lead to end, which tells the client to remove the challenge. on_
 * gates the requests, generation_ retires old timer chains, and lastSent_ holds the last list
 * sent.
 */
#include "devserver/features/CoopChallenge.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Items.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;
using Clock = GameWorld::WallClock;

namespace {
constexpr auto kPushEvery = std::chrono::seconds(10);
constexpr const char* kPartnerFallback = "路人甲";

// Drops fractions, so 29.9 seconds count as 29 and still fall inside a 30-second interval.
long long secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}
} // namespace

json CoopChallenge::baseRecord() const
{
    return {{"TargetDesc", "击杀怪物" + std::to_string(kGoal) + "只"},
            {"PromptInterval", kPromptInterval},
            {"LimitSecond", kSeconds},
            {"Award", json::array({{{"id", kAwardItem}, {"num", kAwardCount}}})}};
}

int CoopChallenge::progress(const Member& m, Clock::time_point now) const
{
    // A clock that stands before the start counts as no time passed. For the partner, 130 seconds
    // and one urge give 130 / 40 + 1 = 4 of 5; without urging it needs 200 seconds, the player 50.
    const long long elapsed = std::max(0LL, secondsBetween(startedAt_, now));
    const long long steps = (m.stepSeconds > 0 ? elapsed / m.stepSeconds : 0) + m.urged;
    return static_cast<int>(std::min<long long>(kGoal, steps));
}

bool CoopChallenge::allFinished(Clock::time_point now) const
{
    return std::all_of(members_.begin(), members_.end(), [&](const Member& m) { return progress(m, now) >= kGoal; });
}

json CoopChallenge::memberList(Clock::time_point now) const
{
    json list = json::array();
    for (const Member& m : members_) {
        const int done = progress(m, now);
        // A default time_point means never urged. urge makes the same test, and the two must
        // change together so that CanCall tells what urge will accept.
        const bool cooling = m.lastUrged != Clock::time_point{} && secondsBetween(m.lastUrged, now) < kPromptInterval;
        list.push_back({{"PlayerName", m.name},
                        {"IsFinished", done >= kGoal},
                        {"ValueShowInfo", std::to_string(done) + "/" + std::to_string(kGoal)},
                        {"CanCall", !m.self && done < kGoal && !cooling}});
    }
    return list;
}

void CoopChallenge::start(PlayerContext& ctx)
{
    on_ = true;
    granted_ = false;
    // Retires the push chain of a challenge that was still running when start was called again.
    ++generation_;
    startedAt_ = ctx.world.now();
    const auto cast = Cast::list(ctx.store());
    // The partner is the first of the name-ordered list, so it stays the same while the cast does.
    members_ = {Member{ctx.player.name, true, kSelfStepSeconds},
                Member{cast.empty() ? kPartnerFallback : cast.front().name, false, kPartnerStepSeconds}};
    ctx.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_BASE, baseRecord());
    // Set before the pushes begin, since they compare against it.
    lastSent_ = memberList(startedAt_).dump();
    ctx.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_INFO, json::parse(lastSent_));
    tip(ctx, "挑战开始，快来！");
    pushWhileOn(ctx, generation_);
}

void CoopChallenge::pushWhileOn(PlayerContext& ctx, int generation)
{
    if (!ctx.later) return;
    ctx.later(kPushEvery, [this, generation](PlayerContext& c) {
        // A start soon after a stop finds on_ true again while the old callback is still pending.
        // Its outdated number makes it quit instead of running a second chain beside the new one.
        if (!on_ || generation != generation_) return;
        const std::string now = memberList(c.world.now()).dump();
        // The end of a cooldown flips CanCall, so it counts as a change even when nobody gained a
        // step.
        if (now != lastSent_) {
            lastSent_ = now;
            c.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_INFO, json::parse(now));
        }
        pushWhileOn(c, generation);
    });
}

void CoopChallenge::stop(PlayerContext& ctx)
{
    // Nothing is sent when no challenge is on.
    if (on_) end(ctx);
}

void CoopChallenge::end(PlayerContext& ctx)
{
    on_ = false;
    ++generation_;
    ctx.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::DELETE_CHALLENGE, json::object());
}

void CoopChallenge::tip(PlayerContext& ctx, const std::string& text) const
{
    ctx.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_TIP_INFO,
                 {{"info", "<font color='0xFFFFE8AB' size='16'>" + text + "</font>"}});
}

bool CoopChallenge::onJson(PlayerContext& ctx, int funcId, const json& request)
{
    switch (funcId) {
    case codes::SEND_CHALLENGE_INFO:
        // With no challenge on, the request still counts as handled but gets no reply.
        if (on_) {
            lastSent_ = memberList(ctx.world.now()).dump();
            ctx.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_INFO, json::parse(lastSent_));
        }
        return true;
    case codes::REQ_SEND_URGING:
        urge(ctx, request);
        return true;
    case codes::REQ_CHALLENGE_REWARD:
        claim(ctx, false);
        return true;
    case codes::DELETE_CHALLENGE:
        // The client's own countdown ran out: a challenge everyone finished still pays.
        claim(ctx, true);
        return true;
    default:
        return false;
    }
}

void CoopChallenge::urge(PlayerContext& ctx, const json& request)
{
    // value throws on anything but an object, hence the test; a missing name becomes null and is
    // dropped below.
    const json name = request.is_object() ? request.value("name", json()) : json();
    if (!on_ || !name.is_string()) return;
    const Clock::time_point now = ctx.world.now();
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& m) { return !m.self && m.name == name.get<std::string>(); });
    if (it == members_.end() || progress(*it, now) >= kGoal) {
        logInfo("challenge: urge for ", name.get<std::string>(), " refused (not an unfinished partner)");
        return;
    }
    if (it->lastUrged != Clock::time_point{} && secondsBetween(it->lastUrged, now) < kPromptInterval) {
        tip(ctx, "催促太频繁，请稍后再试");
        return;
    }
    // Set before the list is built, so that the list already shows CanCall as false. The step
    // counts at once: at 70 seconds the partner goes from 70 / 40 = 1 to 2.
    it->lastUrged = now;
    ++it->urged;
    tip(ctx, "已催促" + it->name + "，对方加快了进度");
    lastSent_ = memberList(now).dump();
    ctx.sendJson(codes::MODULE_ID_COOPERATE_CHALLENGE, codes::SEND_CHALLENGE_INFO, json::parse(lastSent_));
}

void CoopChallenge::claim(PlayerContext& ctx, bool timeOver)
{
    if (!on_) return;
    const Clock::time_point now = ctx.world.now();
    // The game's clock can declare the time out as well: a plain reward request after 300 seconds
    // is treated as a final one.
    timeOver = timeOver || secondsBetween(startedAt_, now) >= kSeconds;
    if (allFinished(now) && !granted_) {
        Items* items = ctx.feature<Items>();
        if (!items || !items->give(ctx, kAwardItem, kAwardCount)) {
            // Kept for a later claim while the time lasts.
            tip(ctx, "背包已满，请整理后再领取");
            if (!timeOver) return;
            logInfo("challenge: the prize could not be given and the time is out");
        } else {
            granted_ = true;
            tip(ctx, "挑战完成，奖励已发放");
        }
        // Turns on_ off right after a grant, so a repeated claim stops at the first test and does
        // not pay twice. A full bag with the time out ends here too, without the prize.
        end(ctx);
        return;
    }
    if (!timeOver) {
        tip(ctx, "还有玩家未完成目标");
        return;
    }
    // Reached when the time is out with someone unfinished, as when the client reports its
    // countdown over before the partner's last step.
    end(ctx);
}

} // namespace devserver
