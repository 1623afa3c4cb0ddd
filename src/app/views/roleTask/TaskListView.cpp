/*
 * Lists the player's tasks as rows sorted by ID and switches between that list, the team view and
 * the tips view. onEnter subscribes to the messages, loads the layout the first time, collects the
 * tasks and builds the rows; onExit empties the list again, while the layout stays for the next
 * enter. Three containers describe the same rows and must change together: entries() holds the
 * order, allTaskID the known IDs and taskCell the borrowed cell pointers. An update for a known
 * task redraws or removes its row, and one for a new task rebuilds the list.
 */
#include "src/app/views/roleTask/TaskListView.h"

#include "core/game/MainPlayerModel.h"
#include "core/game/TaskBook.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Activity/Activity_Helper.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/roleTask/TaskCell.h"
#include "src/app/views/sns/Dlg_SNS_Team.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;

namespace {
// The entry list is static and outlives any one view, so the module's callback empties it.
const ModuleRegistry::Registrar kModule("app/views/roleTask/TaskListView",
                                        [] { TaskListView::entries().clear(); });

constexpr const char* kTabs[] = {"tab_renwu", "tab_zudui", "tab_tips"};
constexpr int kClickSound = 104;

int tabNumber(const std::string& tab)
{
    if (tab == "tab_zudui") return TaskListView::kTeamTab;
    if (tab == "tab_tips") return TaskListView::kTipsTab;
    return TaskListView::kTaskTab;
}

bool taskListSort(const TaskListView::Entry& a, const TaskListView::Entry& b)
{
    return a.first < b.first;
}

const tolv::TaskData* taskOf(int taskID)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getTaskDataWithID(taskID) : nullptr;
}
} // namespace

std::vector<TaskListView::Entry>& TaskListView::entries()
{
    static std::vector<Entry> list;
    return list;
}

RefPtr<TaskListView> TaskListView::create()
{
    return engine::createNode<TaskListView>();
}

bool TaskListView::init()
{
    if (!Layer::init()) return false;
    setName("TaskListView");
    // A new tracker arms the finger again; onEnter then sets the flag by the state of the main
    // task, if there is one.
    TaskCell::writeFingerFlag(true);
    return true;
}

// A main task keeps its row in any state, even when TaskCell draws it blank. The other types lose
// theirs under the same three conditions that make TaskCell leave a row blank.
bool TaskListView::isListed(const tolv::TaskData& task)
{
    if (task.getTaskType() == TaskType::TASK_TYPE_MAIN) return true;
    const int state = task.getTaskState();
    return state != TaskState::TASK_STATE_NULL && state != TaskState::TASK_STATE_PASSED &&
           !task.getTaskName().empty();
}

TaskCell* TaskListView::getCell(int taskID) const
{
    auto it = taskCell.find(taskID);
    return it != taskCell.end() ? it->second : nullptr;
}

void TaskListView::onEnter()
{
    Layer::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    auto update = [this](int, tolv::MsgObject* msg) { taskDataUpdate(msg); };
    center->addLocalMsgListener(LocalMsgID::LM_TASK_DATA_UPDATE, this, update);
    center->addLocalMsgListener(LocalMsgID::LM_TASK_PARAM_UPDATE, this, update);
    center->addLocalMsgListener(LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, this,
                                [this](int, tolv::MsgObject*) { showDXDB(); });
    if (!layout_) {
        layout_ = engine::LayoutLoader::createNode(kLayout);
        if (!layout_) {
            engine::logError("TaskListView: the tracker's layout is missing");
            return;
        }
        layout_->setContentSize(engine::Director::getInstance()->getVisibleSize());
        engine::relayout(layout_.get());
        addChild(layout_.get());
        rootView = engine::seekChild(layout_.get(), "Node_1");
        listView = rootView ? engine::seekChild<engine::ui::ListView>(rootView, "ListView_3") : nullptr;
        _panel = rootView ? engine::seekChild(rootView, "Panel_2") : nullptr;
    }

    if (const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance()) {
        for (int i = 0; i < player->getTaskDataNum(); ++i) {
            const tolv::TaskData* task = player->getTaskDataWithIndex(i);
            if (!task) continue;
            if (task->getTaskType() == TaskType::TASK_TYPE_MAIN) {
                // Written before the rows are built, because createTaskCell reads the flag when it
                // decides on the finger.
                TaskCell::writeFingerFlag(task->getTaskState() == TaskState::TASK_STATE_UNACCEPTABLE);
                addEntry(task->getTaskID(), task->getTaskType());
            } else if (isListed(*task)) {
                addEntry(task->getTaskID(), task->getTaskType());
            }
        }
    }
    rememberScroll();
    UnionSortSmallToBig();
    if (listView) {
        listView->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            // Only a tap on a row remembers the scroll; scrolling alone does not.
            if (type == engine::ui::ListView::EventType::OnSelectedItemEnd) rememberScroll();
        });
        listView->setScrollBarEnabled(false);
        listView->setVisible(false);
    }
    // Created once: on a later enter groupView is still there under the kept layout. Its tag is
    // the tab number by which onClick_switchTab shows it.
    if (_panel && !groupView) {
        auto team = Dlg_SNS_Team::create();
        groupView = team.get();
        _panel->addChild(team.get(), 0, kTeamTab);
        _panel->setVisible(false);
    }
    const bool showTasks = tasksShown();
    switch_task_or_helper(showTasks);
    onClick_switchTab(showTasks ? "tab_renwu" : "tab_tips");
}

