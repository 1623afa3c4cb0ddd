// The arena result dialog as the UI root opens it for the server's transaction: its
// face from the hint, the one answer by button or by the 5-second countdown.
#include "ArenaFixture.h"
#include "src/app/views/Arena/ArenaFinishView.h"

namespace mainscenetest {
namespace {

// Each test pushes a transaction through result(), lets time pass or taps a button, and compares
// the answers read from commits(). That call empties the record, so a second check finds only
// later answers. A dialog leaves its parent once it has answered; the tests therefore hold it in a
// RefPtr and can still inspect it afterwards.
class ArenaFinishTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        playIn();
    }
    // The hint goes in as raw text, which lets a test send an unreadable one. The dialog is
    // searched among the UI root's direct children, the last match winning; null means that none
    // opened. The pointer is not owned.
    ArenaFinishView* result(long long id, const std::string& hint)
    {
        auto tran = tolv::SM_AddTran::create();
        tran->setTranID(id);
        tran->setTranType(TranType::tranScriptUse1);
        tran->setHint(hint);
        push(*tran);
        advanceFrames(1);
        ArenaFinishView* found = nullptr;
        for (auto& c : ui->getChildren())
            if (auto* view = dynamic_cast<ArenaFinishView*>(c.get())) found = view;
        return found;
    }
    using Commits = std::vector<std::pair<long long, long long>>;
};

// Quality 4 and the amount 100000 are chosen for their display: the frame number is the quality
// plus one, and the amount is shortened to 10万.
constexpr const char* kWon =
    R"({"IsSuccess": true, "LeftTimes": 3, "PrizeInfo": [{"id": 146, "qualityLv": 4, "num": 100000}, {"id": 140, "qualityLv": 0, "num": 2000}]})";

TEST_F(ArenaFinishTest, UntouchedItCountsDownAndLeavesOnTheFifthTick)
{
    engine::RefPtr<ArenaFinishView> view(result(41, kWon));
    ASSERT_NE(view, nullptr);
    const std::string layoutTip = textOf(view.get(), "Text_AutoExitTip");
    EXPECT_TRUE(visible(view.get(), "ui_succeeded_bg"));
    EXPECT_FALSE(visible(view.get(), "ui_failed_bg"));
    EXPECT_TRUE(visible(view.get(), "ProjectNode_1"));
    Node* first = engine::seekChild(view.get(), "Panel_PrizeItemInfo1");
    EXPECT_EQ(frameOf(first, "Image_Quality"), "img_equipQuality_5.png");
    // The item id is padded to four digits in the picture's name, so 146 becomes 0146.
    EXPECT_EQ(frameOf(first, "Image_ItemIcon"), "ui_itm0146.png");
    EXPECT_EQ(textOf(first, "Text_ItemCnt"), "10万");
    EXPECT_TRUE(widget(view.get(), "Button_Rechallenge")->isEnabled());
    EXPECT_EQ(textOf(view.get(), "Text_AutoExitTip"), layoutTip) << "the layout's text before the first tick";
    // The first four ticks show 4, 3, 2 and 1 and must send nothing. The text never reaches 0, as
    // the fifth tick answers and closes.
    for (int shown = 4; shown >= 1; --shown) {
        advanceSeconds(1.0f);
        EXPECT_EQ(textOf(view.get(), "Text_AutoExitTip"), std::to_string(shown) + ArenaFinishView::kAutoExitSuffix);
        EXPECT_TRUE(commits().empty());
    }
    advanceSeconds(1.0f);
    EXPECT_EQ(commits(), (Commits{{41, ArenaFinishView::kResultLeave}}));
    EXPECT_EQ(view->getParent(), nullptr);
}

TEST_F(ArenaFinishTest, ALeaveOrAgainAnswersOnceAndTheTimerSendsNothingMore)
{
    const struct {
        const char* button;
        long long answer;
    } cases[] = {{"Button_Exit", ArenaFinishView::kResultLeave}, {"Button_Rechallenge", ArenaFinishView::kResultAgain}};
    long long id = 50;
    for (const auto& c : cases) {
        // The id grows with every case, 51 and then 52, so an answer for the wrong transaction
        // would show up.
        engine::RefPtr<ArenaFinishView> view(result(++id, kWon));
        ASSERT_NE(view, nullptr);
        // Two ticks pass first, so the tap falls into a running countdown.
        advanceSeconds(2.0f);
        tap(widget(view.get(), c.button));
        EXPECT_EQ(commits(), (Commits{{id, c.answer}})) << c.button;
        EXPECT_EQ(view->getParent(), nullptr);
        // Together with the two seconds before, this runs past the fifth tick, where a countdown
        // still alive would send a second answer.
        advanceSeconds(6.0f);
        EXPECT_TRUE(commits().empty()) << c.button;
    }
}

TEST_F(ArenaFinishTest, DefeatNoChallengesLeftAndAnUnreadableHint)
{
    // Only one prize is listed, so the second prize panel has nothing to show.
    engine::RefPtr<ArenaFinishView> lost(
        result(61, R"({"IsSuccess": false, "LeftTimes": 0, "PrizeInfo": [{"id": 146, "qualityLv": 2, "num": 5}]})"));
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(visible(lost.get(), "ui_failed_bg"));
    EXPECT_FALSE(visible(lost.get(), "ui_succeeded_bg"));
    EXPECT_FALSE(visible(lost.get(), "ProjectNode_1"));
    EXPECT_EQ(textOf(lost.get(), "Text_LeftTimes"), "0");
    EXPECT_EQ(colourOf(lost.get(), "Text_LeftTimes"), arena::kRed);
    EXPECT_FALSE(widget(lost.get(), "Button_Rechallenge")->isEnabled());
    EXPECT_FALSE(visible(lost.get(), "Panel_PrizeItemInfo2")) << "a missing prize hides its panel";
    tap(widget(lost.get(), "Button_Exit"));
    EXPECT_EQ(commits(), (Commits{{61, ArenaFinishView::kResultLeave}}));

    // The hint cannot be parsed, but the dialog must still open: the transaction needs its answer
    // whatever the hint holds.
    engine::RefPtr<ArenaFinishView> odd(result(62, "{not json"));
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(widget(odd.get(), "Button_Rechallenge")->isEnabled()) << "the layout's defaults";
    // A little over five seconds, so that the fifth tick is certainly included.
    advanceSeconds(5.05f);
    EXPECT_EQ(commits(), (Commits{{62, ArenaFinishView::kResultLeave}})) << "still answers";
}

} // namespace
} // namespace mainscenetest
