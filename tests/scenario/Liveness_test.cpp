// The daily liveness on the real client against the real backend: the panel from its
// button lists the day's tasks, kills reported in play finish the first, its claim pays
// the prize into the bag, and the next change record moves the row last.
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Liveness.h"
#include "engine/ui/ListView.h"
#include "programs/Taps.h"
#include "src/app/views/active/DayActiveView.h"
#include "support/GameScenario.h"

#include <future>

namespace {

class Liveness : public testsupport::GameScenario {};

TEST_F(Liveness, KillsFinishATaskWhoseClaimPaysIntoTheBagAndMovesItsRowLast)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    auto stones = [&] { return bagCount(406); };
    const long long before = stones();
    ASSERT_TRUE(waitFor("Button_active")) << tree();
    tap("MainUIView", "Button_active");
    auto* view = static_cast<DayActiveView*>(nullptr);
    ASSERT_TRUE(waitFor([&] {
        view = shown<DayActiveView>("DayActiveView");
        return view && view->rowOrder().size() == devserver::Liveness::tasks().size();
    })) << tree();
    EXPECT_TRUE(waitFor([&] { return textOf("DayActiveView", "text_nessPercent") == "0/100"; }));

    // Five kills, as the world reports them in play.
    std::promise<void> done;
    ASSERT_TRUE(backend().world()->deliverTo(characterId(), [&](devserver::PlayerContext& ctx) {
        for (int i = 0; i < 5; ++i) ctx.broadcast("kill", nlohmann::json::object());
        done.set_value();
    }));
    done.get_future().wait();
    ASSERT_TRUE(waitFor([&] { return shown("btn_lq", shown("layout", shown("listview"))) != nullptr; })) << tree();
    EXPECT_TRUE(waitFor([&] { return textOf("DayActiveView", "text_nessPercent") == "20/100"; }));
    EXPECT_EQ(view->rowOrder().front(), 1) << "the claimable task first";

    tour::tapNode(shown("btn_lq", view));
    ASSERT_TRUE(waitFor([&] { return view->rowOrder().back() == 1; })) << "claimed: last";
    EXPECT_EQ(stones(), before + 2);
}

} // namespace
