/*
 * Drives the social panel as a chain: the closing action of one step taps the button whose view
 * the next step waits for. Conditions look the views up afresh by name and cast them to their
 * classes, so they read the data the view holds as well as what is drawn. No flags are kept
 * between steps, which means the chain works only in this order.
 */
#include "programs/tour/Steps.h"

#include "engine/ui/ListView.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/roleRelated/FriendApplyView.h"
#include "src/app/views/roleRelated/FriendListView.h"
#include "src/app/views/roleRelated/HatredRecordView.h"
#include "src/app/views/roleRelated/RelatedView.h"

namespace tour {

// The social panel: a recommended player is asked and accepts, the friend list shows
// him; then the request tab with the cast member's request and the kill history; the
// panel is closed again.
void addFriendSteps(std::vector<TourStep>& steps)
{
    auto friendList = [] { return dynamic_cast<FriendListView*>(findVisible("FriendListView")); };
    steps.push_back({"social panel",
                     [friendList] {
                         // Posts the open message on each check for as long as the panel is not
                         // shown; once it is, the check only waits for the friend list.
                         if (!shown("RelatedView"))
                             postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::RelatePanel}});
                         return friendList() != nullptr;
                     },
                     [] { tapNamedIn("btn_tj", "FriendListView"); }});
    // Gives the first row of the recommendations, or null while the view is absent or its list is
    // empty. It is looked up anew on each call, so no row pointer is held between the condition
    // and the action.
    auto recommended = [] {
        auto* list = dynamic_cast<engine::ui::ListView*>(findVisible("list", findVisible("FriendRecommendView")));
        return list && list->getItemCount() > 0 ? list->getItem(0) : nullptr;
    };
    steps.push_back({"friend recommendations", [recommended] { return recommended() != nullptr; },
                     [recommended] {
                         // The request has to be sent before the close button is tapped, as the
                         // row belongs to the view being closed.
                         tapNode(findVisible("btn_add", recommended()));
                         tapNamedIn("btn_close", "FriendRecommendView");
                     }});
    steps.push_back({"friends",
                     [friendList] {
                         FriendListView* list = friendList();
                         // A row alone is not enough: the recommendation dialog must also be gone
                         // before the next tab is tapped.
                         return list && !list->rows().empty() && !list->recommendDialog();
                     },
                     [] { tapNamedIn("btn_2", "RelatedView"); }});
    steps.push_back({"friend requests",
                     [] {
                         auto* requests = dynamic_cast<FriendApplyView*>(findVisible("FriendApplyView"));
                         return requests && !requests->askers().empty();
                     },
                     [] { tapNamedIn("btn_7", "RelatedView"); }});
    steps.push_back({"kill history",
                     [] {
                         auto* history = dynamic_cast<HatredRecordView*>(findVisible("HatredRecordView"));
                         // The inner list can be null although the view is found, so it is tested
                         // before its items are counted.
                         return history && history->list() && history->list()->getItemCount() > 0;
                     },
                     [] { tapNamedIn("btn_close", "RelatedView"); }});
    // Holds the tour until the panel is really gone. Steps that open it behind the same shown
    // check, as addGuildSteps does, would otherwise find it still open and post nothing.
    steps.push_back({"social panel closed", [] { return !shown("RelatedView"); }, {}});
}

} // namespace tour
