// The boss timer's list, details and countdown, and the quiz's sub-panels and answers.
#include "ActivityFixture.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "programs/Taps.h"
#include "src/app/views/common/ServerItemInfoView.h"

#include <set>

namespace activitytest {
namespace {

namespace MAF = MODULE_ACTIVITY_FUNCTION;
using nlohmann::json;
using namespace ModuleID;

// Feeds the boss panel from two sources: fixed data in the configuration cache and live times in a
// server reply.
class BossTimer : public ActivityTest {
protected:
    static json times(int n)
    {
        json list = json::array();
        // One entry per hour from 08:05:00 on, so the fourth reads 11:05:00.
        for (int i = 0; i < n; ++i) list.push_back({{"hour", 8 + i}, {"min", 5}, {"sec", 0}});
        return list;
    }
    // Opens the window with one boss per entry of lefts, given in seconds. Above zero the boss is
    // awaited, and below zero it counts as killed. Only the first boss gets refreshTimes entries;
    // the others get one.
    void openOnBosses(const std::vector<double>& lefts, int refreshTimes = 2)
    {
        json base = json::array(), change = json::array();
        for (std::size_t i = 0; i < lefts.size(); ++i) {
            base.push_back({{"ID", 200 + i},
                            {"BossPicID", 1},
                            {"BossLevel", 40},
                            {"ShowName", "首领" + std::to_string(i)},
                            {"MapDesc", "地图"},
                            {"PrizeList", json::array({{{"ItemID", 406}, {"QualityLv", 2}}, {{"ItemID", 99999}}})}});
            // The reply carries no ID: its entries belong to the bosses at the same positions in
            // the base list, so both arrays must grow together.
            change.push_back({{"CreateTime", times(i == 0 ? refreshTimes : 1)}, {"LeftSeconds", lefts[i]}});
        }
        // Both cache entries must be in place before the window opens, as the panel is built from
        // them.
        g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_ACTIVITY_BOSSTIMER});
        g_gameConfCache[ActivityInfoView::baseKey(MODULE_ID_ACTIVITY_BOSSTIMER)] = base;
        open();
        reply(MODULE_ID_ACTIVITY_BOSSTIMER, MAF::SEND_CHANGEINFO, change);
        // Discards the requests made while opening, so that a test sees just those caused by its
        // own steps.
        requests();
    }
    engine::Node* panel() { return centre->activityPanel(MODULE_ID_ACTIVITY_BOSSTIMER); }
    std::string status() { return textOf(panel(), "Text_BossStatus"); }
    engine::Color4B statusColour()
    {
        return engine::seekChild<engine::ui::Text>(panel(), "Text_BossStatus")->getTextColor();
    }
    engine::ui::ListView* bossList() { return engine::seekChild<engine::ui::ListView>(panel(), "ListView_Boss"); }
};

