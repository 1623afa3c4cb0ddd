/*
 * Brings the in-game screen up on entering and takes it down on leaving. Entering loads the sprite
 * sheets, registers the message listeners and then finds the widgets by name in one loaded layout;
 * from there messages, taps and timers change those widgets. A name the layout lacks leaves a null
 * pointer, so the handlers test a widget before using it. isSwitch records whether the lower menu
 * panel is open, and switches between menu and battle go through showWhichPartView. Leaving
 * removes the listeners and stops the timers before the base class exits.
 */
#include "src/app/views/MainUIView.h"

// The in-game screen's life: enter and exit, its listeners, the main layout, the modes
// and pages, the task tracker toggle, the map area and the target brief. The other
// concerns sit in MainUIView_<concern>.cpp.
#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/platform/Application.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/objBriefInfoView/ObjBriefInfoView.h"
#include "src/app/views/roleAttackMode/AttackModeView.h"
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/HRockerView.h"

#include <algorithm>
#include <climits>
#include <ctime>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace mainui {
void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Size, anchor and position belong together: with a centred anchor the node has to sit in the
// middle of the visible area. For an origin of 0, 0 and a visible size of 1280 by 720 that is 640,
// 360. The relayout comes last because it works from the new size.
void fitToScreen(Node* node)
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    node->setContentSize(visible);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    engine::relayout(node);
}

// Out-of-range values stop at the nearest limit instead of wrapping: 3000000000 becomes
// 2147483647. The explicit template argument makes the comparison run in long long.
int clampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
} // namespace mainui

namespace {
constexpr int kTaskSlideTag = 0x7a51; // the slide-out's end step, when no tracker carries it

// Loaded at enter for the screen and the panels it opens.
constexpr const char* kSpriteSheets[] = {
    "res/image/ui/ui_relation.plist", "res/image/ui/ui_task.plist",
    "res/image/ui/ui_reward.plist",   "res/image/ui/ui_guildBoss.plist",
    "res/image/ui/ui_suit.plist",     "res/image/ui/ui_gem.plist",
    "res/emoji/emoji.plist",          "ui_mojie.plist",
    "frames/ui_common_widgets.json", // quality frames, item icons, the lock
};

} // namespace

RefPtr<MainUIView> MainUIView::create()
{
    return engine::createNode<MainUIView>();
}

bool MainUIView::init()
{
    if (!Layer::init()) return false;
    setName("MainUIView");
    return true;
}

// --- enter and exit

void MainUIView::onEnter()
{
    Layer::onEnter();
    auto* frames = engine::ui::SpriteFrameCache::getInstance();
    // Loaded before any widget is built, since widgets look their frames up by name in this cache.
    for (const char* sheet : kSpriteSheets) frames->addSpriteFramesWithFile(sheet);
    // The listeners are in place before the widgets exist, so a handler that runs early must cope
    // with null widget pointers.
    addListeners();
    registerPanelRoutes();
    Model_SNS_Team::getInstance(); // held while the screen lives
    buildMainLayout();
    buildUpperButtonGroup();
    refreshRoleInfo();
    // The two requests go out last, when the listeners are registered and the widgets built, so
    // their answers have something to land on.
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_FLYINGSHOES, MODULE_FLYINGSHOES_FUNCTION::SEND_QUERYINFO,
                             json::object());
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CONFIGINFO);
}

void MainUIView::onExit()
{
    // Pairs with the getInstance call in onEnter.
    Model_SNS_Team::releaseInstance();
    // Removed before the rest is taken down, so no message reaches a screen that is half gone.
    removeListeners();
    stopTimers();
    View_Guide::onExit_GuideView("guide_mainView");
    Layer::onExit();
}

// An entry of 0 means no timer, so a second call does nothing. The list also holds timers that
// this code does not start itself; a timer added to the screen needs its entry here to be stopped
// on exit.
void MainUIView::stopTimers()
{
    for (auto* entry : {&deviceTimeUpdateEntry, &deviceNetStateUpdateEntry, &deviceBatteryLevelUpdateEntry,
                        &expChangeUpdateEntry, &limitTaskCountDown, &randomBossCountDown, &bubbleEntry}) {
        if (*entry) unschedule(*entry);
        *entry = 0;
    }
}

