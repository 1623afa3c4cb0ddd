/*
 * Pushes task messages at the tracker and reads back what it built: row names, list height, hint
 * children, scroll offset and selected tab. A row is named after its task id. Because an update
 * rebuilds the rows, cells are looked up again by id after each message instead of being kept. The
 * finger hint also depends on a flag in the user defaults, which outlives the rows.
 */
#include "TaskFixture.h"
#include "core/ui/ClickLinkNodeMsg.h"
#include "core/ui/HTMLLabel.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/roleTask/TaskCell.h"
#include "src/app/views/roleTask/TaskListView.h"

namespace mainscenetest {
namespace {

constexpr int MAIN = TaskType::TASK_TYPE_MAIN, SUB = TaskType::TASK_TYPE_SUB, DAILY = TaskType::TASK_TYPE_DAILY;
constexpr int NUL = TaskState::TASK_STATE_NULL, UNDERWAY = TaskState::TASK_STATE_UNACCEPTABLE,
              ACCEPT = TaskState::TASK_STATE_ACCEPT, DONE = TaskState::TASK_STATE_COMPLETE,
              PASSED = TaskState::TASK_STATE_PASSED;
// Holds a single link, so the link has index 0 and a tap on the row has one possible target.
const std::string kTrace = "去找<a href='npc:0:50:46:老兵'>老兵</a>";

// Has no behaviour of its own; it is the object under which a message listener is registered and
// later removed.
class Probe : public engine::Ref {};

class TaskListViewTest : public TaskTest {
protected:
    TaskListView* tracker() { return find<TaskListView>("TaskListView"); }
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (auto* row : tracker()->getListView()->getItems()) out.push_back(row->getName());
        return out;
    }
    float listHeight() { return tracker()->getListView()->getContentSize().height; }
    // False both when the row lacks the hint and when there is no such row, so a negative check
    // says something about the hint only if the row is known to be listed.
    bool hint(int taskID, int tag)
    {
        TaskCell* cell = tracker()->getCell(taskID);
        return cell && cell->getChildByTag(tag);
    }
    // The key starts with the full player name, so this matches playIn's default name and no
    // other. An unset flag reads as false.
    bool fingerFlag() { return engine::UserDefault::getInstance().getBoolForKey("Abc/2mainTaskIsTouched", false); }
    void tapRow(int taskID)
    {
        TaskCell* cell = tracker()->getCell(taskID);
        ASSERT_NE(cell, nullptr);
        tap(find("touch_layout", cell));
    }
};

TEST_F(TaskListViewTest, RowsAreRebuiltInIdOrderAndTheListGrowsToThreeRows)
{
    // The ids arrive as 30, 12, 25, 20, so neither arrival order nor reverse arrival order would
    // give the expected rows.
    playIn([&] { task(30, SUB, ACCEPT, "三十", kTrace); });
    ASSERT_NE(tracker(), nullptr);
    EXPECT_EQ(rows(), (std::vector<std::string>{"30"}));
    EXPECT_FLOAT_EQ(listHeight(), 71);
    task(12, DAILY, ACCEPT, "十二", kTrace);
    EXPECT_FLOAT_EQ(listHeight(), 142);
    task(25, MAIN, ACCEPT, "二五", kTrace);
    EXPECT_EQ(rows(), (std::vector<std::string>{"12", "25", "30"}));
    // Three rows of 71 would need 213, but the height stops at 177.5, two and a half rows. The
    // cut-off third row remains reachable by scrolling, and a fourth row no longer changes the
    // height.
    EXPECT_FLOAT_EQ(listHeight(), 177.5f);
    task(20, SUB, ACCEPT, "二十", kTrace);
    EXPECT_EQ(rows(), (std::vector<std::string>{"12", "20", "25", "30"}));
    EXPECT_FLOAT_EQ(listHeight(), 177.5f);
    // Each row draws above the rows after it.
    auto items = tracker()->getListView()->getItems();
    // With four rows the z orders run 3, 2, 1, 0 from the top.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->getLocalZOrder(), static_cast<int>(items.size() - 1 - i));
    EXPECT_FLOAT_EQ(items[0]->getContentSize().width, 208);
    EXPECT_FLOAT_EQ(items[0]->getContentSize().height, 71);
    EXPECT_EQ(tracker()->getCell(12)->getNameLabel()->getString(), "[日]十二");
    EXPECT_EQ(tracker()->getCell(20)->getNameLabel()->getString(), "[支]二十");
    EXPECT_EQ(tracker()->getCell(25)->getNameLabel()->getString(), "[主]二五");
}

TEST_F(TaskListViewTest, TheListingRuleDropsFinishedSideTasksAndKeepsAnEmptyMainRow)
{
    // Tasks 3 and 4 each miss one condition for being listed, the state and the name. Task 5 has a
    // type outside the enum, which is no reason to drop it.
    playIn([&] {
        task(1, MAIN, ACCEPT, "主线", kTrace);
        task(2, SUB, ACCEPT, "支线", kTrace);
        task(3, SUB, NUL, "无状态", kTrace);
        task(4, DAILY, ACCEPT, "", kTrace);
        task(5, 9, ACCEPT, "怪类型", kTrace);
    });
    EXPECT_EQ(rows(), (std::vector<std::string>{"1", "2", "5"})) << "no state or no name: not listed";
    auto* odd = tracker()->getCell(5)->getNameLabel();
    EXPECT_EQ(odd->getString(), "怪类型") << "an unknown type shows its bare name";
    EXPECT_EQ(odd->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(tracker()->getCell(1)->getNameLabel()->getTextColor(), engine::Color4B(10, 220, 0, 255));

    // Hints: the accept arrow on an accepted main task, the hand-in arrow on any task to hand in.
    EXPECT_TRUE(hint(1, TaskCell::kAcceptArrowTag));
    EXPECT_FALSE(hint(2, TaskCell::kAcceptArrowTag));
    // param changes the state alone, so the same two rows now swap hints: the main task trades its
    // accept arrow for the hand-in arrow, and the side task gains its first one.
    param(1, DONE, kTrace);
    param(2, DONE, kTrace);
    EXPECT_TRUE(hint(1, TaskCell::kHandInArrowTag));
    EXPECT_FALSE(hint(1, TaskCell::kAcceptArrowTag));
    EXPECT_TRUE(hint(2, TaskCell::kHandInArrowTag));

    // Both updates carry an empty trace. The side task's row disappears, while the main task keeps
    // its row with the name hidden, no trace label and no arrows.
    param(2, PASSED);
    param(1, PASSED);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1", "5"}));
    TaskCell* main = tracker()->getCell(1);
    EXPECT_FALSE(main->getNameLabel()->isVisible());
    EXPECT_EQ(main->getTraceLabel(), nullptr);
    EXPECT_FALSE(hint(1, TaskCell::kHandInArrowTag));
    EXPECT_FALSE(hint(1, TaskCell::kAcceptArrowTag));

    // Unlike the updates above, this is a full record for a task that was never listed and arrives
    // already passed.
    task(7, SUB, PASSED, "早已完成", kTrace);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1", "5"})) << "an unknown passed task leaves the list as it was";
    param(99, ACCEPT, kTrace); // not the player's: dropped by the core
    EXPECT_EQ(rows(), (std::vector<std::string>{"1", "5"}));
}

TEST_F(TaskListViewTest, TheFingerFollowsTheFlagAsItStoodBeforeEachUpdate)
{
    playIn([&] { task(1, MAIN, UNDERWAY, "主线", kTrace); });
    EXPECT_TRUE(fingerFlag());
    EXPECT_TRUE(hint(1, TaskCell::kFingerTag));

    std::vector<std::string> links;
    auto probe = engine::makeRef<Probe>();
    // The listener records the data of each followed link, so a tap that fires twice would show up
    // as an extra entry.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_CLICK_LINK_NODE, probe.get(), [&](int, tolv::MsgObject* m) {
            links.push_back(tolv::msgCast<tolv::LM_ClickLinkNode>(m)->getextData());
        });
    tapRow(1);
    EXPECT_EQ(links, (std::vector<std::string>{"npc:0:50:46:老兵"})) << "a tap follows the trace link";
    EXPECT_FALSE(hint(1, TaskCell::kFingerTag));
    EXPECT_FALSE(fingerFlag());

