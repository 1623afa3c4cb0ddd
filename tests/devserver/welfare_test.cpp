// The development welfare centre: the day's sign kept across a restart and paid once,
// make-up days paid in ingots and refused without them, online gifts on the game's
// clock, level gifts behind their level, and a refused claim that changes nothing.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/Welfare.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <chrono>
#include <future>

namespace {

namespace id = tolv::wire::id;
namespace w = devserver::codes::WELFARE;
using devserver::Welfare;
using nlohmann::json;
using tolv::wire::WireMessage;

// The tests share one character, "Welfarer", reached through an in-process link. They read results
// from two sides: the JSON answers the client would get, and the stored items and wallet, so an
// answer that promises a reward without paying it is caught.
class WelfareTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        enter();
    }
    // Can be called again after link_ is dropped: firstEntry_ is true for the first call only, so
    // later calls rejoin the same character instead of making it anew.
    void enter()
    {
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-welfare"), "Welfarer",
                                   firstEntry_);
        firstEntry_ = false;
        ASSERT_TRUE(link_);
    }
    // Sends one JSON request and returns the last matching answer, or null when none came. A
    // negative replyFunc means the answer carries the request's own function number; funds and
    // events answer some requests under another number, which the caller then names. Text that is
    // not JSON gives a discarded value instead of an exception.
    json call(int module, int func, const json& data = json::object(), int replyFunc = -1)
    {
        auto got = link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.dump()}}));
        json last;
        for (const auto& m : got)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "ModuleID") == module &&
                devtest::intOf(m, "FuncID") == (replyFunc < 0 ? func : replyFunc))
                last = json::parse(m.field("JsonData")->asText(), nullptr, false);
        return last;
    }
    // The game's calendar moved on to the given day of next month.
    void toDayOfNextMonth(unsigned day)
    {
        using namespace std::chrono;
        // today() counts days since the epoch, the same count sys_days holds.
        const sys_days today{days(backend_.world()->today())};
        const year_month_day ymd{today};
        // Goes through the first of the month, since adding a month to a late day could name a
        // date that does not exist. With day 10, 31 January becomes 1 January, then 1 February,
        // then 10 February.
        const sys_days target = sys_days{year_month_day{ymd.year() / ymd.month() / 1} + months(1)} + days(day - 1);
        backend_.world()->advanceClock(duration_cast<seconds>(target - today));
    }
    json signChange() { return call(w::MODULE_ID_SIGN, w::Return_ChangeData); }
    // Reads the wallet from the store, not from the running character, so it shows what was really
    // saved. It gives -1 when the character is not in the game, which no real balance in these
    // tests matches.
    std::int64_t ingots()
    {
        const auto role = backend_.world()->onlineRoleId("Welfarer");
        return role ? devserver::Wallet::load(backend_.world()->store(), *role)[devserver::Wallet::Ingot] : -1;
    }

    bool firstEntry_ = true;
    std::unique_ptr<devtest::GameLink> link_;
};

TEST_F(WelfareTest, TheDaysSignPaysOnceAndIsStillSignedAfterARestart)
{
    const json before = signChange();
    ASSERT_EQ(before["havesign"], 0);
    const std::int64_t stones = storedItems(406);
    // One signed day completes no cumulative row, hence 0. A refused sign also answers 0, so the
    // number alone cannot tell the two apart; the change data and the item count do.
    EXPECT_EQ(call(w::MODULE_ID_SIGN, w::Get_Reward)["totalidx"], 0);
    const json after = signChange();
    EXPECT_EQ(after["havesign"], 1);
    EXPECT_EQ(after["signflag"], 2) << "the first day not signed: day 1, bit 2^1";
    EXPECT_EQ(storedItems(406), stones + 1);

    // A second sign the same day is refused and changes nothing.
    EXPECT_EQ(call(w::MODULE_ID_SIGN, w::Get_Reward)["totalidx"], 0);
    // Comparing the whole answer also catches a change in a field the test does not name.
    EXPECT_EQ(signChange(), after);
    EXPECT_EQ(storedItems(406), stones + 1);

    link_.reset();
    restartBackend();
    enter();
    EXPECT_EQ(signChange(), after);
}