void MainUIView::addListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    // Adapts a member function to the listener signature: the message id is dropped and the
    // handler runs on this screen. The captured pointer is raw, so the listeners must be gone
    // before the screen is; onExit sees to that.
    auto bind = [this](void (MainUIView::*handler)(tolv::MsgObject*)) {
        return [this, handler](int, tolv::MsgObject* msg) { (this->*handler)(msg); };
    };
    auto net = [&](int id, void (MainUIView::*handler)(tolv::MsgObject*)) {
        center->addNetMsgListener(id, this, bind(handler));
    };
    auto local = [&](int id, void (MainUIView::*handler)(tolv::MsgObject*)) {
        center->addLocalMsgListener(id, this, bind(handler));
    };
    using Handler = void (MainUIView::*)(tolv::MsgObject*);
    net(NetMsgID::SM_PLAYER_ABILITY, &MainUIView::onMainPlayerAbility);
    local(LocalMsgID::LM_MAIN_PLAYER_HPMP_CHANGED, &MainUIView::onShowHPChanged);
    // The cast picks the overload that takes a message. The same name also has a form that takes
    // plain values, and without the cast the compiler could not choose between them.
    local(LocalMsgID::LM_MAIN_PLAYER_POS_UPDATE, static_cast<Handler>(&MainUIView::onShowPlayerPosition));
    local(LocalMsgID::LM_SAFE_AREA_STATUS_UPDATE, static_cast<Handler>(&MainUIView::onSafeAreaStatusUpdate));
    local(LocalMsgID::LM_MAP_NAME_UPDATE, static_cast<Handler>(&MainUIView::onShowMapName));
    net(NetMsgID::SM_INTVALUE_CHANGED, &MainUIView::intValueChanged);
    local(LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, &MainUIView::onAutoFightingStateUpdate);
    local(LocalMsgID::LM_AUTO_PATHFIND_STATE_UPDATE, &MainUIView::onPathFindingStateUpdate);
    net(NetMsgID::SM_PLAYER_EQUIP_CHECK, &MainUIView::showPlayerEquipInfoView);
    local(LocalMsgID::LM_SHOW_OBJ_BRIEF_INFO, &MainUIView::onShowObjBriefInfo);
    local(LocalMsgID::LM_HIDE_OBJ_BRIEF_INFO, &MainUIView::onHideObjBriefInfo);
    net(NetMsgID::SM_SHOW_EXTBUTTON, static_cast<Handler>(&MainUIView::onShowExtButton));
    // A request to restore the battle view is handled exactly like a tap on the map.
    local(LocalMsgID::LM_RESTORE_BATTLE_UI, &MainUIView::clickMap);
    local(LocalMsgID::LM_SHOW_TASK_LIST, &MainUIView::showTaskList);
    local(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, &MainUIView::doAction_topUI_loadingBar);
    local(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, &MainUIView::onOpenPanel);
    local(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, &MainUIView::onAction_changeLevelBuyinfo);
    local(LocalMsgID::LM_SCRIPT_ACTION_REWARDCENTER_PANEL, &MainUIView::onAction_changeRewardStatus);
    net(NetMsgID::SM_MOBILE_CLIENT_TIP, &MainUIView::onClientTip);
    net(NetMsgID::SM_ACK_JSONFUNCTION, &MainUIView::onRecv_JsonMsg);
    net(NetMsgID::SM_TITLE_ADD, &MainUIView::addTitle);
    net(NetMsgID::SM_ADD_EXP, &MainUIView::onExpChanged);
}

void MainUIView::removeListeners()
{
    // The screen itself is the key given at registration, so this one call covers both the network
    // and the local listeners.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
}

// --- building

