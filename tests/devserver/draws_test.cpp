// The lucky draws as a client reaches them in the game, on a fixed draw seed and
// the game's calendar moved by the test: counts, prices, free times and
// critical draws, kept over a restart and reset with the day.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServers.h"
#include "devserver/features/GoldFortune.h"
#include "devserver/features/HeroLottery.h"
#include "devserver/features/TreasureDraw.h"
#include "devserver/features/TurnTable.h"
#include "devserver/features/Wallet.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <map>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
namespace gold = devserver::codes::LOTTERY_GOLD_FUNCID;
namespace turn = devserver::codes::TURNTABLE_FUNCID;
namespace hero = devserver::codes::LOTTERY_HERO_FUNCID;
namespace luck = devserver::codes::EQUIP_LUCK_DRAW_FUNCID;
using devtest::clientMessage;
using devtest::intOf;
using nlohmann::json;
using tolv::wire::WireMessage;

// Plays one character, "Drawer", through an in-process link and turns each module call into its
// JSON replies. Money values seen on the way stay in gold_ and ingots_, and the calendar's total
// shift stays in shift_ so that a new backend can be moved to the same day.
class DrawsTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data_.path().empty());
        start();
    }
    void start()
    {
        devserver::Options o = options();
        // enterGame hands messages to the server handlers directly, so these tests need no game
        // sockets.
        o.tcpGameServers = false;
        startBackend(o);
        // The seed belongs to the world, so it is set again for each world that a start creates.
        backend_.world()->setDrawSeed(7);
        // A new world starts on the real time: the test's calendar goes on where it was.
        backend_.world()->advanceClock(std::chrono::seconds(shift_));
    }
    void restart()
    {
        // Each start sets the calendar's time of day again: the clock goes on from where it
        // was, not back by the time the steps before the restart took.
        const auto was = backend_.world()->now();
        // Dropping the link tells its session that the client left, which has to happen while the
        // server still runs.
        game_.reset();
        backend_.stop();
        start();
        const auto now = backend_.world()->now();
        // The difference is rounded up to whole seconds, so the new clock never ends up behind the
        // old one: 2.3 seconds back moves it 3 forward. The correction is not added to shift_,
        // which holds only what the test asked for.
        if (now < was) backend_.world()->advanceClock(std::chrono::ceil<std::chrono::seconds>(was - now));
    }
    void play(bool create = true)
    {
        // The same device and name are used each time. After a restart the character already
        // exists, so tests pass false for create.
        game_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("draws"), "Drawer",
                                   create);
        // A failure returns only from play(), which is why each test checks HasFatalFailure after
        // calling it.
        ASSERT_TRUE(game_);
    }
    void advance(std::int64_t seconds)
    {
        // The sum is replayed by start(): after two days' advance it is 172800 seconds, and a
        // restarted world is moved by all of it at once.
        shift_ += seconds;
        backend_.world()->advanceClock(std::chrono::seconds(seconds));
    }

    struct Reply {
        int func;
        json data;
    };
    // The JSON replies of the module to one call, in order, and the last gold value sent.
    std::vector<Reply> call(int module, int func, const json& data = nullptr)
    {
        // Null data is sent as an empty text, not as the JSON word null.
        const auto mail = game_->send(clientMessage(
            id::CM_REQ_JSONFUNCTION,
            {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.is_null() ? std::string() : data.dump()}}));
        std::vector<Reply> replies;
        // Replies of other modules are left out. Money changes are picked from the same mail; if
        // several come the last one counts, and if none comes the earlier value stays.
        for (const auto& m : mail) {
            if (m.id == id::SM_ACK_JSONFUNCTION && intOf(m, "ModuleID") == module)
                replies.push_back({static_cast<int>(intOf(m, "FuncID")),
                                   json::parse(m.field("JsonData")->asText(), nullptr, false)});
            if (m.id == id::SM_INTVALUE_CHANGED && intOf(m, "Type") == codes::INTVALUE_GOLD) gold_ = intOf(m, "Value");
            if (m.id == id::SM_INTVALUE_CHANGED && intOf(m, "Type") == codes::INTVALUE_GAMEGOLD)
                ingots_ = intOf(m, "Value");
        }
        return replies;
    }
    json goldRecord()
    {
        const auto replies = call(codes::MODULE_ID_DRAW_GOLD, gold::Return_ChangeData);
        // The last record is the one that holds after the call.
        return replies.empty() ? json() : replies.back().data;
    }
    // A draw's result record (null when refused) and, in `record`, the change record after it.
    json goldDraw(int func, json* record = nullptr)
    {
        const auto replies = call(codes::MODULE_ID_DRAW_GOLD, func);
        // The result stays null unless a reply carries the number of the call itself, and this is
        // how a refusal shows. The record is written only when one arrives; otherwise the caller's
        // variable keeps its earlier content.
        json result;
        for (const Reply& r : replies) {
            if (r.func == func) result = r.data;
            if (r.func == gold::Return_ChangeData && record) *record = r.data;
        }
        return result;
    }

    // The wheel's answer to one call of that function.
    json wheel(int func)
    {
        for (const Reply& r : call(codes::MODULE_ID_TURNTABLE, func))
            if (r.func == func) return r.data;
        return nullptr;
    }
    std::unique_ptr<devtest::GameLink> game_;
    // Both stay at -1 until a call() brings a change. The messages sent on entering the game are
    // not read for them, so -1 proves that no draw has touched the money yet.
    std::int64_t gold_ = -1;
    std::int64_t ingots_ = -1;
    std::int64_t shift_ = 0;
};

