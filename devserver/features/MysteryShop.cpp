#include "devserver/features/MysteryShop.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <chrono>

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS mystery_shops (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    refreshes_used INTEGER NOT NULL,
    round INTEGER NOT NULL,
    bought INTEGER NOT NULL,
    renew_at INTEGER NOT NULL
);
)sql";

constexpr int kIngot = codes::CI_ID_YB, kBindIngot = codes::CI_ID_BindYB, kSoul = codes::CI_ID_JIANGHUN,
              kToken = codes::CI_ID_SHUAXINGLIN, kFeather = 7320;

// What the rounds draw their offers from.
constexpr MysteryShop::Offer kPool[] = {
    {6002, 1, kIngot, 30},     {6031, 1, kIngot, 60}, {6101, 2, kBindIngot, 20}, {6201, 2, kBindIngot, 15},
    {406, 10, kSoul, 50},      {4002, 1, kSoul, 80},  {7321, 1, kFeather, 10},   {6027, 1, kIngot, 80},
    {7323, 1, kBindIngot, 25}, {6301, 20, kSoul, 30}, {4011, 1, kFeather, 5},    {1002, 20, kBindIngot, 5},
};
constexpr int kPoolSize = static_cast<int>(std::size(kPool));

std::int64_t serverSeconds(PlayerContext& ctx)
{
    return std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
}

// Takes an amount of a price item, or with `back` gives it back; false when it is not there.
bool settle(PlayerContext& ctx, int needId, int amount, bool back)
{
    Wallet* wallet = ctx.feature<Wallet>();
    Items* items = ctx.feature<Items>();
    if (!wallet || !items) return false;
    if (needId == kIngot || needId == kBindIngot) {
        const Wallet::Kind kind = needId == kIngot ? Wallet::Ingot : Wallet::BindIngot;
        if (back) wallet->give(ctx, kind, amount);
        return back || wallet->spend(ctx, kind, amount);
    }
    return back ? items->give(ctx, needId, amount) : Items::takeFrom(ctx, needId, amount);
}

// Bound ingots first, then ingots, as the client weighs a refresh against all ingots.
bool spendIngotsPreferBound(PlayerContext& ctx, std::int64_t amount)
{
    Wallet* wallet = ctx.feature<Wallet>();
    if (!wallet || wallet->amount(Wallet::BindIngot) + wallet->amount(Wallet::Ingot) < amount) return false;
    const std::int64_t fromBound = std::min(amount, wallet->amount(Wallet::BindIngot));
    if (fromBound > 0) wallet->spend(ctx, Wallet::BindIngot, fromBound);
    if (amount > fromBound) wallet->spend(ctx, Wallet::Ingot, amount - fromBound);
    return true;
}

std::int64_t nextRenewal(std::int64_t now)
{
    return (now / MysteryShop::kRenewSeconds + 1) * MysteryShop::kRenewSeconds;
}

} // namespace

std::array<MysteryShop::Offer, MysteryShop::kOffers> MysteryShop::offersOf(std::int64_t roleId,
                                                                           std::int64_t round)
{
    std::array<Offer, kOffers> out;
    const std::int64_t start = (roleId * 7 + round * 5) % kPoolSize;
    for (int i = 0; i < kOffers; ++i) out[i] = kPool[(start + i) % kPoolSize];
    return out;
}

MysteryShop::State MysteryShop::load(PlayerContext& ctx)
{
    State state;
    const std::int64_t now = serverSeconds(ctx);
    bool found = false;
    if (ctx.store().ensureTables(kSchema))
        ctx.store().withDb([&](sql::Database& db) {
            auto st = db.prepare("SELECT day, refreshes_used, round, bought, renew_at FROM mystery_shops "
                                 "WHERE character_id = ?1");
            st.bind(1, ctx.player.roleId);
            if (!st.step()) return false;
            state = {st.intAt(0), st.intAt(1), st.intAt(2), st.intAt(3), st.intAt(4)};
            found = true;
            return true;
        });
    // A new day gives the refreshes back; the renewal time gives a new round.
    if (!found || state.day != ctx.world.today()) {
        state.day = ctx.world.today();
        state.refreshesUsed = 0;
    }
    if (!found || now >= state.renewAt) {
        if (found) ++state.round;
        state.bought = 0;
        state.renewAt = nextRenewal(now);
        state.renewed = found;
    }
    return state;
}

