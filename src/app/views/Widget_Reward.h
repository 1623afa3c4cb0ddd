#pragma once
// The reward centre: prizes the server keeps for the player until they are taken. The
// button of the in-game screen's reward group holds the prize list from the server's
// messages and tells the screen whether it shows and carries a red dot; the dialog
// lists the prizes and takes one or all, each row going only when the server reports
// its prize gone.
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <deque>
#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

struct RewardItem {
    long long itemID = 0;
    long long count = 0;
    bool operator==(const RewardItem&) const = default;
};
struct RewardEntry {
    long long ID = 0;
    std::string title;
    std::vector<RewardItem> items;
};

// "id:count" pieces joined by "|"; a piece with fewer than two numbers adds no item.
std::vector<RewardItem> parseRewardItems(const std::string& prizeStr);

class Widget_Button_Reward : public engine::ui::Button {
public:
    // -1 before the first report, 0 nothing to take, 1 a list with prizes, 2 one added
    // while the dialog was closed.
    static int getStatus() { return status; }
    static const std::vector<RewardEntry>& getData() { return data; }

    static engine::RefPtr<Widget_Button_Reward> create();
    bool init() override;
    // Reports a new status to the screen; the same status again posts nothing.
    void setChangeStatus(int value);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Widget_Button_Reward"; }

private:
    void onPrizeList(tolv::MsgObject* msg);
    void onPrizeAdd(tolv::MsgObject* msg);
    void onPrizeDel(tolv::MsgObject* msg);

    // One reward button exists; its model outlives it.
    static int status;
    static std::vector<RewardEntry> data;
};

class Dlg_Reward : public engine::Layer {
public:
    static constexpr const char* kLayout = "Reward_Dialog";
    static constexpr const char* kRowLayout = "Reward_Item";
    static constexpr int kColumns = 4;
    static constexpr int kRowsMax = 3;
    static constexpr float kRemoveGap = 0.2f;

    static Dlg_Reward* getInstance() { return instance_; }
    // Makes the one dialog in the UI root unless there is one.
    static void openDialog();
    // These act only while the dialog exists.
    static void list(const std::vector<RewardEntry>& entries);
    static void append(const RewardEntry& entry);
    static void gain(long long prizeID);
    // Sends the take request (-1 takes all).
    static void take(long long prizeID);

    static engine::RefPtr<Dlg_Reward> create();
    bool init() override;
    std::size_t getRowCount() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string typeName() const override { return "Dlg_Reward"; }

private:
    void build();
    void addRow(const RewardEntry& entry);
    void removeRow(long long prizeID);
    void close();

    static Dlg_Reward* instance_;

    bool built_ = false;
    engine::RefPtr<engine::ui::Widget> rowTemplate_;
    engine::RefPtr<engine::Timeline> rowAnimation_;
    engine::ui::ListView* list_ = nullptr;
    std::deque<long long> removals_;
    float delay_ = 0;
};
