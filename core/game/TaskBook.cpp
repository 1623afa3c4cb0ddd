/*
 * Applies the server's task messages to the player's task list, sends task clicks, and parses and
 * follows the links found in texts. applyTaskData stores a whole task and applyTaskParam changes
 * one already held; each then posts a local message with the task id. followLink turns a link into
 * a walk to an NPC or monster, or into an answer to the NPC being talked to.
 */
#include "core/game/TaskBook.h"

#include "core/base/Numbers.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>

namespace tolv {

namespace {

// The window kind of an NPC's script dialog (the client's ClientWindowType).
constexpr int kScriptDialogWindow = 6;

void postUpdate(int msgId, int taskId)
{
    auto payload = LM_TaskUpdate::create();
    payload->setTaskID(taskId);
    MsgCenter::getInstance()->postLocalMsg(msgId, payload.get());
}

// Accepts text only if all of it is one number that fits an int: "12" and "-3" pass, while "",
// "+3", " 12" and "12a" do not.
std::optional<int> wholeNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

void TaskData::setDialogs(std::vector<TaskDialog> dialogs)
{
    if (dialogs.size() > static_cast<std::size_t>(kMaxDialogs)) {
        engine::logWarn("task ", taskId_, ": ", dialogs.size(), " dialogue pages, the first ", kMaxDialogs, " kept");
        // resize wants a filler value, but this branch only shrinks the list, so the filler is
        // never stored.
        dialogs.resize(kMaxDialogs, TaskDialog("", 0));
    }
    dialogs_ = std::move(dialogs);
}

void TaskData::setGifts(std::vector<TaskGift> gifts)
{
    if (gifts.size() > static_cast<std::size_t>(kMaxGifts)) {
        engine::logWarn("task ", taskId_, ": ", gifts.size(), " rewards, the first ", kMaxGifts, " kept");
        // As with the dialogue pages, the list only shrinks here and the filler reward never
        // appears in it.
        gifts.resize(kMaxGifts, TaskGift(0, 0, 0));
    }
    gifts_ = std::move(gifts);
}

int MainPlayerModel::getTaskDataNum() const
{
    return static_cast<int>(tasks_.size());
}

TaskData* MainPlayerModel::getTaskDataWithIndex(int index) const
{
    if (index < 0 || index >= getTaskDataNum()) return nullptr;
    // The index is a position in the iteration order of tasks_, not a task id, so it can point to
    // another task once the list changes.
    return std::next(tasks_.begin(), index)->second.get();
}

// Only sends the request; nothing in the task list changes here.
void MainPlayerModel::clickTask(int taskId, long long transId)
{
    auto click = CM_TaskClick::create();
    click->setTaskID(taskId);
    click->setTransID(transId);
    NetManager::getInstance()->sendMsgToGameServer(CM_TaskClick::kMsgID, click.get());
}

void applyTaskData(MainPlayerModel& player, const SM_TaskData& msg)
{
    const int id = clampInt(msg.getTaskID());
    // The limit applies to new tasks only. A task the player already has is still refreshed when
    // the list is full.
    if (!player.getTaskDataWithID(id) && player.getTaskDataNum() >= kMaxTaskCount) {
        engine::logWarn("tasks: already ", kMaxTaskCount, " tasks, task ", id, " dropped");
        return;
    }
    // Built as a new record instead of editing the old one, so texts, pages and rewards of the
    // earlier version do not linger.
    auto task = TaskData::create(id);
    task->setTaskType(clampInt(msg.getType()));
    task->setTaskState(clampInt(msg.getState()));
    task->setTaskName(msg.getName());
    task->setTraceText(msg.getTraceText());
    std::vector<TaskDialog> dialogs;
    for (const TaskDialogInfo& d : msg.getDialogs())
        dialogs.emplace_back(d.getContent(), d.getTalkerName(), clampInt(d.getTalkerIcon()));
    task->setDialogs(std::move(dialogs));
    std::vector<TaskGift> gifts;
    for (const TaskGiftInfo& g : msg.getGifts())
        gifts.emplace_back(clampInt(g.getItemID()), clampInt(g.getCount()), clampInt(g.getQuality()));
    task->setGifts(std::move(gifts));
    player.setTaskData(task);
    // Posted after the task is stored, so a listener that looks up the id finds the new data.
    postUpdate(CoreLocalMsg::LM_TASK_DATA_UPDATE, id);
}

void applyTaskParam(MainPlayerModel& player, const SM_TaskParam& msg)
{
    const int id = clampInt(msg.getTaskID());
    TaskData* task = player.getTaskDataWithID(id);
    if (!task) {
        engine::logWarn("tasks: an update for task ", id, " that the player does not have");
        return;
    }
    // Only the state and the trace text change, on the record already held; name, dialogue pages
    // and rewards stay as the last full message set them.
    task->setTaskState(clampInt(msg.getState()));
    task->setTraceText(msg.getTraceText());
    postUpdate(CoreLocalMsg::LM_TASK_PARAM_UPDATE, id);
}

// Reads "script:text", "npc:map:x:y:name" or the same with "monster"; kinds are case sensitive.
// For example, "npc:3:120:45:Old:Smith" gives map 3, cell (120, 45) and the name "Old:Smith".
std::optional<TaskLink> parseTaskLink(const std::string& data)
{
    const std::size_t colon = data.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string kind = data.substr(0, colon);
    TaskLink link;
    if (kind == "script") {
        link.kind = TaskLink::Kind::Script;
        link.text = data.substr(colon + 1);
        if (link.text.empty()) return std::nullopt;
        return link;
    }
    if (kind != "npc" && kind != "monster") return std::nullopt;
    link.kind = kind == "npc" ? TaskLink::Kind::Npc : TaskLink::Kind::Monster;
    // Three numbers, then the name (which may hold ":" itself).
    std::size_t at = colon + 1;
    int* numbers[] = {&link.mapId, &link.gridX, &link.gridY};
    for (int* number : numbers) {
        // Each number must be closed by a colon, so "npc:3:120:45" is refused, while
        // "npc:3:120:45:" passes with an empty name. Script links differ: they need some text.
        const std::size_t next = data.find(':', at);
        if (next == std::string::npos) return std::nullopt;
        auto value = wholeNumber(data.substr(at, next - at));
        if (!value) return std::nullopt;
        *number = *value;
        at = next + 1;
    }
    link.text = data.substr(at);
    return link;
}

void followLink(const std::string& data)
{
    // An empty link is ordinary text without a target and is passed over without a log line.
    if (data.empty()) return;
    auto link = parseTaskLink(data);
    if (!link) {
        // Only the first 80 bytes are logged, which keeps a long text from flooding the log.
        engine::logWarn("links: unknown link data ignored: ", data.substr(0, 80));
        return;
    }
    MainPlayerModel* player = MainPlayerModel::getInstance();
    if (!player) return;
    switch (link->kind) {
    case TaskLink::Kind::Npc: player->findPathToNpc(link->mapId, link->gridX, link->gridY, link->text); break;
    case TaskLink::Kind::Monster:
        player->findPathToMonster(link->mapId, link->gridX, link->gridY, link->text);
        break;
    case TaskLink::Kind::Script: {
        // The answer must name the NPC whose dialog is open; 0 means there is none, and then
        // nothing is sent.
        const long long npc = player->getCurTalkNpcID();
        if (npc == 0) {
            engine::logWarn("links: a script link without an NPC being talked to");
            return;
        }
        // The script text travels as the info of a window closing message, together with the NPC
        // and the dialog's window kind.
        auto answer = CM_CloseWindow::create();
        answer->setObj(npc);
        answer->setWinType(kScriptDialogWindow);
        answer->setInfo(link->text);
        NetManager::getInstance()->sendMsgToGameServer(CM_CloseWindow::kMsgID, answer.get());
        break;
    }
    }
}

} // namespace tolv