TEST_F(WelfareTest, MakeUpDaysCostIngotsCompleteCumulativeRowsAndAreRefusedWithoutTheIngots)
{
    // Moving to another month starts with an empty signflag, and the 10th leaves enough past days
    // to make up.
    toDayOfNextMonth(10);
    json change = signChange();
    ASSERT_EQ(change["curday"], 10);
    ASSERT_EQ(change["signflag"], 0);
    // The sign comes before the balance is read into start, so the sums below hold make-up costs
    // only.
    call(w::MODULE_ID_SIGN, w::Get_Reward);
    // Today's sign went to day 1; the first make-up (day 3) completes the 2-day row.
    const std::int64_t start = ingots();
    EXPECT_EQ(call(w::MODULE_ID_SIGN, w::Get_Config_Or_ReTroactive, {{"day", 3}})["totalidx"], 1);
    EXPECT_EQ(ingots(), start - Welfare::kMakeUpIngots);
    EXPECT_EQ(signChange()["signflag"], (1 << 1) | (1 << 3));
    // Days not missed: a signed one, a future one, none at all.
    for (const json& day : {json(3), json(11), json("x")}) {
        // A refusal answers totalidx 0, as a make-up completing no row might, so the untouched
        // balance is the real proof.
        EXPECT_EQ(call(w::MODULE_ID_SIGN, w::Get_Config_Or_ReTroactive, {{"day", day}})["totalidx"], 0) << day;
        EXPECT_EQ(ingots(), start - Welfare::kMakeUpIngots) << day;
    }
    // Eight missed days at 10 ingots: 80 of the 90 left.
    call(w::MODULE_ID_SIGN, w::One_Key_ReTroactive);
    // Nine payments in all: one for day 3 and eight for days 2 and 4 to 10. Day 10 is today, yet
    // it still counts as missed because today's sign was spent on day 1.
    EXPECT_EQ(ingots(), start - 9 * Welfare::kMakeUpIngots);
    // Bit n stands for day n and bit 0 stays clear, so days 1 to 10 give 2046.
    EXPECT_EQ(signChange()["signflag"], 0b11111111110);

    // Three days on: two missed days after the sign, and ingots for one only.
    backend_.world()->advanceClock(std::chrono::hours(72));
    // On the 13th, days 11, 12 and 13 are open and the sign takes day 11. Days 12 and 13 would
    // cost 20 ingots with 10 left, and the make-up must not settle for one of them.
    call(w::MODULE_ID_SIGN, w::Get_Reward);
    const json held = signChange();
    ASSERT_EQ(held["curday"], 13);
    const std::int64_t stones = storedItems(406);
    call(w::MODULE_ID_SIGN, w::One_Key_ReTroactive);
    EXPECT_EQ(signChange(), held) << "too few ingots: nothing signed";
    EXPECT_EQ(ingots(), start - 9 * Welfare::kMakeUpIngots);
    EXPECT_EQ(storedItems(406), stones);
}