void MainUIView::buildMainLayout()
{
    mainLayout = engine::LayoutLoader::createNode(kLayout);
    // Without the layout nothing below is looked up and no timer set here starts; the widget
    // pointers are left as they were.
    if (!mainLayout) {
        engine::logError("MainUIView: the screen's layout is missing");
        return;
    }
    mainui::fitToScreen(mainLayout.get());
    addChild(mainLayout.get());
    Node* root = mainLayout.get();
    using engine::seekChild;
    namespace ui = engine::ui;

    roleInfoNode = engine::childOf(root, "Node_RoleInfo");
    // Array slots count from 0 and widget names from 1: slot 0 holds charIcon_1 and slot 5 holds
    // charIcon_6. Without the role node the slots are null.
    for (int i = 0; i < 6; ++i)
        roleIcon[i] =
            roleInfoNode ? seekChild<ui::ImageView>(roleInfoNode, "charIcon_" + std::to_string(i + 1)) : nullptr;
    combatScoreText = seekChild<ui::TextAtlas>(root, "AtlasLabel_CombatScore");
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Filled once from the player model, so the score is right before any message arrives.
    if (combatScoreText && player) combatScoreText->setString(std::to_string(player->getCombatScore()));
    ShowHP = seekChild<ui::Text>(root, "Text_ShowHP");
    ShowMP = seekChild<ui::Text>(root, "Text_ShowMP");
    Role_RedBar = seekChild<ui::LoadingBar>(root, "Role_RedBar");
    Role_BlueBar = seekChild<ui::LoadingBar>(root, "Role_BlueBar");
    Text_RoleName = seekChild<ui::Text>(root, "Text_RoleName");
    Text_RoleLevel = seekChild<ui::Text>(root, "Text_RoleLevel");
    vip_node = seekChild(root, "Node_vip");
    btn_limit = seekChild(root, "btn_limit");
    btn_boss = seekChild(root, "btn_boss");
    node_bar = seekChild(root, "node_bar");
    buildEventButtons();
    auto attackMode = AttackModeView::create();
    attackModeView = attackMode.get();
    addChild(attackMode.get());

    Button_RoleTask = seekChild<ui::Widget>(root, "Button_open");
    removeTask = seekChild<ui::Widget>(root, "Button_close");
    if (Button_RoleTask) {
        // The tracker starts open, so the button that opens it starts hidden.
        Button_RoleTask->setVisible(false);
        addClickEventListenerEx(
            Button_RoleTask,
            [this](engine::Ref*) {
                // Hidden at the tap itself, so a second tap cannot start another slide. The close
                // button comes back from the end step in TaskAction.
                Button_RoleTask->setVisible(false);
                // Must be visible before the slide starts, or the tracker would move in unseen.
                if (roleTaskView) roleTaskView->setVisible(true);
                TaskAction(false);
            },
            mainui::kFeatureSound);
    }
    if (removeTask)
        addClickEventListenerEx(
            removeTask,
            [this](engine::Ref*) {
                // The tracker itself stays visible here; TaskAction hides it when the slide out
                // has ended.
                removeTask->setVisible(false);
                TaskAction(true);
            },
            mainui::kFeatureSound);
    roleTaskView = mainui::addTaskTracker(this);
    buildChatBox();

    // Map area.
    MapName = seekChild<ui::Text>(root, "Text_MapName");
    Text_RolePos = seekChild<ui::Text>(root, "Text_RolePosition");
    SafeAreaLabel = seekChild<ui::Text>(root, "Text_SafeArea");
    PKAreaLabel = seekChild<ui::Text>(root, "Text_PKArea");
    if (auto* smallMap = seekChild<ui::Button>(root, "Button_SmallMap")) {
        // Turns off the button's own press effect.
        smallMap->setPressedActionEnabled(false);
        addClickEventListenerEx(
            smallMap,
            [](engine::Ref*) {
                mainui::openSmallMap();
            },
            mainui::kFeatureSound);
    }
    // The map area is filled from the models through the same functions the message handlers use,
    // so first display and later updates look alike.
    onShowMapName(tolv::MapModel::getInstance()->getMapDesc());
    // The player model can be absent; position and area labels then keep the layout's state until
    // a message sets them.
    if (player) {
        onShowPlayerPosition(static_cast<long long>(player->getGridPos().x),
                             static_cast<long long>(player->getGridPos().y));
        onSafeAreaStatusUpdate(player->getIsInSafeArea());
    }

    // The three device widgets are searched below this sprite. If it is missing they are not set,
    // and the update functions skip null ones.
    if (Node* device = seekChild(root, "Sprite_DeviceState")) {
        deviceTimeText = seekChild<ui::Text>(device, "Text_Time");
        deviceNetStateImage = seekChild<ui::ImageView>(device, "Image_NetState");
        deviceBatteryLevelBar = seekChild<ui::LoadingBar>(device, "LoadingBar_BatteryLevel");
    }
    // Called once directly, so the clock, network and battery displays need not wait for the first
    // run of their timers.
    updateDeviceTime();
    updateNetState();
    updateBatteryLevel();
    deviceTimeUpdateEntry = schedule([this](float) { updateDeviceTime(); }, kClockSeconds);
    deviceNetStateUpdateEntry = schedule([this](float) { updateNetState(); }, kNetStateSeconds);
    deviceBatteryLevelUpdateEntry = schedule([this](float) { updateBatteryLevel(); }, kBatterySeconds);

    // Looked up step by step through the parent node, so a btn_group elsewhere in the layout is
    // not taken by mistake.
    if (Node* smallMapArea = engine::childOf(root, "Node_SmallMap"))
        rightGroupButtons = engine::childOf(smallMapArea, "btn_group");
    buildRewardGroup();

    if (Node* btnGroup = engine::childOf(root, "Node_BtnGroup"))
        panel_1 = engine::childOf(btnGroup, "Panel_1");
    if (panel_1) {
        // The layout's own position is the open one; the closed one lies kPanelDrop below it. With
        // a position of 100, 80 and a drop of 60 the closed position would be 100, 20.
        appearPos = panel_1->getPosition();
        disappearPos = {appearPos.x, appearPos.y - kPanelDrop};
        // Starts closed and hidden, which must agree with isSwitch being false below.
        panel_1->setPosition(disappearPos);
        panel_1->setVisible(false);
    }
    isSwitch = false;
    if (auto* switchButton = seekChild<ui::Widget>(root, "btn_switch"))
        switchButton->addClickEventListener([this](engine::Ref*) { onSwitchButton(); });

    // HAND-OVER POINT: the feature buttons of the lower panel and the right group and
    // btn_vip are bound here.
    buildExpBar(root);
    objBriefInfoNode = engine::childOf(root, "Node_ObjBriefInfo");
    heroOnboardInfoNode = engine::childOf(root, "Node_HeroOnboardInfo");
    if (heroOnboardInfoNode) {
        // The hero view hangs under this node, so a layout without the node gets no hero view.
        heroSwapView = mainui::addHeroSwap(heroOnboardInfoNode);
    }
}


