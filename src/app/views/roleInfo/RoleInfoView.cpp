/*
 * Runs a window of six tabs whose contents are made when first selected. Each content view is a
 * direct child tagged with its tab number, and tab 1 has a second child, the equipment panel,
 * under tag 0. These tags are the only record of what exists. Opening the window and tapping a
 * check box both go through selectTab, which marks the tab, hides the other views and has a
 * missing one created. The layout and the listeners on its widgets are set up once, on the first
 * entry.
 */
#include "src/app/views/roleInfo/RoleInfoView.h"
#include "src/app/views/roleEquip/RoleAttributeView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/innerStrength/innerStrengthView.h"
#include "src/app/views/mingge/HPMPStrengthView.h"
#include "src/app/views/roleEquip/RoleDetailInfo.h"
#include "src/app/views/title/TitleInfoView.h"
#include "src/app/views/wing/Dlg_Wing_upgrade.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleInfo/RoleInfoView", [] {});

// Indexed by tab - 1, like checkBox_ and title_; these are the names of layout nodes, of which
// showCheckBox leaves one visible.
constexpr const char* kTitles[RoleInfoView::kTabCount] = {"role_uititle_2",   "mingge_biaoti_2",
                                                          "neigong_biaoti_1", "meridian_jinmai_1",
                                                          "wing_biaoti_1",    "title_biaoti_1"};

// The tab counts from 1, so the box is checkBox_[tab - 1]. Tab 1 has no row and therefore neither
// a red dot nor a switch.
struct TabBinding {
    int tab;
    int panelID;
    int switchID;
};
// Tabs 2 to 6: red-dot id and module switch.
const TabBinding kBindings[] = {
    {4, PanelID::MeridianPanel, Module_Switch_ID::JINGMAI},
    {5, PanelID::WingPanel, Module_Switch_ID::WING},
    {6, PanelID::TitlePanel, Module_Switch_ID::TITLE},
    {2, PanelID::HPMPStrengthPanel, Module_Switch_ID::HPMP_STRENGTH},
    {3, PanelID::InnerStrengthPanel, Module_Switch_ID::MINNER_STRENGTH},
};

constexpr int kMeridianDepth = 1;
constexpr int kWingDepth = 11;
} // namespace

RefPtr<RoleInfoView> RoleInfoView::create(int index, std::optional<int> titleID)
{
    return engine::createNode<RoleInfoView>(index, titleID);
}

// The index counts from 0, unlike the tabs: 3 opens tab 4. Anything outside 0 to 5 falls back to
// the first tab. The title id is only stored here, until the title tab is made.
bool RoleInfoView::init(int index, std::optional<int> titleID)
{
    if (!Layer::init()) return false;
    setName("RoleInfoView");
    index_ = index >= 0 && index < kTabCount ? index : 0;
    titleID_ = titleID;
    return true;
}

void RoleInfoView::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
    View_Guide::onEnter_GuideView("guide_RoleInfoView");
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const nlohmann::json&) {
            // removeFromParent can give up the last reference to the window; keep holds it until
            // the callback has returned.
            RefPtr<Node> keep(this);
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    // Only the skill and meridian guides lead through this window.
    if (!View_Guide::canOpenGamePanel("guide_skill") && !View_Guide::canOpenGamePanel("guide_meridian")) {
        // Both checks must refuse before the window takes itself away again; one that agrees is
        // enough to keep it open. The reference is held because this method is still running on
        // the window.
        RefPtr<Node> keep(this);
        removeFromParent();
    }
}

void RoleInfoView::onExit()
{
    // Red dots are taken back by panel id together with the box, so a missing box is skipped. The
    // switches in the next loop go by id alone.
    for (const TabBinding& b : kBindings)
        if (CheckBox* box = checkBox_[b.tab - 1]) SceneRootHooks::unregisterHotPointWidget(b.panelID, box);
    for (const TabBinding& b : kBindings) Model_ModuleSwitch::unregisterModuleButton(b.switchID);
    View_Guide::onExit_GuideView("guide_RoleInfoView");
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void RoleInfoView::build()
{
    // Set before anything can fail, so a missing layout is not tried again on the next entry. The
    // window then runs with null layout, boxes and titles, which is why later code tests each of
    // them.
    built_ = true;
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (layout) {
        auto* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        layout->setAnchorPoint({0.5f, 0.5f});
        layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        layout->setTag(kLayoutTag);
        addChild(layout.get());
        layout_ = layout.get();
        // "CheckBox_1" goes to index 0. A widget that is not found stays null and its tab simply
        // has no box or title.
        for (int i = 0; i < kTabCount; ++i) {
            checkBox_[i] = engine::seekChild<CheckBox>(layout_, "CheckBox_" + std::to_string(i + 1));
            title_[i] = engine::seekChild(layout_, kTitles[i]);
        }
    }

    for (const TabBinding& b : kBindings)
        if (CheckBox* box = checkBox_[b.tab - 1]) SceneRootHooks::registerHotPointWidget(b.panelID, box);
    for (const TabBinding& b : kBindings)
        if (CheckBox* box = checkBox_[b.tab - 1]) Model_ModuleSwitch::registerModuleButton(b.switchID, box);

    for (int i = 0; i < kTabCount; ++i) {
        if (!checkBox_[i]) continue;
        // Copied into the callback by value, so each box keeps its own tab number after the loop
        // has moved on.
        const int tab = i + 1;
        checkBox_[i]->addEventListener([this, tab](engine::Ref*, CheckBox::EventType type) {
            // Deselecting a box also raises an event; only a selection may change the tab.
            if (type != CheckBox::EventType::Selected) return;
            tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
            selectTab(tab);
        });
    }

    // After the switch binding, so that it wins at opening.
    if (checkBox_[4] && !Model_Wing_upgrade::wornWing()) checkBox_[4]->setVisible(false);

    auto* close = layout_ ? engine::seekChild<engine::ui::Widget>(layout_, "Button_1") : nullptr;
    if (close)
        close->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::Ended) return;
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            RefPtr<Node> keep(this);
            removeFromParent();
        });

    // Opens through the same path as a tap, only without the sound. index_ counts from 0, hence
    // the added 1.
    selectTab(index_ + 1);
    if (close) View_Guide::registerCommonGuideWidget(close, "btn_close_roleInfo");
    // Indexes 2 and 3 are tabs 3 and 4. They are tied to the same two guides that onEnter asks
    // whether the window may stay open.
    if (checkBox_[2]) View_Guide::registerGuideWidget_switch(checkBox_[2], "guide_skill", "tab_skill");
    if (checkBox_[3]) View_Guide::registerGuideWidget_switch(checkBox_[3], "guide_meridian", "tab_meridian");
}

