#pragma once
// The task dialogue that pages through a task's texts (main-game-screen subsystem). It
// takes the task and transaction ids from the window message and keeps no reference to it.
#include "engine/scene/Scene.h"

namespace tolv {
class SM_OpenWindow;
} // namespace tolv

class TaskTalkView : public engine::Layer {
public:
    static engine::RefPtr<TaskTalkView> create(const tolv::SM_OpenWindow* window);
    bool init() override { return Layer::init(); }
    bool init(const tolv::SM_OpenWindow* window);

    long long getTaskID() const { return taskID_; }
    long long getTransID() const { return transID_; }
    std::string typeName() const override { return "TaskTalkView"; }

private:
    long long taskID_ = 0, transID_ = 0;
};