using devserver::HeroLottery;

// Adds the hero draws, and direct access to the store for ingots and hero cards. toDay goes
// through advance(), so the chosen day is in shift_ and survives a restart.
class HeroLotteryTest : public DrawsTest {
protected:
    // Moves the calendar on to the next day whose number leaves that rest by the discount cycle.
    void toDay(std::int64_t rest)
    {
        while (backend_.world()->today() % HeroLottery::kDiscountDayEvery != rest) advance(24 * 3600);
    }
    // The result's entries (null when refused) and, in `record`, the change record after it.
    json heroDraw(int func, json* record = nullptr)
    {
        json result;
        for (const Reply& r : call(codes::MODULE_ID_LUCK_DRAW, func)) {
            // Both single numbers are accepted whichever draw was asked for, because a ten-draw is
            // answered under the single draw's number with ten entries.
            if (r.func == hero::Single_Gold_Lottery || r.func == hero::Single_YB_Lottery) result = r.data["drawitems"];
            if (r.func == hero::Return_ChangeData && record) *record = r.data;
        }
        return result;
    }
    json heroRecord()
    {
        const auto replies = call(codes::MODULE_ID_LUCK_DRAW, hero::Return_ChangeData);
        return replies.empty() ? json() : replies.back().data;
    }
    // Signed out, the character's ingots set in the store, and in the game again.
    void setIngots(std::int64_t ingots)
    {
        // The restart ends the session first, so the store is changed while the character is out
        // of the game, and play(false) then enters with the new amount.
        restart();
        // The WHERE true is needed by SQLite's parser: without it, the ON after the SELECT could
        // be read as a join condition. A wallet that already exists changes only its ingots, while
        // a new one also gets the starting gold and bound gold.
        backend_.world()->store().withDb([&](devserver::sql::Database& db) {
            // The wallet keeps no row before its first change.
            auto st = db.prepare("INSERT INTO wallets (character_id, gold, bind_gold, ingot, bind_ingot) "
                                 "SELECT id, ?2, ?3, ?1, 0 FROM characters WHERE true "
                                 "ON CONFLICT(character_id) DO UPDATE SET ingot = ?1");
            st.bind(1, ingots).bind(2, devserver::Wallet::kStart[devserver::Wallet::Gold]);
            st.bind(3, devserver::Wallet::kStart[devserver::Wallet::BindGold]);
            return st.run();
        });
        play(false);
    }
    std::int64_t heroStatus(int heroId)
    {
        // -1 means that no card of this hero is stored. The query goes by hero alone, not by
        // character.
        std::int64_t status = -1;
        backend_.world()->store().withDb([&](devserver::sql::Database& db) {
            auto st = db.prepare("SELECT status FROM hero_cards WHERE hero_id = ?1");
            st.bind(1, std::int64_t{heroId});
            if (st.step()) status = st.intAt(0);
        });
        return status;
    }
};

