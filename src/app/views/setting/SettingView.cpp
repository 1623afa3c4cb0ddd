/*
 * Builds a settings panel from layout files and ties its widgets straight to the local settings,
 * with no confirm step. onEnter lays out the background, the tab strip and the first tab; showTab
 * builds a further tab the first time it is picked and afterwards only switches visibility. The
 * build methods read the saved values once to fill the widgets, and the bind helpers attach
 * listeners that write back through the settings manager's setters. The gift code tab differs: it
 * posts the typed code to the game server. Widgets are held as raw pointers; the node tree owns
 * them.
 */
#include "src/app/views/setting/SettingView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalSettingMgr.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalSettingID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/common/DropDownListView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using LocalSettingID::eLocalSetting_autoPickUpEquip;
using LocalSettingID::eLocalSetting_autoUseHPDrug;
using LocalSettingID::eLocalSetting_autoUseMPDrug;
using LocalSettingID::eLocalSetting_autoUseTeleportItem;
using LocalSettingID::eLocalSetting_manualUseHPDrug;
using LocalSettingID::eLocalSetting_manualUseTeleportItem;

namespace {
const ModuleRegistry::Registrar kModule("app/views/setting/SettingView", [] {});

// The three tables are indexed by Tab, so their order must follow the enum; a new tab needs an
// entry in each of them, or its name is null.
constexpr const char* kTabLayouts[SettingView::TabCount] = {
    "csb/Setting/Setting_Basic.csb", "csb/Setting/Setting_Auto.csb", "csb/Setting/Setting_Protect.csb",
    "csb/Setting/Setting_GiftCode.csb"};
constexpr const char* kTabNodes[SettingView::TabCount] = {"Node_Basic", "Node_Auto", "Node_Protect", "Node_GiftCode"};
constexpr const char* kTabBoxes[SettingView::TabCount] = {"CheckBox_Basic", "CheckBox_Auto", "CheckBox_Protect",
                                                          "CheckBox_GiftCode"};
constexpr float kListHeight = 135;
constexpr float kEquipListHeight = 165;

void click()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
}

tolv::LocalSettingMgr* settings()
{
    return tolv::LocalSettingMgr::getInstance();
}

// A layout centred on the screen, added to the panel.
Node* addCentred(Node* panel, const char* name)
{
    auto node = engine::LayoutLoader::createNode(name);
    if (!node) {
        engine::logError("SettingView: layout ", name, " is missing");
        return nullptr;
    }
    // Works from the visible rectangle, whose origin need not be zero: origin (10, 0) with a
    // visible size of 960 x 640 puts the centre at (490, 320).
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    panel->addChild(node.get());
    // The panel holds the node from here on; the returned pointer is borrowed.
    return node.get();
}
} // namespace

engine::RefPtr<SettingView> SettingView::create()
{
    return engine::createNode<SettingView>();
}

bool SettingView::init()
{
    if (!Layer::init()) return false;
    setName("SettingView");
    return true;
}

// Runs on each entry into a scene, yet the widgets are built once. The guide call and the observer
// come before the early return because onExit undoes both, so they have to be renewed on every
// entry.
void SettingView::onEnter()
{
    Layer::onEnter();
    View_Guide::onEnter_GuideView("guide_SettingView");
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (tabBoxes_[Basic] || tabNodes_[Basic]) return; // built on the first enter

    if (Node* background = addCentred(this, kBackgroundLayout))
        if (auto* closeButton = engine::seekChild<engine::ui::Widget>(background, "Button_1"))
            addClickEventListenerEx(
                closeButton, [this](engine::Ref*) { close(); }, 113);
    if (Node* tabs = addCentred(this, kTabsLayout)) {
        for (int t = 0; t < TabCount; ++t) {
            tabBoxes_[t] = engine::seekChild<engine::ui::CheckBox>(tabs, kTabBoxes[t]);
            if (!tabBoxes_[t]) continue;
            tabBoxes_[t]->setSelected(t == Basic);
            // The current tab's box takes no touch, so a tap cannot clear its mark and leave no
            // tab selected.
            tabBoxes_[t]->setTouchEnabled(t != Basic);
            const Tab tab = static_cast<Tab>(t);
            tabBoxes_[t]->addEventListener([this, tab](engine::Ref*, engine::ui::CheckBox::EventType) {
                showTab(tab);
                tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
            });
        }
        // Decided once, as the panel opens.
        if (tabBoxes_[GiftCode])
            tabBoxes_[GiftCode]->setVisible(Model_ModuleSwitch::isOpen(Module_Switch_ID::GIFT_PACKAGE_CODE));
    }
    // The boxes already show Basic as selected, so only its content is left to build; the other
    // tabs wait for showTab.
    buildTab(Basic);
}

