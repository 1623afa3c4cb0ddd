#pragma once
// The opening-days targets: a day list on the left, the selected day's tasks with their
// progress, prizes and go or claim buttons, and a showcase of a day's grand reward (a
// weapon, a garment or a hero). It shows the day records the player model keeps and asks
// the server for the rest; claims redraw from the next change record.
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class OpenServerRewardView : public engine::Layer {
public:
    static constexpr const char* kLayout = "reward/openServerReward";
    static constexpr const char* kRowLayout = "reward/singleReward";
    static constexpr const char* kListLayout = "reward/rewardList";
    static constexpr const char* kDayCellLayout = "Activity/ActivityBossListCell";
    static constexpr int kDayListFunc = 4;
    static constexpr int kGoFunc = 5;
    static constexpr float kRowHeight = 110;
    static constexpr int kAwardPlaces = 6;

    static engine::RefPtr<OpenServerRewardView> create();
    bool init() override;

    // The day an opening selects: today's opening day of the cached change record, else 1.
    static int openingDay(const nlohmann::json& cachedChange);
    // The progress label of a task: none for a target of 0, red below the target, green from it.
    struct Progress {
        std::string text;
        engine::Color4B colour;
    };
    static std::optional<Progress> progressOf(long long current, long long target);

    int selectedDay() const { return selectedDay_; }

    void showSeledDayConfigInfo(const nlohmann::json& base);
    void showLeftListInfo(const nlohmann::json& days);
    void showOpenServerChangeInfo(const nlohmann::json& change);
    void showRightRewardView(int day);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "OpenServerRewardView"; }

private:
    struct TaskRow {
        engine::ui::Widget* row = nullptr;
        engine::ui::Text* state = nullptr;
        long long target = 0;
    };
    void build();
    void selectDay(int day);
    void showOrAsk(int day);
    void showRewardOfWeapon(engine::Node* node, long long itemID);
    void showRewardOfCloth(engine::Node* node, long long itemID);
    void showRewardOfHero(engine::Node* node, long long heroID);
    void close();
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);

    bool built_ = false;
    int selectedDay_ = 1;
    int showcaseDay_ = 0; // the day selected when the day list came; 0 before it
    engine::RefPtr<engine::ui::Widget> rowTemplate_;
    engine::ui::ListView* dayList_ = nullptr;
    engine::Node* taskArea_ = nullptr;
    engine::ui::ListView* taskList_ = nullptr;
    float posY_ = 0;
    std::vector<TaskRow> rows_;
    std::map<int, engine::ui::Widget*> seledFlag_;
    std::map<int, engine::Node*> redPoint_;
    std::map<int, nlohmann::json> ew_reward_;
    engine::Node* showcases_[3] = {nullptr, nullptr, nullptr};
};