TEST_F(HeroLotteryTest, FreeDrawsComeBackByTheirTimesAndPaidDrawsTakeTheirPrices)
{
    // A rest of 1 is not a discount day, so both discount prices in the first record are 0.
    toDay(1);
    play();
    ASSERT_FALSE(HasFatalFailure());
    // at(0) throws when no reply came, so a silent server fails the test instead of reading past
    // the end.
    EXPECT_EQ(call(codes::MODULE_ID_LUCK_DRAW, hero::Require_BaseConfig).at(0).data,
              json({{"golddraw", {{"OneNeedGold", HeroLottery::kOneGold}, {"TenNeedGold", HeroLottery::kTenGold}}},
                    {"ybdraw", {{"OneNeedYB", HeroLottery::kOneIngot}, {"TenNeedYB", HeroLottery::kTenIngot}}}}));
    // A ybmustleft of 9 means nine ordinary ingot draws before the guaranteed tenth. Zero waiting
    // seconds mean that a free draw is ready now.
    EXPECT_EQ(heroRecord(), json({{"ybmustleft", 9}, {"onediscountyb", 0}, {"tendiscountyb", 0}, {"discountinfo", ""},
                                  {"goldfreetimes", 5}, {"goldfreesec", 0}, {"ybfreetimes", 1}, {"ybfreesec", 0}}));

    json record;
    ASSERT_EQ(heroDraw(hero::Single_Gold_Lottery, &record).size(), 1u);
    EXPECT_EQ(gold_, -1) << "the free draw costs nothing";
    EXPECT_EQ(record["goldfreetimes"], 4);
    // The five seconds allow for real time passing between the draw and its record.
    EXPECT_GE(record["goldfreesec"].get<std::int64_t>(), HeroLottery::kGoldFreeGapSeconds - 5);
    // Before its time the single gold draw is paid; ten are always paid, answered as singles.
    ASSERT_EQ(heroDraw(hero::Single_Gold_Lottery).size(), 1u);
    const auto start = devserver::Wallet::kStart;
    const json ten = heroDraw(hero::Ten_Gold_Lottery, &record);
    ASSERT_EQ(ten.size(), 10u);
    for (const json& entry : ten) EXPECT_FALSE(entry.contains("heroid")) << entry;
    // The two paid draws together cost more than the bound gold, so it is used up and only the
    // rest comes out of the plain gold.
    EXPECT_EQ(gold_, start[devserver::Wallet::Gold] -
                         (HeroLottery::kOneGold + HeroLottery::kTenGold - start[devserver::Wallet::BindGold]))
        << "bound gold goes first";

    // The free ingot draw, then one paid out of the 100 ingots, then too few.
    ASSERT_EQ(heroDraw(hero::Single_YB_Lottery, &record).size(), 1u);
    EXPECT_GE(record["ybfreesec"].get<std::int64_t>(), HeroLottery::kIngotFreeGapSeconds - 5);
    // The free ingot draw counts towards the hero card as well: 9 becomes 8.
    EXPECT_EQ(record["ybmustleft"], 8);
    ASSERT_EQ(heroDraw(hero::Single_YB_Lottery).size(), 1u);
    // The single price takes all 100 ingots, so the next draw has to fail for lack of money. The
    // counter went from 8 to 7 with this draw and stays there.
    EXPECT_EQ(ingots_, 0);
    EXPECT_TRUE(heroDraw(hero::Single_YB_Lottery, &record).is_null());
    EXPECT_EQ(record["ybmustleft"], 7) << "a refused draw is not counted";

    restart();
    play(false);
    ASSERT_FALSE(HasFatalFailure());
    const json kept = heroRecord();
    // Of the gold draws made so far only the first was free. Paid draws leave the free times
    // alone, so 4 are left.
    EXPECT_EQ(kept["goldfreetimes"], 4);
    EXPECT_EQ(kept["ybmustleft"], 7);
    EXPECT_GT(kept["ybfreesec"].get<std::int64_t>(), 0);

    // Five free gold draws a day, ten minutes apart; a new day brings them back.
    for (int draw = 2; draw <= HeroLottery::kGoldFreePerDay; ++draw) {
        advance(HeroLottery::kGoldFreeGapSeconds);
        ASSERT_EQ(heroDraw(hero::Single_Gold_Lottery, &record).size(), 1u) << draw;
    }
    EXPECT_EQ(record["goldfreetimes"], 0);
    // With no free draws left the wait is -1, not 0, since 0 would mean that one is ready.
    EXPECT_EQ(record["goldfreesec"], -1) << "none pending";
    advance(24 * 3600);
    EXPECT_EQ(heroRecord()["goldfreetimes"], 5);
}