void TaskListView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeLocalMsgListener(LocalMsgID::LM_TASK_DATA_UPDATE, this);
    center->removeLocalMsgListener(LocalMsgID::LM_TASK_PARAM_UPDATE, this);
    center->removeLocalMsgListener(LocalMsgID::LM_HELPER_SWITCH_DXDB_TASK, this);
    entries().clear();
    allTaskID.clear();
    // These are borrowed pointers to cells that removeAllItems is about to let go.
    taskCell.clear();
    if (listView) listView->removeAllItems();
    Layer::onExit();
}

// Missing configuration, a missing dxdb object or a missing status all mean the task list. A
// status of 0 does too; 1 gives the tips, and so does a value that is not a number, such as the
// string "0".
bool TaskListView::tasksShown() const
{
    const nlohmann::json* dxdb =
        g_gameConfCache.is_object() && g_gameConfCache.contains("dxdb") ? &g_gameConfCache["dxdb"] : nullptr;
    if (!dxdb || !dxdb->is_object()) return true;
    auto status = dxdb->find("status");
    return status == dxdb->end() || (status->is_number() && status->get<double>() == 0);
}

void TaskListView::addEntry(int taskID, int taskType)
{
    allTaskID[taskID] = taskID;
    entries().emplace_back(taskID, taskType);
}

// Rebuilds every row from entries(), so cell pointers taken before the call no longer hold.
// Without a list view only the sorting is done, and getCell then finds nothing.
void TaskListView::UnionSortSmallToBig()
{
    std::vector<Entry>& list = entries();
    std::stable_sort(list.begin(), list.end(), taskListSort);
    taskCell.clear();
    if (!listView) return;
    listView->removeAllItems();
    const int n = static_cast<int>(list.size());
    for (int i = 1; i <= n; ++i) {
        const int id = list[static_cast<std::size_t>(i - 1)].first;
        auto cell = TaskCell::create(id);
        auto row = engine::ui::Layout::create();
        row->setTouchEnabled(true);
        row->setContentSize({kRowWidth, kRowHeight});
        row->addChild(cell.get());
        listView->pushBackCustomItem(row.get());
        // Upper rows draw over lower ones: with three rows the orders are 2, 1 and 0.
        row->setLocalZOrder(n - i);
        row->setName(std::to_string(id));
        taskCell[id] = cell.get();
        // createTaskCell comes first, as it makes sure the layout is loaded whose size the two
        // arrow calls use to place their hints.
        cell->createTaskCell(id);
        cell->runTaskAction(id);
        cell->runTaskCanAccentAction(id);
    }
    sizeList(true);
}

void TaskListView::sizeList(bool restoreScroll)
{
    if (!listView) return;
    const std::size_t rows = listView->getItemCount();
    // One or two rows shrink the list to fit, and none gives it height 0; from three rows on the
    // height is fixed and the rest is scrolled to.
    if (rows < 3) {
        listView->setContentSize({kListWidth, kRowHeight * static_cast<float>(rows)});
        return;
    }
    listView->setContentSize({kListWidth, kListLongHeight});
    if (restoreScroll) {
        const float top = listView->getContentSize().height - listView->getInnerContainerSize().height;
        listView->setInnerContainerPosition({innerContainerPositionX, top + innerContainerPositionY});
    }
}

void TaskListView::rememberScroll()
{
    if (!listView) return;
    // Kept from the top of the rows, so that rows added below leave the view where it was.
    const engine::Vec2 at = listView->getInnerContainerPosition();
    // top is the inner container's y when scrolled fully up. In a list 300 high with 500 of rows,
    // top is -200 and a y of -150 is stored as 50; with 620 of rows top becomes -320 and sizeList
    // sets -270, still 50 from the top.
    const float top = listView->getContentSize().height - listView->getInnerContainerSize().height;
    innerContainerPositionX = at.x;
    innerContainerPositionY = at.y - top;
}