// Clears every box and title before marking one, so it need not know which tab was current. A
// number outside 1 to 6 leaves everything unmarked.
void RoleInfoView::showCheckBox(int tab)
{
    for (int i = 0; i < kTabCount; ++i) {
        if (checkBox_[i]) {
            checkBox_[i]->setSelected(false);
            checkBox_[i]->setTouchEnabled(true);
        }
        if (title_[i]) title_[i]->setVisible(false);
    }
    if (tab < 1 || tab > kTabCount) return;
    if (CheckBox* box = checkBox_[tab - 1]) {
        box->setSelected(true);
        box->setTouchEnabled(false); // the current tab cannot be tapped again
    }
    if (title_[tab - 1]) title_[tab - 1]->setVisible(true);
}

// Switches in a fixed order: mark the tab, hide all contents, show the wanted one, drop the
// inner-strength view if it was left, then create what is missing. Going from tab 3 to tab 1 hides
// and removes tag 3, shows tags 1 and 0 if they exist, and makes them if not.
void RoleInfoView::selectTab(int tab)
{
    if (tab < 1 || tab > kTabCount) return;
    tab_ = tab;
    showCheckBox(tab);
    // Covers the contents' tags 0 to 6. The layout is a child of the same window, so kLayoutTag
    // has to stay outside this range or the whole frame would vanish.
    for (int t = 0; t <= 7; ++t)
        if (Node* view = getChildByTag(t)) view->setVisible(false);
    if (Node* view = getChildByTag(tab)) view->setVisible(true);
    if (tab == 1)
        if (Node* panel = getChildByTag(0)) panel->setVisible(true); // the sheet's equipment panel
    // The inner-strength view starts afresh on every visit.
    if (tab != 3) removeChildByTag(3);
    makeTabContent(tab);
}

// An existing child with the tab's tag ends the call, so other tabs keep their view and its state
// between visits. When a view cannot be created, no tag is set and the next selection tries again.
void RoleInfoView::makeTabContent(int tab)
{
    if (getChildByTag(tab)) return;
    switch (tab) {
    case 2: {
        RefPtr<HPMPStrengthView> view = HPMPStrengthView::create();
        if (!view) return;
        addChild(view.get());
        placeAtFlagPoint(view.get());
        view->setTag(2);
        break;
    }
    case 3: {
        RefPtr<innerStrengthView> view = innerStrengthView::create();
        if (view) addChild(view.get(), 0, 3);
        break;
    }
    case 4: {
        RefPtr<RoleJingMai> view = RoleJingMai::create();
        if (!view) return;
        addChild(view.get(), kMeridianDepth);
        placeAtFlagPoint(view.get());
        view->setTag(4);
        break;
    }
    case 1: {
        // Tested on its own because the check at the top looks only for tag 1; a panel left from
        // an attempt without a sheet is not added twice.
        if (!getChildByTag(0))
            if (RefPtr<RoleAttributeView> panel = RoleAttributeView::create()) addChild(panel.get(), 0, 0);
        RefPtr<RoleDetailInfo> sheet = RoleDetailInfo::create();
        if (sheet) addChild(sheet.get(), 0, 1);
        break;
    }
    case 5: {
        RefPtr<Dlg_Wing_upgrade> view = Dlg_Wing_upgrade::create();
        if (!view) return;
        addChild(view.get(), kWingDepth);
        placeAtFlagPoint(view.get());
        view->setTag(5);
        break;
    }
    case 6: {
        RefPtr<TitleInfoView> view = TitleInfoView::create(titleID_);
        if (view) addChild(view.get(), 0, 6);
        // The title asked for at opening is used up by this one attempt and is not passed on
        // again.
        titleID_.reset();
        break;
    }
    default: break;
    }
}

// Puts the view below the flag by the view's own height: a flag at (100, 500) in the window and a
// view 420 high give (100, 80). The view must be a direct child of the window, since the result is
// in the window's coordinates. Without a layout or a flag it stays where it was.
void RoleInfoView::placeAtFlagPoint(Node* view)
{
    Node* flag = layout_ ? engine::seekChild(layout_, "flagPoint") : nullptr;
    if (!view || !flag) return;
    // The flag sits inside the layout, so its own position is relative to another parent; going
    // through world space brings it into the window's coordinates.
    const engine::Vec2 world = flag->convertToWorldSpace({0, 0});
    const engine::Vec2 local = convertToNodeSpace(world);
    view->setPosition(local.x, local.y - view->getContentSize().height);
}
