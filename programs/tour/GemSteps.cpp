#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <memory>

namespace tour {

// The gem window from the gem button of the menu mode, with its slots and the first
// slot's detail, a gem quickly mounted there, then the composition dialog from the bag;
// all closed again, back to the battle mode the steps start in.
void addGemSteps(std::vector<TourStep>& steps)
{
    struct Road {
        bool switched = false, opened = false;
    };
    auto road = std::make_shared<Road>();
    steps.push_back({"gems",
                     [road] {
                         if (!road->switched && !shown("SettingView") && settled("Panel_1") && !shown("btn_gem"))
                             road->switched = tapNamed("btn_switch");
                         if (!road->opened && shown("btn_gem") && settled("Panel_1")) road->opened = tapNamed("btn_gem");
                         return shown("View_Gem") && shown("gem_row_8") && shown("lab_tips");
                     },
                     // The first slot's quick take-on, unless a gem is in it already.
                     [] {
                         if (!shown("gem_name")) tapNamedIn("btn_action", "View_Gem");
                     }});
    // With the lines of its attributes, from the gem's item record.
    steps.push_back({"gem mounted",
                     [] {
                         auto* attr = dynamic_cast<engine::ui::Text*>(findVisible("attr", findVisible("View_Gem")));
                         return shown("gem_name") && attr && !attr->getString().empty();
                     },
                     [] { tapNamedIn("Button_1", "View_Gem"); }});
    // The composition dialog from the bag's two bound blue gems (bag cell 24 of the starter
    // kit; six unbound ones lie beside them): two locked cells, three more, the bound
    // product's preview and its fee.
    constexpr int kBlueGemCell = 24;
    struct BagRoad {
        bool bag = false, tip = false, merge = false;
    };
    auto bag = std::make_shared<BagRoad>();
    steps.push_back({"gem compose window",
                     [bag] {
                         if (!bag->bag && !shown("View_Gem") && shown("Button_Package") && settled("Panel_1"))
                             bag->bag = tapNamed("Button_Package");
                         if (!bag->tip && shown("RoleBagViewBg") && iconAt("RoleBagViewBg", kBlueGemCell)) {
                             tapNode(iconAt("RoleBagViewBg", kBlueGemCell));
                             bag->tip = true;
                         }
                         if (!bag->merge && shown("btn_merge")) bag->merge = tapNamedIn("btn_merge", "BagItemInfoView");
                         return shown("GemComposeView") && findVisible("btn_product", findVisible("GemComposeView"));
                     },
                     [] { tapNamedIn("btn_close", "GemComposeView"); }});
    steps.push_back({"gem compose closed", [] { return !shown("GemComposeView") && shown("RoleBagViewBg"); },
                     [] {
                         tapNamedIn("btn_close", "RoleBagViewBg");
                         tapNamed("btn_switch");
                     }});
}

} // namespace tour
