/*
 * Plays the timed events of the game screen when the two development buttons are tapped, and keeps
 * what is needed to end them again. onEnter sends the event button; onJson then fires the event
 * that next_ names, moves next_ on and sends the button with its new caption. barShown_ and
 * prizeShown_ record what the next tap has to take away, and bossUntil_ is the moment until which
 * the boss's copy can be entered.
 */
#include "devserver/features/HudEvents.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"

namespace devserver {

namespace id = tolv::wire::id;
using nlohmann::json;

namespace {

// Caption of the event button for the event it brings.
constexpr const char* kCaptions[HudEvents::kEvents] = {"挑战", "采集", "竞技", "警告", "奖励"};

} // namespace

json HudEvents::eventButton(Event next)
{
    return {{"btnid", kEventButton},      {"btntype", 0}, {"posx", -280}, {"posy", 170},
            {"caption", kCaptions[next]}, {"lefttime", 0}};
}

void HudEvents::onEnter(PlayerContext& ctx)
{
    ctx.sendJson(codes::MODULE_ID_UI, codes::SHOW_BUTTON, eventButton(next_));
    // What is new since the last stay: red dots on the bag, the shop and the activities.
    for (auto [panel, count] :
         {std::pair{codes::kPanelBag, 1}, {codes::kPanelShop, 1}, {codes::kPanelActivity, 2}})
        ctx.send(
            serverMessage(id::SM_MOBILE_CLIENT_TIP,
                          {{"TipType", codes::kTipHasNewMessage}, {"Param1", panel}, {"Param2", count}}));
    // With this setting on, the boss and all five events go out at entry. next_ does not move, so
    // the button still brings the event it shows.
    if (!ctx.world.devEventsAtEntry()) return;
    fireBoss(ctx);
    for (int e = 0; e < kEvents; ++e) fire(ctx, static_cast<Event>(e));
}

bool HudEvents::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId == codes::MODULE_ID_COOPERATE_CHALLENGE) return challenge_.onJson(ctx, funcId, request);
    if (moduleId == codes::MODULE_ID_RANDOM_BOSS_COPY && funcId == codes::FUNC_ENTER_COPY) {
        enterBossCopy(ctx);
        return true;
    }
    // The object check comes before value(), which throws on JSON of another kind. A missing btnid
    // gives null, which equals neither button id, so the request is not handled here.
    if (moduleId != codes::MODULE_ID_UI || funcId != codes::CLICK_BUTTON || !request.is_object())
        return false;
    const json button = request.value("btnid", json());
    if (button == kDevBossButton) {
        fireBoss(ctx);
        return true;
    }
    if (button != kEventButton) return false;
    // A gathering and a prize last until the next tap; a challenge until its turn comes round again.
    if (barShown_) {
        barShown_ = false;
        ctx.sendJson(codes::MODULE_ID_UI, codes::HIDE_PROGRESS_BAR, json::object());
    }
    if (prizeShown_) {
        prizeShown_ = false;
        ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_TEMPPRIZE_ITEMID, 0));
    }
    fire(ctx, next_);
    // Wraps after the last event: Prize is 4, and (4 + 1) % 5 is 0, Challenge. The button is sent
    // after this step, or it would show the event just fired.
    next_ = static_cast<Event>((next_ + 1) % kEvents);
    ctx.sendJson(codes::MODULE_ID_UI, codes::SHOW_BUTTON, eventButton(next_));
    return true;
}

void HudEvents::fireBoss(PlayerContext& ctx)
{
    bossUntil_ = ctx.world.now() + std::chrono::seconds(kDevBossSeconds);
    ctx.sendJson(codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_BOSS_TIGGER, {{"lefttime", kDevBossSeconds}});
}

void HudEvents::enterBossCopy(PlayerContext& ctx)
{
    // A default time point is the clock's epoch, so entry is also refused before the first boss
    // has come and after one has been engaged.
    if (ctx.world.now() >= bossUntil_) {
        ctx.sendJson(codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_ENTER_COPY, {{"retcode", 1}});
        ctx.send(window(codes::cwMessageBox, "首领已经离开了"));
        return;
    }
    // The boss is engaged: its button and prompt go.
    bossUntil_ = {};
    ctx.sendJson(codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_ENTER_COPY, {{"retcode", 0}});
    ctx.sendJson(codes::MODULE_ID_RANDOM_BOSS_COPY, codes::FUNC_UPDATE_LEFTTIME, {{"lefttime", 0}});
}

void HudEvents::fire(PlayerContext& ctx, Event event)
{
    switch (event) {
    case Challenge:
        // A challenge that still runs is stopped by its next turn, five taps later; if it is no
        // longer on, that turn starts a new one.
        if (challenge_.on())
            challenge_.stop(ctx);
        else
            challenge_.start(ctx);
        return;
    case CollectionBar:
        barShown_ = true;
        ctx.sendJson(codes::MODULE_ID_UI, codes::SHOW_PROGRESS_BAR,
                     {{"funid", 1}, {"caption", "采集中"}, {"lefttime", kCollectionSeconds}});
        return;
    case ArenaCountdown:
        ctx.sendJson(codes::MODULE_ID_PVP_RANKING, codes::FUNC_ID_SHOW_PVP_COUNTDOWN, json::object());
        return;
    case Warning:
        ctx.sendJson(codes::MODULE_ID_GROUPCOPY, codes::FUNC_WARNING_INFO,
                     {{"waring", "魔物即将来袭，小心！"}});
        return;
    case Prize:
        prizeShown_ = true;
        ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_TEMPPRIZE_ITEMID, kPrizeItem));
        ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_TEMPPRIZE_ITEMNUM, kPrizeCount));
        return;
    case kEvents:
        break;
    }
}

} // namespace devserver