TEST_F(HeroLotteryTest, TheTenthIngotDrawBringsAHeroCardThroughTheHeroesAtTheDaysDiscount)
{
    // A rest of 0 is the discount day. The restart inside setIngots comes back to that day through
    // shift_.
    toDay(0);
    play();
    ASSERT_FALSE(HasFatalFailure());
    setIngots(2000);
    ASSERT_FALSE(HasFatalFailure());
    const json offer = heroRecord();
    EXPECT_EQ(offer["onediscountyb"], HeroLottery::kOneIngotDiscount);
    EXPECT_EQ(offer["tendiscountyb"], HeroLottery::kTenIngotDiscount);
    EXPECT_FALSE(offer["discountinfo"].get<std::string>().empty());

    json record;
    const json ten = heroDraw(hero::Ten_YB_Lottery, &record);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ingots_, 2000 - HeroLottery::kTenIngotDiscount);
    // The ten draws go through one whole cycle: nine ordinary ones bring the counter from 9 to 0,
    // the tenth gives the card, and it starts again at 9.
    EXPECT_EQ(record["ybmustleft"], 9);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_FALSE(ten[i].contains("heroid")) << i;
    // Index 9 is the tenth entry, the only one that names a hero.
    ASSERT_TRUE(ten[9].contains("heroid")) << ten[9];
    EXPECT_EQ(ten[9]["id"], HeroLottery::kHeroCardItem);
    const int heroId = ten[9]["heroid"].get<int>();
    // The status is read from the store, which shows that the card took effect there and not only
    // in the reply.
    EXPECT_EQ(heroStatus(heroId), codes::kHeroRecruited) << "the won hero is recruited";
    EXPECT_GT(storedItems(ten[0]["id"].get<int>()), 0) << "the items are in the bag";
}

using devserver::GoldFortune;

// The wait for the next free draw, allowing for real seconds passing meanwhile.
bool aboutTheGap(const json& seconds)
{
    // The type is checked first, because get() would throw on a missing or non-numeric value.
    return seconds.is_number_integer() && seconds.get<std::int64_t>() <= GoldFortune::kFreeGapSeconds &&
           seconds.get<std::int64_t>() >= GoldFortune::kFreeGapSeconds - 5;
}