void SettingView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    View_Guide::onExit_GuideView("guide_SettingView");
    Layer::onExit();
}

void SettingView::close()
{
    // Leaving the parent may drop the last reference while this method still runs; the local
    // reference puts destruction off until it returns.
    engine::RefPtr<SettingView> keep(this);
    removeFromParent();
}

void SettingView::showTab(Tab tab)
{
    for (int t = 0; t < TabCount; ++t) {
        if (tabBoxes_[t]) {
            tabBoxes_[t]->setSelected(t == tab);
            tabBoxes_[t]->setTouchEnabled(t != tab);
        }
    }
    // Built before the visibility pass, so that pass covers the new node as well and hides the tab
    // shown before. If the build failed, the entry is null here and the other tabs are hidden all
    // the same.
    if (!tabNodes_[tab]) buildTab(tab);
    for (int t = 0; t < TabCount; ++t)
        if (tabNodes_[t]) tabNodes_[t]->setVisible(t == tab);
}

// Adds the tab's layout to the panel and hands its named content node to the builder for that tab.
// tabNodes_ is filled only if both were found, so a non-null entry means the content exists.
void SettingView::buildTab(Tab tab)
{
    Node* layout = addCentred(this, kTabLayouts[tab]);
    Node* node = layout ? engine::seekChild(layout, kTabNodes[tab]) : nullptr;
    if (!node) return;
    tabNodes_[tab] = node;
    switch (tab) {
    case Basic: buildBasic(node); break;
    case Auto: buildAuto(node); break;
    case Protect: buildProtect(node); break;
    case GiftCode: buildGiftCode(node); break;
    default: break;
    }
}

// The box is the display and holds the current state; the button does the work. A tap negates what
// the box shows, passes the new value to the setter and then plays the sound. If either widget is
// missing, nothing is bound.
void SettingView::bindSwitch(Node* parent, const std::string& checkBox, const std::string& button, bool value,
                             std::function<void(bool)> setter)
{
    auto* box = engine::seekChild<engine::ui::CheckBox>(parent, checkBox);
    auto* flip = engine::seekChild<engine::ui::Widget>(parent, button);
    if (!box || !flip) return;
    box->setSelected(value);
    box->setTouchEnabled(false); // the button over it takes the taps
    flip->addClickEventListener([box, setter = std::move(setter)](engine::Ref*) {
        const bool on = !box->isSelected();
        box->setSelected(on);
        setter(on);
        click();
    });
}

void SettingView::bindSwitchRows(Node* node, std::initializer_list<SwitchRow> rows)
{
    // The row belongs to a temporary list that is gone when a tap comes, so its setter pointer is
    // copied into the listener. The manager is looked up at the tap.
    for (const SwitchRow& r : rows)
        bindSwitch(node, std::string("CheckBox_") + r.name, std::string("Button_") + r.name, r.value,
                   [setter = r.setter](bool on) { (settings()->*setter)(on); });
}

