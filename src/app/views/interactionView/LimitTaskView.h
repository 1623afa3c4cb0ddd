#pragma once
// The cooperative challenge pop-up: the goal, the prize, the time left and one row per
// participant with their progress; urges for those not finished, the player-action menu
// on a name, and the claim once everyone listed has finished. Made by the in-game screen
// when a challenge starts; closing only hides it, and it keeps counting while hidden.
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/app/views/interactionView/SlidePopup.h"

namespace engine::ui {
class Button;
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class LimitTaskView : public engine::Layer {
public:
    static constexpr const char* kLayout = "interaction/limitTask";
    static constexpr const char* kRowLayout = "interaction/singlePerson";
    static constexpr const char* kUrgeTitle = "催一下";
    // Rows beyond this many are not shown (the list does not scroll).
    static constexpr std::size_t kRowsMax = 30;

    static engine::RefPtr<LimitTaskView> create(float x, float y);
    bool init() override;

    void runOpenAction(float x, float y);
    void runCloseAction();
    // Redraws the participants from a member list.
    void showCooperateChangeInfo(const nlohmann::json& members);

    // The head text for the other participants' names.
    static std::string headText(const std::vector<std::string>& others);
    // The point the pop-up slides from and back to, shared by the class.
    static engine::Vec2 getSlidePoint() { return slidePoint_; }
    engine::Vec2 getOpenedFrom() const { return slidePoint_; }
    long long getSecondsLeft() const { return secondsLeft_; }
    // The urge cooldown left for a participant; -1 without an entry.
    int getUrgeCooldown(const std::string& name) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LimitTaskView"; }

private:
    struct Urge {
        int left = 0;
        engine::Scheduler::Handle timer = 0;
        engine::ui::Button* button = nullptr; // of the row shown now
    };

    void showBaseInfo();
    void addRow(const nlohmann::json& member, int k);
    void urge(const std::string& name, engine::ui::Button* button);
    void startCooldown(const std::string& name, engine::ui::Button* button, int seconds);
    void stopCooldown(Urge& entry);
    void tick();
    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);

    static engine::Vec2 slidePoint_;

    SlidePopup popup_;
    bool built_ = false;
    engine::Node* panelList_ = nullptr;
    engine::Node* panelDes_ = nullptr;
    engine::ui::Widget* claim_ = nullptr;
    engine::ui::Text* timeText_ = nullptr;
    int promptInterval_ = 0;
    long long secondsLeft_ = 0;
    engine::Scheduler::Handle countdown_ = 0;
    std::map<std::string, Urge> urges_;
    std::vector<std::string> others_;
};
