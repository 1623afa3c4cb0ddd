// The welfare centre's fund: bought once for ingots, then paying bound ingots at
// character levels; and the welfare for all, paying everyone at counts of buyers on
// the server (a seeded count plus the real buyers).
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/Welfare.h"

namespace devserver {

namespace w = codes::WELFARE;
using nlohmann::json;

namespace {
// Claim rows of the fund: the purchase itself, then the rows by page.
constexpr int kBoughtRow = 0;
// The claim key is module, row and period. Rewards are claimed with idx 1 and up and the page
// number (1 or 2) as period, so row 0 with period 0 can't collide with a drawn reward.
constexpr std::int64_t kBoughtPeriod = 0;

} // namespace

// Each idx is also the row number under which a claim is stored. Renumbering a row would detach it
// from the claims already made, and the new number would inherit another row's.
const std::vector<Welfare::FundRow>& Welfare::fundRows()
{
    static const std::vector<FundRow> kRows = {
        {1, 10, {{codes::CI_ID_BindYB, 200}}}, {2, 20, {{codes::CI_ID_BindYB, 300}}}, {3, 30, {{codes::CI_ID_BindYB, 400}}},
        {4, 40, {{codes::CI_ID_BindYB, 500}}}, {5, 50, {{codes::CI_ID_BindYB, 800}}},
    };
    return kRows;
}

// The idx values 1 to 4 also occur in the fund's table; the claim's period keeps the two pages
// apart.
const std::vector<Welfare::FundRow>& Welfare::welfareRows()
{
    static const std::vector<FundRow> kRows = {
        {1, 10, {{406, 5}}}, {2, 30, {{6002, 2}}}, {3, 50, {{7323, 1}, {codes::CI_ID_BindYB, 100}}}, {4, 100, {{7323, 2}}},
    };
    return kRows;
}

bool Welfare::fundBought(PlayerContext& ctx) const
{
    return claimed(ctx, w::MODULE_ID_FUNDS, kBoughtRow, kBoughtPeriod);
}

// Counts purchase claims with no filter on character, so the result is the same for whichever
// player asks. When the tables can't be set up, buyers stays 0 and only the seeded count is
// returned.
int Welfare::investCount(PlayerContext& ctx) const
{
    std::int64_t buyers = 0;
    if (ctx.store().ensureTables(schema()))
        ctx.store().withDb([&](sql::Database& db) {
            auto st = db.prepare("SELECT count(*) FROM welfare_claims WHERE module = ?1 AND row = ?2 AND period = ?3");
            st.bind(1, std::int64_t{w::MODULE_ID_FUNDS}).bind(2, std::int64_t{kBoughtRow}).bind(3, kBoughtPeriod);
            if (st.step()) buyers = st.intAt(0);
        });
    return kSeededBuyers + static_cast<int>(buyers);
}

// The page number serves as the claim's period, the same key that the reward branch of onFunds
// passes to grant. A claim is looked up first, so a drawn row stays drawn whatever the level or
// count says. For example, a buyer at level 30 can draw the rows needing 10, 20 and 30, while
// those needing 40 and 50 are not yet open. The second page asks for no purchase.
int Welfare::fundState(PlayerContext& ctx, int gifttype, const FundRow& row)
{
    if (claimed(ctx, w::MODULE_ID_FUNDS, row.idx, gifttype)) return w::STATUS_HAVE_DRAW;
    if (gifttype == 1) {
        if (!fundBought(ctx)) return w::STATUS_NOT_BUY;
        return ctx.player.level >= row.need ? w::STATUS_CAN_DRAW : w::STATUS_NOT_DRAW;
    }
    return investCount(ctx) >= row.need ? w::STATUS_CAN_DRAW : w::STATUS_NOT_DRAW;
}

// Holds only the fixed tables and the price, nothing about the player. The threshold goes out as
// needlv on the first list and as neednum on the second.
json Welfare::fundsBase() const
{
    json fund = json::array(), all = json::array();
    for (const FundRow& r : fundRows()) fund.push_back({{"idx", r.idx}, {"needlv", r.need}, {"award", awardsJson(r.awards)}});
    for (const FundRow& r : welfareRows()) all.push_back({{"idx", r.idx}, {"neednum", r.need}, {"award", awardsJson(r.awards)}});
    return {{"needyb", kFundPrice}, {"privatefundlist", fund}, {"publicfundlist", all}};
}

json Welfare::fundsChange(PlayerContext& ctx, int gifttype)
{
    json flags = json::array();
    bool hot = false;
    // The flags carry no idx, so their order must stay that of the lists in fundsBase.
    for (const FundRow& r : gifttype == 1 ? fundRows() : welfareRows()) {
        const int state = fundState(ctx, gifttype, r);
        // One drawable row is enough to light the page's hotflag.
        hot = hot || state == w::STATUS_CAN_DRAW;
        flags.push_back({{"btnflag", state}});
    }
    json change{{"gifttype", gifttype}, {"hotflag", hot ? 1 : 0}, {"btnflags", flags}};
    if (gifttype == 1) {
        change["investcount"] = investCount(ctx);
        change["havebuy"] = fundBought(ctx) ? 1 : 0;
    }
    return change;
}

// Both pages go out together because a purchase touches both: it opens the level rows and raises
// the count behind the second page.
void Welfare::sendFundsChange(PlayerContext& ctx)
{
    for (int page : {1, 2}) ctx.sendJson(w::MODULE_ID_FUNDS, w::FUNDS_CHANGE, fundsChange(ctx, page));
}

bool Welfare::onFunds(PlayerContext& ctx, int funcId, const json& request)
{
    switch (funcId) {
    case w::Require_BaseConfig: ctx.sendJson(w::MODULE_ID_FUNDS, w::FUNDS_CONFIG, fundsBase()); return true;
    case w::Return_ChangeData: sendFundsChange(ctx); return true;
    case w::FUNDS_BUY: {
        Wallet* wallet = ctx.feature<Wallet>();
        // The order matters: spend runs last, so a player who already owns the fund is refused
        // before any ingots are taken.
        bool paid = wallet && !fundBought(ctx) && wallet->spend(ctx, Wallet::Ingot, kFundPrice);
        if (paid && !keep(ctx, w::MODULE_ID_FUNDS, {{kBoughtRow, kBoughtPeriod}})) {
            // Not recorded: the ingots go back rather than selling the fund twice.
            wallet->give(ctx, Wallet::Ingot, kFundPrice);
            paid = false;
        }
        ctx.sendJson(w::MODULE_ID_FUNDS, funcId, {{"retcode", paid ? 0 : 1}});
        if (!paid) return true;
        sendFundsChange(ctx);
        sendRedDots(ctx);
        return true;
    }
    case w::FUNDS_GETREWARD: {
        const auto type = intField(request, "gifttype");
        const auto idx = intField(request, "idx");
        bool paid = false;
        // Also keeps an empty type from being dereferenced below, since an empty value equals
        // neither 1 nor 2.
        if (type == 1 || type == 2)
            for (const FundRow& r : *type == 1 ? fundRows() : welfareRows())
                if (idx == r.idx && fundState(ctx, static_cast<int>(*type), r) == w::STATUS_CAN_DRAW)
                    paid = grant(ctx, w::MODULE_ID_FUNDS, r.idx, *type, r.awards);
        ctx.sendJson(w::MODULE_ID_FUNDS, funcId, {{"retcode", paid ? 0 : 1}});
        if (!paid) return true;
        sendFundsChange(ctx);
        sendRedDots(ctx);
        return true;
    }
    default: return false;
    }
}

} // namespace devserver