// Row names must match the layout, since a row whose widgets are not found is dropped silently:
// ShowWing needs both CheckBox_ShowWing and Button_ShowWing.
void SettingView::buildBasic(Node* node)
{
    auto* s = settings();
    bindSwitchRows(node, {
        {"ShowPlayerName", s->getIsShowPlayerName(), &tolv::LocalSettingMgr::setIsShowPlayerName},
        {"ShowOtherPlayer", s->getIsShowOtherPlayer(), &tolv::LocalSettingMgr::setIsShowOtherPlayer},
        {"ShowMonsterName", s->getIsShowMonsterName(), &tolv::LocalSettingMgr::setIsShowMonsterName},
        {"ShowDamageLabel", s->getIsShowDamageLabel(), &tolv::LocalSettingMgr::setIsShowDamageLabel},
        {"OpenSoundEffect", s->getIsOpenSoundEffect(), &tolv::LocalSettingMgr::setIsOpenSoundEffect},
        {"OpenMusic", s->getIsOpenMusic(), &tolv::LocalSettingMgr::setIsOpenMusic},
        {"ShowTitle", s->getIsShowTitle(), &tolv::LocalSettingMgr::setIsShowTitle},
        {"AllowTeamUp", s->getIsAllowTeamUp(), &tolv::LocalSettingMgr::setIsAllowTeamUp},
        {"AllowTrade", s->getIsAllowTrade(), &tolv::LocalSettingMgr::setIsAllowTrade},
        {"ShowWing", s->getIsShowWing(), &tolv::LocalSettingMgr::setIsShowWing},
    });
}

void SettingView::buildAuto(Node* node)
{
    auto* s = settings();
    bindSwitchRows(node, {
        {"AutoPickUpDrug", s->getIsAutoPickUpDrug(), &tolv::LocalSettingMgr::setIsAutoPickUpDrug},
        {"AutoPickUpGold", s->getIsAutoPickUpGoldAndBindGold(), &tolv::LocalSettingMgr::setIsAutoPickUpGoldAndBindGold},
        {"AutoPickUpMaterial", s->getIsAutoPickUpMaterial(), &tolv::LocalSettingMgr::setIsAutoPickUpMaterial},
        {"AutoPickUpEquip", s->getIsAutoPickUpEquip(), &tolv::LocalSettingMgr::setIsAutoPickUpEquip},
        {"AutoPickUpBindYB", s->getIsAutoPickUpBindYB(), &tolv::LocalSettingMgr::setIsAutoPickUpBindYB},
        {"AutoPickUpOther", s->getIsAutoPickUpOtherItem(), &tolv::LocalSettingMgr::setIsAutoPickUpOtherItem},
    });
    // The equipment row has a list beside its switch. A choice stores the option's value as the
    // level, and its index so that the list opens on the same entry next time.
    bindList(engine::seekChild(node, "Node_EquipLevelSelect"), eLocalSetting_autoPickUpEquip,
             s->getAutoPickUpEquipDropDownListIndex(), kEquipListHeight, [](int i, int value) {
                 settings()->setAutoPickUpEquipLevel(value);
                 settings()->setAutoPickUpEquipDropDownListIndex(i);
             });
}

// Needs both the place and the setting's configuration; without one of them a warning is logged
// and no list is made. The shown texts and the values come from two parallel vectors, so one index
// serves both: choosing entry 1 calls onChoice(1, values[1]).
void SettingView::bindList(Node* place, int settingID, int index, float maxHeight,
                           std::function<void(int index, int value)> onChoice)
{
    const tolv::SettingConfig* config = settings()->getSettingConfig(settingID);
    if (!place || !config) {
        engine::logWarn("SettingView: no list for setting ", settingID);
        return;
    }
    auto list = DropDownListView::create();
    list->setName("DropDownList_" + std::to_string(settingID));
    list->setImagePath("set_chosenbackground1.png", "set_chosenbackground2.png", "", "set_btn_arrow_1.png",
                       "set_btn_arrow_2.png");
    list->setListItemInfo(config->getOptionDescVec());
    list->setMaxHeight(maxHeight);
    list->setSelectedIndex(index);
    // A copy, so the callback does not depend on config staying as it is.
    std::vector<int> values = config->getOptionValueVec();
    // Attached after setSelectedIndex, so restoring the saved entry does not write it back or play
    // the click.
    list->addItemSelectedCallback([values, onChoice = std::move(onChoice)](int i) {
        if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return;
        onChoice(i, values[static_cast<std::size_t>(i)]);
        click();
    });
    place->addChild(list.get());
    lists_.emplace_back(settingID, list.get());
}

