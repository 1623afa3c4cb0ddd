#pragma once
// The task accept or complete dialog: the task's first five rewards, the speaker's
// portrait and one button, the only way the player answers a task window.
#include "engine/scene/Scene.h"

namespace engine {
class EventListenerTouchOneByOne;
} // namespace engine

class TaskStateView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/CompleteTask.csb";
    static constexpr const char* kItemFrames = "frames/ui_common_widgets.json";
    static constexpr const char* kCompleteAnimation = "csb/Animation/CompleteTaskAction.csb";
    static constexpr const char* kAcceptAnimation = "csb/Animation/recivedTaskAction.csb";
    static constexpr int kMaxRewards = 5;
    static constexpr int kAnimationZOrder = 96;
    static constexpr float kAnimationRise = 80;

    static engine::RefPtr<TaskStateView> create(int taskState, int taskID, int talkerIcon, long long transID);
    bool init() override { return Layer::init(); }
    bool init(int taskState, int taskID, int talkerIcon, long long transID);

    // The button: answers the task, plays the state's animation and closes.
    void onButton();

    int getTaskState() const { return taskState; }
    int getTaskID() const { return taskID; }
    int getTalkerIcon() const { return npcID; }
    long long getTransID() const { return transID; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "TaskStateView"; }

private:
    void build();

    int taskState = 0, taskID = 0, npcID = 0;
    long long transID = 0;
    bool answered_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
