#include "src/app/views/roleTask/TaskTalkView.h"

#include "core/msg/NetMessages.h"

engine::RefPtr<TaskTalkView> TaskTalkView::create(const tolv::SM_OpenWindow* window)
{
    return engine::createNode<TaskTalkView>(window);
}

bool TaskTalkView::init(const tolv::SM_OpenWindow* window)
{
    if (!window || !Layer::init()) return false;
    setName("TaskTalkView");
    taskID_ = window->getParam();
    transID_ = window->getTransID();
    return true;
}
