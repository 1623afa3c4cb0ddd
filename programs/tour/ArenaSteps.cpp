#include "programs/tour/Steps.h"

#include "engine/layout/ChildLookup.h"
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
} // namespace

// The arena from its button in the upper group's other half: the board's four opponents above the
// player, then closed again.
void addArenaSteps(std::vector<TourStep>& steps)
{
    steps.push_back({"upper group's other half", [] { return shown("Button_Fold"); }, [] { tapNamed("Button_Fold"); }});
    steps.push_back({"arena button", [] { return settled("Button_Arena") && !shown("ArenaView"); },
                     [] { tapNamed("Button_Arena"); }});
    steps.push_back({"arena", [] { return !opponentName(4).empty(); },
                     [] { tapNamedIn("Button_Close", "ArenaView"); }});
    steps.push_back({"arena closed", [] { return !shown("ArenaView") && shown("Button_Unfold"); },
                     [] { tapNamed("Button_Unfold"); }});
    steps.push_back({"upper group back", [] { return shown("Button_Fold"); }, {}});
}

} // namespace tour
