// The welfare centre on the real client against the real backend: from its button to
// the sign-in tab, today's sign and a paid make-up day shown signed, then an online
// gift claimed once its time has passed on the game's clock, into the bag.
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Welfare.h"
#include "programs/Taps.h"
#include "src/app/Const.h"
#include "src/app/views/reward/AmazingRewardView.h"
#include "support/GameScenario.h"

#include <chrono>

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
