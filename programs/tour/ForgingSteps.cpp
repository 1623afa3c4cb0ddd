#include "programs/tour/Steps.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <memory>

namespace tour {
namespace {
// The text of a label found by name inside a view; empty when either is missing.
std::string textIn(const std::string& view, const std::string& name)
{
    engine::Node* root = findVisible(view);
    auto* label = root ? dynamic_cast<engine::ui::Text*>(findVisible(name, root)) : nullptr;
    return label ? label->getString() : std::string();
}
// Brings the row of the view's list into sight and taps it.
bool tapListRow(const std::string& view, const std::string& row, int index)
{
    if (auto* list = dynamic_cast<engine::ui::ListView*>(findVisible("items", findVisible(view))))
        list->jumpToItem(index - 1);
    return tapNamedIn(row, view);
}
} // namespace

// The forging window, opened from the forging button of the menu mode, one step per
// tab (star-up with star inheritance, and refine, on the gold armring), then closed
// again, back to the battle mode the steps start in.
void addForgingSteps(std::vector<TourStep>& steps)
{
    struct Road {
        bool switched = false, opened = false, armring = false, inherit = false, refineArmring = false;
    };
    auto road = std::make_shared<Road>();
    steps.push_back({"forging strengthen",
                     [road] {
                         if (!road->switched && !shown("SettingView") && settled("Panel_1") && !shown("Button_zb"))
                             road->switched = tapNamed("btn_switch");
                         if (!road->opened && shown("Button_zb") && settled("Panel_1"))
                             road->opened = tapNamed("Button_zb");
                         return shown("Widget_Equip_Strengthen") && shown("equipItem_1") && settled("View_Equip");
                     },
                     [] { tapNamedIn("tab_addLuck", "View_Equip"); }});
    steps.push_back({"forging bless",
                     [] { return shown("Widget_Equip_Bless") && shown("btn_bless") && shown("panel_weapon"); },
                     [] { tapNamedIn("tab_shengxing", "View_Equip"); }});
    steps.push_back({"forging star-up",
                     [] {
                         return shown("Widget_Equip_Shengxing") && shown("shengxingItem_1") &&
                                textIn("Widget_Equip_Shengxing", "cur_rate").find("升星成功率") != std::string::npos;
                     },
                     [] {}});
    steps.push_back({"star inheritance",
                     [road] {
                         // The gold armring (the sixth row) has no stars.
                         if (!road->armring)
                             road->armring = tapListRow("Widget_Equip_Shengxing", "shengxingItem_6", 6);
                         if (road->armring && !road->inherit && shown("btn_xjcc"))
                             road->inherit = tapNamedIn("btn_xjcc", "Widget_Equip_Shengxing");
                         return shown("StarInheritView") && shown("source_1") && textIn("StarInheritView", "Text_10") != "0";
                     },
                     [] {
                         tapNamedIn("btn_close", "StarInheritView");
                         tapNamedIn("tab_xilian", "View_Equip");
                     }});
    steps.push_back({"forging refine",
                     [road] {
                         // The gold armring holds an attack pair and room for a second line.
                         if (!road->refineArmring)
                             road->refineArmring = tapListRow("Widget_Equip_Xilian", "xilianItem_6", 6);
                         return road->refineArmring && shown("abilityLine_2") && shown("catalogue_6") &&
                                textIn("Widget_Equip_Xilian", "text_name").find("龙骨") != std::string::npos;
                     },
                     [] { tapNamedIn("tab_zhuling", "View_Equip"); }});
    steps.push_back({"forging infusion",
                     [] { return shown("Widget_Equip_Zhuling") && shown("btn_zhuling") && shown("panel_weapon"); },
                     [] {
                         tapNamedIn("Button_1", "View_Equip");
                         tapNamed("btn_switch");
                     }});
}

} // namespace tour
