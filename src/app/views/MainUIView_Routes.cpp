// The in-game screen's table of routes: which panel each panel id opens, and where
// the UI root puts it. The one file of the game that includes the panels it opens
// (and the views of other modules the screen is built with); a new panel adds its
// row here.
#include "src/app/PanelID.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Hero/HeroSwapView.h"
#include "src/app/views/Hero/HeroView.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/SmallMap/SmallMapView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/helper/HelperView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleInfo/RoleInfoView.h"
#include "src/app/views/roleSkill/SkillInfoView.h"
#include "src/app/views/roleTask/TaskListView.h"

using nlohmann::json;

namespace {
// A frame id the panels read as a number: none unless it is a whole number.
std::optional<int> frameNumber(const json& frameID)
{
    if (frameID.is_number_integer()) return mainui::clampToInt(frameID.get<long long>());
    return std::nullopt;
}

// Hands the panel to the UI root's operation; nothing without a UI root.
template <class Make, class Add>
void place(Make make, Add add)
{
    if (UIRootView* ui = UIRootView::getInstance()) (ui->*add)(make().get());
}

MainUIView::GotoViewHandler roleInfoTab(int tab)
{
    return [tab](const json&) { place([tab] { return RoleInfoView::create(tab); }, &UIRootView::addRoleInfoView); };
}
} // namespace

namespace mainui {
engine::Node* addTaskTracker(engine::Node* parent)
{
    auto tracker = TaskListView::create();
    parent->addChild(tracker.get());
    return tracker.get();
}

HeroSwapView* addHeroSwap(engine::Node* parent)
{
    auto swap = HeroSwapView::create();
    parent->addChild(swap.get());
    return swap.get();
}

void openSmallMap()
{
    place([] { return SmallMapView::create(); }, &UIRootView::addSmallMapView);
}

std::function<bool()> panelDot(int panelID)
{
    struct Dot {
        int panelID;
        std::function<bool()> hasNew;
    };
    // One row per panel whose red dot its own module answers.
    static const std::vector<Dot> dots = {
        {PanelID::HeroPanel, &HeroView::hasNew},
    };
    for (const Dot& dot : dots)
        if (dot.panelID == panelID) return dot.hasNew;
    return [] { return MainUIView::notBuiltYet(); };
}
} // namespace mainui

void MainUIView::registerPanelRoutes()
{
    struct Route {
        int panelID;
        GotoViewHandler open;
    };
    // In the order of the panel ids' table; ids without a row open nothing until their
    // panel is built.
    const Route routes[] = {
        // The character window on the tab of each of its six panel ids.
        {PanelID::MainPlayerInfoPanel, roleInfoTab(0)},
        {PanelID::HPMPStrengthPanel, roleInfoTab(1)},
        {PanelID::InnerStrengthPanel, roleInfoTab(2)},
        {PanelID::MeridianPanel, roleInfoTab(3)},
        {PanelID::WingPanel, roleInfoTab(4)},
        {PanelID::TitlePanel, roleInfoTab(5)},
        {PanelID::MainPlayerBagPanel,
         [](const json&) { place([] { return RoleBagViewBg::create(); }, &UIRootView::addRoleBagView); }},
        {PanelID::MainPlayerSkillPanel,
         [](const json&) { place([] { return SkillInfoView::create(); }, &UIRootView::addRoleSkillView); }},
        {PanelID::HeroPanel,
         [](const json& frameID) {
             place([&] { return HeroView::create(frameNumber(frameID)); }, &UIRootView::addHeroView);
         }},
        // The activity centre on the activity's page (the frame id is its module id).
        {PanelID::ActivityPanel,
         [](const json& frameID) {
             place([&] { return ActivityInfoView::create(frameNumber(frameID)); }, &UIRootView::addGeneralView);
         }},
        // The game helper on the category of the frame id (the first without one).
        {PanelID::GameHelpPanel,
         [](const json& frameID) {
             place([&] { return HelperView::create(frameNumber(frameID)); }, &UIRootView::addHelperView);
         }},
    };
    for (const Route& route : routes) registerGotoViewHandler(route.panelID, route.open);
}