// Linear search by setting id that returns the first match; null if that list has not been built,
// for instance because its tab was never shown.
DropDownListView* SettingView::getDropDownList(int settingID) const
{
    for (const auto& [id, list] : lists_)
        if (id == settingID) return list;
    return nullptr;
}

// Keeps the text, the slider and the stored percent in step. The text is filled first, so it shows
// the saved value even if the group has no slider; without a slider the two step buttons stay
// unbound. The listeners keep prefix as a bare pointer, so it must outlive the panel, as a string
// literal does.
void SettingView::bindThreshold(Node* group, const char* prefix, int percent, std::function<void(int)> setter)
{
    auto* text = engine::seekChild<engine::ui::Text>(group, "Text_1");
    auto* slider = engine::seekChild<engine::ui::Slider>(group, "Slider");
    auto show = [text, prefix](int p) {
        if (text) text->setString(std::string(prefix) + std::to_string(p) + "%");
    };
    show(percent);
    if (!slider) return;
    slider->setMaxPercent(tolv::LocalSettingMgr::kMaxPercent);
    slider->setPercent(percent);
    auto store = std::make_shared<std::function<void(int)>>(std::move(setter));
    slider->addEventListener([slider, show, store](engine::Ref*, engine::ui::Slider::EventType type) {
        if (type == engine::ui::Slider::EventType::OnPercentageChanged) show(slider->getPercent());
        // Dragging changes only the text; the value is stored once, when the knob is released.
        if (type == engine::ui::Slider::EventType::OnSlideBallUp) (*store)(slider->getPercent());
    });
    // A step past either end is refused, not clamped: at 0 the minus button gives -1 and nothing
    // changes. Otherwise slider, text and setting are updated here directly, and each tap is
    // stored at once.
    auto step = [slider, show, store](int by) {
        const int next = slider->getPercent() + by;
        if (next < 0 || next > tolv::LocalSettingMgr::kMaxPercent) return;
        slider->setPercent(next);
        show(next);
        (*store)(next);
    };
    if (auto* add = engine::seekChild<engine::ui::Widget>(group, "Button_Add"))
        addClickEventListenerEx(
            add, [step](engine::Ref*) { step(1); }, 104);
    if (auto* sub = engine::seekChild<engine::ui::Widget>(group, "Button_Sub"))
        addClickEventListenerEx(
            sub, [step](engine::Ref*) { step(-1); }, 104);
}

