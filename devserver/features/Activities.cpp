#include "devserver/features/Activities.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <optional>

namespace devserver {

using nlohmann::json;
namespace id = tolv::wire::id;
using activity::DailyCopy;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS activity_tries (
    character_id INTEGER NOT NULL,
    copy_id INTEGER NOT NULL,
    day INTEGER NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (character_id, copy_id)
);
)sql";

// Tries used today; a row of an earlier day counts none.
int usedToday(PlayerContext& ctx, int copyId)
{
    if (!ctx.store().ensureTables(kSchema)) return 0;
    const std::int64_t today = ctx.world.today();
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT used FROM activity_tries WHERE character_id = ?1 AND copy_id = ?2 AND day = ?3");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{copyId}).bind(3, today);
        return st.step() ? static_cast<int>(st.intAt(0)) : 0;
    });
}

bool saveUsed(PlayerContext& ctx, int copyId, int used)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    const std::int64_t today = ctx.world.today();
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO activity_tries (character_id, copy_id, day, used) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT (character_id, copy_id) DO UPDATE SET day = ?3, used = ?4");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{copyId}).bind(3, today).bind(4, std::int64_t{used});
        return st.run();
    });
}

std::optional<Wallet::Kind> moneyKind(int itemId)
{
    switch (itemId) {
    case codes::CI_ID_Gold: return Wallet::Gold;
    case codes::CI_ID_BindGold: return Wallet::BindGold;
    case 142: return Wallet::Ingot;
    case 143: return Wallet::BindIngot;
    default: return std::nullopt;
    }
}

void grant(PlayerContext& ctx, const activity::Prize& prize)
{
    if (auto kind = moneyKind(prize.itemId)) {
        if (auto* wallet = ctx.feature<Wallet>()) wallet->give(ctx, *kind, prize.count);
        return;
    }
    auto* items = ctx.feature<Items>();
    if (!items || !items->give(ctx, prize.itemId, prize.count))
        logInfo("activities: prize ", prize.itemId, " not given to character ", ctx.player.roleId);
}

// The request's "ID" as a copy; none for anything else.
const DailyCopy* requestedCopy(const json& request)
{
    const json id = request.is_object() ? request.value("ID", json()) : json();
    return id.is_number_integer() ? activity::findDailyCopy(id.get<long long>()) : nullptr;
}

} // namespace

int Activities::leftTimes(PlayerContext& ctx, const DailyCopy& copy)
{
    const int left = copy.maxTimes - usedToday(ctx, copy.id);
    return left > 0 ? left : 0;
}

bool Activities::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId == codes::MODULE_ID_DAYACTIVITY) {
        if (funcId != codes::ACT_SEND_BASECONFIG) return false;
        json groups = json::array();
        for (const auto& group : activity::kGroups)
            groups.push_back({{"ModuleID", group.moduleId}, {"ListItemName", group.name}});
        ctx.sendJson(moduleId, funcId, groups);
        return true;
    }
    if (moduleId == codes::MODULE_ID_ACTIVITY_SINGLECOPY) return dailyCopies(ctx, funcId, request);
    return false;
}

bool Activities::dailyCopies(PlayerContext& ctx, int funcId, const json& request)
{
    const int module = codes::MODULE_ID_ACTIVITY_SINGLECOPY;
    switch (funcId) {
    case codes::ACT_SEND_BASECONFIG: {
        json base = json::array();
        for (const DailyCopy& copy : activity::kDailyCopies)
            base.push_back({{"ID", copy.id},
                            {"BasePicID", copy.basePicId},
                            {"itemid", copy.itemId},
                            {"NeedLevel", copy.needLevel},
                            {"ShowName", copy.name},
                            {"Tips", json::array({copy.name, "", copy.rewardTip})},
                            {"NeedVip", 0}});
        ctx.sendJson(module, funcId, base);
        return true;
    }
    case codes::ACT_SEND_CHANGEINFO: sendCopiesChange(ctx); return true;
    case codes::ACT_HASNEW: sendHasNew(ctx, module); return true;
    case codes::ACT_ENTER_ACTIVITY:
    case codes::ACT_QUICK_FINISHED: {
        if (const DailyCopy* copy = requestedCopy(request))
            play(ctx, *copy, funcId == codes::ACT_QUICK_FINISHED);
        else
            logInfo("activities: character ", ctx.player.roleId, " asked for an unknown copy");
        return true;
    }
    default: return false;
    }
}

void Activities::sendCopiesChange(PlayerContext& ctx)
{
    json change = json::array();
    for (const DailyCopy& copy : activity::kDailyCopies)
        change.push_back(
            {{"NeedLevel", copy.needLevel}, {"MaxTimes", copy.maxTimes}, {"LeftTimes", leftTimes(ctx, copy)}});
    ctx.sendJson(codes::MODULE_ID_ACTIVITY_SINGLECOPY, codes::ACT_SEND_CHANGEINFO, change);
}

void Activities::sendHasNew(PlayerContext& ctx, int moduleId)
{
    int flag = 0;
    if (moduleId == codes::MODULE_ID_ACTIVITY_SINGLECOPY)
        for (const DailyCopy& copy : activity::kDailyCopies)
            if (ctx.player.level >= copy.needLevel && leftTimes(ctx, copy) > 0) flag = 1;
    ctx.sendJson(moduleId, codes::ACT_HASNEW, {{"btnflag", flag}});
}

void Activities::play(PlayerContext& ctx, const DailyCopy& copy, bool quick)
{
    const int left = leftTimes(ctx, copy);
    if (ctx.player.level < copy.needLevel || left <= 0) {
        logInfo("activities: character ", ctx.player.roleId, " cannot play copy ", copy.id, " (level ",
                ctx.player.level, ", ", left, " tries left)");
        sendCopiesChange(ctx);
        return;
    }
    if (!saveUsed(ctx, copy.id, copy.maxTimes - left + 1)) {
        logError("activities: cannot record a try of character ", ctx.player.roleId);
        return;
    }
    json prizes = json::array();
    for (const activity::Prize& prize : copy.prizes) {
        grant(ctx, prize);
        const ItemDef* def = findItemDef(prize.itemId);
        prizes.push_back(json::array(
            {def ? def->name : "", prize.itemId, prize.count, def ? def->quality : 0}));
    }
    const json hint = {{"Status", 1}, {"QuickFinish", quick}, {"LeftTimes", left - 1}, {"PrizeInfo", prizes}};
    const std::int64_t tranId = nextTranId_++;
    results_[tranId] = {copy.id, quick};
    ctx.send(serverMessage(id::SM_ADD_TRAN, {{"TranType", std::int64_t{codes::tranSingleFubenEnding}},
                                             {"TranID", tranId},
                                             {"Hint", hint.dump()},
                                             {"ButtonContent", std::string()},
                                             {"Flag", std::int64_t{0}}}));
}

bool Activities::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_TRAN_COMMIT) return false;
    auto open = results_.find(intField(message, "TranID"));
    if (open == results_.end()) {
        logInfo("activities: answer to an unknown transaction ", intField(message, "TranID"));
        return true;
    }
    const OpenResult result = open->second;
    results_.erase(open);
    if (intField(message, "Result") == 1)
        if (const DailyCopy* copy = activity::findDailyCopy(result.copyId)) play(ctx, *copy, result.quick);
    return true;
}

} // namespace devserver