bool MysteryShop::save(PlayerContext& ctx, const State& s)
{
    return ctx.store().ensureTables(kSchema) && ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT OR REPLACE INTO mystery_shops "
                             "(character_id, day, refreshes_used, round, bought, renew_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        st.bind(1, ctx.player.roleId).bind(2, s.day).bind(3, s.refreshesUsed).bind(4, s.round);
        st.bind(5, s.bought).bind(6, s.renewAt);
        return st.run();
    });
}

void MysteryShop::sendInfo(PlayerContext& ctx, const State& s)
{
    json items = json::array();
    const auto offers = offersOf(ctx.player.roleId, s.round);
    for (int i = 0; i < kOffers; ++i)
        items.push_back({{"id", offers[i].itemId},
                         {"num", offers[i].num},
                         {"needid", offers[i].needId},
                         {"neednum", offers[i].neednum},
                         {"canbuy", (s.bought & (1LL << i)) == 0},
                         {"idx", i + 1}});
    ctx.sendJson(codes::MODULE_ID_RANDOM_SHOP, codes::FUNC_MYSTERY_SHOP_INFO,
                 {{"leftsecond", std::max<std::int64_t>(0, s.renewAt - serverSeconds(ctx))},
                  {"lefttimes", kRefreshesADay - s.refreshesUsed},
                  {"items", items},
                  {"needitems", json::array({{{"id", kToken}, {"num", 1}},
                                             {{"id", kBindIngot}, {"num", kRefreshIngots}}})}});
}

bool MysteryShop::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_RANDOM_SHOP) return false;
    if (funcId == codes::FUNC_MYSTERY_CLOSE_WIN) return true;
    State state = load(ctx);
    if (funcId == codes::FUNC_MYSTERY_REFRESH) {
        refresh(ctx, state);
    } else if (funcId == codes::FUNC_MYSTERY_BUY) {
        buy(ctx, state, request);
    } else if (funcId != codes::FUNC_MYSTERY_SHOP_INFO) {
        return true;
    }
    if (!save(ctx, state)) logError("mystery shop: cannot keep the shop of character ", ctx.player.roleId);
    sendInfo(ctx, state);
    return true;
}

bool MysteryShop::refresh(PlayerContext& ctx, State& state)
{
    // The client's countdown asks at the renewal time: the round is new already, and free.
    if (state.renewed) return true;
    if (state.refreshesUsed >= kRefreshesADay) return false;
    if (!Items::takeFrom(ctx, kToken, 1) && !spendIngotsPreferBound(ctx, kRefreshIngots)) {
        logInfo("mystery shop: character ", ctx.player.roleId, " cannot pay a refresh");
        return false;
    }
    ++state.refreshesUsed;
    ++state.round;
    state.bought = 0;
    return true;
}

bool MysteryShop::buy(PlayerContext& ctx, State& state, const json& request)
{
    const json idx = request.is_object() ? request.value("idx", json()) : json();
    if (!idx.is_number_integer() || idx.get<long long>() < 1 || idx.get<long long>() > kOffers) return false;
    const int i = static_cast<int>(idx.get<long long>()) - 1;
    if (state.bought & (1LL << i)) return false;
    const Offer offer = offersOf(ctx.player.roleId, state.round)[i];
    Items* items = ctx.feature<Items>();
    if (!items || !settle(ctx, offer.needId, offer.neednum, false)) return false;
    if (!items->give(ctx, offer.itemId, offer.num)) {
        settle(ctx, offer.needId, offer.neednum, true); // no room: what was paid goes back
        return false;
    }
    state.bought |= 1LL << i;
    return true;
}

} // namespace devserver
