#pragma once
// A task of the main player: its type, state, name, trace text, the pages of its
// scripted dialogue and its rewards.
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace tolv {

class TaskDialog {
public:
    TaskDialog(std::string content, int talkerIcon) : content_(std::move(content)), talkerIcon_(talkerIcon) {}
    TaskDialog(std::string content, std::string talkerName, int talkerIcon)
        : content_(std::move(content)), talkerName_(std::move(talkerName)), talkerIcon_(talkerIcon)
    {}
    // Empty text means the page has no words (the accept/finish dialog is shown instead).
    const std::string& getDialogContent() const { return content_; }
    // The speaker's name; "0" is the player.
    const std::string& getTalkerName() const { return talkerName_; }
    // Portrait number of the speaker; 0 is the player.
    int getTalkerIcon() const { return talkerIcon_; }

private:
    std::string content_;
    std::string talkerName_;
    int talkerIcon_;
};

class TaskGift {
public:
    TaskGift(int itemId, int count, int quality) : itemId_(itemId), count_(count), quality_(quality) {}
    int getItemID() const { return itemId_; }
    int getCount() const { return count_; }
    // 0 to 5.
    int getQuality() const { return quality_; }

private:
    int itemId_, count_, quality_;
};

class TaskData : public engine::Ref {
public:
    // What one task may carry; the server's surplus is dropped with a log line.
    static constexpr int kMaxDialogs = 32;
    static constexpr int kMaxGifts = 16;

    static engine::RefPtr<TaskData> create(int taskId)
    {
        return engine::RefPtr<TaskData>(new TaskData(taskId));
    }

    int getTaskID() const { return taskId_; }
    // A TaskType member (or a type this client does not know).
    int getTaskType() const { return type_; }
    // A TaskState member.
    int getTaskState() const { return state_; }
    // "" when the task has none.
    const std::string& getTaskName() const { return name_; }
    // Rich text; its link leads to the task's target.
    const std::string& getTraceText() const { return traceText_; }
    int getDialogNum() const { return static_cast<int>(dialogs_.size()); }
    // Page i counted from 0; none outside the pages.
    const TaskDialog* getTaskDialog(int i) const
    {
        return i >= 0 && i < getDialogNum() ? &dialogs_[static_cast<std::size_t>(i)] : nullptr;
    }
    int getGiftNum() const { return static_cast<int>(gifts_.size()); }
    const TaskGift* getTaskGift(int i) const
    {
        return i >= 0 && i < getGiftNum() ? &gifts_[static_cast<std::size_t>(i)] : nullptr;
    }

    void setTaskType(int type) { type_ = type; }
    void setTaskState(int state) { state_ = state; }
    void setTaskName(std::string name) { name_ = std::move(name); }
    void setTraceText(std::string text) { traceText_ = std::move(text); }
    // Both keep at most their limit.
    void setDialogs(std::vector<TaskDialog> dialogs);
    void setGifts(std::vector<TaskGift> gifts);

private:
    explicit TaskData(int taskId) : taskId_(taskId) {}

    int taskId_;
    int type_ = 0;
    int state_ = 0;
    std::string name_;
    std::string traceText_;
    std::vector<TaskDialog> dialogs_;
    std::vector<TaskGift> gifts_;
};

} // namespace tolv
