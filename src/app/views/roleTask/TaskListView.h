#pragma once
// The task tracker at the side of the in-game screen: one row per listed task in id
// order, rebuilt whole when a task joins, and three tabs: tasks, the team panel and
// the treasure-hunt tips (which replace the task tab inside the treasure-hunt map).
#include "engine/scene/Scene.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class ListView;
} // namespace engine::ui
namespace tolv {
class MsgObject;
class TaskData;
} // namespace tolv
class TaskCell;

class TaskListView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/RoleTask.csb";
    static constexpr float kRowWidth = 208, kRowHeight = 71;
    static constexpr float kListWidth = 210, kListLongHeight = 177.5f;
    // Tags of Panel_2's children, and the tabs' numbers.
    static constexpr int kTaskTab = 0, kTeamTab = 1, kTipsTab = 2;

    // (task id, task type), sorted by id; shared by every tracker.
    using Entry = std::pair<int, int>;
    static std::vector<Entry>& entries();

    static engine::RefPtr<TaskListView> create();
    bool init() override;

    // Whether the listing rule lets a task be listed.
    static bool isListed(const tolv::TaskData& task);

    void UnionSortSmallToBig();
    void taskDataUpdate(tolv::MsgObject* msg);
    void switch_task_or_helper(bool showTasks);
    void onClick_switchTab(const std::string& tab);
    void showDXDB();

    engine::ui::ListView* getListView() const { return listView; }
    TaskCell* getCell(int taskID) const;
    const std::string& getSelectedTab() const { return selectedTab_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "TaskListView"; }

private:
    void addEntry(int taskID, int taskType);
    void removeRow(int taskID);
    void sizeList(bool restoreScroll);
    void rememberScroll();
    void redrawRow(TaskCell* cell, int taskID);
    bool tasksShown() const;

    std::map<int, TaskCell*> taskCell;
    std::map<int, int> allTaskID;
    // The remembered scroll: x, and y counted from the top of the rows.
    float innerContainerPositionX = 0, innerContainerPositionY = 0;
    engine::Node* rootView = nullptr;
    engine::ui::ListView* listView = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* groupView = nullptr;
    engine::RefPtr<engine::Node> layout_;
    std::string selectedTab_;
};
