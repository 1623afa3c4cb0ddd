#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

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
    steps.push_back({"team window closed", [] { return !shown("Window_SNS_Team"); },
                     [] { tapNamed("tab_renwu"); }});
}

} // namespace tour
