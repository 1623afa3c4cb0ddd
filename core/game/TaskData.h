#pragma once
// A task of the main player with the pages of its scripted dialogue.
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace tolv {

class TaskDialog {
public:
    TaskDialog(std::string content, int talkerIcon) : content_(std::move(content)), talkerIcon_(talkerIcon) {}
    // Empty text means the page has no words (the accept/finish dialog is shown instead).
    const std::string& getDialogContent() const { return content_; }
    // Portrait number of the speaker; 0 is the player.
    int getTalkerIcon() const { return talkerIcon_; }

private:
    std::string content_;
    int talkerIcon_;
};

class TaskData : public engine::Ref {
public:
    static engine::RefPtr<TaskData> create(int taskId)
    {
        return engine::RefPtr<TaskData>(new TaskData(taskId));
    }

    int getTaskID() const { return taskId_; }
    // A TaskState member.
    int getTaskState() const { return state_; }
    int getDialogNum() const { return static_cast<int>(dialogs_.size()); }
    // Page i counted from 0; none outside the pages.
    const TaskDialog* getTaskDialog(int i) const
    {
        return i >= 0 && i < getDialogNum() ? &dialogs_[static_cast<std::size_t>(i)] : nullptr;
    }

    void setTaskState(int state) { state_ = state; }
    void setDialogs(std::vector<TaskDialog> dialogs) { dialogs_ = std::move(dialogs); }

private:
    explicit TaskData(int taskId) : taskId_(taskId) {}

    int taskId_;
    int state_ = 0;
    std::vector<TaskDialog> dialogs_;
};

} // namespace tolv