void SettingView::buildProtect(Node* node)
{
    auto* s = settings();
    // One row per protection group, holding the values to show now and the setters to call later.
    // The rows are local; the listeners copy the member pointers out of them, so nothing refers to
    // the table after the build.
    struct Group {
        const char* name;
        bool on;
        void (tolv::LocalSettingMgr::*setOn)(bool);
        int percent;
        void (tolv::LocalSettingMgr::*setPercent)(int);
        const char* prefix;
        int listID;
        int index;
        void (tolv::LocalSettingMgr::*setIndex)(int);
        void (tolv::LocalSettingMgr::*setItem)(int);
    };
    using M = tolv::LocalSettingMgr;
    const Group groups[] = {
        {"Node_AutoUseHPDrug", s->getIsAutoUseHPDrug(), &M::setIsAutoUseHPDrug, s->getAutoUseHPDrugHPPercent(),
         &M::setAutoUseHPDrugHPPercent, "生命低于", eLocalSetting_autoUseHPDrug, s->getAutoUseHPDrugDropDownListIndex(),
         &M::setAutoUseHPDrugDropDownListIndex, &M::setAutoUseHPDrugItemID},
        {"Node_AutoUseMPDrug", s->getIsAutoUseMPDrug(), &M::setIsAutoUseMPDrug, s->getAutoUseMPDrugMPPercent(),
         &M::setAutoUseMPDrugMPPercent, "魔法低于", eLocalSetting_autoUseMPDrug, s->getAutoUseMPDrugDropDownListIndex(),
         &M::setAutoUseMPDrugDropDownListIndex, &M::setAutoUseMPDrugItemID},
        {"Node_HPProtect", s->getIsAutoUseTeleportItem(), &M::setIsAutoUseTeleportItem,
         s->getAutoUseTeleportItemHPPercent(), &M::setAutoUseTeleportItemHPPercent, "生命低于",
         eLocalSetting_autoUseTeleportItem, s->getAutoUseTeleportItemDropDownListIndex(),
         &M::setAutoUseTeleportItemDropDownListIndex, &M::setAutoUseTeleportItemID},
    };
    // Index first, then the item: the table's order.
    auto listSetter = [](void (M::*setIndex)(int), void (M::*setItem)(int)) {
        // Returns a closure with copies of the two pointers; the index brings back the list's
        // entry, and the value is the item id.
        return [setIndex, setItem](int i, int value) {
            (settings()->*setIndex)(i);
            (settings()->*setItem)(value);
        };
    };
    for (const Group& g : groups) {
        Node* group = engine::seekChild(node, g.name);
        if (!group) continue;
        bindSwitch(group, "CheckBox", "Button_CheckBox", g.on, [set = g.setOn](bool on) { (settings()->*set)(on); });
        bindThreshold(group, g.prefix, g.percent, [set = g.setPercent](int p) { (settings()->*set)(p); });
        bindList(engine::seekChild(group, "Node_DropDowListView"), g.listID, g.index, kListHeight,
                 listSetter(g.setIndex, g.setItem));
    }
    bindList(engine::seekChild(node, "Node_ManualUseHPDrugDropDownListView"), eLocalSetting_manualUseHPDrug,
             s->getManualUseHPDrugDropDownListIndex(), kListHeight,
             listSetter(&M::setManualUseHPDrugDropDownListIndex, &M::setManualUseHPDrugItemID));
    bindList(engine::seekChild(node, "Node_ManualUseTeleportItemDropDownListView"),
             eLocalSetting_manualUseTeleportItem, s->getManualUseTeleportItemDropDownListIndex(), kListHeight,
             listSetter(&M::setManualUseTeleportItemDropDownListIndex, &M::setManualUseTeleportItemID));
}

void SettingView::buildGiftCode(Node* node)
{
    auto* field = engine::seekChild<engine::ui::TextField>(node, "TextField_Input");
    if (field) {
        // The layout's text field serves as a template: an edit box takes over its size, anchor,
        // position, font size and length limit, then replaces it under the same parent. These are
        // read before removeFromParent, which may destroy the field.
        auto box = engine::ui::EditBox::create(field->getContentSize(), "none.png", engine::ui::TextureResType::Plist);
        box->setName("EditBox_GiftCode");
        box->setAnchorPoint(field->getAnchorPoint());
        box->setPosition(field->getPosition());
        box->setFontSize(field->getFontSize());
        if (field->isMaxLengthEnabled()) box->setMaxLength(field->getMaxLength());
        box->setPlaceHolder("");
        field->getParent()->addChild(box.get());
        field->removeFromParent();
        codeBox_ = box.get();
    }
    if (auto* get = engine::seekChild<engine::ui::Widget>(node, "Button_GetGift"))
        addClickEventListenerEx(
            get,
            [this](engine::Ref*) {
            // Without an edit box the code counts as empty, so the tap ends in the same message.
            const std::string code = codeBox_ ? codeBox_->getText() : std::string();
            if (code.empty()) {
                messageBoxInfo info;
                info.text = "请输入礼包码！";
                MessageBoxView::showMessageBoxView(std::move(info), SceneRootHooks::mainView(),
                                                   ViewZOrder::MessageBoxViewZOrder);
                return;
            }
            // Sent as typed; never logged.
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_UI, MODULE_UI_FUNCTION_ID::EXCHANGE_CODE, {{"code", code}});
            },
            104);
}
