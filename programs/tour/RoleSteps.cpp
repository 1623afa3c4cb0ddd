/*
 * Appends the steps that open the character window, go through its tabs and light one meridian
 * point. Each tab's condition waits for backend values to replace the starting texts, and its
 * action taps the next tab. The last two meridian steps are tied by the number of the point being
 * lit, stored before the tap and compared afterwards.
 */
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Node.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "programs/tour/Steps.h"
#include "src/app/views/RoleJingMai.h"

namespace tour {
namespace {

// Gives "" both for a hidden view and for a missing label. Since "" differs from any placeholder
// text, callers that test with != must also check that the view is shown.
std::string textIn(const std::string& view, const std::string& name)
{
    engine::Node* root = findVisible(view);
    auto* text = root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr;
    return text ? text->getString() : std::string();
}

// The meridian map's point, lit (not grey).
bool pointLit(int point)
{
    // The point's number is the tag of its cell, and the picture is the child tagged 1 in it; if
    // any link is missing the point counts as unlit.
    engine::Node* map = findVisible("panel_touch", findVisible("RoleJingMai"));
    engine::Node* cell = map ? map->getChildByTag(point) : nullptr;
    auto* image = cell ? dynamic_cast<engine::ui::Sprite*>(cell->getChildByTag(1)) : nullptr;
    return image && !image->isGray();
}

} // namespace

// The character window from the role button: its first tab, the HP/MP strength,
// inner-strength and meridian tabs as the backend fills them, and one meridian point lit.
void addRoleSteps(std::vector<TourStep>& steps)
{
    // The switch toggles, so it is tapped only while Button_Role is absent; otherwise the tap
    // would leave menu mode.
    steps.push_back({"role button",
                     [] { return shown("btn_switch") && !shown("SettingView") && !shown("Button_Role"); },
                     [] { tapNamed("btn_switch"); }});
    steps.push_back({"role button in menu mode", [] { return shown("Button_Role") && settled("Panel_1"); },
                     [] { tapNamed("Button_Role"); }});
    steps.push_back({"character", [] { return shown("RoleInfoView") && settled("RoleInfoView"); },
                     [] { tapNamedIn("CheckBox_2", "RoleInfoView"); }});
    steps.push_back({"HP and MP strength tab",
                     [] {
                         return shown("HPMPStrengthView") &&
                                textIn("HPMPStrengthView", "text_nextLv") != "命格等级：0";
                     },
                     [] { tapNamedIn("CheckBox_3", "RoleInfoView"); }});
    steps.push_back(
        {"inner strength tab",
         [] { return shown("innerStrengthView") && textIn("innerStrengthView", "text_percent") != "0/0"; },
         [] { tapNamedIn("CheckBox_4", "RoleInfoView"); }});
    // The point lit on this run: the next one the backend reports (a second run lights the next).
    static long long lit = 0;
    // Returns -1 until the controller exists, without creating it. The check for >= 0 below
    // therefore has to come before the direct getInstance() call.
    auto opened = [] {
        return Meridian_Controller::hasInstance() ? Meridian_Controller::getInstance()->curInfo().OpenXueWeiID
                                                  : -1;
    };
    steps.push_back({"meridian tab",
                     [opened] {
                         // The queried point must be the one after the last opened: with 4 open,
                         // the step waits until 5 is queried.
                         return shown("RoleJingMai") && shown("btn_open") && opened() >= 0 &&
                                Meridian_Controller::getInstance()->curInfo().QueryXueWeiID == opened() + 1;
                     },
                     [opened] {
                         // Stored before the tap, because opened() moves on once the point opens:
                         // with 4 open, lit becomes 5, and the next step waits for opened() to
                         // reach 5. Computed after that, it would be 6.
                         lit = opened() + 1;
                         tapNamedIn("btn_open", "RoleJingMai");
                     }});
    // Both the controller's data and the map's picture must agree before the window is closed.
    steps.push_back({"meridian point lit",
                     [opened] { return opened() == lit && pointLit(static_cast<int>(lit)); },
                     [] { tapNamedIn("Button_1", "RoleInfoView"); }});
    steps.push_back({"character window closed", [] { return !shown("RoleInfoView") && settled("Panel_1"); },
                     [] { tapNamed("btn_switch"); }});
}

} // namespace tour
