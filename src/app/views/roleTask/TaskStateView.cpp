#include "src/app/views/roleTask/TaskStateView.h"

engine::RefPtr<TaskStateView> TaskStateView::create(int taskState, int taskID, int talkerIcon,
                                                    long long transID)
{
    return engine::createNode<TaskStateView>(taskState, taskID, talkerIcon, transID);
}

bool TaskStateView::init(int taskState, int taskID, int talkerIcon, long long transID)
{
    if (!Layer::init()) return false;
    setName("TaskStateView");
    taskState_ = taskState;
    taskID_ = taskID;
    talkerIcon_ = talkerIcon;
    transID_ = transID;
    return true;
}
