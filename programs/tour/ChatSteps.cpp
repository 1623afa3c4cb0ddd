#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/SocialCodes.h"

#include <memory>

namespace tour {

// The chat window opened from the mini box, with the cast's world lines, and the
// action menu of a speaker's name, whose whisper action turns the window to its
// whisper tab; then the window is closed again.
void addChatSteps(std::vector<TourStep>& steps)
{
    auto speaker = []() -> engine::Node* {
        engine::Node* list = findVisible("ListView_1_1", findVisible("ChatView"));
        return list ? findVisible("lab_name", list) : nullptr;
    };
    steps.push_back({"chat window",
                     [speaker] {
                         if (!shown("ChatView")) tapNamedIn("Panel_3", "ChatMsgView");
                         return speaker() != nullptr;
                     },
                     [speaker] { tapNode(speaker()); }});
    steps.push_back({"action menu", [] { return shown("Dlg_SNS_Action") && shown("Button_sl"); },
                     [] { tapNamedIn("Button_sl", "Dlg_SNS_Action"); }});
    steps.push_back({"whisper tab",
                     [] { return !shown("Dlg_SNS_Action") && findVisible("ListView_1_5", findVisible("ChatView")); },
                     [] { tapNamedIn("Button_10", "ChatView"); }});
    steps.push_back({"chat closed", [] { return !shown("ChatView"); }, [] { tapNamed("tab_zudui"); }});

    // The tracker's team tab makes a team, whose window opens; the townsman is invited
    // and joins; then the team is dismissed and the window closed.
    auto inWindow = [](const std::string& name) { return findVisible(name, findVisible("Window_SNS_Team")); };
    steps.push_back({"team tab", [] { return shown("Dlg_SNS_Team") && shown("btn_createTeam"); },
                     [] { tapNamedIn("btn_createTeam", "Dlg_SNS_Team"); }});
    steps.push_back({"team made",
                     [inWindow] { return inWindow("listview_head") && inWindow("btn_right"); },
                     [] { tapNamedIn("btn_right", "Window_SNS_Team"); }});
    steps.push_back({"team window", [inWindow] { return inWindow("路人甲") != nullptr; },
                     [] { tapNamedIn("btn_left", "Window_SNS_Team"); }});
    steps.push_back({"team dismissed",
                     [inWindow] { return inWindow("txt_info") && !inWindow("listview_head"); },
                     [] { tapNamedIn("btn_close", "Window_SNS_Team"); }});
    // The server opens the room of a group copy (as the copy chooser's entry asks); a
    // room is made, a cast member's join request accepted, and he gets ready.
    steps.push_back({"team window closed", [] { return !shown("Window_SNS_Team"); },
                     [] {
                         tapNamed("tab_renwu");
                         JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_ENTER_ROOM,
                                                  {{"copyid", 1}});
                     }});
    auto inRoom = [](const std::string& name) { return findVisible(name, findVisible("Window_GroupCopy_Team")); };
    auto titled = [inRoom](const std::string& name, const std::string& title) {
        auto* b = dynamic_cast<engine::ui::Button*>(inRoom(name));
        return b && b->getTitleText() == title;
    };
    auto rows = [inRoom](const std::string& list) {
        auto* l = dynamic_cast<engine::ui::ListView*>(inRoom(list));
        return l ? l->getItems() : std::vector<engine::ui::Widget*>{};
    };
    steps.push_back({"room opened", [titled] { return titled("btn_mid", "创建队伍"); },
                     [] { tapNamedIn("btn_mid", "Window_GroupCopy_Team"); }});
    steps.push_back({"room made", [inRoom] { return inRoom("tab_rudui") != nullptr; },
                     [] { tapNamedIn("tab_rudui", "Window_GroupCopy_Team"); }});
    steps.push_back({"room requests", [rows] { return !rows("listview_3").empty(); },
                     [rows] {
                         tapNode(findVisible("btn", rows("listview_3").front()));
                         tapNamedIn("tab_wodeduiwu", "Window_GroupCopy_Team");
                     }});
    steps.push_back({"team room",
                     [rows] {
                         const auto members = rows("listview_1");
                         if (members.size() < 2) return false;
                         auto* ready = dynamic_cast<engine::ui::Text*>(members[1]->getChildByName("status"));
                         return ready && ready->getString() == "已准备";
                     },
                     [] { tapNamedIn("btn_left", "Window_GroupCopy_Team"); }});
    steps.push_back({"room dismissed", [titled] { return titled("btn_mid", "创建队伍"); },
                     [] { tapNamedIn("btn_close", "Window_GroupCopy_Team"); }});
    steps.push_back({"room closed", [] { return !shown("Window_GroupCopy_Team"); }, [] {}});
}

} // namespace tour
