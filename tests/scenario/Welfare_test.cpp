// The welfare centre on the real client against the real backend: from its button to
// the sign-in tab, today's sign and a paid make-up day shown signed, then an online
// gift claimed once its time has passed on the game's clock, into the bag; and the
// fund bought and paid at a level.
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/Welfare.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "programs/Taps.h"
#include "src/app/Const.h"
#include "src/app/views/reward/AmazingRewardView.h"
#include "support/GameScenario.h"

#include <chrono>
#include <future>

namespace {

class Welfare : public testsupport::GameScenario {};

TEST_F(Welfare, SignTodayMakeUpADayAndClaimAnOnlineGiftIntoTheBag)
{
    // The game's calendar on the 10th of next month: days before today to make up.
    {
        using namespace std::chrono;
        const sys_days today{days(backend().world()->today())};
        const year_month_day ymd{today};
        const sys_days tenth = sys_days{year_month_day{ymd.year() / ymd.month() / 1} + months(1)} + days(9);
        backend().world()->advanceClock(duration_cast<seconds>(tenth - today));
    }
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("Button_greatReward")) << tree();
    tap("MainUIView", "Button_greatReward");
    AmazingRewardView* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        view = shown<AmazingRewardView>("AmazingRewardView");
        return view && shown("tab_3", view);
    })) << tree();

    tour::tapNode(shown("tab_3", view));
    auto cell = [&](int day) { return shown("day_" + std::to_string(day), view); };
    auto marked = [&](int day, const char* mark) {
        engine::Node* c = cell(day);
        return c && shown(mark, c) != nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return view->highlightedDay() == 1 && marked(2, "buqian"); })) << tree();

    // Today's sign goes to the highlighted day.
    tour::tapNode(cell(1));
    ASSERT_TRUE(waitFor([&] { return marked(1, "gou"); })) << tree();
    EXPECT_EQ(view->buqianNum(), 9) << "days 2 to 10 are left to make up";

    // Day 3 made up for ingots, after the question.
    tour::tapNode(cell(3));
    ASSERT_TRUE(waitFor([] { return tour::findVisibleMessageBox() != nullptr; })) << tree();
    tour::tapNode(tour::confirmButtonOf(tour::findVisibleMessageBox()));
    ASSERT_TRUE(waitFor([&] { return marked(3, "gou"); })) << tree();
    EXPECT_EQ(rows("SELECT count(*) FROM welfare_claims WHERE module = 10 AND row BETWEEN 1 AND 31", {}).at(0).at(0), "2");

    // The first online gift once its time has passed.
    const long long before = bagCount(406);
    backend().world()->advanceClock(std::chrono::seconds(devserver::Welfare::onlineRows().front().seconds + 5));
    tour::tapNode(shown("tab_1", view));
    engine::Node* claim = nullptr;
    ASSERT_TRUE(waitFor([&] {
        engine::Node* online = view->contentOf(ModuleID::MODULE_ID_ONLINE_GIFT);
        claim = online && online->isVisible() ? shown("btn_lq", online) : nullptr;
        return claim != nullptr;
    })) << tree();
    tour::tapNode(claim);
    ASSERT_TRUE(waitFor([&] { return shown("yilingqu", view->contentOf(ModuleID::MODULE_ID_ONLINE_GIFT)) != nullptr; }))
        << tree();
    EXPECT_TRUE(waitFor([&] { return bagCount(406) == before + 1; }));
}

} // namespace

namespace {

class WelfareFund : public testsupport::GameScenario {};

// The fund bought behind its question for the character's own ingots, then its first
// level row paid in bound ingots, kept claimed after a restart of the backend.
TEST_F(WelfareFund, BuyTheFundAndTakeALevelPayment)
{
    // A character of level 12 (set between stays: the level-ups' guides stay out of
    // the way) given the fund's price in ingots.
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::int64_t role = characterId();
    signOut();
    ASSERT_TRUE(backend().world()->store().setCharacterLevel(role, 12));
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    std::promise<void> ready;
    ASSERT_TRUE(backend().world()->deliverTo(role, [&](devserver::PlayerContext& ctx) {
        ctx.feature<devserver::Wallet>()->give(ctx, devserver::Wallet::Ingot, devserver::Welfare::kFundPrice);
        ready.set_value();
    }));
    ready.get_future().wait();
    const auto purse = [&] { return devserver::Wallet::load(backend().world()->store(), role); };
    const auto before = purse();

    ASSERT_TRUE(waitFor("Button_greatReward")) << tree();
    tap("MainUIView", "Button_greatReward");
    AmazingRewardView* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        view = shown<AmazingRewardView>("AmazingRewardView");
        return view && shown("tab_4", view);
    })) << tree();
    tour::tapNode(shown("tab_4", view));
    auto content = [&] { return view->contentOf(ModuleID::MODULE_ID_FUNDS); };
    auto buy = [&] { return content() ? shown<engine::ui::Button>("btn_buy", content()) : nullptr; };
    ASSERT_TRUE(waitFor([&] { return buy() && buy()->getTitleText() == "立即购买"; })) << tree();
    tour::tapNode(buy());
    ASSERT_TRUE(waitFor([] { return tour::findVisibleMessageBox() != nullptr; })) << tree();
    tour::tapNode(tour::confirmButtonOf(tour::findVisibleMessageBox()));
    ASSERT_TRUE(waitFor([&] { return buy()->getTitleText() == "已购买"; })) << tree();
    EXPECT_EQ(purse()[devserver::Wallet::Ingot], before[devserver::Wallet::Ingot] - devserver::Welfare::kFundPrice);

    // Level 10 reached: the first row pays; level 20 not yet: the second waits.
    auto row = [&](int k) { return shown<engine::ui::ListView>("ListView_1", content())->getItem(k); };
    auto claim = [&](int k) { return engine::seekChild<engine::ui::Button>(row(k), "btn_lq"); };
    ASSERT_TRUE(waitFor([&] { return claim(0)->isVisible() && claim(0)->isTouchEnabled(); })) << tree();
    EXPECT_FALSE(claim(1)->isTouchEnabled());
    tour::tapNode(claim(0));
    ASSERT_TRUE(waitFor([&] { return shown("btn_ylq", row(0)) != nullptr; })) << tree();
    EXPECT_EQ(purse()[devserver::Wallet::BindIngot],
              before[devserver::Wallet::BindIngot] + devserver::Welfare::fundRows().front().awards.front().second);

    signOut();
    restartBackend();
    EXPECT_EQ(rows("SELECT count(*) FROM welfare_claims WHERE character_id = ?1 AND module = 28", {role}).at(0).at(0), "2")
        << "the purchase and the first row";
}

} // namespace
