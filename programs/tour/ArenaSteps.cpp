#include "programs/tour/Steps.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace tour {

namespace {
// The name in an opponent slot of the arena panel; "" while none is drawn.
std::string opponentName(int slot)
{
    engine::Node* view = findVisible("ArenaView");
    engine::Node* panel = view ? findVisible("Panel_Opponent" + std::to_string(slot), view) : nullptr;
    auto* name = panel ? dynamic_cast<engine::ui::Text*>(findVisible("Text_PlayerName", panel)) : nullptr;
    return name ? name->getString() : "";
}

// The rows of a list inside a view; 0 while it is not shown.
std::size_t rowsIn(const char* view, const char* list)
{
    engine::Node* root = findVisible(view);
    auto* rows = root ? dynamic_cast<engine::ui::ListView*>(findVisible(list, root)) : nullptr;
    return rows ? rows->getItemCount() : 0;
}

void challengeSlot(int slot)
{
    engine::Node* view = findVisible("ArenaView");
    if (engine::Node* panel = view ? findVisible("Panel_Opponent" + std::to_string(slot), view) : nullptr)
        tapNamed("Button_Challenge", panel);
}
} // namespace

// The arena from its button in the upper group's other half: the board's four
// opponents above the player, a challenge of the fourth and its result, the history
// that shows it, the credit shop's goods, then all closed again.
void addArenaSteps(std::vector<TourStep>& steps)
{
    steps.push_back({"upper group's other half", [] { return shown("Button_Fold"); }, [] { tapNamed("Button_Fold"); }});
    steps.push_back({"arena button", [] { return settled("Button_Arena") && !shown("ArenaView"); },
                     [] { tapNamed("Button_Arena"); }});
    steps.push_back({"arena", [] { return !opponentName(4).empty(); }, [] { challengeSlot(4); }});
    steps.push_back({"arena result", [] { return shown("ArenaFinishView") && shown("Button_Exit"); },
                     [] { tapNamedIn("Button_Exit", "ArenaFinishView"); }});
    steps.push_back({"arena again", [] { return !shown("ArenaFinishView") && settled("Button_Arena"); },
                     [] { tapNamed("Button_Arena"); }});
    steps.push_back({"arena reopened", [] { return !opponentName(1).empty(); },
                     [] { tapNamedIn("Button_ArenaHistory", "ArenaView"); }});
    steps.push_back({"arena history", [] { return rowsIn("ArenaHistoryView", "ListView_ArenaHistory") > 0; },
                     [] { tapNamedIn("Button_Close", "ArenaHistoryView"); }});
    steps.push_back({"arena history closed", [] { return !shown("ArenaHistoryView"); },
                     [] { tapNamedIn("Button_CreditShop", "ArenaView"); }});
    steps.push_back({"credit shop",
                     [] {
                         engine::Node* shop = findVisible("CreditShopView");
                         return shop && findVisible("panel_detail", shop) && findVisible("node_item_8", shop);
                     },
                     [] { tapNamedIn("Button_Close", "CreditShopView"); }});
    steps.push_back({"credit shop closed", [] { return !shown("CreditShopView"); },
                     [] { tapNamedIn("Button_Close", "ArenaView"); }});
    steps.push_back({"arena closed", [] { return !shown("ArenaView") && shown("Button_Unfold"); },
                     [] { tapNamed("Button_Unfold"); }});
    steps.push_back({"upper group back", [] { return shown("Button_Fold"); }, {}});
}

} // namespace tour
