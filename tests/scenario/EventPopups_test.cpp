// The cooperative challenge on the real client against the real backend: the event
// button brings it, the pop-up lists the player and a partner, an urge moves the
// partner on, and once the game's clock has let both finish the claim pays the prize
// into the bag and the challenge ends.
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/CoopChallenge.h"
#include "engine/ui/Button.h"
#include "src/app/views/interactionView/LimitTaskView.h"
#include "support/GameScenario.h"

namespace {

using devserver::CoopChallenge;

class EventPopups : public testsupport::GameScenario {};

TEST_F(EventPopups, AnUrgedPartnerAndTheClockFinishTheChallengeAndTheClaimPaysIntoTheBag)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    auto prizes = [&] { return bagCount(CoopChallenge::kAwardItem); };
    const long long before = prizes();

    ASSERT_TRUE(tap("ExtendButtonView_dev_event", "Button_1"));
    ASSERT_TRUE(waitFor([&] { return shown("member_2", shown("LimitTaskView")) != nullptr; })) << tree();
    auto* popup = shown<LimitTaskView>("LimitTaskView");
    EXPECT_TRUE(waitFor([&] { return textOf("LimitTaskView", "text_goal") == "击杀怪物5只"; })) << tree();
    advance(0.4); // slid in
    ASSERT_NE(shown("btn_cyx", shown("member_2", popup)), nullptr) << tree();
    ASSERT_TRUE(tap("member_2", "btn_cyx"));
    ASSERT_TRUE(waitFor([&] { return textOf("member_2", "text_value") == "1/5"; })) << tree();
    EXPECT_EQ(popup->getUrgeCooldown(textOf("member_2", "text_name")), CoopChallenge::kPromptInterval);

    auto* claim = shown<engine::ui::Widget>("btn_lq", popup);
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->isEnabled());
    backend().world()->advanceClock(std::chrono::seconds(CoopChallenge::kPartnerStepSeconds * 4));
    // Closed and opened again, the pop-up asks for the members anew.
    ASSERT_TRUE(tap("LimitTaskView", "btn_close"));
    ASSERT_TRUE(waitFor([&] { return !shown("LimitTaskView"); }));
    ASSERT_TRUE(tap("limitBtn", "btn_limit"));
    ASSERT_TRUE(waitFor([&] { return claim->isEnabled() && shown("LimitTaskView"); })) << tree();
    advance(0.4);

    ASSERT_TRUE(tap("LimitTaskView", "btn_lq"));
    ASSERT_TRUE(waitFor([&] { return !shown("btn_limit") && !shown("LimitTaskView"); })) << tree();
    EXPECT_EQ(prizes(), before + CoopChallenge::kAwardCount);
}

} // namespace
