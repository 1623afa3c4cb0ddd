/*
 * Answers the mine's three requests: its rules and rewards, the entries left today, and an entry.
 * The count lives in day_ and entries_, loaded when the player enters and saved after each
 * accepted entry. Everything that reads the count goes through leftTimes, which first moves it to
 * the current day.
 */
#include "devserver/features/UnderGroundMine.h"

#include "devserver/GameCodes.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;
namespace F = codes::UNDERGROUND_MINE_FUNCID;

namespace {
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS underground_mine (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    entries INTEGER NOT NULL
);
)sql";

// The 3 in the first rule is written by hand and has to follow kTotalTimes.
constexpr const char* kRules =
    "<font color='0xffffd700'>活动规则</font><br/>"
    "1. 每日可进入地下矿山<font color='0xff33ff04'>3</font>次。<br/>"
    "2. 矿山中击败矿工可获得强化石与宝石。<br/>"
    "3. 矿山内禁止回城，死亡后自动离开。";
} // namespace

const std::vector<int>& UnderGroundMine::rewards()
{
    static const std::vector<int> kRewards = {406, 4001, 1001};
    return kRewards;
}

void UnderGroundMine::load(PlayerContext& ctx)
{
    // Reset first, so a missing row or table leaves no entries counted and a day that rollDay
    // replaces.
    day_ = -1;
    entries_ = 0;
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT day, entries FROM underground_mine WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        if (!st.step()) return;
        day_ = st.intAt(0);
        // Clamped to 0 to 3, so leftTimes cannot go below 0 or above the daily total whatever the
        // row holds.
        entries_ = static_cast<int>(std::clamp<std::int64_t>(st.intAt(1), 0, kTotalTimes));
    });
}

void UnderGroundMine::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO underground_mine (character_id, day, entries) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(character_id) DO UPDATE SET day = ?2, entries = ?3");
        st.bind(1, ctx.player.roleId).bind(2, day_).bind(3, entries_);
        return st.run();
    });
}

// Starts a new day in memory only; the stored row keeps the old day until the next entry is saved.
// Two entries made yesterday become 0 here, so 3 are left today.
void UnderGroundMine::rollDay(PlayerContext& ctx)
{
    const std::int64_t today = ctx.world.today();
    if (day_ == today) return;
    day_ = today;
    entries_ = 0;
}

int UnderGroundMine::leftTimes(PlayerContext& ctx)
{
    rollDay(ctx);
    return kTotalTimes - entries_;
}

void UnderGroundMine::onEnter(PlayerContext& ctx)
{
    load(ctx);
}

bool UnderGroundMine::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != codes::MODULE_ID_UNDERGROUND_MINE) return false;
    // Sends under the change-info id whichever request came in, since an entry reports the new
    // count this way too.
    auto change = [&] {
        ctx.sendJson(moduleId, F::FUNC_ID_SEND_CHANGEINFO,
                     {{"TipInfo", "今日剩余次数："}, {"LeftTimes", leftTimes(ctx)}, {"TotalTimes", kTotalTimes}});
    };
    switch (funcId) {
    case F::FUNC_ID_SEND_BASECONFIG: {
        json rewards = json::array();
        for (int id : UnderGroundMine::rewards()) rewards.push_back({{"itemid", id}});
        ctx.sendJson(moduleId, funcId, {{"RuleInfo", kRules}, {"Reward", rewards}});
        return true;
    }
    case F::FUNC_ID_SEND_CHANGEINFO: change(); return true;
    case F::FUNC_ID_ENTER_UNDERGROUND:
        // This call also rolls the day, so it has to come before the increment: otherwise an entry
        // after midnight would be added to yesterday's count and then wiped by the next roll.
        if (leftTimes(ctx) <= 0) {
            ctx.send(window(codes::cwMessageBox, "今日进入次数已用完"));
            return true;
        }
        ++entries_;
        save(ctx);
        ctx.send(window(codes::cwMessageBox, "进入地下矿山"));
        change();
        return true;
    default: return false;
    }
}

} // namespace devserver
