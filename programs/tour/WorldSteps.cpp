#include "core/game/MainPlayerModel.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "programs/tour/Steps.h"

#include <memory>

namespace tour {

namespace {

// The joystick's touch area at home (not slid away).
bool joystickHome()
{
    engine::Node* joystick = findVisible("HRockerView");
    engine::Node* area = joystick ? findVisible("Panel_1", joystick) : nullptr;
    return area && area->getPositionY() == 0 && area->getNumberOfRunningActions() == 0;
}

int playerX()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    return p ? static_cast<int>(p->getGridPos().x) : 0;
}

void touch(engine::TouchPhase phase, engine::Vec2 at)
{
    engine::Director::getInstance()->getEventDispatcher().dispatchTouch(phase, 7, at);
}

} // namespace

// The world: the small map and the world map, a walk with the joystick, and a walk to
// an NPC with its path-finding indicator, ended by the fly shoe.
void addWorldSteps(std::vector<TourStep>& steps)
{
    auto startX = std::make_shared<int>(0);
    steps.push_back({"battle mode",
                     [] { return !shown("SettingView") && !shown("Button_2") && joystickHome(); },
                     [] { tapNamed("Button_SmallMap"); }});
    steps.push_back({"small map", [] { return shown("SmallMapView") && shown("SmallMapPicture"); },
                     [] { tapNamedIn("CheckBox_WorldMap", "SmallMapView"); }});
    steps.push_back({"world map",
                     [] { return shown("Node_WorldMapContainer") && shown("CurrentRegionMark"); },
                     [] { tapNamedIn("Button_Close", "SmallMapView"); }});
    steps.push_back({"map closed", [] { return !shown("SmallMapView"); },
                     [startX] {
                         *startX = playerX();
                         touch(engine::TouchPhase::Began, {100, 100});
                         touch(engine::TouchPhase::Moved, {160, 110});
                     }});
    steps.push_back({"joystick walk", [startX] { return playerX() >= *startX + 3; },
                     [] {
                         touch(engine::TouchPhase::Ended, {160, 110});
                         if (tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance())
                             p->findPathToNpc(50008, 56, 28, "告示官");
                     }});
    steps.push_back({"path indicator", [] { return shown("autoPathFinding") && shown("count"); },
                     [] { tapNamedIn("touchPanel", "autoPathFinding"); }});
    // Put beside the NPC, whose figure comes with the map.
    steps.push_back({"fly shoe", [] { return !shown("autoPathFinding") && shown("WorldObj_900006"); }, {}});
}

} // namespace tour
