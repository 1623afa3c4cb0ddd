#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

namespace tour {
namespace {
// A cell of the storage panel's bag or storage side, when it holds an item.
engine::Node* storageCell(const char* side, int pos)
{
    engine::Node* pages = findVisible(side, findVisible("StorageView"));
    engine::Node* cell = pages ? findVisible("cell_" + std::to_string(pos), pages) : nullptr;
    return cell && cell->getChildByName("icon") ? cell : nullptr;
}
// The starter kit's first attack gem (a stack of 3 beside one of 2) lies in bag cell 13.
constexpr int kGemCell = 13;
} // namespace

// The bag from the in-game screen's bag button: an item tip, the gem dialog and the tip
// of its product, the batch decomposition and its tip; then the storage with a
// deposit tip; everything is closed again and the screen is back in battle mode.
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
    // What five gems make, previewed over a tap area that opens its tip.
    auto product = [] { return findVisible("btn_product", findVisible("GemComposeView")); };
    steps.push_back({"gem merge", [product] { return product() != nullptr; }, [product] { tapNode(product()); }});
    steps.push_back({"gem product tip", [] { return shown("GemComposeView") && shown("BagItemInfoView"); },
                     [] { tapNamedIn("Image_1", "BagItemInfoView"); }});
    steps.push_back({"product tip closed", [] { return !shown("BagItemInfoView") && shown("GemComposeView"); },
                     [] { tapNamedIn("btn_close", "GemComposeView"); }});
    steps.push_back({"gem dialog closed", [] { return !shown("GemComposeView") && shown("RoleBagViewBg"); },
                     [] { tapNamedIn("btn_op", "RoleBagViewBg"); }});
    steps.push_back({"bag menu", [] { return shown("btn_plfj"); }, [] { tapNamedIn("btn_plfj", "RoleBagViewBg"); }});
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
    // The backend's storage-keeper button (on in the tour) opens the storage.
    steps.push_back({"storage button", [] { return shown("ExtendButtonView_dev_storage"); },
                     [] { tapNamedIn("Button_1", "ExtendButtonView_dev_storage"); }});
    steps.push_back({"storage", [] { return storageCell("PageView_Bag", 0) && storageCell("PageView_Storage", 0); },
                     [] { tapNode(storageCell("PageView_Bag", 0)); }});
    steps.push_back({"storage deposit tip", [] { return shown("btn_storageOp"); },
                     [] { tapNamedIn("Image_1", "BagItemInfoView"); }});
    steps.push_back({"storage tip closed", [] { return !shown("BagItemInfoView") && shown("StorageView"); },
                     [] { tapNamedIn("Button_Close", "StorageView"); }});
    steps.push_back({"storage closed", [] { return !shown("StorageView") && shown("btn_switch"); }, {}});
}

} // namespace tour