TEST_F(DrawsTest, GoldFortuneCountsFreeTimesPricesAndCriticalDraws)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(call(codes::MODULE_ID_DRAW_GOLD, gold::Require_BaseConfig).at(0).data,
              json({{"MinVip", GoldFortune::kMinVip}}));
    // Four ordinary draws come before the critical fifth. Free and ingot draws share this one
    // counter, while their times of the day are counted apart.
    EXPECT_EQ(goldRecord(),
              json({{"critleft", 4}, {"freetimes", 3}, {"freesec", 0}, {"ybtimes", 2}, {"needyb", 20}}));

    json record;
    const json first = goldDraw(gold::Free_Lottery_Gold, &record);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["iscrit"], 0);
    const std::int64_t won = first["gold"].get<std::int64_t>();
    EXPECT_GE(won, GoldFortune::kGoldLow);
    EXPECT_LE(won, GoldFortune::kGoldHigh);
    // gold_ comes from the server's money message, so this compares the announced win with the
    // wallet's new value.
    EXPECT_EQ(gold_, devserver::Wallet::kStart[devserver::Wallet::Gold] + won) << "the gold went into the wallet";
    EXPECT_EQ(record["freetimes"], 2);
    EXPECT_TRUE(aboutTheGap(record["freesec"])) << record;
    EXPECT_EQ(record["critleft"], 3);

    // Too soon for the next free draw: only the record answers.
    EXPECT_TRUE(goldDraw(gold::Free_Lottery_Gold, &record).is_null());
    // The refused draw uses up no free time, so the count is still 2.
    EXPECT_EQ(record["freetimes"], 2);
    // Draws two and three each wait out the full gap. They bring the free times to 0 and critleft
    // from 3 to 1.
    for (int draw = 2; draw <= GoldFortune::kFreePerDay; ++draw) {
        advance(GoldFortune::kFreeGapSeconds);
        EXPECT_TRUE(goldDraw(gold::Free_Lottery_Gold).is_object()) << draw;
    }

    // Two ingot draws at rising prices out of the 100 ingots a character starts with.
    EXPECT_TRUE(goldDraw(gold::YB_Lottery_Gold, &record).is_object());
    EXPECT_EQ(record["needyb"], 30);
    // Free draws one to three and this ingot draw make four, so the next one is critical.
    EXPECT_EQ(record["critleft"], 0) << "the next draw is the fifth";
    const json fifth = goldDraw(gold::YB_Lottery_Gold, &record);
    ASSERT_TRUE(fifth.is_object());
    EXPECT_EQ(fifth["iscrit"], 1);
    // A critical win is an ordinary one times the factor, so its least value is the low bound
    // times that factor.
    EXPECT_GE(fifth["gold"].get<std::int64_t>(), GoldFortune::kGoldLow * GoldFortune::kCritFactor);
    EXPECT_EQ(record["ybtimes"], 0);
    // The two draws cost 20 and 30, which leaves 50 ingots. The refusal therefore comes from the
    // daily limit and not from the price.
    EXPECT_TRUE(goldDraw(gold::YB_Lottery_Gold).is_null()) << "no ingot draws left";

    restart();
    play(false);
    ASSERT_FALSE(HasFatalFailure());
    const json kept = goldRecord();
    EXPECT_EQ(kept["freetimes"], 0);
    EXPECT_EQ(kept["ybtimes"], 0);
    // The critical draw has started the next round of five, and the restart keeps that count.
    EXPECT_EQ(kept["critleft"], 4);
    // The gap after the third free draw is still running although no free times are left; unlike
    // the hero draw's record, this one goes on showing the wait.
    EXPECT_TRUE(aboutTheGap(kept["freesec"])) << kept;

    advance(24 * 3600);
    const json nextDay = goldRecord();
    EXPECT_EQ(nextDay["freetimes"], 3);
    EXPECT_EQ(nextDay["ybtimes"], 2);
    // The price rises within a day only and is back at its first step on the next.
    EXPECT_EQ(nextDay["needyb"], 20);
}

TEST_F(DrawsTest, AnIngotDrawWithTooFewIngotsIsRefused)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    // 100 ingots pay the 20 and 30 of two days and nothing of the third.
    for (int day = 0; day < 2; ++day, advance(24 * 3600)) {
        EXPECT_TRUE(goldDraw(gold::YB_Lottery_Gold).is_object());
        EXPECT_TRUE(goldDraw(gold::YB_Lottery_Gold).is_object());
    }
    json record;
    EXPECT_TRUE(goldDraw(gold::YB_Lottery_Gold, &record).is_null());
    EXPECT_EQ(record["ybtimes"], 2) << "a refused draw is not counted";
}

using devserver::TurnTable;

