// The in-game screen's upper button group: its two pages, the joystick and the skill wheel.
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "src/app/views/HRockerView.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/Widget_Common.h"
#include "engine/base/Log.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

void MainUIView::buildUpperButtonGroup()
{
    upperButtonGroupNode = engine::LayoutLoader::createNode(kUpperButtonGroupLayout);
    if (!upperButtonGroupNode) {
        engine::logError("MainUIView: the upper button group's layout is missing");
        return;
    }
    mainui::fitToScreen(upperButtonGroupNode.get());
    addChild(upperButtonGroupNode.get());
    panel_on = engine::seekChild(upperButtonGroupNode.get(), "panel_on");
    panel_off = engine::seekChild(upperButtonGroupNode.get(), "panel_off");
    auto* fold = panel_on ? engine::seekChild<engine::ui::Widget>(panel_on, "Button_Fold") : nullptr;
    auto* unfold = panel_off ? engine::seekChild<engine::ui::Widget>(panel_off, "Button_Unfold") : nullptr;
    if (fold)
        addClickEventListenerEx(
            fold, [this](engine::Ref*) { onFoldButton(true); }, mainui::kFeatureSound);
    if (unfold)
        addClickEventListenerEx(
            unfold, [this](engine::Ref*) { onFoldButton(false); }, mainui::kFeatureSound);
    // The first page is panel_on, shown as a tap on Button_Unfold shows it (with its sound).
    mainui::playSound("sound/112.mp3");
    onFoldButton(false);
    bindFeatureButtons();
    auto joystick = HRockerView::create();
    Hrocker = joystick.get();
    addChild(joystick.get());
    // Below the screen's own layouts, so that open menus and their catchers stay on top.
    skillLayer = mainui::addSkillWheel(this, -1);
}

void MainUIView::onFoldButton(bool fold)
{
    if (panel_on) panel_on->setVisible(!fold);
    if (panel_off) panel_off->setVisible(fold);
}