TEST_F(WelfareTest, OnlineGiftsFollowTheGamesClockAndPayOnceADay)
{
    // The threshold and id come from the server's own table, so the test follows a change of the
    // first row's time.
    const auto& first = Welfare::onlineRows().front();
    json change = call(w::MODULE_ID_ONLINE_GIFT, w::Return_ChangeData);
    EXPECT_LT(change["onlinetime"].get<int>(), first.seconds);
    EXPECT_EQ(change["btnflags"][0]["btnflag"], devserver::codes::STATUS_NOT_DRAW);
    const std::int64_t stones = storedItems(406);
    // In this module's claims retcode 0 means paid and 1 refused.
    EXPECT_EQ(call(w::MODULE_ID_ONLINE_GIFT, w::Get_Reward, {{"id", first.id}})["retcode"], 1) << "too early";
    EXPECT_EQ(storedItems(406), stones);

    // Only the game's clock moves, so nothing waits for real; the 5 seconds put the time clearly
    // past the threshold.
    backend_.world()->advanceClock(std::chrono::seconds(first.seconds + 5));
    change = call(w::MODULE_ID_ONLINE_GIFT, w::Return_ChangeData);
    EXPECT_EQ(change["btnflags"][0]["btnflag"], devserver::codes::STATUS_CAN_DRAW);
    // Asked while the gift is open and not yet drawn, the state in which the first tab's dot has
    // to be lit.
    const json dots = call(w::MODULE_ID_ONLINE_GIFT, w::kRedDots);
    EXPECT_EQ(dots[0], (json{{"id", 1}, {"flag", 1}}));
    EXPECT_EQ(call(w::MODULE_ID_ONLINE_GIFT, w::Get_Reward, {{"id", first.id}})["retcode"], 0);
    EXPECT_EQ(storedItems(406), stones + 1);
    EXPECT_EQ(call(w::MODULE_ID_ONLINE_GIFT, w::Get_Reward, {{"id", first.id}})["retcode"], 1) << "once a day";
    EXPECT_EQ(call(w::MODULE_ID_ONLINE_GIFT, w::Return_ChangeData)["btnflags"][0]["btnflag"],
              devserver::codes::STATUS_HAVE_DRAW);

    // Capped at 4500 s, and the time is kept at exit.
    backend_.world()->advanceClock(std::chrono::hours(2));
    // Two hours are 7200 s, well above the cap, so the answer must be the cap itself and not the
    // sum.
    EXPECT_EQ(call(w::MODULE_ID_ONLINE_GIFT, w::Return_ChangeData)["onlinetime"], Welfare::kOnlineCap);
    link_.reset();
    // A new stay without a server restart: the time has to come back from what the last stay left
    // behind, not start again at zero.
    enter();
    EXPECT_EQ(call(w::MODULE_ID_ONLINE_GIFT, w::Return_ChangeData)["onlinetime"], Welfare::kOnlineCap);
    EXPECT_EQ(storedItems(406), stones + 1);
}

TEST_F(WelfareTest, TheTabListLevelRowsAndARefusedLevelClaim)
{
    const json tabs = call(w::MODULE_ID_ONLINE_GIFT, w::Get_Config_Or_ReTroactive);
    ASSERT_TRUE(tabs.is_array());
    EXPECT_EQ(tabs[0]["id"], 1);
    const json level = call(w::MODULE_ID_LEVEL_GIFT, w::Return_ChangeData);
    // There is one flag for each level row, the unreachable ones included.
    ASSERT_EQ(level["btnflags"].size(), Welfare::levelRows().size());
    EXPECT_EQ(level["btnflags"][0], (json{{"btnflag", 0}, {"id", 1}})) << "a new character is below level 10";
    EXPECT_EQ(call(w::MODULE_ID_LEVEL_GIFT, w::Get_Reward, {{"id", 1}})["retcode"], 1);
    // The claim was refused, so the whole answer must equal the one read before it.
    EXPECT_EQ(call(w::MODULE_ID_LEVEL_GIFT, w::Return_ChangeData), level);
}

