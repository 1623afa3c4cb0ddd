#pragma once
// The main player's tasks as the server sends them, the two update messages the core
// posts once a task has changed, and the core's own link kinds: a tapped link of a
// rich-text label walks the player to an NPC or a monster, or answers the NPC dialog.
#include "core/msg/MsgObject.h"

#include <optional>
#include <string>

namespace tolv {

class MainPlayerModel;
class SM_TaskData;
class SM_TaskParam;

// The most tasks the core keeps; further new ids are dropped with a log line.
inline constexpr int kMaxTaskCount = 64;

// Payload of LM_TASK_DATA_UPDATE and LM_TASK_PARAM_UPDATE.
class LM_TaskUpdate final : public MsgObject {
public:
    static engine::RefPtr<LM_TaskUpdate> create() { return engine::RefPtr<LM_TaskUpdate>(new LM_TaskUpdate()); }
    int getTaskID() const { return taskId_; }
    void setTaskID(int id) { taskId_ = id; }

private:
    LM_TaskUpdate() = default;
    int taskId_ = 0;
};

// Both apply the message to the player and then post their update message.
void applyTaskData(MainPlayerModel& player, const SM_TaskData& msg);
void applyTaskParam(MainPlayerModel& player, const SM_TaskParam& msg);

// A link's data read as one of the core's kinds ("npc:map:x:y:name",
// "monster:map:x:y:name", "script:command"); none for anything else.
struct TaskLink {
    enum class Kind { Npc, Monster, Script };
    Kind kind = Kind::Npc;
    int mapId = 0, gridX = 0, gridY = 0;
    std::string text; // the name, or the script command
};
std::optional<TaskLink> parseTaskLink(const std::string& data);

// What the core does with a tapped link's data: walks, or answers the NPC being
// talked to. Empty data is a plain link; other data is logged and ignored.
void followLink(const std::string& data);

} // namespace tolv
