#pragma once
// Tasks: a main chain (accepted with its dialogue pages, monsters killed with the count
// sent as it grows, handed in for rewards), one side task and one daily task, each
// character's states kept from one stay to the next. NPCs answer CM_CLICKNPC with a
// script dialog whose links open a task's window, the storage, or close the talk.
#include "devserver/Feature.h"

#include <map>
#include <string>

namespace devserver {

class Tasks final : public GameFeature {
public:
    // The NPCs these tasks talk through (object ids of the development map).
    static constexpr std::int64_t kVeteranNpc = 900003;
    static constexpr std::int64_t kStorageKeeperNpc = 900007;
    static constexpr int kFirstMainTask = 1001, kSecondMainTask = 1002, kSideTask = 2001, kDailyTask = 3001;

    struct Progress {
        int state = 0;
        int kills = 0;
        std::int64_t day = 0; // the day a daily task was last reset
    };

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    void onEvent(PlayerContext& ctx, const std::string& event, const nlohmann::json& data) override;

    // The state of a task now (0 for one the character does not have).
    int stateOf(int taskId) const;
    int killsOf(int taskId) const;

private:
    void clickNpc(PlayerContext& ctx, std::int64_t npcId);
    void answerDialog(PlayerContext& ctx, std::int64_t npcId, const std::string& command);
    void openTaskWindow(PlayerContext& ctx, std::int64_t npcId, int taskId);
    void clickTask(PlayerContext& ctx, int taskId, std::int64_t transId);
    void setState(PlayerContext& ctx, int taskId, int state, bool wholeRecord);
    void save(PlayerContext& ctx, int taskId);

    std::map<int, Progress> progress_;
    // The window each task's answer must come back with; one open window per task.
    std::map<int, std::int64_t> openWindows_;
    std::int64_t nextTransId_ = 1;
};

} // namespace devserver
