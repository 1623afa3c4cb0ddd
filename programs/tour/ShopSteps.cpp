#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "programs/tour/Steps.h"

namespace tour {
namespace {
// The first offer cell of a store page, once the page shows one.
engine::Node* firstCell(const char* page)
{
    engine::Node* root = findVisible(page);
    return root ? findVisible("cell_1", root) : nullptr;
}

// The rows of an auction page's list; 0 while the page is not shown.
std::size_t auctionRows(const char* page)
{
    engine::Node* root = findVisible("View_Auction");
    engine::Node* shownPage = root ? findVisible(page, root) : nullptr;
    auto* list =
        shownPage ? dynamic_cast<engine::ui::ListView*>(findVisible("ListView_body", shownPage)) : nullptr;
    return list ? list->getItemCount() : 0;
}

// Lists the first bag item for 100 ingots; the fee box that follows is confirmed by the tour.
void listFirstBagItem()
{
    engine::Node* sell = findVisible("page_sell");
    if (!sell || !tapNamed("cell_1", sell)) return;
    engine::Node* holder = findVisible("img_input_price", sell);
    if (auto* price = dynamic_cast<engine::ui::TextField*>(holder ? findVisible("input", holder) : nullptr))
        price->setString("100");
    tapNamed("btn_action", sell);
}
} // namespace

// The game store from the in-game screen's store button: the hot page, then the gold
// page, closed again; then the mystery shop from the upper button group; then the
// auction house: the listings for sale, a bag item listed from the sell tab, and the
// player's own listings that it joins.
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
    steps.push_back({"mystery shop closed", [] { return !shown("MysteryShop") && shown("Button_sale"); },
                     [] { tapNamed("Button_sale"); }});
    steps.push_back({"auction buy tab", [] { return auctionRows("page_buy") > 0; },
                     [] { tapNamedIn("tab_2", "View_Auction"); }});
    steps.push_back({"auction sell tab",
                     [] {
                         engine::Node* sell = findVisible("page_sell");
                         return sell && findVisible("cell_1", sell);
                     },
                     listFirstBagItem});
    steps.push_back({"auction my listings", [] { return auctionRows("page_myPacket") > 0; },
                     [] { tapNamedIn("Button_1", "View_Auction"); }});
    steps.push_back({"auction closed", [] { return !shown("View_Auction") && shown("btn_switch"); }, {}});
}

} // namespace tour
