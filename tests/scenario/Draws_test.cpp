// The lucky draws on the real client against the real backend: the gold fortune
// opened from its button, a free draw, its effect and the counts that follow, in
// the panel and in the backend's rows.
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "programs/Taps.h"
#include "support/GameScenario.h"

namespace {

class Draws : public testsupport::GameScenario {
protected:
    // An entry of the treasure menu of the upper buttons.
    void tapTreasureEntry(const std::string& button)
    {
        if (!shown("Button_treasure")) tap("UIRootView", "btn_switch");
        ASSERT_TRUE(waitFor("Button_treasure")) << tree();
        tap("UIRootView", "Button_treasure");
        // The menu's entries take touches once it has opened.
        ASSERT_TRUE(waitFor([&] {
            auto* entry = shown<engine::ui::Widget>(button);
            return entry && entry->isTouchEnabled() && tour::settled(button);
        })) << tree();
        tap("UIRootView", button);
    }
};

TEST_F(Draws, AFreeGoldFortuneDrawFromItsButtonPaysGoldAndCountsInThePanelAndTheBackend)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    tapTreasureEntry("Button_lotteryGold");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return textOf("LotteryGoldView", "free_times") == "3"; })) << tree();
    auto* free = shown<engine::ui::Widget>("free_btn", shown("LotteryGoldView"));
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(waitFor([&] { return free->isEnabled(); }));

    ASSERT_TRUE(tap("LotteryGoldView", "free_btn"));
    ASSERT_TRUE(waitFor([&] { return textOf("LotteryGoldView", "free_times") == "2"; })) << tree();
    EXPECT_FALSE(free->isEnabled());
    EXPECT_EQ(textOf("LotteryGoldView", "time").rfind("00:0", 0), 0u) << textOf("LotteryGoldView", "time");
    EXPECT_EQ(rows("SELECT free_used, draws FROM gold_fortune WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{"1", "1"}}));
    const auto gold = rows("SELECT gold FROM wallets WHERE character_id = ?1", {characterId()});
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_GT(std::stoll(gold[0][0]), 10000) << "the gold won is in the wallet";

    ASSERT_TRUE(tap("LotteryGoldView", "btn_close"));
    EXPECT_TRUE(waitFor([&] { return !shown("LotteryGoldView"); }));
}

} // namespace