// --- modes and pages

void MainUIView::showWhichPartView(bool battle)
{
    if (battle)
        buttonPanelDisappear();
    else
        buttonPanelAppear();
    if (Hrocker) Hrocker->showJoyStickView(!battle);
    mainui::showPartsForMode(skillLayer, chatMagView, battle);
}

void MainUIView::buttonPanelAppear()
{
    if (!panel_1) return;
    // Stops a slide that is still running, so two moves never pull the panel towards different
    // targets. The new slide starts from wherever the panel is.
    panel_1->stopAllActions();
    panel_1->setVisible(true);
    panel_1->runAction(engine::MoveTo::create(kPanelSlideSeconds, appearPos).get());
}

void MainUIView::buttonPanelDisappear()
{
    if (!panel_1) return;
    panel_1->stopAllActions();
    // The panel vanishes at once and the slide down runs unseen; it puts the panel back at the
    // closed position, from which the next opening slides up.
    panel_1->setVisible(false);
    panel_1->runAction(engine::MoveTo::create(kPanelSlideSeconds, disappearPos).get());
}

void MainUIView::onSwitchButton()
{
    // The old value serves as the battle argument. If the menu was open, true is passed and the
    // battle view returns; if it was closed, false is passed and the menu opens.
    const bool wasMenu = isSwitch;
    isSwitch = !isSwitch;
    mainui::playSound(mainui::kSwitchSound);
    showWhichPartView(wasMenu);
}

// Leaves isSwitch opposite to the flag: true asks for the battle view, false for the menu. With
// flag and isSwitch both true, the switch runs and isSwitch becomes false; with isSwitch already
// false nothing happens, not even the sound.
void MainUIView::switchCommonGroupBtn(bool flag)
{
    if (flag == isSwitch) onSwitchButton();
}