TEST_F(BossTimer, TheStatusCountsDownInTheColourOfItsWaitAndTheTimerStopsWhenNoneWaits)
{
    openOnBosses({601, 1.5, -1}, 6);
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(status(), "00:10:01后刷新！");
    EXPECT_EQ(statusColour(), engine::Color4B(230, 211, 188, 255));
    EXPECT_EQ(textOf(panel(), "Text_BossLevel"), "(40级)");
    EXPECT_TRUE(engine::seekChild(panel(), "Text_RefreshTime4")->isVisible()) << "four of six";
    EXPECT_EQ(textOf(panel(), "Text_RefreshTime4"), "11:05:00");
    auto* prizes = engine::seekChild<engine::ui::ListView>(panel(), "ListView_RewardItems");
    ASSERT_EQ(prizes->getItems().size(), 1u) << "up to the first unknown item";
    tour::tapNode(prizes->getItems()[0]);
    EXPECT_FALSE(all<ServerItemInfoView>().empty()) << "the prize's brief";
    for (auto* brief : all<ServerItemInfoView>()) brief->removeFromParent();
    advanceSeconds(1);
    EXPECT_EQ(status(), "00:10:00后刷新！");
    // The colour changes between 601 and 600 seconds left: ten minutes or less is shown in red.
    EXPECT_EQ(statusColour(), engine::Color4B(255, 0, 0, 255));

    tour::tapNode(bossList()->getItem(1));
    // Half a second is left. The text drops the fraction, but the boss is still waiting and so not
    // yet shown as refreshed.
    EXPECT_EQ(status(), "00:00:00后刷新！") << "1.5 after one tick";
    EXPECT_FALSE(engine::seekChild(panel(), "Text_RefreshTime2")->isVisible());
    advanceSeconds(1);
    // The wait of 1.5 seconds has now been passed by two ticks. A countdown that runs out must end
    // as refreshed, and not be taken for the negative value that means killed.
    EXPECT_EQ(status(), "已刷新！");
    EXPECT_EQ(statusColour(), engine::Color4B(35, 192, 35, 255));
    tour::tapNode(bossList()->getItem(2));
    EXPECT_EQ(status(), "已击杀！");
    EXPECT_EQ(statusColour(), engine::Color4B(255, 0, 0, 255));

    // The first boss still waits 598 s: the countdown runs until it is up.
    advanceSeconds(600);
    tour::tapNode(bossList()->getItem(0));
    EXPECT_EQ(status(), "已刷新！");
    // Selecting bosses and counting down are purely local, so nothing has been sent up to here.
    EXPECT_TRUE(requests().empty());
    tour::tapNode(engine::seekChild(panel(), "Button_Goto"));
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ACTIVITY_BOSSTIMER, MAF::ENTER_ACTIVITY}}));
    EXPECT_FALSE(isOpen());
}

// Two bosses but one entry of times: positions can no longer be matched, so the status stays empty
// while both names are still listed.
TEST_F(BossTimer, ArraysOfDifferentLengthsShowTheListOnly)
{
    g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_ACTIVITY_BOSSTIMER});
    g_gameConfCache[ActivityInfoView::baseKey(MODULE_ID_ACTIVITY_BOSSTIMER)] =
        json::array({{{"ID", 1}, {"ShowName", "甲"}}, {{"ID", 2}, {"ShowName", "乙"}}});
    open();
    reply(MODULE_ID_ACTIVITY_BOSSTIMER, MAF::SEND_CHANGEINFO, json::array({{{"LeftSeconds", 5}}}));
    EXPECT_EQ(bossList()->getItems().size(), 2u);
    EXPECT_EQ(status(), "");
}

// Drives the quiz panel through server records, whose status decides which sub-panel is seen.
class Quiz : public ActivityTest {
protected:
    // Opens the window on the first call only, then discards the requests that opening caused.
    engine::Node* quizPanel()
    {
        g_gameConfCache["activityInfo_panel"] = groups({MODULE_ID_ANSWER_QUESTION});
        if (!centre) open();
        requests();
        return centre->activityPanel(MODULE_ID_ANSWER_QUESTION);
    }
    void question(const json& record) { reply(MODULE_ID_ANSWER_QUESTION, QUESTIONCOPY_FUNCID::FUNC_SEND_QUESTION_INFO, record); }
    // The tag must exist among the panel's direct children, since the result is used without a
    // null check.
    static bool visibleTag(engine::Node* panel, int tag) { return panel->getChildByTag(tag)->isVisible(); }
};

