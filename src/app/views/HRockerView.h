#pragma once
// The floating joystick of the in-game screen: a finger put down in its touch area
// brings the base under it, the knob follows within its radius, and the drag's
// direction (one of eight) goes to the main player every frame while the finger stays.
#include "engine/scene/Scene.h"

#include <functional>
#include <optional>

namespace engine {
class EventListenerTouchOneByOne;
} // namespace engine

// Direction codes, clockwise from up, as the core knows them.
namespace tagDirection {
inline constexpr int rocker_stay = -1;
inline constexpr int rocker_up = 0;
inline constexpr int rocker_right_up = 1;
inline constexpr int rocker_right = 2;
inline constexpr int rocker_right_down = 3;
inline constexpr int rocker_down = 4;
inline constexpr int rocker_left_down = 5;
inline constexpr int rocker_left = 6;
inline constexpr int rocker_left_up = 7;
} // namespace tagDirection

class HRockerView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/HrockerView.csb";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kAwayDrop = 200;

    static engine::RefPtr<HRockerView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string typeName() const override { return "HRockerView"; }

    // True slides the touch area 200 below its home, false back, over 0.5 s.
    void showJoyStickView(bool away);

    // The code of a drag at that angle (degrees counter-clockwise from the right);
    // each sector holds its first bound.
    static int directionForAngle(double degrees);
    // The code of a drag vector; none for a drag of no length.
    static std::optional<int> directionForDrag(const engine::Vec2& drag);

    int getDirection() const { return rockerDirection; }
    bool getIsTouching() const { return isTouching; }
    bool getIsJoyStickOn() const { return isJoyStickOn; }
    float getRadius() const { return radius_; }
    // Where the codes go; the main player by default (tests listen here).
    void setDirectionSink(std::function<void(int)> sink) { sink_ = std::move(sink); }

private:
    void build();
    bool onTouchBegan(const engine::Vec2& world);
    void onTouchMoved(const engine::Vec2& world);
    void onTouchEnded();
    void send(int code);

    engine::Node* touchArea_ = nullptr; // Panel_1
    engine::Node* joystick_ = nullptr;  // Node_1
    engine::Node* base_ = nullptr;      // rocker_1
    engine::Node* knob_ = nullptr;      // rocker_2
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch_;
    float radius_ = 0;
    int rockerDirection = tagDirection::rocker_stay;
    engine::Vec2 rockerBGPosition;
    bool isTouching = false;
    bool isJoyStickOn = false;
    std::function<void(int)> sink_;
};
