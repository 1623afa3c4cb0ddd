#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

namespace tour {

// "观察" on a cast member's world line opens his equipment; a tap on a mounted gem, then
// on a worn piece, opens its detail pop-up, which a tap on its panel closes; the stats
// page slides out and back; then the view and the chat window are closed again.
void addObserveSteps(std::vector<TourStep>& steps)
{
    auto speaker = []() -> engine::Node* {
        engine::Node* list = findVisible("ListView_1_1", findVisible("ChatView"));
        return list ? findVisible("lab_name", list) : nullptr;
    };
    auto inView = [](const std::string& name) { return findVisible(name, findVisible("PlayerEquipInfoView")); };
    auto inPopup = [inView](const std::string& name) { return findVisible(name, inView("EquipInfo")); };
    steps.push_back({"observe menu",
                     [speaker] {
                         if (!shown("ChatView")) tapNamedIn("Panel_3", "ChatMsgView");
                         // The window opens on the tab it was left at: back to the first.
                         else if (!findVisible("ListView_1_1", findVisible("ChatView")))
                             tapNamedIn("CheckBox_1", "ChatView");
                         return speaker() != nullptr;
                     },
                     [speaker] { tapNode(speaker()); }});
    steps.push_back({"observe action", [] { return shown("Dlg_SNS_Action") && shown("Button_gc"); },
                     [] { tapNamedIn("Button_gc", "Dlg_SNS_Action"); }});
    steps.push_back({"observe", [inView] { return inView("gem") != nullptr; },
                     [inView] { tapNode(inView("gem")->getParent()); }});
    steps.push_back({"observe gem", [inPopup] { return inPopup("Text_IsBinding") != nullptr; },
                     [inPopup, inView] {
                         tapNode(inPopup("Panel_1"));
                         tapNode(findVisible("icon", inView("equip_1")));
                     }});
    // The helmet, a piece of his suit: the pop-up lists the suit under its rows.
    steps.push_back({"observe piece", [inPopup] { return inPopup("node_suit") != nullptr; },
                     [inPopup, inView] {
                         tapNode(inPopup("Panel_1"));
                         tapNode(inView("btn_open"));
                     }});
    steps.push_back({"observe stats",
                     [inView] { return !inView("EquipInfo") && settled("otherDetailInfo"); },
                     [] { tapNamedIn("btn_back", "otherDetailInfo"); }});
    steps.push_back({"observe stats back", [] { return !shown("otherDetailInfo"); },
                     [] { tapNamedIn("Button_1", "PlayerEquipInfoView"); }});
    steps.push_back({"observe closed", [] { return !shown("PlayerEquipInfoView"); },
                     [] { tapNamedIn("Button_10", "ChatView"); }});
    steps.push_back({"observe chat closed", [] { return !shown("ChatView"); }, [] {}});
}

} // namespace tour