// Status 101 shows sub-panel 1 and status 0 shows sub-panel 2. Status 7 has none, so the one shown
// before must be hidden as well.
TEST_F(Quiz, TheStatusPicksTheSubPanelAndAnUnknownOneHidesThemAll)
{
    engine::Node* panel = quizPanel();
    ASSERT_NE(panel, nullptr);
    question({{"status", 101}, {"needlv", 30}});
    EXPECT_TRUE(visibleTag(panel, 1));
    EXPECT_EQ(textOf(panel, "lab_lv"), "30");
    question({{"status", 0}});
    EXPECT_TRUE(visibleTag(panel, 2) && !visibleTag(panel, 1));
    tour::tapNode(engine::seekChild(panel, "btn_action"));
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ANSWER_QUESTION, QUESTIONCOPY_FUNCID::FUNC_START_ANSWER}}));
    question({{"status", 7}});
    for (int tag = 1; tag <= 4; ++tag) EXPECT_FALSE(visibleTag(panel, tag)) << tag;
}

TEST_F(Quiz, AnswersAreShuffledButTheOneSentIsItsPlaceInChoiceAndOnlyOnce)
{
    engine::Node* panel = quizPanel();
    auto* fourth = engine::seekChild<engine::ui::CheckBox>(panel, "chk_box_4");
    // A marker text: with three answers, the fourth box must not be written to.
    engine::seekChild<engine::ui::Text>(fourth, "txt")->setString("旧");
    // 75 seconds reads as 01:15, and question 3 of 5 as 3/5.
    question({{"status", 1}, {"seq", 3}, {"maxnum", 5}, {"answertime", 75}, {"question", "题目"},
              {"choice", json::array({"甲", "乙", "丙"})}});
    EXPECT_EQ(textOf(panel, "lab_title"), "第3题");
    EXPECT_EQ(textOf(panel, "lab_tips_precess"), "3/5");
    EXPECT_EQ(textOf(panel, "lab_tips_time"), "01:15");
    EXPECT_EQ(textOf(fourth, "txt"), "旧") << "the fourth box is left as it was";
    auto* submit = engine::seekChild<engine::ui::Widget>(panel, "btn_submit");
    EXPECT_FALSE(submit->isEnabled());

    engine::ui::CheckBox* second = nullptr;
    // Shuffling may put the wanted answer in any of the three boxes, so it is found by its text.
    for (int i = 1; i <= 3; ++i) {
        auto* box = engine::seekChild<engine::ui::CheckBox>(panel, "chk_box_" + std::to_string(i));
        if (textOf(box, "txt") == "乙") second = box;
    }
    ASSERT_NE(second, nullptr);
    tour::tapNode(engine::seekChild(second, "touchPanel"));
    EXPECT_TRUE(second->isSelected());
    EXPECT_TRUE(submit->isEnabled());
    tour::tapNode(submit);
    tour::tapNode(submit);
    auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u) << "one submit per question";
    // The answer is the place in the choice array counted from one, whichever box showed it: 乙 is
    // second there, so 2 is sent.
    EXPECT_EQ(json::parse(sent[0].field("JsonData")->asText()), (json{{"seq", 3}, {"answer", 2}}));

    // Goes half a second past the 75 allowed, to show that the clock stops at zero.
    advanceSeconds(75.5f);
    EXPECT_EQ(textOf(panel, "lab_tips_time"), "00:00");
}

// Five answers for four boxes: the fifth is left out before shuffling, so it can never take the
// place of one of the first four.
TEST_F(Quiz, AQuestionWithMoreThanFourAnswersFillsTheFourBoxes)
{
    engine::Node* panel = quizPanel();
    question({{"status", 1}, {"seq", 1}, {"maxnum", 5}, {"answertime", 20}, {"question", "题目"},
              {"choice", json::array({"1", "2", "3", "4", "5"})}});
    std::set<std::string> shownTexts;
    for (int i = 1; i <= 4; ++i)
        shownTexts.insert(textOf(engine::seekChild(panel, "chk_box_" + std::to_string(i)), "txt"));
    // A set ignores the shuffled order, and holding four texts it also proves that no answer
    // appears twice.
    EXPECT_EQ(shownTexts, (std::set<std::string>{"1", "2", "3", "4"}));
}

} // namespace
} // namespace activitytest