void MainUIView::clickMap(tolv::MsgObject*)
{
    // Sets the state outright instead of toggling it, so repeated calls end in the battle view,
    // and no switch sound is played.
    isSwitch = false;
    showWhichPartView(true);
}

// --- task tracker toggle

void MainUIView::TaskAction(bool hide)
{
    // Hiding moves to the left, so the shift is negative; showing uses the same distance to the
    // right.
    const float shift = hide ? -kTaskShift : kTaskShift;
    if (hide) {
        if (btn_limit) btn_limit->stopAllActions();
        if (roleTaskView) roleTaskView->stopAllActions();
        // This step runs on the screen, not on the tracker, so stopping the tracker's actions
        // would not reach it.
        stopActionByTag(kTaskSlideTag);
    }
    // These moves are relative. A hide and a show that both run to their end add up to zero and
    // bring a button back to where it was.
    for (Node* button : {btn_limit, btn_boss})
        if (button) button->runAction(engine::MoveBy::create(kTaskSlideSeconds, {shift, 0}).get());
    // The stored positions take the whole shift at once, without waiting for the slide.
    pos_1.x += shift;
    pos_2.x += shift;

    // The other toggle shows only once the slide has ended, so a tap cannot start a second one.
    engine::ui::Widget* next = hide ? Button_RoleTask : removeTask;
    // Captures the direction by value, because it runs after this function has returned.
    auto done = engine::CallFunc::create([this, hide, next] {
        if (hide && roleTaskView) roleTaskView->setVisible(false);
        if (next) next->setVisible(true);
    });
    if (roleTaskView) {
        // The tracker moves to an absolute place, x at minus kTaskShift when hidden and 0 when
        // shown, so repeated calls cannot make it drift.
        roleTaskView->runAction(
            engine::Sequence::create(engine::MoveTo::create(kTaskSlideSeconds, {hide ? -kTaskShift : 0.f, 0}),
                                     done)
                .get());
    } else {
        // Without a tracker a plain delay of the same length stands in for the slide, so the other
        // toggle still appears when the buttons have arrived.
        auto step = engine::Sequence::create(engine::DelayTime::create(kTaskSlideSeconds), done);
        step->setTag(kTaskSlideTag);
        runAction(step.get());
    }
}

void MainUIView::showTaskList(tolv::MsgObject*)
{
    // A visible close button means the tracker is already open, so there is nothing to do.
    if (!removeTask || removeTask->isVisible()) return;
    removeTask->setVisible(true);
    if (Button_RoleTask) Button_RoleTask->setVisible(false);
    // The slide runs only for a hidden tracker; for a visible one it would shift the two buttons
    // once more.
    if (roleTaskView && !roleTaskView->isVisible()) {
        roleTaskView->setVisible(true);
        TaskAction(false);
    }
}

// --- map area

void MainUIView::onShowPlayerPosition(long long x, long long y)
{
    // Column and row are joined by a colon: 120 and 45 show as 120:45.
    if (Text_RolePos) Text_RolePos->setString(std::to_string(x) + ":" + std::to_string(y));
}

void MainUIView::onSafeAreaStatusUpdate(bool inSafeArea)
{
    // The two labels exclude each other, so both are set on each update.
    if (SafeAreaLabel) SafeAreaLabel->setVisible(inSafeArea);
    if (PKAreaLabel) PKAreaLabel->setVisible(!inSafeArea);
}

void MainUIView::onShowMapName(const std::string& mapName)
{
    if (MapName) MapName->setString(mapName);
}

void MainUIView::onShowExtButton(long long buttonID, long long status)
{
    if (buttonID == ButtonID::BUTTONID_UPPERGROUP) {
        if (!upperButtonGroupNode) return;
        // The upper group reacts to the two named statuses and ignores others, keeping its state.
        if (status == ButtonStatus::invisible)
            upperButtonGroupNode->setVisible(false);
        else if (status == ButtonStatus::visible)
            upperButtonGroupNode->setVisible(true);
    } else if (buttonID == ButtonID::BUTTONID_RIGHTGROUP) {
        // Unlike the upper group, any status other than visible hides the right group.
        if (rightGroupButtons) rightGroupButtons->setVisible(status == ButtonStatus::visible);
    }
}

