/*
 * Follows a task window from its talk pages to the answer dialog and on to the click sent to the
 * server. Both views occupy the same place in the in-game root, so at most one of them is up and
 * the page view is replaced by the answer dialog. Turning or skipping pages sends nothing; the
 * answer dialog's button sends the task id with the transaction id of the window that started it.
 * Closing the view for another reason, such as a running guide, sends no click.
 */
#include "TaskFixture.h"
#include "core/game/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/views/roleTask/TaskStateView.h"
#include "src/app/views/roleTask/TaskTalkView.h"

namespace mainscenetest {
namespace {

constexpr int MAIN = TaskType::TASK_TYPE_MAIN;
constexpr int UNDERWAY = TaskState::TASK_STATE_UNACCEPTABLE, ACCEPT = TaskState::TASK_STATE_ACCEPT,
              DONE = TaskState::TASK_STATE_COMPLETE;

class TaskTalkViewTest : public TaskTest {
protected:
    // talk and answer read the same pointer, and the cast tells which view is up. Each returns
    // null if the other view, or none, is shown.
    TaskTalkView* talk() { return dynamic_cast<TaskTalkView*>(ui->getTaskRewardOrTalkView()); }
    TaskStateView* answer() { return dynamic_cast<TaskStateView*>(ui->getTaskRewardOrTalkView()); }
    // Dereferences the result of talk(), so the pages must be up when this is called.
    std::string speaker() { return find<engine::ui::Text>("Text_1", talk())->getString(); }
    std::string portrait(engine::Node* view)
    {
        auto* sprite = dynamic_cast<engine::ui::Sprite*>(find("portrait", view));
        return sprite ? sprite->getResourceName() : "<none>";
    }
    // The task id travels in the window's `param` field. `trans` is the number that clicks()
    // should later show next to that id.
    void window(int taskID, long long trans = 500) { openWindow(ClientWindowType::cwTaskPanel, "", 9, taskID, trans); }
    // Pairs of task id and transaction id, in the order they were sent.
    std::vector<std::pair<long long, long long>> clicks()
    {
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : take(NetMsgID::CM_TASK_CLICK)) {
            auto click = tolv::CM_TaskClick::fromWire(m);
            out.emplace_back(click->getTaskID(), click->getTransID());
        }
        return out;
    }
};

// The second page is the player's; the others name an NPC and its icon. First and last share icon
// 1, while page 2 differs from both, so a test can tell which page the speaker came from.
const std::vector<TaskTest::Page> kFourPages = {
    {"第一页", "老兵", 1}, {"第二页", "0", 0}, {"第三页", "仓库管理员", 2}, {"第四页", "老兵", 1}};

TEST_F(TaskTalkViewTest, PagesShowTheirSpeakersAndHandOverToTheAnswerDialog)
{
    playIn([&] { task(5, MAIN, ACCEPT, "主线", "", kFourPages); });
    window(5);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(speaker(), "老兵");
    EXPECT_EQ(portrait(talk()), "image/ui/NpcIcon/1.png");
    tapAt({480, 600}); // anywhere outside the buttons turns the page
    EXPECT_EQ(speaker(), "Abc") << "the player, up to the first \"/\" of the name";
    EXPECT_EQ(portrait(talk()), "image/ui/NpcIcon/2_2.png") << "sex, then career";
    // The pages stand at index 1 after the tap outside. Two presses lead to index 3, the last
    // page, and the third press hands over.
    tap(find("Button_2", talk()));
    tap(find("Button_2", talk()));
    EXPECT_EQ(talk()->getPageIndex(), 3);
    tap(find("Button_2", talk()));
    ASSERT_NE(answer(), nullptr) << "the last page hands over";
    EXPECT_EQ(answer()->getTalkerIcon(), 1);
    EXPECT_EQ(answer()->getTransID(), 500);
    EXPECT_TRUE(clicks().empty()) << "only the answer dialog's button answers";
    EXPECT_EQ(find<engine::ui::Button>("Button_1", answer())->getTitleText(), "接受任务");
    // One press does three things: it sends the click, closes the dialog, and adds the notice with
    // the accept animation to the root under tag 0.
    tap(find("Button_1", answer()));
    EXPECT_EQ(clicks(), (std::vector<std::pair<long long, long long>>{{5, 500}}));
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), nullptr);
    EXPECT_NE(ui->getChildByTag(0), nullptr) << "the accept animation plays";
    EXPECT_EQ(ui->getChildByTag(0)->getLocalZOrder(), TaskStateView::kAnimationZOrder);
    // Long enough for the animation to run out; the notice then removes itself.
    advanceSeconds(1.1f);
    EXPECT_EQ(ui->getChildByTag(0), nullptr) << "the notice leaves when its animation ends";
}