// The fund: bought once behind the ingots, its rows paid by level; the welfare rows by
// the buyers' count.
TEST_F(WelfareTest, TheFundIsBoughtOnceForIngotsAndItsRowsPayByLevel)
{
    // One request for the fund's state brings several FUNDS_CHANGE answers told apart by gifttype:
    // 1 for the bought fund, 2 for the welfare rows. call() would keep just the last of them, so
    // this picks the page by type and returns null if it is absent.
    auto page = [&](int type) {
        json found;
        auto got = link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", w::MODULE_ID_FUNDS}, {"FuncID", w::Return_ChangeData}, {"JsonData", ""}}));
        for (const auto& m : got)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == w::FUNDS_CHANGE) {
                json c = json::parse(m.field("JsonData")->asText(), nullptr, false);
                if (c["gifttype"] == type) found = c;
            }
        return found;
    };
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::Require_BaseConfig, json::object(), w::FUNDS_CONFIG)["needyb"], Welfare::kFundPrice);
    json fund = page(1);
    EXPECT_EQ(fund["havebuy"], 0);
    EXPECT_EQ(fund["investcount"], Welfare::kSeededBuyers);
    EXPECT_EQ(fund["btnflags"][0]["btnflag"], w::STATUS_NOT_BUY);
    // The seeded buyers open the first welfare rows to everyone.
    const json all = page(2);
    EXPECT_EQ(all["btnflags"][0]["btnflag"], w::STATUS_CAN_DRAW);
    EXPECT_EQ(all["btnflags"][2]["btnflag"], w::STATUS_NOT_DRAW);
    const std::int64_t stones = storedItems(406);
    // This row is paid although the character has not bought the fund. idx counts from 1 while
    // btnflags is read from 0, so idx 1 is btnflags[0].
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_GETREWARD, {{"gifttype", 2}, {"idx", 1}})["retcode"], 0);
    EXPECT_EQ(storedItems(406), stones + 5);
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_GETREWARD, {{"gifttype", 2}, {"idx", 1}})["retcode"], 1) << "once";

    // Too few ingots: refused, nothing kept.
    const std::int64_t ingotsBefore = ingots();
    // The refusal below tests the price only if the character really is short of ingots, so the
    // test stops here otherwise.
    ASSERT_LT(ingotsBefore, Welfare::kFundPrice);
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_BUY)["retcode"], 1);
    EXPECT_EQ(page(1)["havebuy"], 0);
    EXPECT_EQ(ingots(), ingotsBefore);

    const auto role = backend_.world()->onlineRoleId("Welfarer");
    ASSERT_TRUE(role);
    std::promise<void> done;
    // The work is handed to the character's own turn, where its wallet and level may be changed.
    // The ASSERT comes before the wait because a function that was not accepted would never set
    // the promise and the test would hang.
    ASSERT_TRUE(backend_.world()->deliverTo(*role, [&](devserver::PlayerContext& ctx) {
        ctx.feature<devserver::Wallet>()->give(ctx, devserver::Wallet::Ingot, Welfare::kFundPrice);
        // Level 25 lies between the rows for level 20 and level 30, so one row opens and the next
        // stays shut.
        ctx.player.level = 25;
        done.set_value();
    }));
    done.get_future().wait();
    // Clears what the grant pushed to the client before the next request is sent.
    link_->take();
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_BUY)["retcode"], 0);
    // Exactly the price was given, so a return to the earlier balance shows that the full price
    // was taken, once.
    EXPECT_EQ(ingots(), ingotsBefore);
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_BUY)["retcode"], 1) << "bought once";
    fund = page(1);
    EXPECT_EQ(fund["havebuy"], 1);
    EXPECT_EQ(fund["investcount"], Welfare::kSeededBuyers + 1);
    EXPECT_EQ(fund["hotflag"], 1);
    EXPECT_EQ(fund["btnflags"][1]["btnflag"], w::STATUS_CAN_DRAW) << "level 20 reached";
    EXPECT_EQ(fund["btnflags"][2]["btnflag"], w::STATUS_NOT_DRAW) << "level 30 not yet";
    // idx 3 is the level 30 row and is refused even to a buyer; idx 2, the level 20 row, is paid.
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_GETREWARD, {{"gifttype", 1}, {"idx", 3}})["retcode"], 1);
    EXPECT_EQ(call(w::MODULE_ID_FUNDS, w::FUNDS_GETREWARD, {{"gifttype", 1}, {"idx", 2}})["retcode"], 0);
    EXPECT_EQ(page(1)["btnflags"][1]["btnflag"], w::STATUS_HAVE_DRAW);
    // Row idx 2 is fundRows()[1]. The whole BindIngot balance is compared, so this holds only
    // while nothing else in the test pays that currency.
    EXPECT_EQ(devserver::Wallet::load(backend_.world()->store(), *role)[devserver::Wallet::BindIngot],
              Welfare::fundRows()[1].awards[0].second);
}

