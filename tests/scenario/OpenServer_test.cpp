// The opening-days targets on the real client against the real backend: the panel from
// its button shows the first day, kills reported in play reach a target whose row turns
// claimable while the panel shows it, and its claim pays the prizes into the bag and
// marks the row claimed.
#include "devserver/Backend.h"
#include "devserver/Feature.h"
#include "devserver/GameWorld.h"
#include "engine/ui/ListView.h"
#include "programs/Taps.h"
#include "src/app/views/reward/OpenServerRewardView.h"
#include "support/GameScenario.h"

#include <future>

namespace {

class OpenServer : public testsupport::GameScenario {};

TEST_F(OpenServer, KillsReachATargetWhoseClaimPaysIntoTheBag)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    const long long stones = bagCount(406);
    ASSERT_TRUE(waitFor("Button_openServer")) << tree();
    tap("MainUIView", "Button_openServer");
    auto* view = static_cast<OpenServerRewardView*>(nullptr);
    auto row = [&](int k) -> engine::Node* {
        auto* list = view ? shown<engine::ui::ListView>("ListView_1", view) : nullptr;
        return list ? list->getItem(k) : nullptr;
    };
    ASSERT_TRUE(waitFor([&] {
        view = shown<OpenServerRewardView>("OpenServerRewardView");
        return row(1) && shown("btn_qw", row(1)) && shown("day_7", view);
    })) << tree();
    EXPECT_EQ(view->selectedDay(), 1);
    EXPECT_EQ(shown("reward_state", row(0)), nullptr) << "the login target shows no progress";
    EXPECT_TRUE(waitFor([&] { return shown("reward_state", row(1)) != nullptr; }));

    std::promise<void> done;
    ASSERT_TRUE(backend().world()->deliverTo(characterId(), [&](devserver::PlayerContext& ctx) {
        for (int i = 0; i < 5; ++i) ctx.broadcast("kill", nlohmann::json::object());
        done.set_value();
    }));
    done.get_future().wait();
    // The change record of the day follows the target reached.
    ASSERT_TRUE(waitFor([&] { return row(1) && shown("btn_lq", row(1)); })) << tree();

    tour::tapNode(shown("btn_lq", row(1)));
    ASSERT_TRUE(waitFor([&] { return row(1) && shown("btn_ylq", row(1)); })) << tree();
    EXPECT_TRUE(waitFor([&] { return bagCount(406) == stones + 3; }));
}

} // namespace