TEST_F(TaskTalkViewTest, SkipKeepsTheSpeakerOfThePageShownAndAGoneTaskClosesThePages)
{
    playIn([&] {
        task(5, MAIN, DONE, "主线", "", kFourPages);
        task(6, MAIN, ACCEPT, "一页", "", {{"只有一页", "老兵", 3}});
    });
    window(5);
    tapAt({480, 600});
    // Clearing the requests after the window is open makes entry 0 the first sound asked for by
    // the skip, not one from opening or turning pages.
    tolv::AudioManager::getInstance()->clearRequests();
    // Button_1 is the skip button on the pages, but the answering button on the answer dialog, so
    // what a tap on it does depends on which view is up.
    tap(find("Button_1", talk()));
    ASSERT_NE(answer(), nullptr);
    EXPECT_EQ(answer()->getTalkerIcon(), 0) << "page 2 is the player's";
    EXPECT_EQ(portrait(answer()), "image/ui/NpcIcon/2_2.png");
    EXPECT_EQ(find<engine::ui::Button>("Button_1", answer())->getTitleText(), "完成任务");
    ASSERT_FALSE(tolv::AudioManager::getInstance()->getRequests().empty());
    EXPECT_EQ(tolv::AudioManager::getInstance()->getRequests()[0].path, "sound/104.mp3");
    EXPECT_TRUE(clicks().empty());

    // One page: the first tap hands over.
    window(6);
    ASSERT_NE(talk(), nullptr);
    tapAt({480, 600});
    ASSERT_NE(answer(), nullptr);
    EXPECT_EQ(answer()->getTalkerIcon(), 3);

    // The task goes away while its pages are shown: they close without the dialog.
    window(5);
    // Removed after the pages are up, so the missing task is noticed on the page turn and not when
    // the window opens.
    tolv::MainPlayerModel::getInstance()->removeTaskData(5);
    tapAt({480, 600});
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), nullptr);
}

TEST_F(TaskTalkViewTest, TheAnswerDialogShowsAtMostFiveRewardsWithTheirCounts)
{
    // Seven gifts for five slots: the last two must vanish. The first five cover a count of 1, a
    // count large enough to be shortened, an item id with no icon, and two plain counts.
    std::vector<Gift> seven = {{1001, 1, 0}, {2001, 100000, 1}, {999999, 3, 2}, {3001, 2, 0},
                               {1002, 5, 0}, {1001, 9, 0},      {1001, 9, 0}};
    playIn([&] {
        task(5, MAIN, DONE, "主线", "", {{"", "老兵", 1}}, seven);
        task(6, MAIN, UNDERWAY, "无奖励", "", {{"", "老兵", 1}});
    });
    window(5, 700);
    ASSERT_NE(answer(), nullptr) << "an empty first page opens the answer dialog at once";
    int shown = 0;
    for (int i = 1; i <= 5; ++i) shown += find("equip_bg_" + std::to_string(i), answer())->isVisible();
    EXPECT_EQ(shown, 5);
    // Searches below one slot rather than the whole dialog, because the count labels share one
    // name and a wider search could return another slot's label.
    auto countOf = [&](int slot) {
        auto* label = find<engine::ui::Label>("rewardCount", find("equip_bg_" + std::to_string(slot), answer()));
        return label ? label->getString() : "<none>";
    };
    EXPECT_EQ(countOf(1), "<none>") << "a count of 1 shows none";
    // 万 is ten thousand, so 100000 becomes 100000 / 10000 = 10万.
    EXPECT_EQ(countOf(2), "10万");
    EXPECT_EQ(find("rewardIcon", find("equip_bg_3", answer())), nullptr) << "an unknown item has no icon";
    EXPECT_EQ(countOf(4), "2");

    // A task in another state: the layout's title, and the button still answers, without animation.
    window(6, 701);
    ASSERT_NE(answer(), nullptr);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(find("equip_bg_" + std::to_string(i), answer())->isVisible());
    EXPECT_EQ(find<engine::ui::Button>("Button_1", answer())->getTitleText(), "确定");
    const std::size_t children = ui->getChildren().size();
    tap(find("Button_1", answer()));
    EXPECT_EQ(clicks(), (std::vector<std::pair<long long, long long>>{{6, 701}}));
    // The dialog leaves and nothing takes its place. Had an animation notice been added, the
    // number of children would have stayed the same.
    EXPECT_EQ(ui->getChildren().size(), children - 1);
}

TEST_F(TaskTalkViewTest, NeitherViewStaysWhileAGuideRuns)
{
    playIn([&] { task(5, MAIN, ACCEPT, "主线", "", kFourPages); });
    View_Guide::getInstance()->setForcedGuideShown(true);
    // The main scene drops task windows during a guide; a view opened anyway goes too.
    ui->addTaskTalkView(TaskTalkView::create(tolv::SM_OpenWindow::create().get()).get());
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), nullptr);
    ui->addTaskStateView(TaskStateView::create(ACCEPT, 5, 1, 9).get());
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), nullptr);
    EXPECT_TRUE(clicks().empty());
}

} // namespace
} // namespace mainscenetest
