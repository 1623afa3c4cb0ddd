// The server-merge events on the real client against the real backend: the merge button
// opens the panel on its first activity, the all-people gifts page claims the open gifts
// into the bag, and the redrawn page shows them claimed.
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "programs/Taps.h"
#include "src/app/views/Activity/HeFuActivityInfoView.h"
#include "support/GameScenario.h"

namespace {

class MergeEvents : public testsupport::GameScenario {};

TEST_F(MergeEvents, TheGiftsPageClaimsTheOpenGiftsIntoTheBag)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    const long long stones = bagCount(406);
    ASSERT_TRUE(waitFor("Button_hefu")) << tree();
    tap("MainUIView", "Button_hefu");
    auto* view = static_cast<HeFuActivityInfoView*>(nullptr);
    ASSERT_TRUE(waitFor([&] {
        view = shown<HeFuActivityInfoView>("HeFuActivityInfoView");
        return view && shown("activity_2", view);
    })) << tree();
    EXPECT_EQ(view->shownKind(), HeFuActivityInfoView::COMBINE_SERVER_ACTIVITY_ID_DOUBLE_EXP);
    tour::tapNode(shown("activity_2", view));
    auto claim = [&] { return shown<engine::ui::Button>("btn_getAward", view); };
    ASSERT_TRUE(waitFor([&] { return claim() && claim()->isEnabled(); })) << tree();

    tour::tapNode(claim());
    ASSERT_TRUE(waitFor([&] { return claim() && !claim()->isEnabled(); })) << tree();
    EXPECT_EQ(claim()->getTitleText(), "已领取");
    EXPECT_TRUE(waitFor([&] { return bagCount(406) == stones + 5; }));
}

} // namespace
