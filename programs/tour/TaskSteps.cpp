#include "programs/tour/Steps.h"

#include "core/ui/HTMLLabel.h"
#include "engine/scene/Node.h"

#include <memory>

namespace tour {
namespace {

tolv::HTMLLabel* npcText()
{
    engine::Node* dialog = findVisible("NpcTalkView");
    return dialog ? dynamic_cast<tolv::HTMLLabel*>(findVisible("npcText", dialog)) : nullptr;
}

bool tracedWith(engine::Node* node, const std::string& words)
{
    if (!node || !node->isVisible()) return false;
    if (auto* label = dynamic_cast<tolv::HTMLLabel*>(node))
        if (label->getName() == "traceText" && label->getPlainText().find(words) != std::string::npos) return true;
    for (auto& child : node->getChildren())
        if (tracedWith(child.get(), words)) return true;
    return false;
}

} // namespace

// The task tracker, the veteran's dialog, the first main task's pages and its accept
// dialog, each pictured; the accepted task then shows its kill count in the tracker.
void addTaskSteps(std::vector<TourStep>& steps)
{
    // Whether the veteran still offers the task (a character met before has taken it).
    auto offered = std::make_shared<bool>(false);
    // A tap on the main task's row walks to the veteran, who talks on arrival.
    steps.push_back({"task tracker", [] { return shown("TaskCell") && settled("TaskListView"); },
                     [] {
                         engine::Node* row = findVisible("1001", findVisible("TaskListView"));
                         if (row) tapNamed("touch_layout", row);
                     }});
    steps.push_back({"npc dialog", [] { return npcText() != nullptr; },
                     [offered] {
                         tolv::HTMLLabel* text = npcText();
                         *offered = text && text->getLinkCount() > 1;
                         // The task's link, or the last one ("告辞") when nothing is offered.
                         tapLink(text, *offered ? 0 : static_cast<int>(text ? text->getLinkCount() - 1 : 0));
                     }});
    for (int page = 1; page <= 3; ++page)
        steps.push_back({"task page " + std::to_string(page),
                         [offered] { return !*offered || (shown("TaskTalkView") && !shown("NpcTalkView")); },
                         [] { tapNamedIn("Button_2", "TaskTalkView"); }});
    steps.push_back({"task accept dialog", [offered] { return !*offered || shown("TaskStateView"); },
                     [] { tapNamedIn("Button_1", "TaskStateView"); }});
    // A player sees the accept notice out before going on (it leaves as its animation ends).
    steps.push_back({"task accepted",
                     [offered] {
                         return !shown("TaskStateView") && !shown("recivedTaskAction") &&
                                (!*offered || tracedWith(findVisible("TaskListView"), "(0/3)"));
                     },
                     {}});
}

} // namespace tour
