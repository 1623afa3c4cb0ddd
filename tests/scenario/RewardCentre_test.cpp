// The reward centre on the real client against the real backend: the button of the
// reward group shows the prizes held at entry, "take all" empties the dialog row by
// row, the items reach the bag and the button goes.
#include "devserver/features/RewardCentre.h"
#include "src/app/views/Widget_Reward.h"
#include "support/GameScenario.h"

namespace {

class RewardCentre : public testsupport::GameScenario {};

TEST_F(RewardCentre, TakingAllEmptiesTheDialogRowByRowAndFillsTheBag)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    auto stones = [&] { return bagCount(406); };
    const long long before = stones();
    ASSERT_TRUE(waitFor("Widget_Button_Reward")) << tree();
    ASSERT_TRUE(tap("button_group_reward", "Widget_Button_Reward"));
    ASSERT_TRUE(waitFor([&] {
        auto* dialog = Dlg_Reward::getInstance();
        return dialog && dialog->getRowCount() == devserver::RewardCentre::seeds().size();
    })) << tree();
    ASSERT_TRUE(tap("Dlg_Reward", "btn_recv_auto"));
    ASSERT_TRUE(waitFor([&] { return Dlg_Reward::getInstance() == nullptr; })) << tree();
    EXPECT_FALSE(shown("Widget_Button_Reward"));
    EXPECT_EQ(stones(), before + 8) << "5 and 3 stones of two prizes";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM center_prizes WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

} // namespace