TEST_F(DrawsTest, AWheelSpinKeepsItsPrizePendingUntilOneClaimGrantsIt)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(wheel(turn::FUN_DRAW_ITEMS), json({{"retcode", TurnTable::kNothingPending}})) << "no spin, no prize";
    const json record = wheel(turn::FUN_CHG_INFO);
    EXPECT_EQ(record["leftsec"], 0);
    // The counter gives the spins still to come before the guaranteed one, so a fresh character
    // stands one below the full cycle.
    EXPECT_EQ(record["mustleft"], TurnTable::kMustEvery - 1);
    EXPECT_EQ(record["onediscountyb"], TurnTable::kDiscountPrice);

    const json spin = wheel(turn::FUN_START_TURN);
    ASSERT_TRUE(spin.contains("idx")) << spin;
    const int slot = spin["idx"].get<int>();
    ASSERT_GE(slot, 1);
    // The first spin is not the guaranteed one, so it has to land below that slot.
    ASSERT_LT(slot, TurnTable::kMustSlot);
    // The slot numbers sent to the client start at 1 and the table at 0: slot 3 is kSlots[2].
    const TurnTable::Prize prize = TurnTable::kSlots[slot - 1];
    EXPECT_EQ(spin["itemid"], prize.itemId);
    EXPECT_EQ(wheel(turn::FUN_START_TURN), spin) << "the pending prize again, not a second spin";
    EXPECT_GT(wheel(turn::FUN_CHG_INFO)["leftsec"].get<std::int64_t>(), 0) << "the free spin is used";

    // The pending prize outlasts a restart and is granted once.
    const std::int64_t before = storedItems(prize.itemId);
    restart();
    play(false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(wheel(turn::FUN_DRAW_ITEMS), json({{"retcode", TurnTable::kGranted}}));
    EXPECT_EQ(storedItems(prize.itemId), before + prize.count);
    EXPECT_EQ(wheel(turn::FUN_DRAW_ITEMS), json({{"retcode", TurnTable::kNothingPending}}));
    // The second claim finds nothing pending and leaves the stored count as it was.
    EXPECT_EQ(storedItems(prize.itemId), before + prize.count);
}

TEST_F(DrawsTest, WheelSpinsArePaidWithIngotsAtTheDaysDiscountThenRefused)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wheel(turn::FUN_START_TURN).contains("idx")); // the free spin
    // A prize has to be claimed before the next spin; otherwise the server would answer with the
    // same prize again and take no payment.
    wheel(turn::FUN_DRAW_ITEMS);
    ASSERT_TRUE(wheel(turn::FUN_START_TURN).contains("idx"));
    EXPECT_EQ(ingots_, 100 - TurnTable::kDiscountPrice);
    wheel(turn::FUN_DRAW_ITEMS);
    EXPECT_FALSE(wheel(turn::FUN_CHG_INFO).contains("onediscountyb")) << "one discounted spin a day";
    ASSERT_TRUE(wheel(turn::FUN_START_TURN).contains("idx"));
    // The discount is used up, so the third spin costs the full price.
    EXPECT_EQ(ingots_, 100 - TurnTable::kDiscountPrice - TurnTable::kIngotPrice);
    wheel(turn::FUN_DRAW_ITEMS);
    EXPECT_EQ(wheel(turn::FUN_START_TURN), json({{"retcode", TurnTable::kCannotPay}}));
    // A refused spin leaves no prize behind to claim.
    EXPECT_EQ(wheel(turn::FUN_DRAW_ITEMS), json({{"retcode", TurnTable::kNothingPending}}));
}

TEST_F(DrawsTest, EveryTenthWheelSpinLandsOnTheGuaranteedGem)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    for (int spin = 1; spin <= TurnTable::kMustEvery; ++spin) {
        // With a cycle of ten this reads 9 before the first spin and 0 before the tenth.
        EXPECT_EQ(wheel(turn::FUN_CHG_INFO)["mustleft"], TurnTable::kMustEvery - spin);
        const json result = wheel(turn::FUN_START_TURN);
        // Comparing the two conditions checks both directions: the tenth spin lands on the slot,
        // and none of the nine before it does.
        EXPECT_EQ(result["idx"] == TurnTable::kMustSlot, spin == TurnTable::kMustEvery) << spin;
        EXPECT_EQ(wheel(turn::FUN_DRAW_ITEMS)["retcode"], TurnTable::kGranted);
        // Waiting out the gap makes each spin a free one, so the test does not depend on ingots.
        advance(TurnTable::kFreeGapSeconds);
    }
}

using devserver::TreasureDraw;