// Takes the task out of all three containers and the list view, so that a later update for the
// same ID counts as new and can bring the row back.
void TaskListView::removeRow(int taskID)
{
    taskCell.erase(taskID);
    if (listView)
        for (engine::ui::Widget* row : listView->getItems())
            if (row->getName() == std::to_string(taskID)) {
                listView->removeItem(listView->getIndex(row));
                // removeItem has changed the items being walked, so the loop must not go on.
                break;
            }
    allTaskID.erase(taskID);
    std::vector<Entry>& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [taskID](const Entry& e) { return e.first == taskID; }),
               list.end());
    sizeList(false);
}

void TaskListView::redrawRow(TaskCell* cell, int taskID)
{
    cell->changedHTMLLabel();
    cell->createTaskCell(taskID);
    cell->runTaskAction(taskID);
    cell->runTaskCanAccentAction(taskID);
}

void TaskListView::taskDataUpdate(tolv::MsgObject* msg)
{
    auto* update = tolv::msgCast<tolv::LM_TaskUpdate>(msg);
    if (!update) return;
    const int id = update->getTaskID();
    const tolv::TaskData* task = taskOf(id);
    if (!task) return; // a task the player does not have
    const bool main = task->getTaskType() == TaskType::TASK_TYPE_MAIN;
    const bool unacceptable = task->getTaskState() == TaskState::TASK_STATE_UNACCEPTABLE;
    if (!allTaskID.count(id)) {
        if (!getCell(id)) {
            addEntry(id, task->getTaskType());
            UnionSortSmallToBig();
        }
        // The rebuild has already put in a row for the new task; one that should not be listed is
        // taken out again here.
        if (!main && !isListed(*task)) removeRow(id);
        if (main) TaskCell::writeFingerFlag(unacceptable);
        return;
    }
    TaskCell* cell = getCell(id);
    if (!cell) return;
    if (!main && !isListed(*task)) {
        removeRow(id);
        return;
    }
    redrawRow(cell, id);
    // The finger drawn above followed the flag as it stood before this update.
    if (main) TaskCell::writeFingerFlag(unacceptable);
}

void TaskListView::switch_task_or_helper(bool showTasks)
{
    if (!rootView) return;
    if (Node* tab = engine::seekChild(rootView, "tab_renwu")) tab->setVisible(showTasks);
    if (Node* tab = engine::seekChild(rootView, "tab_tips")) tab->setVisible(!showTasks);
}

void TaskListView::onClick_switchTab(const std::string& selected)
{
    if (!rootView) return;
    selectedTab_ = selected;
    for (const char* name : kTabs) {
        auto* tab = engine::seekChild<engine::ui::Widget>(rootView, name);
        if (!tab) continue;
        const bool isSelected = selected == name;
        // The selected tab gets no handler now: its touch is switched off below, and if its own
        // click led here, the handler still running is not replaced under itself.
        if (!isSelected) {
            const std::string target = name;
            addClickEventListenerEx(
                tab, [this, target](engine::Ref*) { onClick_switchTab(target); }, kClickSound);
        }
        tab->setTouchEnabled(!isSelected);
        if (Node* seled = engine::childOf(tab, "seled")) seled->setVisible(isSelected);
        if (Node* unsel = engine::childOf(tab, "unsel")) unsel->setVisible(!isSelected);
    }
    const int number = tabNumber(selected);
    if (listView) listView->setVisible(number == kTaskTab);
    if (_panel) {
        // The tips view is made when its tab is first shown; the tag lookup keeps it from being
        // made twice.
        if (number == kTipsTab && !_panel->getChildByTag(kTipsTab)) {
            auto tips = Activity_Helper::create();
            _panel->addChild(tips.get(), 0, kTipsTab);
        }
        if (number == kTeamTab)
            if (auto* team = dynamic_cast<Dlg_SNS_Team*>(groupView)) team->onAction_refresh();
        _panel->setVisible(number != kTaskTab);
        // The team and tips views carry their tab's number as tag, so just the matching one shows.
        for (auto& child : _panel->getChildren()) child->setVisible(child->getTag() == number);
    }
}

// The configuration may have changed since onEnter, so the choice is made afresh; the view jumps
// to the result even from the team tab.
void TaskListView::showDXDB()
{
    const bool showTasks = tasksShown();
    switch_task_or_helper(showTasks);
    onClick_switchTab(showTasks ? "tab_renwu" : "tab_tips");
}
