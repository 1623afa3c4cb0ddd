/*
 * Opens the social panel directly on the guild list, asks to join the first guild and then waits
 * for the member list to appear. Only after that are the boss tab and the close button tapped.
 * Conditions check that the views hold data, not just that they are visible, and no state is kept
 * between the steps.
 */
#include "programs/tour/Steps.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/RelateFrameID.h"
#include "src/app/views/roleRelated/GuildBossView.h"
#include "src/app/views/roleRelated/GuildListView.h"
#include "src/app/views/roleRelated/MemberListView.h"

namespace tour {

// The guild tabs: the guild list, a request to the largest guild, whose cast chief takes
// the player in, its member list and its boss; the panel is closed again.
void addGuildSteps(std::vector<TourStep>& steps)
{
    steps.push_back({"guild list",
                     [] {
                         // The frameID picks the tab and travels only with this message, so a
                         // panel that is already open stays on whatever tab it has.
                         if (!shown("RelatedView"))
                             postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                                           {{"panelID", PanelID::RelatePanel}, {"frameID", RelateFrameID::GuildListID}});
                         auto* list = dynamic_cast<GuildListView*>(findVisible("GuildListView"));
                         return list && !list->shownList().empty();
                     },
                     [] {
                         // The request box is searched for inside the first row, since other rows
                         // may hold a child of the same name. A missing table or row passes null
                         // to tapNode.
                         auto* table = dynamic_cast<engine::ui::TableView*>(findVisible("table_guildList"));
                         engine::Node* first = table ? table->cellAtIndex(0) : nullptr;
                         tapNode(first ? engine::seekChild(first, "CheckBox_1") : nullptr);
                     }});
    steps.push_back({"guild members",
                     [] {
                         auto* members = dynamic_cast<MemberListView*>(findVisible("MemberListView"));
                         // No tab is tapped to get here; the view has to appear as a result of the
                         // request. The list needs at least 13 rows, as 12 do not pass.
                         return members && members->rows().size() > 12;
                     },
                     [] { tapNamedIn("btn_6", "RelatedView"); }});
    steps.push_back({"guild boss",
                     [] {
                         auto* boss = dynamic_cast<GuildBossView*>(findVisible("GuildBossView"));
                         auto* state = boss ? dynamic_cast<engine::ui::Text*>(findVisible("text_des", boss)) : nullptr;
                         // The view can be found before it is built, so isBuilt and a non-empty
                         // description are both required.
                         return boss && boss->isBuilt() && state && !state->getString().empty();
                     },
                     [] { tapNamedIn("btn_close", "RelatedView"); }});
    // Passes once the panel has disappeared, so whatever is added next starts without it.
    steps.push_back({"social panel closed after the guild", [] { return !shown("RelatedView"); }, {}});
}

} // namespace tour