class TreasureDrawTest : public DrawsTest {
protected:
    // The replies to one treasure call, by function id (the last of each).
    std::map<int, json> treasure(int func, const json& data = nullptr)
    {
        // A number that was not answered gives null through operator[], which also adds it to the
        // map. Tests that must tell a missing reply from an empty one use count() or at().
        std::map<int, json> byFunc;
        for (const Reply& r : call(codes::MODULE_ID_EQUIP_LUCK_DRAW, func, data)) byFunc[r.func] = r.data;
        return byFunc;
    }
    json score() { return treasure(luck::FUN_CHG_INFO)[luck::FUN_CHG_INFO]["drawscore"]; }
    // A bag item's recognition id, from the store; 0 when the bag has none.
    std::int64_t recogOf(int itemId)
    {
        std::int64_t recog = 0;
        backend_.world()->store().withDb([&](devserver::sql::Database& db) {
            // place = 0 limits the search to the bag, whereas storedItems counts all places. With
            // several items of the kind, one of them is returned.
            auto st = db.prepare("SELECT recog_id FROM items WHERE item_id = ?1 AND place = 0");
            st.bind(1, std::int64_t{itemId});
            if (st.step()) recog = st.intAt(0);
        });
        return recog;
    }
};

TEST_F(TreasureDrawTest, DrawsArePaidTicketsFirstThenAtTheDaysPricesAndTheScoreOutlastsARestart)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    const json base = treasure(luck::FUN_BASE_INFO)[luck::FUN_BASE_INFO];
    EXPECT_EQ(base["ShowItems"].size(), 24u);
    EXPECT_EQ(base["SrcOneNeedYB"], TreasureDraw::kOnePrice);
    EXPECT_EQ(base["SrcTenNeedYB"], TreasureDraw::kTenPrice);
    const json record = treasure(luck::FUN_CHG_INFO)[luck::FUN_CHG_INFO];
    EXPECT_EQ(record["drawscore"], 0);
    EXPECT_EQ(record["onediscountyb"], TreasureDraw::kOneDiscount);
    EXPECT_EQ(record["tendiscountyb"], TreasureDraw::kTenDiscount);
    EXPECT_TRUE(record["discountinfo"].is_string());
    EXPECT_FALSE(treasure(luck::FUN_DRAW_HISTORY)[luck::FUN_DRAW_HISTORY].empty()) << "the cast's draws";

    // No ticket: the ticket draw is refused with no items and costs nothing.
    auto replies = treasure(luck::FUN_ITEM_DRAW);
    // Here a refusal is an empty list of items, not a missing reply, and no change record comes
    // with it.
    EXPECT_EQ(replies[luck::FUN_ITEM_DRAW], json({{"drawitems", json::array()}}));
    EXPECT_FALSE(replies.count(luck::FUN_CHG_INFO));
    // The ten-draw is beyond the 100 ingots a character starts with.
    EXPECT_EQ(treasure(luck::FUN_YB_TENDRAW)[luck::FUN_YB_TENDRAW]["drawitems"], json::array());

    replies = treasure(luck::FUN_YB_DRAW);
    const json drawn = replies[luck::FUN_YB_DRAW]["drawitems"];
    ASSERT_EQ(drawn.size(), 1u);
    // The first single ingot draw of the day is charged at the discount price.
    EXPECT_EQ(ingots_, 100 - TreasureDraw::kOneDiscount);
    EXPECT_EQ(replies[luck::FUN_CHG_INFO]["drawscore"], TreasureDraw::kScorePerDraw);
    EXPECT_FALSE(replies[luck::FUN_CHG_INFO].contains("onediscountyb")) << "one discounted draw a day";
    // The newest draw is at the end of the history, under the character's name.
    EXPECT_EQ(replies[luck::FUN_DRAW_HISTORY].back(),
              json({{"Name", "Drawer"}, {"ItemID", drawn[0]["id"]}}));
    // At least the drawn number, because the character may have owned some of the item before.
    EXPECT_GE(storedItems(drawn[0]["id"].get<int>()), drawn[0]["num"].get<std::int64_t>());
    EXPECT_EQ(treasure(luck::FUN_YB_DRAW)[luck::FUN_YB_DRAW]["drawitems"], json::array()) << "20 ingots left";

    restart();
    play(false);
    ASSERT_FALSE(HasFatalFailure());
    // The draw that was refused for want of ingots added nothing, so the score is still that of
    // one draw.
    EXPECT_EQ(score(), TreasureDraw::kScorePerDraw);
    EXPECT_FALSE(treasure(luck::FUN_CHG_INFO)[luck::FUN_CHG_INFO].contains("onediscountyb"));
    advance(24 * 3600);
    EXPECT_EQ(treasure(luck::FUN_CHG_INFO)[luck::FUN_CHG_INFO]["onediscountyb"], TreasureDraw::kOneDiscount);
    // The history is kept to a fixed length, however many draws were added to it.
    EXPECT_LE(treasure(luck::FUN_DRAW_HISTORY)[luck::FUN_DRAW_HISTORY].size(),
              static_cast<std::size_t>(TreasureDraw::kHistoryLength));
}