    // The rows are drawn first and the flag is written afterwards. The tap left the flag false, so
    // this update draws no finger and then sets it to true; the next identical update draws with
    // true and the finger is back.
    param(1, UNDERWAY, kTrace);
    EXPECT_FALSE(hint(1, TaskCell::kFingerTag)) << "drawn with the flag of before the update";
    EXPECT_TRUE(fingerFlag());
    param(1, UNDERWAY, kTrace);
    EXPECT_TRUE(hint(1, TaskCell::kFingerTag));

    // A tap on the link's own words is a tap on the row: followed once, and the finger goes.
    tolv::HTMLLabel* trace = tracker()->getCell(1)->getTraceLabel();
    ASSERT_NE(trace, nullptr);
    // Finds the first piece of laid-out text that belongs to link 0 and taps the middle of its
    // box. The box is in the label's own coordinates and has to be converted to world space for
    // the tap.
    for (const auto& run : trace->getTextLayout().runs)
        if (run.link == 0) {
            const engine::Rect box = trace->boxOf(run);
            tapAt(trace->convertToWorldSpace({box.getMidX(), box.getMidY()}));
            break;
        }
    // One entry from the earlier row tap plus one from this tap. A third would mean that the label
    // and the row had both followed the link.
    EXPECT_EQ(links.size(), 2u);
    EXPECT_FALSE(hint(1, TaskCell::kFingerTag));
    // The callback holds a reference to the local `links`, so it must be unregistered before the
    // test returns.
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_CLICK_LINK_NODE, probe.get());
}

