#pragma once
// The world beneath the in-game UI: the map's ground as tiles around the player (drawn
// by regions, each painted once and kept while it is in reach), the
// player and the objects in sight with their names. A tap on an object selects it; a
// tap elsewhere clears the selection and walks the player to that cell.
#include "engine/scene/Scene.h"

#include <map>
#include <string>
#include <utility>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine {
class EventListenerTouchOneByOne;
} // namespace engine
namespace engine::ui {
class DrawNode;
} // namespace engine::ui

class GameWorldView : public engine::Layer {
public:
    static constexpr float kObjectWidth = 40;
    static constexpr float kObjectHeight = 56;

    static engine::RefPtr<GameWorldView> create();
    bool init() override;

    // Show flags of the settings: names of players, other players, monster names.
    void setShowPlayerName(bool on);
    void setShowOtherPlayer(bool on);
    void setShowMonsterName(bool on);

    // The node of an object in sight ("WorldObj_<id>"); none when it is not drawn.
    engine::Node* getObjectNode(int objID) const;
    // Screen position of a map cell's centre.
    engine::Vec2 cellToWorld(int gx, int gy) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GameWorldView"; }

private:
    void rebuild();
    void drawGround();
    void placeFigures();
    void recentre();
    // The player's cell, and a cell's centre in the world node.
    static engine::Vec2 playerCell();
    static engine::Vec2 cellCentre(const engine::Vec2& cell);
    void onTap(const engine::Vec2& world);

    engine::RefPtr<engine::Node> world_;
    engine::RefPtr<engine::Node> ground_; // regions of the ground, each a cached drawing
    std::map<std::pair<int, int>, engine::RefPtr<engine::Node>> regions_; // by region column and row
    engine::RefPtr<engine::Node> objects_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch_;
    bool showPlayerName_ = true;
    bool showOtherPlayer_ = true;
    bool showMonsterName_ = true;
};