TEST_F(TreasureDrawTest, AnExchangeNeedsTheScoreAndAnAcceptedItemOfThePlayersOwnBag)
{
    play();
    ASSERT_FALSE(HasFatalFailure());
    const json shop = treasure(luck::FUN_SHOW_SCORE_SHOP)[luck::FUN_SHOW_SCORE_SHOP];
    ASSERT_EQ(shop["ShopList"].size(), TreasureDraw::shop().size());
    EXPECT_TRUE(shop["RuleInfo"].is_string());

    // Entry 2 (200 score) takes a bronze sword or a Shura blade.
    const auto exchange = [&](int id, std::int64_t recog) {
        return treasure(luck::FUN_SCORE_EXCHANGE_ITEM, {{"id", id}, {"itemRecogId", recog}});
    };
    // The sword would be accepted, but the score is still 0, so the exchange stops at the score.
    EXPECT_EQ(exchange(2, recogOf(2001))[luck::FUN_SCORE_EXCHANGE_ITEM]["retcode"], TreasureDraw::kScoreShort);
    EXPECT_EQ(exchange(99, 0)[luck::FUN_SCORE_EXCHANGE_ITEM]["retcode"], TreasureDraw::kUnknownEntry);
    // The text is sent as a JSON string. It is valid JSON without an id, and the answer is the
    // same as for an unknown entry.
    EXPECT_EQ(treasure(luck::FUN_SCORE_EXCHANGE_ITEM, "not an object")[luck::FUN_SCORE_EXCHANGE_ITEM]["retcode"],
              TreasureDraw::kUnknownEntry);

    // The score is written straight into the store; the restart that follows makes the new world
    // work from that row.
    backend_.world()->store().withDb([&](devserver::sql::Database& db) {
        return db
            .prepare("INSERT OR REPLACE INTO treasure_draw (character_id, score, draws, one_discount_day, "
                     "ten_discount_day) SELECT id, 500, 0, -1, -1 FROM characters WHERE name = 'Drawer'")
            .run();
    });
    restart();
    play(false);
    ASSERT_FALSE(HasFatalFailure());
    // Recognition ids are the bag's own: one it does not hold, an item of another kind, none.
    for (std::int64_t recog : {std::int64_t{987654}, recogOf(2014), std::int64_t{0}})
        EXPECT_EQ(exchange(2, recog)[luck::FUN_SCORE_EXCHANGE_ITEM]["retcode"], TreasureDraw::kNotHandedIn) << recog;
    // None of the three failed hand-ins may cost any score.
    EXPECT_EQ(score(), 500);

    const std::int64_t sword = recogOf(2001);
    const auto replies = exchange(2, sword);
    // The map is const here, so at() is used; it also throws if a reply is missing.
    EXPECT_EQ(replies.at(luck::FUN_SCORE_EXCHANGE_ITEM)["retcode"], TreasureDraw::kExchanged);
    // 500 less the entry's 200.
    EXPECT_EQ(replies.at(luck::FUN_CHG_INFO)["drawscore"], 300);
    EXPECT_EQ(replies.at(luck::FUN_SCORE_EXCHANGE_HISTORY).back(), json({{"Name", "Drawer"}, {"ItemID", 2016}}));
    EXPECT_EQ(storedItems(2016), 1);
    // The bag may hold another sword of the kind, so the test asks for a different id rather than
    // for none.
    EXPECT_NE(recogOf(2001), sword) << "the handed-in sword is gone";
    // Without a hand-in: the score alone.
    EXPECT_EQ(exchange(8, 0).at(luck::FUN_CHG_INFO)["drawscore"], 290);
}

} // namespace
