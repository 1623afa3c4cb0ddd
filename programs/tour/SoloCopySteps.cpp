#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "src/app/views/singleCopy/View_SingleCopy.h"

#include <memory>

namespace tour {
namespace {
View_SingleCopy* panel()
{
    return dynamic_cast<View_SingleCopy*>(findVisible("View_SingleCopy"));
}
// The first copy of chapter 1, once its strip stands open and its record has come.
engine::Node* firstCopy()
{
    View_SingleCopy* view = panel();
    engine::Node* strip = view && !view->isAnimating() ? view->strip(1) : nullptr;
    if (!strip || strip->getChildren().empty()) return nullptr;
    engine::Node* item = strip->getChildren().front().get();
    auto* info = dynamic_cast<engine::ui::Text*>(findVisible("info", item));
    return info && info->getString() != "挑战次数:0" ? item : nullptr;
}
} // namespace

// The solo copies from the HUD's button: chapter 1 opened with its copies, a copy's
// detail page, the fight, and its result dialog once its gifts are shown; then the
// underground mine's entry.
void addSoloCopySteps(std::vector<TourStep>& steps)
{
    auto opened = std::make_shared<bool>(false);
    steps.push_back({"solo copies",
                     [opened] {
                         if (!*opened && !shown("View_SingleCopy")) {
                             if (!shown("Button_SingleCopy")) tapNamed("Button_Fold");
                             *opened = tapNamed("Button_SingleCopy");
                         }
                         return firstCopy() != nullptr;
                     },
                     [] { tapNode(firstCopy()); }});
    steps.push_back({"solo copy detail",
                     [] {
                         engine::Node* page = findVisible("panel_subCopy");
                         return page && panel() && panel()->shownCopy() != 0 && findVisible("btn_play", page);
                     },
                     [] { tapNamedIn("btn_play", "View_SingleCopy"); }});
    steps.push_back({"copy result",
                     [] {
                         engine::Node* dialog = findVisible("Dialog_SingleCopy");
                         engine::Node* reward = dialog ? findVisible("reward", dialog) : nullptr;
                         engine::Node* row = reward ? findVisible("panel", reward) : nullptr;
                         if (!row || row->getChildren().empty()) return false;
                         for (auto& cell : row->getChildren())
                             if (!cell->isVisible()) return false;
                         return true;
                     },
                     [] { tapNamedIn("btn_Exit", "Dialog_SingleCopy"); }});
    steps.push_back({"copy result closed", [] { return !shown("Dialog_SingleCopy") && shown("Button_Mine"); },
                     [] { tapNamed("Button_Mine"); }});
    // The mine's entry with its rules, rewards and entries left; closed, then the HUD's
    // first page again, as the tour found it.
    steps.push_back({"underground mine",
                     [] {
                         auto* count = dynamic_cast<engine::ui::Text*>(findVisible("Text_MineCountInfo"));
                         return count && !count->getString().empty() && findVisible("Panel_ItemInfo_copy") &&
                                !findVisible("Panel_ItemInfo1");
                     },
                     [] { tapNamedIn("Button_Close", "UnderGroundMineView"); }});
    steps.push_back({"underground mine closed", [] { return !shown("UnderGroundMineView") && shown("Button_Unfold"); },
                     [] { tapNamed("Button_Unfold"); }});
}

} // namespace tour
