// The result dialog of a copy: its buttons and art for a fight and a sweep, the
// tries left, the auto exit and the one answer it gives.
#include "ActivityFixture.h"
#include "engine/ui/Button.h"
#include "programs/Taps.h"
#include "src/app/views/Activity/ActivityFinishView.h"

namespace activitytest {
namespace {

using nlohmann::json;

// Shows the result dialog from a JSON hint and checks what it displays and which answer it sends.
// show hands the dialog its transaction id and data, adds it to the UI and runs the opening
// frames. answers then drains the commit messages, so each call returns only what came since the
// last one. Time is advanced by hand, which lets the tests look at the dialog just before and just
// after the automatic exit.
class FinishView : public ActivityTest {
protected:
    ActivityFinishView* show(const json& hint, long long tranID = 7)
    {
        auto view = ActivityFinishView::create();
        // The id and the data are set before the dialog joins the scene, so the opening frames
        // already run with them.
        view->setTransID(tranID);
        view->setInfoJsonStr(hint.dump());
        dialog = view.get();
        kept = view;
        ui->addChild(view.get());
        advanceFrames(10); // the opening
        return dialog;
    }
    engine::ui::Button* button(const char* name) { return engine::seekChild<engine::ui::Button>(dialog, name); }
    bool visible(const char* name)
    {
        engine::Node* n = engine::seekChild(dialog, name);
        return n && n->isVisible();
    }
    std::vector<long long> answers()
    {
        std::vector<long long> out;
        // The messages must carry transaction 7, the default of show; a test that passes another
        // id would fail here.
        for (const auto& m : take(NetMsgID::CM_TRAN_COMMIT)) {
            EXPECT_EQ(m.field("TranID")->asInt(), 7);
            out.push_back(m.field("Result")->asInt());
        }
        return out;
    }
    static json hint(bool sweep, int status, int leftTimes)
    {
        // The first prize has a count of 120000, which the dialog shortens to 12万. The second uses
        // an item id that the table lacks, so its panel must stay hidden.
        return {{"Status", status},
                {"QuickFinish", sweep},
                {"LeftTimes", leftTimes},
                {"PrizeInfo", json::array({json::array({"强化石", 406, 120000, 2}), json::array({"坏", 99999, 1, 0})})}};
    }
    ActivityFinishView* dialog = nullptr;
    engine::RefPtr<ActivityFinishView> kept; // read after it closed
};

TEST_F(FinishView, AFightWithoutTriesCannotGoAgainAndLeavesByItselfAfterFiveSeconds)
{
    show(hint(false, 0, 0));
    EXPECT_EQ(dialog->getName(), "guide_ActivityFinishView");
    EXPECT_TRUE(dialog->isVisible());
    // No tries are left, so going again is blocked while leaving stays possible.
    EXPECT_FALSE(button("Button_Rechallenge")->isEnabled());
    EXPECT_TRUE(button("Button_Exit")->isEnabled());
    EXPECT_TRUE(visible("ui_activity_challenge_failed_bg"));
    EXPECT_FALSE(visible("ui_activity_challenge_succeeded_bg") || visible("ui_activity_quick_succeeded_bg") ||
                 visible("ProjectNode_1"));
    auto* left = engine::seekChild<engine::ui::Text>(dialog, "Text_LeftTimes");
    EXPECT_EQ(left->getString(), "0");
    EXPECT_EQ(left->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(engine::seekChild<engine::ui::Text>(dialog, "Text_ItemCnt")->getString(), "12万");
    EXPECT_FALSE(visible("Panel_PrizeItemInfo2")) << "an item the table does not hold";
    EXPECT_TRUE(take(NetMsgID::CM_REQ_JSONFUNCTION).empty()) << "only a sweep asks for the counts";

    std::vector<std::string> tips;
    // Held by its own reference because it is read once more after the dialog has left the scene.
    engine::RefPtr<engine::ui::Text> tip(engine::seekChild<engine::ui::Text>(dialog, "Text_AutoExitTip"));
    // Four steps take the text from 4 down to 1 with nothing sent. The fifth sends the leave
    // answer and closes the dialog without writing a 0.
    for (int s = 1; s <= 4; ++s) {
        advanceSeconds(1);
        tips.push_back(tip->getString());
    }
    EXPECT_EQ(tips, (std::vector<std::string>{"4秒后自动退出", "3秒后自动退出", "2秒后自动退出", "1秒后自动退出"}));
    EXPECT_TRUE(answers().empty());
    advanceSeconds(1);
    EXPECT_EQ(answers(), (std::vector<long long>{ActivityFinishView::kResultLeave}));
    EXPECT_EQ(tip->getString(), "1秒后自动退出") << "never 0";
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(FinishView, ASweepShowsItsArtAsksForTheCountsAndItsCloseButtonLeaves)
{
    show(hint(true, 0, 0));
    auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("ModuleID")->asInt(), ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY);
    EXPECT_EQ(sent[0].field("FuncID")->asInt(), MODULE_ACTIVITY_FUNCTION::SEND_CHANGEINFO);
    EXPECT_TRUE(visible("ui_activity_quick_succeeded_bg") && visible("ProjectNode_1"));
    EXPECT_FALSE(visible("ui_activity_challenge_failed_bg"));
    // A sweep swaps the roles of the two buttons. Button_Rechallenge closes the dialog and answers
    // kResultLeave, while Button_Exit sweeps again and answers kResultAgain. With no tries left it
    // is therefore Button_Exit that is disabled.
    EXPECT_EQ(button("Button_Rechallenge")->getTitleText(), "关  闭");
    EXPECT_EQ(button("Button_Exit")->getTitleText(), "再次扫荡");
    EXPECT_FALSE(button("Button_Exit")->isEnabled());
    tour::tapNode(button("Button_Rechallenge"));
    EXPECT_EQ(answers(), (std::vector<long long>{ActivityFinishView::kResultLeave}));
    EXPECT_EQ(dialog->getParent(), nullptr);

    // A new dialog with two tries left, where the sweep-again button can be tapped.
    show(hint(true, 1, 2));
    tour::tapNode(button("Button_Exit"));
    EXPECT_EQ(answers(), (std::vector<long long>{ActivityFinishView::kResultAgain}));
}

TEST_F(FinishView, ATapInTheFifthSecondAnswersOnce)
{
    show(hint(false, 1, 2));
    EXPECT_TRUE(visible("ui_activity_challenge_succeeded_bg") && visible("ProjectNode_1"));
    advanceSeconds(4.7f); // the fifth second, the opening included
    engine::RefPtr<engine::ui::Button> again(button("Button_Rechallenge"));
    tour::tapNode(again.get());
    // Runs past the moment of the automatic exit. A single entry in the answers shows that the tap
    // stopped the leave answer from following it.
    advanceSeconds(2);
    EXPECT_EQ(answers(), (std::vector<long long>{ActivityFinishView::kResultAgain}));
}

} // namespace
} // namespace activitytest