void MainUIView::onShowPlayerPosition(tolv::MsgObject* msg)
{
    // The message forms unpack the values and pass them to the overload that does the work; a
    // message that fails the cast is ignored.
    if (auto* m = tolv::msgCast<tolv::LM_MainPlayerPosUpdate>(msg)) onShowPlayerPosition(m->getPosX(), m->getPosY());
}

void MainUIView::onSafeAreaStatusUpdate(tolv::MsgObject* msg)
{
    if (auto* m = tolv::msgCast<tolv::LM_SafeAreaStatusUpdate>(msg)) onSafeAreaStatusUpdate(m->getIsInSafeArea());
}

void MainUIView::onShowMapName(tolv::MsgObject* msg)
{
    if (auto* m = tolv::msgCast<tolv::LM_MapNameUpdate>(msg)) onShowMapName(m->getMapName());
}

void MainUIView::onShowExtButton(tolv::MsgObject* msg)
{
    if (auto* m = tolv::msgCast<tolv::SM_ShowExtButton>(msg)) onShowExtButton(m->getButtonID(), m->getOperType());
}

// --- target brief

ObjBriefInfoView* MainUIView::getObjBriefInfoView() const
{
    // Found by tag on each call instead of through a stored pointer, so there is nothing to reset
    // when the view goes away. Null when the node or the view is absent.
    return objBriefInfoNode ? dynamic_cast<ObjBriefInfoView*>(objBriefInfoNode->getChildByTag(kObjBriefTag)) : nullptr;
}

void MainUIView::onShowObjBriefInfo(tolv::MsgObject* msg)
{
    auto* info = tolv::msgCast<tolv::LM_ObjBriefInfo>(msg);
    if (!info || !objBriefInfoNode) return;
    ObjBriefInfoView* brief = getObjBriefInfoView();
    if (!brief) {
        // Built on the first target shown and reused afterwards; the parent node holds it once the
        // local reference ends.
        auto created = ObjBriefInfoView::create();
        brief = created.get();
        objBriefInfoNode->addChild(created.get(), 0, kObjBriefTag);
    }
    brief->setObjInfo(info->getObjID(), info->getName(), info->getMasterName(), info->getSex(), info->getJob(),
                      info->getCurHP(), info->getMaxHP(), info->getType(), info->getIsFriend());
    // Shown after the new values are set, so the previous target's data does not reappear.
    brief->show();
}

void MainUIView::onHideObjBriefInfo(tolv::MsgObject*)
{
    // The view is hidden but stays a child, ready for the next target.
    if (ObjBriefInfoView* brief = getObjBriefInfoView()) brief->hide();
}

void MainUIView::updateDeviceTime()
{
    if (!deviceTimeText) return;
    const std::time_t now = static_cast<std::time_t>(engine::Application::getInstance().getTime());
    std::tm local{};
    char text[16] = {};
    // A failed conversion, or a strftime result of 0, leaves the label as it was. The text needs
    // six characters with its end mark, as in 09:05, and the buffer has sixteen.
    if (localtime_r(&now, &local) && std::strftime(text, sizeof text, "%H:%M", &local) > 0)
        deviceTimeText->setString(text);
}

void MainUIView::updateNetState()
{
    // The state number is part of the frame name: 2 gives mainUI_device_netState_2.png. A frame
    // with that name is needed for each state getNetState can return.
    if (deviceNetStateImage)
        deviceNetStateImage->loadTexture("mainUI_device_netState_" + std::to_string(getNetState()) + ".png",
                                         engine::ui::TextureResType::Plist);
}

void MainUIView::updateBatteryLevel()
{
    if (deviceBatteryLevelBar) deviceBatteryLevelBar->setPercent(static_cast<float>(getBatteryLevel()));
}

void MainUIView::showPlayerEquipInfoView(tolv::MsgObject* msg)
{
    auto* check = tolv::msgCast<tolv::SM_PlayerEquipCheck>(msg);
    if (!check) return;
    // The reference from create lasts until the end of this statement, so the root view has to
    // hold the panel itself. Without a root view no panel is created.
    if (UIRootView* ui = UIRootView::getInstance()) ui->addPlayerEquipInfoView(PlayerEquipInfoView::create(check).get());
}

