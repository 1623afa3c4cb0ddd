#include "engine/scene/Node.h"
#include "programs/tour/Steps.h"

namespace tour {
namespace {
// The first offer cell of a store page, once the page shows one.
engine::Node* firstCell(const char* page)
{
    engine::Node* root = findVisible(page);
    return root ? findVisible("cell_1", root) : nullptr;
}
} // namespace

// The game store from the in-game screen's store button: the hot page, then the gold
// page, closed again; then the mystery shop from the upper button group.
void addShopSteps(std::vector<TourStep>& steps)
{
    steps.push_back({"store button", [] { return shown("Button_shop") && !shown("ShopView"); },
                     [] { tapNamed("Button_shop"); }});
    steps.push_back({"store hot page", [] { return firstCell("Widget_RxItem") != nullptr; },
                     [] { tapNamedIn("CheckBox_4", "ShopView"); }});
    steps.push_back({"store gold page", [] { return firstCell("Widget_JBItem") != nullptr; },
                     [] { tapNamedIn("Button_1", "ShopView"); }});
    steps.push_back({"store closed", [] { return !shown("ShopView") && shown("Button_mysteryShop"); },
                     [] { tapNamed("Button_mysteryShop"); }});
    steps.push_back({"mystery shop", [] { return firstCell("MysteryShop") != nullptr; },
                     [] { tapNamedIn("btn_close", "MysteryShop"); }});
    steps.push_back({"mystery shop closed", [] { return !shown("MysteryShop") && shown("btn_switch"); }, {}});
}

} // namespace tour
