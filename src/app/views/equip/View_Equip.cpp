/*
 * Puts a window together from a frame layout and an action layout and fills its content area with
 * one tab widget at a time. The first onEnter runs build, which tags the tab buttons from 1 up in
 * child order, lends them to the module switches and ends in onSwitch; every later tap goes
 * through onSwitch again. That tag ties the parts together: it tells which button is selected and,
 * less one, which entry of kTabClasses makes the widget. onExit takes back the switch, red-dot and
 * observer registrations, so a new one of these needs its counterpart there.
 */
#include "src/app/views/equip/View_Equip.h"

#include "core/game/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/equip/Widget_Equip_Bless.h"
#include "src/app/views/equip/Widget_Equip_Shengxing.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"
#include "src/app/views/equip/Widget_Equip_Xilian.h"
#include "src/app/views/equip/Widget_Equip_Zhuling.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

#include <chrono>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/equip/View_Equip", [] {});

// Steady clock, so a change of the system time cannot distort the open time logged in onEnter.
// Only the difference of two readings means anything.
double seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// How onSwitch makes one tab. The table below is indexed by tab - 1, so its order must match the
// order of the buttons in the layout.
struct TabClass {
    // The module whose load hook sets the class up afresh; none for a class kept over showings.
    const char* resetModule;
    // A plain function pointer: the table's lambdas must stay without captures to convert to it.
    RefPtr<Node> (*make)();
};
// Tabs 1 to 5.
const TabClass kTabClasses[View_Equip::kTabCount] = {
    {nullptr, [] { return RefPtr<Node>(Widget_Equip_Strengthen::create()); }},
    {nullptr, [] { return RefPtr<Node>(Widget_Equip_Bless::create()); }},
    {"app/views/equip/Widget_Equip_Shengxing", [] { return RefPtr<Node>(Widget_Equip_Shengxing::create()); }},
    {nullptr, [] { return RefPtr<Node>(Widget_Equip_Xilian::create()); }},
    {"app/views/equip/Widget_Equip_Zhuling", [] { return RefPtr<Node>(Widget_Equip_Zhuling::create()); }},
};
} // namespace

// The order matters: build plays the last entry in a loop and the others once, so a new one-shot
// animation goes before the last.
const std::array<const char*, 4> View_Equip::kPreloaded = {
    "Animation/zhufuchenggong/zhufuchenggong.csb", "Animation/yingxiongshenji/yingxiongshenji_baodian.csb",
    "Animation/qianghuachenggong/qianghuachenggong.csb", "Animation/ronglutexiao/ronglutexiao.csb"};

RefPtr<View_Equip> View_Equip::create(std::optional<int> tab)
{
    return engine::createNode<View_Equip>(tab);
}

bool View_Equip::init(std::optional<int> tab)
{
    if (!Layer::init()) return false;
    setName("View_Equip");
    createdAt_ = seconds();
    // Only the lower end is clamped: nothing, 0 or -3 gives 1, while 7 stays 7 and onSwitch later
    // leaves the content area empty for it.
    _selTab = tab && *tab > 1 ? *tab : 1;
    return true;
}

void View_Equip::onEnter()
{
    Layer::onEnter();
    // The pointers stay set after an exit, so entering again reuses the window instead of stacking
    // a second frame on it.
    if (!_uiLayout && !content_) build();
    View_Guide::onEnter_GuideView("guide_EquipView");
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // One open panel of the two is enough to stay; the window closes only when both are shut.
    if (!View_Guide::canOpenGamePanel("guide_strongthen") && !View_Guide::canOpenGamePanel("guide_bless")) {
        close();
        return;
    }
    engine::logInfo("View_Equip open time: ", seconds() - createdAt_);
}

