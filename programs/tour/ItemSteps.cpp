#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

namespace tour {
namespace {
// The item icon of cell n (1 to 25) of the first page of the view's grid.
engine::Node* iconAt(const char* view, int n)
{
    engine::Node* root = findVisible(view);
    engine::Node* cell = root ? findVisible("node_" + std::to_string(n), root) : nullptr;
    if (!cell) return nullptr;
    for (const auto& child : cell->getChildren())
        if (child->isVisible() && child->getChildrenCount() > 0) return child.get();
    return nullptr;
}
// The starter kit's first attack gem (a stack of 3 beside one of 2) lies in bag cell 13.
constexpr int kGemCell = 13;
} // namespace

// The bag from the in-game screen's bag button: an item tip, the gem dialog and a brief
// from its item icon, the batch decomposition and its tip; everything is closed again and
// the screen is back in battle mode.
void addItemSteps(std::vector<TourStep>& steps)
{
    steps.push_back({"back to the menu", [] { return shown("btn_switch"); }, [] { tapNamed("btn_switch"); }});
    steps.push_back({"bag button", [] { return shown("Button_Package") && settled("Panel_1"); },
                     [] { tapNamed("Button_Package"); }});
    steps.push_back({"bag", [] { return shown("RoleBagViewBg") && iconAt("RoleBagViewBg", 1) != nullptr; },
                     [] { tapNode(iconAt("RoleBagViewBg", 1)); }});
    steps.push_back({"bag item tip", [] { return shown("BagItemInfoView") && shown("EquipItemInfoView"); },
                     [] { tapNamedIn("Image_1", "BagItemInfoView"); }});
    steps.push_back({"bag tip closed", [] { return !shown("BagItemInfoView") && iconAt("RoleBagViewBg", kGemCell); },
                     [] { tapNode(iconAt("RoleBagViewBg", kGemCell)); }});
    steps.push_back({"gem tip", [] { return shown("BagItemInfoView") && shown("btn_merge"); },
                     [] { tapNamedIn("btn_merge", "BagItemInfoView"); }});
    // What five gems make, as an item icon that opens its brief.
    auto destIcon = []() -> engine::Node* {
        engine::Node* holder = findVisible("node_dest", findVisible("GemComposeView"));
        return holder && holder->getChildrenCount() > 0 ? holder->getChildren()[0].get() : nullptr;
    };
    steps.push_back({"gem merge", [destIcon] { return destIcon() != nullptr; }, [destIcon] { tapNode(destIcon()); }});
    steps.push_back({"item brief", [] { return shown("ServerItemInfoView") && shown("BagItemInfoView"); },
                     [] { tapNamedIn("Image_1", "ServerItemInfoView"); }});
    steps.push_back({"brief closed", [] { return !shown("ServerItemInfoView") && shown("GemComposeView"); },
                     [] { tapNamedIn("btn_close", "GemComposeView"); }});
    steps.push_back({"gem dialog closed", [] { return !shown("GemComposeView") && shown("RoleBagViewBg"); },
                     [] { tapNamedIn("btn_plfj", "RoleBagViewBg"); }});
    steps.push_back({"batch decomposition", [] { return shown("ResolveItemView") && iconAt("ResolveItemView", 1); },
                     [] { tapNode(iconAt("ResolveItemView", 1)); }});
    steps.push_back({"decompose tip", [] { return shown("decomposeTip"); },
                     [] { tapNamedIn("Image_1", "decomposeTip"); }});
    steps.push_back({"decompose tip closed", [] { return !shown("decomposeTip") && shown("ResolveItemView"); },
                     [] { tapNamedIn("btn_close", "ResolveItemView"); }});
    steps.push_back({"decomposition closed", [] { return !shown("ResolveItemView") && shown("RoleBagViewBg"); },
                     [] { tapNamedIn("btn_close", "RoleBagViewBg"); }});
    steps.push_back({"bag closed", [] { return !shown("RoleBagViewBg") && shown("btn_switch"); },
                     [] { tapNamed("btn_switch"); }});
}

} // namespace tour
