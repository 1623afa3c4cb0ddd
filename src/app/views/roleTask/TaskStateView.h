#pragma once
// The task accept or finish dialogue (main-game-screen subsystem). Its button answers
// the task through the core's main player; the task subsystem builds its face.
#include "engine/scene/Scene.h"

class TaskStateView : public engine::Layer {
public:
    static engine::RefPtr<TaskStateView> create(int taskState, int taskID, int talkerIcon, long long transID);
    bool init() override { return Layer::init(); }
    bool init(int taskState, int taskID, int talkerIcon, long long transID);

    int getTaskState() const { return taskState_; }
    int getTaskID() const { return taskID_; }
    int getTalkerIcon() const { return talkerIcon_; }
    long long getTransID() const { return transID_; }
    std::string typeName() const override { return "TaskStateView"; }

private:
    int taskState_ = 0, taskID_ = 0, talkerIcon_ = 0;
    long long transID_ = 0;
};