void View_Equip::onExit()
{
    preloaded_.clear();
    if (tabStrengthen_) SceneRootHooks::unregisterHotPointWidget(PanelID::StrengthenPanel, tabStrengthen_);
    if (tabBless_) SceneRootHooks::unregisterHotPointWidget(PanelID::BlessPanel, tabBless_);
    if (tabZhuling_) SceneRootHooks::unregisterHotPointWidget(PanelID::WeaponSoulPanel, tabZhuling_);
    // The switch is released first and only then handed back. formerButtons_ is shorter than the
    // id list when the layout had fewer than five tabs, hence the bounds check; an empty former
    // button leaves the switch unbound.
    for (std::size_t i = 0; i < equip_SwitchIDs.size(); ++i) {
        Model_ModuleSwitch::unregisterModuleButton(equip_SwitchIDs[i]);
        // The in-game forging button takes its switches back.
        if (i < formerButtons_.size() && formerButtons_[i].first)
            Model_ModuleSwitch::registerModuleButton(equip_SwitchIDs[i], formerButtons_[i].first.get(),
                                                     formerButtons_[i].second);
    }
    formerButtons_.clear();
    View_Guide::onExit_GuideView("guide_EquipView");
    // The observer's lambda holds a bare this, so it must not outlive the window's stay on screen.
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void View_Equip::close()
{
    // Leaving the parent may drop the last reference; this one keeps the object alive until the
    // function returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void View_Equip::build()
{
    namespace S = Module_Switch_ID;
    equip_SwitchIDs = {S::EQUIPSTRENGTH, S::ADDLUCK, S::Equip_ShengXing, S::EQUIP_RANDOM_ABILITY, S::WEAPON_SOUL};
    // The nodes get no parent here; preloaded_ alone holds them until onExit clears it.
    scheduleOnce(
        [this](float) {
            for (const char* name : kPreloaded) {
                const bool loop = name == kPreloaded.back();
                RefPtr<Node> node = loop ? createTimeline_repeatePlay(name) : createTimeline_autoRmoveSelf(name);
                if (node) preloaded_.push_back(node);
            }
        },
        0.05f, "preload");
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);

    RefPtr<Node> frame = engine::LayoutLoader::createNode(kFrameLayout);
    if (frame) {
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(screenCentre());
        addChild(frame.get());
        if (auto* closeButton = engine::seekChild<Widget>(frame.get(), "Button_1")) {
            closeButton->addClickEventListener([this](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
                close();
            });
            View_Guide::registerGuideWidget_click(closeButton, "guide_strongthen", "btn_close");
            View_Guide::registerGuideWidget_click(closeButton, "guide_bless", "btn_close");
        }
        if (Node* title = engine::seekChild(frame.get(), "title"))
            if (auto sprite = game_getSprite("equip_zhuangbeibiaoti.png", true)) {
                const engine::Size s = title->getContentSize();
                sprite->setPosition(s.width / 2, s.height / 2);
                title->addChild(sprite.get());
            }
    }
    // Without a frame the layout hangs on the window itself and keeps the position
    // loadCentredLayout gave it; inside a frame it is moved to the middle of the frame's own size.
    RefPtr<Node> action = loadCentredLayout(frame ? frame.get() : this, kLayout);
    if (action) {
        if (frame) {
            const engine::Size s = frame->getContentSize();
            action->setPosition(s.width / 2, s.height / 2);
        }
        _uiLayout = engine::childOf(action.get(), "layout");
    }
    // With the layout missing, tabButtons returns an empty list and content_ stays null, so the
    // rest of build does nothing and the frame still offers its close button.
    if (!_uiLayout) engine::logError("View_Equip: ", kLayout, " is missing or has no 'layout'");
    content_ = _uiLayout ? engine::seekChild(_uiLayout, "content") : nullptr;

    const std::vector<Widget*> tabs = tabButtons();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const int tab = static_cast<int>(i) + 1;
        // Must come before the onSwitch call below, which finds the selected button by this tag.
        tabs[i]->setTag(tab);
        tabs[i]->setTouchEnabled(true);
        tabs[i]->addClickEventListener([this, tab](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
            onSwitch(tab);
        });
    }
    if (tabs.size() >= 2) View_Guide::registerGuideWidget_switch(tabs[1], "guide_bless", "tab_bless");
    for (std::size_t i = 0; i < tabs.size() && i < equip_SwitchIDs.size(); ++i) {
        // Read the old binding before taking the switch over; the other way round the tab itself
        // would be stored as the former button.
        formerButtons_.push_back(Model_ModuleSwitch::boundButton(equip_SwitchIDs[i]));
        Model_ModuleSwitch::registerModuleButton(equip_SwitchIDs[i], tabs[i]);
    }

    onSwitch(_selTab);

    // Kept so that onExit unregisters exactly these widgets; null where the layout has too few
    // tabs.
    tabStrengthen_ = tabs.size() >= 1 ? tabs[0] : nullptr;
    tabBless_ = tabs.size() >= 2 ? tabs[1] : nullptr;
    tabZhuling_ = tabs.size() >= 5 ? tabs[4] : nullptr;
    if (tabStrengthen_) SceneRootHooks::registerHotPointWidget(PanelID::StrengthenPanel, tabStrengthen_);
    // The bless tab's dot follows the bless rule the in-game screen registers for its id.
    if (tabBless_) SceneRootHooks::registerHotPointWidget(PanelID::BlessPanel, tabBless_);
    if (tabZhuling_) SceneRootHooks::registerHotPointWidget(PanelID::WeaponSoulPanel, tabZhuling_);
}

std::vector<Widget*> View_Equip::tabButtons() const
{
    std::vector<Widget*> out;
    Node* row = _uiLayout ? engine::seekChild(_uiLayout, "tabView") : nullptr;
    if (!row) return out;
    // Children that are not widgets are skipped and do not use up a tab number.
    for (const RefPtr<Node>& child : row->getChildren())
        if (auto* button = dynamic_cast<Widget*>(child.get())) out.push_back(button);
    return out;
}

Node* View_Equip::tabWidget() const
{
    if (!content_ || content_->getChildren().empty()) return nullptr;
    // onSwitch empties the area before it adds a widget, so the first child is the current tab.
    return content_->getChildren().front().get();
}

void View_Equip::onSwitch(int tab)
{
    _selTab = tab;
    for (Widget* button : tabButtons()) {
        const bool shown = button->getTag() == tab;
        button->setTouchEnabled(!shown);
        if (Node* sel = engine::childOf(button, "img_sel")) sel->setVisible(shown);
        if (Node* unsel = engine::childOf(button, "img_unsel")) unsel->setVisible(!shown);
    }
    if (!content_) return;
    // The old tab leaves before the new one is made, so the two never listen for messages side by
    // side.
    content_->removeAllChildren();
    if (tab < 1 || tab > kTabCount) return;
    const TabClass& tabClass = kTabClasses[tab - 1];
    // Runs before make, so the new widget starts from the state the module's load hook has just
    // set.
    if (tabClass.resetModule) ModuleRegistry::reload(tabClass.resetModule);
    RefPtr<Node> widget = tabClass.make();
    if (!widget) return;
    content_->addChild(widget.get());
    // Set only after addChild, so code of the tab that runs during addChild, such as its onEnter,
    // cannot count on these two pointers yet.
    if (auto* equipTab = dynamic_cast<EquipTab*>(widget.get())) {
        equipTab->view_equip = this;
        equipTab->windowNode = this;
    }
}