// VIP packs by VIP level, and the four events from the recharge and spending totals.
TEST_F(WelfareTest, VipPacksFollowTheVipLevelAndTheEventsFollowTheWalletsTotals)
{
    const json packs = call(devserver::codes::MODULE_ID_VIP, w::VIP_REWARD_BASE_INFO);
    ASSERT_TRUE(packs.is_array());
    EXPECT_EQ(packs[0]["vip"], 1);
    json vip = call(devserver::codes::MODULE_ID_VIP, w::VIP_REWARD_CHANGE_INFO);
    EXPECT_EQ(vip["total"], 0);
    EXPECT_EQ(vip["flags"][0]["flag"], devserver::codes::STATUS_NOT_DRAW);
    EXPECT_EQ(call(devserver::codes::MODULE_ID_VIP, w::VIP_REWARD_GET_REWARD, {{"idx", 1}})["retcode"], 1);

    const json base = call(w::MODULE_ID_ACTIVITY_CONSUME_YB, w::Require_BaseConfig, json::object(), w::RECHARGE_CONFIG);
    ASSERT_TRUE(base["entryList"].is_array());
    const int firstGoal = static_cast<int>(Welfare::eventOf(w::MODULE_ID_ACTIVITY_CONSUME_YB)->rows.front().goal);
    auto spending = [&] { return call(w::MODULE_ID_ACTIVITY_CONSUME_YB, w::Return_ChangeData, json::object(), w::RECHARGE_CHANGE); };
    EXPECT_EQ(spending()["value"], 0);
    // The event rows run through 1, 2 and 3 in this test: goal not reached, reward open, reward
    // drawn.
    EXPECT_EQ(spending()["btnflags"][0], (json{{"idx", 1}, {"btnflag", 1}}));

    // Ingots spent in play and a VIP level reached by recharging.
    const auto role = backend_.world()->onlineRoleId("Welfarer");
    ASSERT_TRUE(role);
    std::promise<void> done;
    ASSERT_TRUE(backend_.world()->deliverTo(*role, [&](devserver::PlayerContext& ctx) {
        auto* wallet = ctx.feature<devserver::Wallet>();
        // Giving and then spending the same amount leaves the balance as it was but raises the
        // spending total to the first goal. The total must count the spending alone, not the gift.
        wallet->give(ctx, devserver::Wallet::Ingot, firstGoal);
        wallet->spend(ctx, devserver::Wallet::Ingot, firstGoal);
        wallet->creditRecharge(ctx, 60, 0, 600, [](devserver::sql::Database&) { return true; });
        done.set_value();
    }));
    done.get_future().wait();
    link_->take();
    EXPECT_EQ(spending()["value"], firstGoal);
    EXPECT_EQ(spending()["btnflags"][0]["btnflag"], 2);
    EXPECT_EQ(call(w::MODULE_ID_ACTIVITY_CONSUME_YB, w::RECHARGE_GETREWARD, {{"entryidx", 1}})["retcode"], 0);
    EXPECT_EQ(spending()["btnflags"][0]["btnflag"], 3);
    EXPECT_EQ(call(w::MODULE_ID_ACTIVITY_CONSUME_YB, w::RECHARGE_GETREWARD, {{"entryidx", 1}})["retcode"], 1) << "once";
    // The recharge event and the VIP page below both report 6 after the single credit, while the
    // spending event keeps its own total.
    EXPECT_EQ(call(w::MODULE_ID_ACTIVITY_TOTAL_RECHARGE, w::Return_ChangeData, json::object(), w::RECHARGE_CHANGE)["value"], 6);

    vip = call(devserver::codes::MODULE_ID_VIP, w::VIP_REWARD_CHANGE_INFO);
    EXPECT_EQ(vip["total"], 6);
    EXPECT_EQ(vip["flags"][0]["flag"], devserver::codes::STATUS_CAN_DRAW);
    // The credit reaches the first VIP level only, so the second pack must stay shut.
    EXPECT_EQ(vip["flags"][1]["flag"], devserver::codes::STATUS_NOT_DRAW);
    EXPECT_EQ(call(devserver::codes::MODULE_ID_VIP, w::VIP_REWARD_GET_REWARD, {{"idx", 1}})["retcode"], 0);
    EXPECT_EQ(call(devserver::codes::MODULE_ID_VIP, w::VIP_REWARD_CHANGE_INFO)["flags"][0]["flag"],
              devserver::codes::STATUS_HAVE_DRAW);

    // The spending is kept across stays.
    link_.reset();
    enter();
    EXPECT_EQ(spending()["value"], firstGoal);
}

} // namespace