TEST_F(TaskListViewTest, TheScrollIsRememberedOnATapOnly)
{
    playIn([&] {
        for (int id = 1; id <= 5; ++id) task(id, SUB, ACCEPT, "任务" + std::to_string(id), kTrace);
    });
    auto* list = tracker()->getListView();
    // How far the rows are scrolled down from their top.
    auto scrolled = [list] {
        return list->getInnerContainerPosition().y -
               (list->getContentSize().height - list->getInnerContainerSize().height);
    };
    EXPECT_FLOAT_EQ(scrolled(), 0) << "a new tracker shows its first rows";
    list->setInnerContainerPosition({0, list->getInnerContainerPosition().y + 100});
    task(6, SUB, ACCEPT, "任务6", kTrace);
    EXPECT_FLOAT_EQ(scrolled(), 0) << "scrolling alone is not remembered";

    // 213 is three rows of 71, so the view spans 213 to 390.5 and row 5, at 284 to 355, lies fully
    // inside it for the tap. Six rows allow a scroll of up to 426 - 177.5 = 248.5, so the offset
    // is within range.
    list->setInnerContainerPosition({0, list->getInnerContainerPosition().y + 213});
    tapRow(5); // in view at that scroll
    // A seventh row makes the content longer, so 213 is still a possible offset and the rebuild
    // need not clamp it.
    task(7, SUB, ACCEPT, "任务7", kTrace);
    EXPECT_FLOAT_EQ(scrolled(), 213) << "the rebuild returns to the scroll of the tap";
}

TEST_F(TaskListViewTest, TabsFollowTheTreasureHuntAndShowTheTeamPanel)
{
    // Set before playIn, because the tracker picks its first tab while the screen is being built.
    g_gameConfCache["dxdb"] = {{"status", 1}};
    playIn();
    EXPECT_EQ(tracker()->getSelectedTab(), "tab_tips");
    EXPECT_FALSE(find("tab_renwu", tracker())->isVisible());
    EXPECT_TRUE(find("tab_tips", tracker())->isVisible());
    EXPECT_TRUE(find("Activity_Helper", tracker())->isVisible());
    EXPECT_FALSE(tracker()->getListView()->isVisible());

    tap(find("tab_zudui", tracker()));
    EXPECT_EQ(tracker()->getSelectedTab(), "tab_zudui");
    EXPECT_TRUE(find("Dlg_SNS_Team", tracker())->isVisible());
    EXPECT_FALSE(find("Activity_Helper", tracker())->isVisible());

    // The cached status changes before the message goes out, so the two agree by the time the
    // tracker reacts.
    g_gameConfCache["dxdb"] = {{"status", 0}};
    postScriptMsg(LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, nlohmann::json{{"switch", 0}});
    // The team tab was selected at this point. Ending the hunt moves the selection to the task tab
    // all the same and hides the team panel.
    EXPECT_EQ(tracker()->getSelectedTab(), "tab_renwu");
    EXPECT_TRUE(find("tab_renwu", tracker())->isVisible());
    EXPECT_FALSE(find("tab_tips", tracker())->isVisible());
    EXPECT_TRUE(tracker()->getListView()->isVisible());
    EXPECT_FALSE(find("Panel_2", tracker())->isVisible());
}

} // namespace
} // namespace mainscenetest
