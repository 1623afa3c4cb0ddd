#include "src/app/views/MainUIView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/LocalDataManager.h"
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
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/helper/HelperView.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Hero/HeroSwapView.h"
#include "src/app/views/common/ScrollNumLabel.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/objBriefInfoView/ObjBriefInfoView.h"
#include "src/app/views/roleAttackMode/AttackModeView.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/common/ExtendButtonView.h"
#include "src/app/views/interactionView/LimitTaskView.h"
#include "src/app/views/roleTask/TaskListView.h"
#include "src/app/views/Activity/HeFuActivityInfoView.h"
#include "src/app/views/leaderBoard/rankImperialView.h"
#include "src/app/views/reward/Widget_Button_Reward.h"
#include "src/app/views/shop/Widget_LevelBuy.h"
#include "src/app/views/shop/Widget_MaterialGiftBag.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/GameEntry.h"
#include "src/app/UserDefaultKey.h"
#include "engine/platform/UserDefault.h"
#include "src/app/views/interactionView/RandomBossView.h"
#include "core/ui/HTMLLabel.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Layout.h"
#include "src/app/views/common/FloatMenuPanel.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleEquip/GainEquipView.h"
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/roleInfo/RoleInfoView.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/innerStrength/innerStrengthView.h"
#include "src/app/views/mingge/HPMPStrengthView.h"
#include "src/app/views/setting/SettingView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/roleSkill/GainMagicView.h"
#include "src/app/views/roleSkill/SkillInfoView.h"
#include "src/app/views/roleSkill/SkillLayer.h"
#include "src/app/views/title/TitleInfoView.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"
#include "src/app/views/HRockerView.h"
#include "src/app/views/SmallMap/SmallMapView.h"

#include <algorithm>
#include <climits>
#include <ctime>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
constexpr const char* kSwitchSound = "sound/104.mp3";
constexpr int kFeatureSound = 112;
constexpr int kTaskSlideTag = 0x7a51; // the slide-out's end step, when no tracker carries it

// Loaded at enter for the screen and the panels it opens.
constexpr const char* kSpriteSheets[] = {
    "res/image/ui/ui_relation.plist", "res/image/ui/ui_task.plist",
    "res/image/ui/ui_reward.plist",   "res/image/ui/ui_guildBoss.plist",
    "res/image/ui/ui_suit.plist",     "res/image/ui/ui_gem.plist",
    "res/emoji/emoji.plist",          "ui_mojie.plist",
    "frames/ui_common_widgets.json", // quality frames, item icons, the lock
};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Sized to the visible screen, centred and laid out again.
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

int clampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// A frame id the panels read as a number: none unless it is a whole number.
std::optional<int> frameNumber(const json& frameID)
{
    if (frameID.is_number_integer()) return clampToInt(frameID.get<long long>());
    return std::nullopt;
}

// Current and maximum as "cur/max" and the bar's percent; a maximum of 0 is an empty bar.
void showValuePair(engine::ui::LoadingBar* bar, engine::ui::Text* text, long long cur, long long max)
{
    if (bar) bar->setPercent(max > 0 ? static_cast<float>(static_cast<double>(cur) / max * 100.0) : 0.f);
    if (text) text->setString(std::to_string(cur) + "/" + std::to_string(max));
}

std::string jsonText(const json& v)
{
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}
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
    for (const char* sheet : kSpriteSheets) frames->addSpriteFramesWithFile(sheet);
    addListeners();
    registerPanelRoutes();
    Model_SNS_Team::getInstance(); // held while the screen lives
    buildMainLayout();
    buildUpperButtonGroup();
    refreshRoleInfo();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_FLYINGSHOES, MODULE_FLYINGSHOES_FUNCTION::SEND_QUERYINFO,
                             json::object());
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, GROUPCOPY_FUNCID::FUNC_CONFIGINFO);
}

void MainUIView::onExit()
{
    Model_SNS_Team::releaseInstance();
    removeListeners();
    stopTimers();
    View_Guide::onExit_GuideView("guide_mainView");
    Layer::onExit();
}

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
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
}

// --- building

void MainUIView::buildMainLayout()
{
    mainLayout = engine::LayoutLoader::createNode(kLayout);
    if (!mainLayout) {
        engine::logError("MainUIView: the screen's layout is missing");
        return;
    }
    fitToScreen(mainLayout.get());
    addChild(mainLayout.get());
    Node* root = mainLayout.get();
    using engine::seekChild;
    namespace ui = engine::ui;

    Node* roleInfo = engine::childOf(root, "Node_RoleInfo");
    for (int i = 0; i < 6; ++i)
        roleIcon[i] =
            roleInfo ? seekChild<ui::ImageView>(roleInfo, "charIcon_" + std::to_string(i + 1)) : nullptr;
    combatScoreText = seekChild<ui::TextAtlas>(root, "AtlasLabel_CombatScore");
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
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
        Button_RoleTask->setVisible(false);
        addClickEventListenerEx(
            Button_RoleTask,
            [this](engine::Ref*) {
                Button_RoleTask->setVisible(false);
                if (roleTaskView) roleTaskView->setVisible(true);
                TaskAction(false);
            },
            kFeatureSound);
    }
    if (removeTask)
        addClickEventListenerEx(
            removeTask,
            [this](engine::Ref*) {
                removeTask->setVisible(false);
                TaskAction(true);
            },
            kFeatureSound);
    auto tracker = TaskListView::create();
    roleTaskView = tracker.get();
    addChild(tracker.get());
    auto chat = ChatMsgView::create();
    chatMagView = chat.get();
    addChild(chat.get());
    if (UIRootView* uiRoot = UIRootView::getInstance()) {
        auto chatWindow = ChatView::create();
        uiRoot->addChatView(chatWindow.get());
        chatWindow->setVisible(false);
    }

    // Map area.
    MapName = seekChild<ui::Text>(root, "Text_MapName");
    Text_RolePos = seekChild<ui::Text>(root, "Text_RolePosition");
    SafeAreaLabel = seekChild<ui::Text>(root, "Text_SafeArea");
    PKAreaLabel = seekChild<ui::Text>(root, "Text_PKArea");
    if (auto* smallMap = seekChild<ui::Button>(root, "Button_SmallMap")) {
        smallMap->setPressedActionEnabled(false);
        addClickEventListenerEx(
            smallMap,
            [](engine::Ref*) {
                if (UIRootView* uiRoot = UIRootView::getInstance()) uiRoot->addSmallMapView(SmallMapView::create().get());
            },
            kFeatureSound);
    }
    onShowMapName(tolv::MapModel::getInstance()->getMapDesc());
    if (player) {
        onShowPlayerPosition(static_cast<long long>(player->getGridPos().x),
                             static_cast<long long>(player->getGridPos().y));
        onSafeAreaStatusUpdate(player->getIsInSafeArea());
    }

    if (Node* device = seekChild(root, "Sprite_DeviceState")) {
        deviceTimeText = seekChild<ui::Text>(device, "Text_Time");
        deviceNetStateImage = seekChild<ui::ImageView>(device, "Image_NetState");
        deviceBatteryLevelBar = seekChild<ui::LoadingBar>(device, "LoadingBar_BatteryLevel");
    }
    updateDeviceTime();
    updateNetState();
    updateBatteryLevel();
    deviceTimeUpdateEntry = schedule([this](float) { updateDeviceTime(); }, kClockSeconds);
    deviceNetStateUpdateEntry = schedule([this](float) { updateNetState(); }, kNetStateSeconds);
    deviceBatteryLevelUpdateEntry = schedule([this](float) { updateBatteryLevel(); }, kBatterySeconds);

    if (Node* smallMapArea = engine::childOf(root, "Node_SmallMap"))
        rightGroupButtons = engine::childOf(smallMapArea, "btn_group");
    buildRewardGroup();

    if (Node* btnGroup = engine::childOf(root, "Node_BtnGroup"))
        panel_1 = engine::childOf(btnGroup, "Panel_1");
    if (panel_1) {
        appearPos = panel_1->getPosition();
        disappearPos = {appearPos.x, appearPos.y - kPanelDrop};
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
        auto swap = HeroSwapView::create();
        heroSwapView = swap.get();
        heroOnboardInfoNode->addChild(swap.get());
    }
}

void MainUIView::buildUpperButtonGroup()
{
    upperButtonGroupNode = engine::LayoutLoader::createNode(kUpperButtonGroupLayout);
    if (!upperButtonGroupNode) {
        engine::logError("MainUIView: the upper button group's layout is missing");
        return;
    }
    fitToScreen(upperButtonGroupNode.get());
    addChild(upperButtonGroupNode.get());
    panel_on = engine::seekChild(upperButtonGroupNode.get(), "panel_on");
    panel_off = engine::seekChild(upperButtonGroupNode.get(), "panel_off");
    auto* fold = panel_on ? engine::seekChild<engine::ui::Widget>(panel_on, "Button_Fold") : nullptr;
    auto* unfold = panel_off ? engine::seekChild<engine::ui::Widget>(panel_off, "Button_Unfold") : nullptr;
    if (fold)
        addClickEventListenerEx(
            fold, [this](engine::Ref*) { onFoldButton(true); }, kFeatureSound);
    if (unfold)
        addClickEventListenerEx(
            unfold, [this](engine::Ref*) { onFoldButton(false); }, kFeatureSound);
    // The first page is panel_on, shown as a tap on Button_Unfold shows it (with its sound).
    playSound("sound/112.mp3");
    onFoldButton(false);
    bindFeatureButtons();
    auto joystick = HRockerView::create();
    Hrocker = joystick.get();
    addChild(joystick.get());
    // Below the screen's own layouts, so that open menus and their catchers stay on top.
    auto wheel = SkillLayer::create();
    addChild(wheel.get(), -1);
    skillLayer = wheel.get();
}

// --- modes and pages

void MainUIView::showWhichPartView(bool battle)
{
    if (battle)
        buttonPanelDisappear();
    else
        buttonPanelAppear();
    if (Hrocker) Hrocker->showJoyStickView(!battle);
    if (skillLayer) skillLayer->showSkillShortCut(!battle);
    if (chatMagView) chatMagView->chatPanelIsShow(battle);
}

void MainUIView::buttonPanelAppear()
{
    if (!panel_1) return;
    panel_1->stopAllActions();
    panel_1->setVisible(true);
    panel_1->runAction(engine::MoveTo::create(kPanelSlideSeconds, appearPos).get());
}

void MainUIView::buttonPanelDisappear()
{
    if (!panel_1) return;
    panel_1->stopAllActions();
    panel_1->setVisible(false);
    panel_1->runAction(engine::MoveTo::create(kPanelSlideSeconds, disappearPos).get());
}

void MainUIView::onSwitchButton()
{
    const bool wasMenu = isSwitch;
    isSwitch = !isSwitch;
    playSound(kSwitchSound);
    showWhichPartView(wasMenu);
}

void MainUIView::switchCommonGroupBtn(bool flag)
{
    if (flag == isSwitch) onSwitchButton();
}

void MainUIView::clickMap(tolv::MsgObject*)
{
    isSwitch = false;
    showWhichPartView(true);
}

void MainUIView::onFoldButton(bool fold)
{
    if (panel_on) panel_on->setVisible(!fold);
    if (panel_off) panel_off->setVisible(fold);
}

// --- task tracker toggle

void MainUIView::TaskAction(bool hide)
{
    const float shift = hide ? -kTaskShift : kTaskShift;
    if (hide) {
        if (btn_limit) btn_limit->stopAllActions();
        if (roleTaskView) roleTaskView->stopAllActions();
        stopActionByTag(kTaskSlideTag);
    }
    for (Node* button : {btn_limit, btn_boss})
        if (button) button->runAction(engine::MoveBy::create(kTaskSlideSeconds, {shift, 0}).get());
    pos_1.x += shift;
    pos_2.x += shift;

    // The other toggle shows only once the slide has ended, so a tap cannot start a second one.
    engine::ui::Widget* next = hide ? Button_RoleTask : removeTask;
    auto done = engine::CallFunc::create([this, hide, next] {
        if (hide && roleTaskView) roleTaskView->setVisible(false);
        if (next) next->setVisible(true);
    });
    if (roleTaskView) {
        roleTaskView->runAction(
            engine::Sequence::create(engine::MoveTo::create(kTaskSlideSeconds, {hide ? -kTaskShift : 0.f, 0}),
                                     done)
                .get());
    } else {
        auto step = engine::Sequence::create(engine::DelayTime::create(kTaskSlideSeconds), done);
        step->setTag(kTaskSlideTag);
        runAction(step.get());
    }
}

void MainUIView::showTaskList(tolv::MsgObject*)
{
    if (!removeTask || removeTask->isVisible()) return;
    removeTask->setVisible(true);
    if (Button_RoleTask) Button_RoleTask->setVisible(false);
    if (roleTaskView && !roleTaskView->isVisible()) {
        roleTaskView->setVisible(true);
        TaskAction(false);
    }
}

// --- role card

void MainUIView::refreshRoleInfo()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    const std::string& name = player->getName();
    if (Text_RoleName) Text_RoleName->setString(name.substr(0, name.find('/')));
    const int career = player->getCareer();
    if (career >= 1 && career <= 3) showCharIcon((career - 1) * 2 + (player->getSex() == 1 ? 1 : 2));
    showPlayerVipLevel(player->getVipLevel());
    if (Text_RoleLevel) Text_RoleLevel->setString(std::to_string(player->getLevel()));
}

void MainUIView::onMainPlayerAbility(tolv::MsgObject*)
{
    refreshRoleInfo();
}

void MainUIView::showCharIcon(int index)
{
    if (index < 1 || index > 6) return;
    for (int i = 0; i < 6; ++i)
        if (roleIcon[i]) roleIcon[i]->setVisible(i + 1 == index);
}

void MainUIView::showPlayerVipLevel(int vipLevel)
{
    if (!vip_node) return;
    vip_node->removeAllChildren();
    auto digit = [this](int d, float x) {
        // A digit picture of the sheet; a missing frame draws as its labelled box.
        auto image = engine::ui::ImageView::create();
        image->loadTexture("recharge_vip_" + std::to_string(d) + ".png", engine::ui::TextureResType::Plist);
        image->setPosition(x, 0);
        vip_node->addChild(image.get());
    };
    if (vipLevel < 0) return; // no rank to show
    if (vipLevel < 10) {
        digit(vipLevel, 0);
        return;
    }
    digit(vipLevel / 10, -8);
    digit(vipLevel % 10, 5);
}

void MainUIView::onShowHPChanged(tolv::MsgObject*)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    showValuePair(Role_RedBar, ShowHP, player->getHP(), player->getMaxHP());
    showValuePair(Role_BlueBar, ShowMP, player->getMP(), player->getMaxMP());
}

void MainUIView::intValueChanged(tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!change || !player || change->getObjID() != player->getObjID()) return;
    const long long value = change->getValue();
    switch (change->getType()) {
    case IntValueType::INTVALUE_EXP:
        pushExpInstant(player->getExp(), player->getNextExp());
        break;
    case IntValueType::INTVALUE_TEMPPRIZE_ITEMID:
        showTempPrizeInfo(value);
        break;
    case IntValueType::INTVALUE_TEMPPRIZE_ITEMNUM:
        showTempPrizeItemCnt(value);
        break;
    case IntValueType::INTVALUE_COMBAT_SCORE:
        if (combatScoreText) combatScoreText->setString(std::to_string(value));
        break;
    case IntValueType::INTVALUE_VIP_LEVEL:
        showPlayerVipLevel(clampToInt(value));
        break;
    case IntValueType::INTVALUE_LEVEL: {
        if (engine::Application::getInstance().getTargetPlatform() != engine::Platform::Android) break;
        const json account =
            JsonMsg_decode(tolv::GameController::getInstance()->getLastLoginUserAccountInfo());
        const json serverID = account.is_object() ? account.value("serverID", json()) : json();
        GameUserInfo info;
        info.action = GameUserInfo::kActionLevelUp;
        info.server = serverID;
        info.serverName = jsonText(serverID);
        info.money = player->getYBNum();
        info.level = player->getLevel();
        info.name = player->getName();
        info.upgradeTime = static_cast<long long>(engine::Application::getInstance().getTime());
        info.vip = player->getVipLevel();
        info.partName = player->getGuildName();
        postMsgToPlat_user_setGameUserInfo(info);
        break;
    }
    default:
        break;
    }
}

// --- map area

void MainUIView::onShowPlayerPosition(long long x, long long y)
{
    if (Text_RolePos) Text_RolePos->setString(std::to_string(x) + ":" + std::to_string(y));
}

void MainUIView::onSafeAreaStatusUpdate(bool inSafeArea)
{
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
        if (status == ButtonStatus::invisible)
            upperButtonGroupNode->setVisible(false);
        else if (status == ButtonStatus::visible)
            upperButtonGroupNode->setVisible(true);
    } else if (buttonID == ButtonID::BUTTONID_RIGHTGROUP) {
        if (rightGroupButtons) rightGroupButtons->setVisible(status == ButtonStatus::visible);
    }
}

void MainUIView::onShowPlayerPosition(tolv::MsgObject* msg)
{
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
    return objBriefInfoNode ? dynamic_cast<ObjBriefInfoView*>(objBriefInfoNode->getChildByTag(kObjBriefTag)) : nullptr;
}

void MainUIView::onShowObjBriefInfo(tolv::MsgObject* msg)
{
    auto* info = tolv::msgCast<tolv::LM_ObjBriefInfo>(msg);
    if (!info || !objBriefInfoNode) return;
    ObjBriefInfoView* brief = getObjBriefInfoView();
    if (!brief) {
        auto created = ObjBriefInfoView::create();
        brief = created.get();
        objBriefInfoNode->addChild(created.get(), 0, kObjBriefTag);
    }
    brief->setObjInfo(info->getObjID(), info->getName(), info->getMasterName(), info->getSex(), info->getJob(),
                      info->getCurHP(), info->getMaxHP(), info->getType(), info->getIsFriend());
    brief->show();
}

void MainUIView::onHideObjBriefInfo(tolv::MsgObject*)
{
    if (ObjBriefInfoView* brief = getObjBriefInfoView()) brief->hide();
}

void MainUIView::updateDeviceTime()
{
    if (!deviceTimeText) return;
    const std::time_t now = static_cast<std::time_t>(engine::Application::getInstance().getTime());
    std::tm local{};
    char text[16] = {};
    if (localtime_r(&now, &local) && std::strftime(text, sizeof text, "%H:%M", &local) > 0)
        deviceTimeText->setString(text);
}

void MainUIView::updateNetState()
{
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
    if (UIRootView* ui = UIRootView::getInstance()) ui->addPlayerEquipInfoView(PlayerEquipInfoView::create(check).get());
}

// --- panel router

void MainUIView::registerGotoViewHandler(int panelID, GotoViewHandler handler)
{
    handlers_gotoView[panelID] = std::move(handler);
}

void MainUIView::registerPanelRoutes()
{
    // The activity centre on the activity's page (the frame id is its module id).
    registerGotoViewHandler(PanelID::ActivityPanel, [](const json& frameID) {
        if (UIRootView* ui = UIRootView::getInstance())
            ui->addGeneralView(ActivityInfoView::create(frameNumber(frameID)).get());
    });
    // The game helper on the category of the frame id (the first without one).
    registerGotoViewHandler(PanelID::GameHelpPanel, [](const json& frameID) {
        if (UIRootView* ui = UIRootView::getInstance())
            ui->addHelperView(HelperView::create(frameNumber(frameID)).get());
    });
    registerGotoViewHandler(PanelID::MainPlayerBagPanel, [](const json&) {
        if (UIRootView* ui = UIRootView::getInstance()) ui->addRoleBagView(RoleBagViewBg::create().get());
    });
    // The character window on the tab of each of its six panel ids.
    for (auto [panel, tab] : {std::pair{PanelID::MainPlayerInfoPanel, 0}, std::pair{PanelID::HPMPStrengthPanel, 1},
                              std::pair{PanelID::InnerStrengthPanel, 2}, std::pair{PanelID::MeridianPanel, 3},
                              std::pair{PanelID::WingPanel, 4}, std::pair{PanelID::TitlePanel, 5}})
        registerGotoViewHandler(panel, [tab = tab](const json&) {
            if (UIRootView* ui = UIRootView::getInstance()) ui->addRoleInfoView(RoleInfoView::create(tab).get());
        });
    registerGotoViewHandler(PanelID::MainPlayerSkillPanel, [](const json&) {
        if (UIRootView* ui = UIRootView::getInstance()) ui->addRoleSkillView(SkillInfoView::create().get());
    });
    // HAND-OVER POINT: the other panels of the router (recharge, shop, character tabs,
    // bag, skills, social, gems, forging, heroes, VIP, welfare, draws, rankings, copies,
    // arena, mine, outfit treasure) register here as their modules are built; until then
    // their ids open nothing.
}

void MainUIView::doAction_gotoView(std::optional<int> panelID, const json& frameID, const json& closeOthers,
                                   const std::optional<std::string>& text)
{
    if (!panelID) return;
    auto it = handlers_gotoView.find(*panelID);
    if (it != handlers_gotoView.end()) {
        if (!closeOthers.is_null() && closeOthers != false)
            NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
        GotoViewHandler handler = it->second; // the table may change during the call
        handler(frameID);
        return;
    }
    const std::optional<std::string> message = text && !text->empty() ? text : std::nullopt;
    if (*panelID == PanelID::LessMoneyDialog)
        showLessResDialog(LessResErrorCode::Less_Money, message);
    else if (*panelID == PanelID::LessYuanbaoDialog)
        showLessResDialog(LessResErrorCode::Less_YuanBao, message);
    else if (*panelID == PanelID::LessPropDialog)
        showLessResDialog(LessResErrorCode::Less_Prop, message);
}

void MainUIView::onOpenPanel(tolv::MsgObject* msg)
{
    const json request = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, msg);
    if (!request.is_object()) return;
    const auto panel = request.find("panelID");
    if (panel == request.end() || !panel->is_number()) return;
    // A fraction or an id beyond the table's range names no panel.
    if (!panel->is_number_integer()) return;
    const long long id = panel->get<long long>();
    if (id < INT_MIN || id > INT_MAX) return;
    std::optional<std::string> text;
    if (auto t = request.find("text"); t != request.end() && t->is_string()) text = t->get<std::string>();
    doAction_gotoView(static_cast<int>(id), request.value("frameID", json()),
                      request.value("isCloseOtherDlg", json()), text);
}

void MainUIView::onClientTip(tolv::MsgObject* msg)
{
    auto* tip = tolv::msgCast<tolv::SM_MobileClientTip>(msg);
    if (!tip || View_Guide::isGuide()) return; // dropped while a guide runs
    const long long type = tip->getTipType();
    if (type == TipsType::openPanel) {
        const long long id = tip->getParam1();
        if (id < INT_MIN || id > INT_MAX) return;
        doAction_gotoView(static_cast<int>(id), tip->getParam2(), tip->getParam3() == 0, tip->getStrParam());
    } else if (type == TipsType::closePanel) {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", tip->getParam1()}});
    } else if (type == TipsType::addSkill) {
        tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
        const long long id = tip->getParam1();
        tolv::MagicData* magic = p && id > 0 && id <= INT_MAX ? p->getMagicInfoWithID(static_cast<int>(id)) : nullptr;
        if (UIRootView* ui = UIRootView::getInstance(); ui && magic)
            ui->addGainMagicView(GainMagicView::create(magic).get());
    } else if (type == TipsType::addEquip) {
        auto* player = tolv::GameController::getInstance()->getMainPlayer();
        const long long itemID = tip->getParam1();
        tolv::ItemInfo* item = player && itemID >= INT_MIN && itemID <= INT_MAX
                                   ? player->getBagItemInfoWithItemID(static_cast<int>(itemID))
                                   : nullptr;
        UIRootView* ui = UIRootView::getInstance();
        if (!item || !ui) return;
        // The notice open now acts on its own item as it goes.
        if (Node* open = ui->getGainEquipView()) open->removeFromParent();
        ui->addGainEquipView(GainEquipView::create(item, static_cast<int>(tip->getParam2())).get());
    }
}

void MainUIView::onRecv_JsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply) return;
    const long long module = reply->getModuleID();
    // Decoded at most once, and only when a branch reads it: most replies are other listeners'.
    std::optional<json> decoded;
    auto data = [&]() -> const json& {
        if (!decoded) decoded = JsonMsg_decode(reply->getJsonData());
        return *decoded;
    };
    if (module == ModuleID::MODULE_ID_GROUPCOPY && reply->getFuncID() == GROUPCOPY_FUNCID::FUNC_CONFIGINFO) {
        if (!data().is_array()) {
            engine::logWarn("MainUIView: group-copy records are not a list");
            return;
        }
        baseInfo_groupCopy = data();
    }
    const int funcID = static_cast<int>(std::clamp<long long>(reply->getFuncID(), INT_MIN, INT_MAX));
    if (module == ModuleID::MODULE_ID_COOPERATE_CHALLENGE) onChallengeMsg(funcID, data());
    if (module == ModuleID::MODULE_ID_RANDOM_BOSS_COPY) onBossMsg(funcID, data());
    if (module == ModuleID::MODULE_ID_UI) {
        if (funcID == MODULE_UI_FUNCTION_ID::SHOW_PROGRESS_BAR) {
            showCollectionBar(data());
        } else if (funcID == MODULE_UI_FUNCTION_ID::HIDE_PROGRESS_BAR) {
            if (Node* bar = getChildByTag(kCollectionBarTag)) bar->removeFromParent();
        } else {
            onExtendButtonMsg(funcID, data());
        }
    } else if (module == ModuleID::MODULE_ID_LEVEL_BUY) {
        onLevelBuyMsg(funcID, data());
    } else if (module == ModuleID::MODULE_ID_RESOURCE_GIFT) {
        onMaterialGiftMsg(funcID, data());
    } else if (module == ModuleID::MODULE_ID_PVP_RANKING && funcID == PVP_RANKING_FUNCID::FUNC_ID_SHOW_PVP_COUNTDOWN) {
        if (auto countdown = createTimeline_autoRmoveSelf(kArenaCountDownLayout)) {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            countdown->setPosition(visible.width / 2, visible.height / 2);
            addChild(countdown.get());
        }
    } else if (module == ModuleID::MODULE_ID_GROUPCOPY && funcID == GROUPCOPY_FUNCID::FUNC_WARNING_INFO) {
        if (!data().is_object()) {
            engine::logWarn("MainUIView: a group-copy warning that is not an object, skipped");
            return;
        }
        if (auto warning = createTimeline_autoRmoveSelf(kWarningLayout)) {
            if (Node* holder = engine::seekChild(warning.get(), "mojie_weixian_di_1"))
                if (auto* text = engine::seekChild<engine::ui::Text>(holder, "Text_1"))
                    text->setString(jsonText(data().value("waring", json())));
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            warning->setPosition(visible.width / 2, visible.height / 2);
            addChild(warning.get());
        }
    } else if (module == ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY) {
        if (funcID == HEFU_ACTIVITY_FUNCID::FUNC_ID_SHOW_ENTERY) {
            if (!data().is_object()) {
                engine::logWarn("MainUIView: a merge-entry notice that is not an object, skipped");
                return;
            }
            if (Node* hefu = featureButton("Button_hefu")) hefu->setVisible(data().value("showflag", json()) == 1);
        } else if (funcID == HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL) {
            if (!data().is_array()) {
                engine::logWarn("MainUIView: the merge activity list is not a list, skipped");
                return;
            }
            if (UIRootView* uiRoot = UIRootView::getInstance())
                uiRoot->addGeneralView(HeFuActivityInfoView::create(data()).get());
        }
    } else if (module == ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME && funcID == IMPERIAL_RANK_FUNCID::FUN_SHOW_PANEL) {
        if (!data().is_object()) {
            engine::logWarn("MainUIView: a spending-ranking notice that is not an object, skipped");
            return;
        }
        Node* board = featureButton("Button_rechargeBoard");
        if (!board) return;
        const bool show = data().value("showFlag", json()) == 1;
        board->setVisible(show);
        if (show && board->getParent())
            if (View_Guide* guide = View_Guide::getInstance()) guide->relayoutWidgetByWidget(board->getParent());
    }
    // HAND-OVER POINT: the challenge, boss, level-gift and the other server-notice replies
    // are read here by their parts.
}

std::optional<json> MainUIView::groupCopyIcon(const json& copyID) const
{
    if (!baseInfo_groupCopy || copyID.is_null()) return std::nullopt;
    for (const json& record : *baseInfo_groupCopy) {
        if (!record.is_object() || record.value("copyid", json()) != copyID) continue;
        auto ico = record.find("ico");
        if (ico == record.end() || ico->is_null()) return std::nullopt;
        return *ico;
    }
    return std::nullopt;
}

// --- experience bar and gain notices

std::string MainUIView::expGainText(long long amount)
{
    return "获得经验" + game_convertCount(amount);
}

void MainUIView::buildExpBar(Node* root)
{
    Node* expInfo = engine::childOf(root, "Node_ExpInfo");
    auto* sprite = expInfo ? engine::seekChild<engine::ui::Sprite>(expInfo, "Sprite_ExpBar") : nullptr;
    expText = expInfo ? engine::seekChild<engine::ui::Text>(expInfo, "Text_Exp") : nullptr;
    if (sprite) {
        // The layout's sprite becomes a bar that fills from its left edge.
        auto picture = engine::ui::Sprite::create();
        picture->setSpriteFrame(sprite->getSpriteFrame());
        auto bar = engine::ui::ProgressTimer::create(picture.get());
        bar->setName("ExpBar");
        bar->setType(engine::ui::ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setAnchorPoint(sprite->getAnchorPoint());
        bar->setPosition(sprite->getPosition());
        expInfo->addChild(bar.get(), sprite->getLocalZOrder());
        sprite->removeFromParent();
        expBar = bar.get();
    }
    if (expText) expText->setLocalZOrder(10);
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    showExp(player ? player->getExp() : 0, player ? player->getNextExp() : 0);
    expChangeRequestQueue.clear();
    expChangeUpdateEntry = schedule([this](float dt) { updateExpChangeRequest(dt); }, 0);
}

void MainUIView::showExp(long long cur, long long next)
{
    curExp = cur;
    nextExp = next;
    // No next level to reach: an empty bar.
    if (expBar) expBar->setPercentage(next > 0 ? static_cast<float>(static_cast<double>(cur) * 100.0 / next) : 0.f);
    if (expText) expText->setString(std::to_string(cur) + "/" + std::to_string(next));
}

void MainUIView::onExpChanged(tolv::MsgObject* msg)
{
    auto* gain = tolv::msgCast<tolv::SM_AddExp>(msg);
    if (!gain || gain->getAddExp() < 0) return;
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(expGainText(gain->getAddExp()));
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
    ExpChangeRequest request;
    request.kind = ExpChangeRequest::Kind::twoAnimation;
    request.addExp = gain->getAddExp();
    queueExpChange(request);
}

void MainUIView::pushExpInstant(long long cur, long long next)
{
    ExpChangeRequest request;
    request.curExp = cur;
    request.nextExp = next;
    queueExpChange(request);
}

void MainUIView::queueExpChange(const ExpChangeRequest& request)
{
    if (expChangeRequestQueue.size() >= kMaxExpRequests) {
        if (!expRequestDropped_)
            engine::logWarn("MainUIView: more than ", kMaxExpRequests, " experience changes waiting, the oldest dropped");
        expRequestDropped_ = true;
        // The one whose animation runs stays: its end takes it off.
        const bool running = expChangeRequestQueue.front().isDoing;
        expChangeRequestQueue.erase(expChangeRequestQueue.begin() + (running ? 1 : 0));
    }
    expChangeRequestQueue.push_back(request);
}

void MainUIView::updateExpChangeRequest(float)
{
    while (!expChangeRequestQueue.empty()) {
        ExpChangeRequest& front = expChangeRequestQueue.front();
        if (front.kind == ExpChangeRequest::Kind::instant) {
            showExp(front.curExp, front.nextExp);
            expChangeRequestQueue.pop_front();
            continue;
        }
        if (front.isDoing) return; // its animation still runs
        front.isDoing = true;
        if (nextExp <= 0 || !expBar) {
            // Nothing to fill towards: the gain leaves without an animation.
            expChangeRequestQueue.pop_front();
            continue;
        }
        const long long gain = std::clamp<long long>(front.addExp, 0, std::max<long long>(0, nextExp - curExp));
        const float from = static_cast<float>(static_cast<double>(curExp) * 100.0 / nextExp);
        const float to = static_cast<float>(static_cast<double>(curExp + gain) / nextExp * 100.0);
        expBar->runAction(engine::ProgressTo::create(front.animationTime, to).get());

        const float width = expBar->getContentSize().width * expBar->getScaleX();
        const engine::Vec2 left = convertToNodeSpace(expBar->convertToWorldSpace(
            {0, expBar->getContentSize().height / 2}));
        auto marker = engine::makeRef<Node>();
        marker->setName("ExpMarker");
        marker->setPosition(left.x + width * from / 100, left.y);
        if (auto spark = createTimeline_repeatePlay(kExpSparkLayout)) marker->addChild(spark.get());
        addChild(marker.get());
        Node* markerNode = marker.get();
        marker->runAction(
            engine::Sequence::create(
                engine::MoveTo::create(front.animationTime, {left.x + width * to / 100, left.y}),
                engine::CallFunc::create([this, markerNode] {
                    if (auto burst = createTimeline_autoRmoveSelf(kExpBurstLayout)) {
                        burst->setPosition(markerNode->getPosition());
                        addChild(burst.get());
                    }
                    markerNode->removeFromParent();
                    // The finished gain leaves the queue once: it is the one at the front.
                    if (!expChangeRequestQueue.empty() && expChangeRequestQueue.front().isDoing)
                        expChangeRequestQueue.pop_front();
                }))
                .get());
        return;
    }
}

void MainUIView::showTempPrizeInfo(long long itemID)
{
    if (itemID == 0) {
        if (tempPrizeInfoNode) tempPrizeInfoNode->removeFromParent();
        tempPrizeInfoNode = nullptr;
        return;
    }
    const auto* item =
        itemID > INT_MIN && itemID < INT_MAX
            ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
            : nullptr;
    if (!item) {
        engine::logWarn("MainUIView: temporary prize of unknown item ", itemID);
        return;
    }
    if (!tempPrizeInfoNode) {
        tempPrizeInfoNode = engine::LayoutLoader::createNode(kTempPrizeLayout);
        if (!tempPrizeInfoNode) {
            engine::logError("MainUIView: the temporary prize layout is missing");
            return;
        }
        fitToScreen(tempPrizeInfoNode.get());
        addChild(tempPrizeInfoNode.get());
        Node* info = engine::seekChild(tempPrizeInfoNode.get(), "Node_rewardInfo");
        itemNameText = info ? engine::seekChild<engine::ui::Text>(info, "Text_ItemName") : nullptr;
        itemImage = info ? engine::seekChild<engine::ui::ImageView>(info, "Image_Item") : nullptr;
        if (itemImage) itemImage->ignoreContentAdaptWithSize(true);
        itemCntText = nullptr;
        if (auto* count = info ? engine::seekChild<engine::ui::Text>(info, "Text_ItemCnt") : nullptr) {
            auto label = ScrollNumLabel::create(0, count->getFontName(), count->getFontSize(), count->getTextColor(),
                                                true, {0, 0, 0, 255}, 1);
            label->setName("ScrollNum_ItemCnt");
            label->setPosition(count->getPosition());
            count->getParent()->addChild(label.get());
            count->removeFromParent();
            itemCntText = label.get();
        }
    }
    if (itemNameText) itemNameText->setString(item->getName());
    if (itemCntText) itemCntText->resetToNum(0);
    if (itemImage) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "itm%04d.png", item->getPicID());
        itemImage->loadTexture(frame, engine::ui::TextureResType::Plist);
    }
}

void MainUIView::showTempPrizeItemCnt(long long count)
{
    if (tempPrizeInfoNode && itemCntText) itemCntText->increaseToNum(count);
}

void MainUIView::addTitle(tolv::MsgObject* msg)
{
    auto* title = tolv::msgCast<tolv::SM_TitleAdd>(msg);
    UIRootView* uiRoot = UIRootView::getInstance();
    if (!title || !uiRoot) return;
    RefPtr<Node> popup = engine::LayoutLoader::createNode(kAddTitleLayout);
    if (!popup) {
        engine::logError("MainUIView: the new-title layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    popup->setAnchorPoint({0.5f, 0.5f});
    popup->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    if (Node* holder = engine::seekChild(popup.get(), "node")) {
        if (auto background = createTimeline_repeatePlay(kTitleBackgroundLayout)) holder->addChild(background.get());
        // Named from the id only; a missing layout leaves the background alone.
        const std::string own = "csb/title/title_" + std::to_string(title->getTitleID()) + ".csb";
        if (engine::LayoutLoader::exists(own))
            if (auto titleNode = createTimeline_repeatePlay(own)) {
                titleNode->setAnchorPoint({0.5f, 0.5f});
                holder->addChild(titleNode.get());
            }
    }
    Node* popupNode = popup.get();
    NotifyCenter::getInstance()->addObserver(
        popupNode,
        [popupNode](const nlohmann::json&) {
            RefPtr<Node> keep(popupNode);
            popupNode->removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    // Whichever way it goes, it stops observing.
    popupNode->setOnExitCallback([popupNode] { NotifyCenter::getInstance()->removeObserver(popupNode); });
    const long long titleID = title->getTitleID();
    if (auto* view = engine::seekChild<engine::ui::Widget>(popupNode, "btn_ck"))
        view->addClickEventListener([popupNode, titleID](engine::Ref*) {
            playSound(kSwitchSound);
            RefPtr<Node> keep(popupNode);
            popupNode->removeFromParent();
            UIRootView* ui = UIRootView::getInstance();
            if (!ui) return;
            if (Node* open = ui->getRoleInfoView()) open->removeFromParent();
            std::optional<int> id;
            if (titleID > 0 && titleID <= INT_MAX) id = static_cast<int>(titleID);
            ui->addRoleInfoView(RoleInfoView::create(5, id).get());
        });
    if (auto* background = engine::seekChild<engine::ui::Widget>(popupNode, "Panel_1"))
        background->addClickEventListener([popupNode](engine::Ref*) {
            RefPtr<Node> keep(popupNode);
            popupNode->removeFromParent();
        });
    uiRoot->addGainTitleView(popupNode);
}

// --- feature buttons

Node* MainUIView::featureButton(const std::string& name) const
{
    Node* roleInfo = mainLayout ? engine::childOf(mainLayout.get(), "Node_RoleInfo") : nullptr;
    for (Node* place : {roleInfo, rightGroupButtons, panel_1, panel_on, panel_off})
        if (place)
            if (Node* found = place->findChildByName(name)) return found; // quiet: most places lack most buttons
    return nullptr;
}

void MainUIView::bindFeatureButtons()
{
    View_Guide::onEnter_GuideView("guide_mainView");
    auto widget = [this](const char* name) { return dynamic_cast<engine::ui::Widget*>(featureButton(name)); };

    // Taps: the router's panel, with the feature sound.
    struct Route {
        const char* button;
        int panelID;
    };
    const Route routes[] = {
        {"btn_vip", PanelID::VIPPanel},
        {"Button_recharge", PanelID::RechargePanel},
        {"btn_sc", PanelID::FirstRechargePanel},
        {"Button_shop", PanelID::ShopPanel},
        {"Button_sale", PanelID::AuctionPanel},
        {"Button_Role", PanelID::MainPlayerInfoPanel},
        {"Button_Package", PanelID::MainPlayerBagPanel},
        {"Button_Martial", PanelID::MainPlayerSkillPanel},
        {"Button_1", PanelID::RelatePanel},
        {"btn_gem", PanelID::GemMountingPanel},
        {"Button_zb", PanelID::StrengthenPanel},
        {"Button_hero", PanelID::HeroPanel},
        {"Button_Activity", PanelID::ActivityPanel},
        {"Button_openServer", PanelID::OpenServerPanel},
        {"Button_greatReward", PanelID::AmazingRewardPanel},
        {"Button_lotteryGold", PanelID::LotteryGoldPanel},
        {"Button_lotteryHero", PanelID::LotteryHeroPanel},
        {"Button_TurnTable", PanelID::TurnTablePanel},
        {"Button_Shenzhuang", PanelID::ShenzhuangPanel},
        {"Button_mysteryShop", PanelID::RandomShopPanel},
        {"Button_leaderBoard", PanelID::LeaderBoardPanel},
        {"Button_active", PanelID::LiveNessPanel},
        {"Button_helper", PanelID::GameHelpPanel},
        {"Button_SingleCopy", PanelID::SingleCopyPanel},
        {"Button_Arena", PanelID::ArenaPanel},
        {"Button_GroupCopy", PanelID::GroupCopyPanel},
        {"Button_Mine", PanelID::UnderGroundMinePanel},
    };
    for (const Route& r : routes)
        if (auto* w = widget(r.button))
            addClickEventListenerEx(
                w, [this, id = r.panelID](engine::Ref*) { doAction_gotoView(id); }, kFeatureSound);
    if (auto* w = widget("Button_2"))
        addClickEventListenerEx(
            w,
            [](engine::Ref*) {
                if (UIRootView* uiRoot = UIRootView::getInstance()) uiRoot->addSettingView(SettingView::create().get());
            },
            kFeatureSound);
    if (auto* treasure = widget("Button_treasure")) {
        auto openMenu = [](Node* button) { FloatMenuPanel::showFloatMenuPanel(button); };
        addClickEventListenerEx(
            treasure, [openMenu, treasure](engine::Ref*) { openMenu(treasure); }, kFeatureSound);
        treasure->setComponent(GuideClickHandler::kKey, engine::makeRef<GuideClickHandler>(openMenu).get());
    }
    // Follow the server's notices (the merge and spending-ranking events).
    for (const char* hidden : {"Button_hefu", "Button_rechargeBoard"})
        if (Node* b = featureButton(hidden)) b->setVisible(false);
    if (auto* hefu = widget("Button_hefu"))
        addClickEventListenerEx(
            hefu,
            [](engine::Ref*) {
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY,
                                         HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL);
            },
            kFeatureSound);
    if (auto* board = widget("Button_rechargeBoard"))
        addClickEventListenerEx(
            board,
            [](engine::Ref*) {
                if (UIRootView* uiRoot = UIRootView::getInstance())
                    uiRoot->addRankImperialView(rankImperialView::create().get());
            },
            kFeatureSound);

    // Red dots. Predicates of parts not built yet answer false until their data exists.
    if (MainView* main = MainView::getInstance()) {
        using Predicate = HotPointRegistry::Predicate;
        const Predicate none;
        const Predicate later = [] { return notBuiltYet(); };
        struct Dot {
            int panelID;
            std::vector<const char*> buttons;
            Predicate predicate;
        };
        const Dot dots[] = {
            {PanelID::RechargePanel, {"Button_recharge"}, none},
            {PanelID::FirstRechargePanel, {"btn_sc"}, none},
            {PanelID::ShopPanel, {"Button_shop"}, none},
            {PanelID::AuctionPanel_ToOther, {"Button_sale"}, later},
            {PanelID::AuctionPanel_ToMe, {"Button_sale"}, later},
            {PanelID::MeridianPanel, {"btn_switch", "Button_Role"}, [] { return Meridian_Controller::hasNew(); }},
            {PanelID::WingPanel, {"btn_switch", "Button_Role"}, [] { return Model_Wing_upgrade::hasNew(); }},
            {PanelID::TitlePanel, {"btn_switch", "Button_Role"}, [] { return TitleInfoView::showRedPoint(); }},
            {PanelID::HPMPStrengthPanel, {"btn_switch", "Button_Role"}, [] { return HPMPStrengthView::showRedPoint(); }},
            {PanelID::InnerStrengthPanel, {"btn_switch", "Button_Role"}, [] { return innerStrengthView::showRedPoint(); }},
            {PanelID::RelatePanel,
             {"btn_switch", "Button_1"},
             [] { return MainPlayerModelEx::hasInstance() && MainPlayerModelEx::getInstance()->showFriendRedPoint(); }},
            {PanelID::HeroPanel, {"btn_switch", "Button_hero"}, later},
            {PanelID::StrengthenPanel, {"btn_switch", "Button_zb"}, later},
            {PanelID::WeaponSoulPanel, {"btn_switch", "Button_zb"}, later},
            {PanelID::MainPlayerSkillPanel, {"btn_switch", "Button_Martial"}, [] { return SkillInfoView::showRedPoint(); }},
            {PanelID::MainPlayerBagPanel, {"Button_Package"}, none},
            {PanelID::GemMountingPanel, {"btn_gem"}, later},
            {PanelID::SingleCopyPanel, {"Button_Fold", "Button_SingleCopy"}, none},
            {PanelID::ArenaPanel, {"Button_Fold"}, none},
            {PanelID::ActivityPanel, {"Button_Unfold", "Button_Activity"}, none},
            {PanelID::OpenServerPanel, {"Button_Unfold", "Button_openServer"}, none},
            {PanelID::AmazingRewardPanel, {"Button_Unfold", "Button_greatReward"}, none},
            {PanelID::LotteryGoldPanel, {"Button_Unfold", "Button_lotteryGold", "Button_treasure"}, none},
            {PanelID::LotteryHeroPanel, {"Button_Unfold", "Button_lotteryHero", "Button_treasure"}, none},
            {PanelID::RandomShopPanel, {"Button_Unfold", "Button_mysteryShop"}, none},
            {PanelID::TurnTablePanel, {"Button_Unfold", "Button_treasure", "Button_TurnTable"}, none},
            {PanelID::ShenzhuangPanel, {"Button_treasure", "Button_Shenzhuang"}, later},
            {PanelID::CombineServerPanel, {"Button_hefu"}, none},
            {PanelID::LeaderBoardPanel, {"Button_leaderBoard"}, none},
            {PanelID::LiveNessPanel, {"Button_active"}, none},
            {PanelID::GroupCopyTeamPanel,
             {"Button_GroupCopy"},
             // The check outlives the screen: it must not bring back the team record released at exit.
             [] {
                 return Model_SNS_Team::hasInstance() &&
                        Model_SNS_Team::getInstance()->hasNew_JoinGroupCopyTeam(true) != 0;
             }},
        };
        for (const Dot& d : dots)
            for (std::size_t i = 0; i < d.buttons.size(); ++i)
                if (Node* b = featureButton(d.buttons[i]))
                    // One predicate per id: the first button carries it.
                    main->registerHotPointWidget(d.panelID, b, i == 0 ? d.predicate : none);
    }

    // Module switches.
    struct Switch {
        int switchID;
        const char* button;
        bool relayout;
    };
    namespace S = Module_Switch_ID;
    const Switch switches[] = {
        {S::RECHARGE, "Button_recharge", false},
        {S::FIRSTRECHARGE, "btn_sc", false},
        {S::GAMESTORE, "Button_shop", false},
        {S::CONSIGNMENT_TRADING, "Button_sale", false},
        {S::EQUIPSTRENGTH, "Button_zb", true},
        {S::ADDLUCK, "Button_zb", true},
        {S::WEAPON_SOUL, "Button_zb", true},
        {S::EQUIP_RANDOM_ABILITY, "Button_zb", true},
        {S::Equip_ShengXing, "Button_zb", true},
        {S::SKILL, "Button_Martial", true},
        {S::HERO, "Button_hero", true},
        {S::FRIENDS, "Button_1", true},
        {S::GUILD, "Button_1", true},
        {S::GUILD_BOSS, "Button_1", true},
        {S::GEM, "btn_gem", true},
        {S::ACTIVITY_OPENSERVER, "Button_openServer", false},
        {S::Treasure, "Button_treasure", true},
        {S::DRAW_GOLD, "Button_lotteryGold", true},
        {S::LUCK_DRAW, "Button_lotteryHero", true},
        {S::TURNTABLE, "Button_TurnTable", true},
        {S::EQUIP_LUCK_DRAW, "Button_Shenzhuang", true},
        {S::RANDOM_SHOP, "Button_mysteryShop", true},
        {S::PLAYER_RANK, "Button_leaderBoard", false},
        {S::Active, "Button_active", true},
        {S::LEVEL_SINGLECOPY, "Button_SingleCopy", true},
        {S::PVP_RANKING, "Button_Arena", true},
        {S::GROUP_COPY, "Button_GroupCopy", false},
        {S::UNDERGROUND_MINE, "Button_Mine", false},
    };
    for (const Switch& sw : switches)
        if (Node* b = featureButton(sw.button)) Model_ModuleSwitch::registerModuleButton(sw.switchID, b, sw.relayout);

    // Guide keys.
    enum class Kind { click, sw, swRelayout, common };
    struct Key {
        const char* button; // null: the screen layer; "@upper": the upper group
        Kind kind;
        const char* guide;
        const char* key;
    };
    const Key keys[] = {
        {"Button_Fold", Kind::common, "", "upperButtonGroupNode_off"},
        {"Button_Unfold", Kind::click, "guide_singleCopy", "btn_switch"},
        {"Button_Unfold", Kind::click, "guide_pvp_ranking", "btn_switch"},
        {"Button_Unfold", Kind::common, "", "upperButtonGroupNode_on"},
        {"Button_treasure", Kind::common, "", "btn_treasure"},
        {"Button_leaderBoard", Kind::click, "guide_sort", "hitBtn"},
        {"Button_active", Kind::click, "guide_active", "hitBtn"},
        {nullptr, Kind::click, "guide_welcome", "test"},
        {"@upper", Kind::common, "", "upperButtonGroupNode"},
        {"btn_switch", Kind::common, "", "playerInfo"},
        {"@panel", Kind::common, "", "commonBtnGroup"},
        {"Button_zb", Kind::sw, "guide_strongthen", "open_view"},
        {"Button_zb", Kind::click, "guide_bless", "open_view"},
        {"Button_zb", Kind::click, "guide_zhuling", "hitBtn"},
        {"Button_zb", Kind::click, "guide_xilian", "hitBtn"},
        {"Button_zb", Kind::click, "guide_shengxing", "hitBtn"},
        {"Button_Activity", Kind::click, "guide_activity_1", "open_view"},
        {"Button_Activity", Kind::click, "guide_activity_2", "open_view"},
        {"Button_Activity", Kind::click, "guide_activity_3", "open_view"},
        {"Button_Martial", Kind::sw, "guide_skill", "open_view"},
        {"Button_Role", Kind::click, "guide_meridian", "open_view"},
        {"Button_hero", Kind::sw, "guide_heroRecruit", "hitBtn_hero"},
        {"Button_SingleCopy", Kind::sw, "guide_singleCopy", "hitBtn"},
        {"Button_Role", Kind::click, "guide_title", "hitBtn"},
        {"Button_Role", Kind::click, "guide_wing", "hitBtn"},
        {"Button_lotteryHero", Kind::sw, "guide_heroRecruit", "hitBtn_heroRecruit"},
        {"Button_1", Kind::click, "guide_guid", "hitBtn"},
        {"Button_Arena", Kind::sw, "guide_pvp_ranking", "hitBtn"},
        {"Button_sale", Kind::sw, "guide_auction", "hitBtn"},
        {"Button_lotteryGold", Kind::sw, "guide_draw_gold", "hitBtn"},
        {"Button_Activity", Kind::click, "guide_answer_question", "hitBtn"},
        {"Button_TurnTable", Kind::swRelayout, "guide_turnTable", "btn_trunTable"},
        {"btn_gem", Kind::swRelayout, "guide_turnTable", "btn_gem"},
        {"Button_Activity", Kind::click, "guide_dixia_duobao", "hitBtn"},
        {"Button_mysteryShop", Kind::sw, "guide_random_shop", "hitBtn"},
        {"Button_hero", Kind::click, "guide_hero_trainning", "hitBtn"},
        {"Button_Activity", Kind::click, "guide_yanhua", "hitBtn"},
        {"Button_Mine", Kind::sw, "guide_dixia_mine", "hitBtn"},
        {"Button_GroupCopy", Kind::sw, "guide_groupCopy", "hitBtn"},
        {"Button_Activity", Kind::click, "guide_castle_duobao", "hitBtn"},
    };
    for (const Key& k : keys) {
        Node* target = !k.button                       ? static_cast<Node*>(this)
                       : std::string(k.button) == "@upper" ? upperButtonGroupNode.get()
                       : std::string(k.button) == "@panel" ? panel_1
                                                           : featureButton(k.button);
        if (!target) continue;
        switch (k.kind) {
        case Kind::click: View_Guide::registerGuideWidget_click(target, k.guide, k.key); break;
        case Kind::sw: View_Guide::registerGuideWidget_switch(target, k.guide, k.key); break;
        case Kind::swRelayout: View_Guide::registerGuideWidget_switch(target, k.guide, k.key, true); break;
        case Kind::common: View_Guide::registerCommonGuideWidget(target, k.key); break;
        }
    }
}

// --- extension buttons

ExtendButtonView* MainUIView::getExtendButton(const std::string& key) const
{
    auto it = extendButtons_.find(key);
    return it != extendButtons_.end() ? it->second.get() : nullptr;
}

void MainUIView::onExtendButtonMsg(int funcID, const json& data)
{
    if (funcID != MODULE_UI_FUNCTION_ID::SHOW_BUTTON && funcID != MODULE_UI_FUNCTION_ID::HIDE_BUTTON) return;
    // Whole records only: one that cannot be read leaves the screen as it was.
    const auto info = ExtendButtonInfo::fromJson(data);
    if (!info) return;
    const std::string key = info->key();
    if (auto old = extendButtons_.find(key); old != extendButtons_.end()) {
        old->second->removeFromParent();
        extendButtons_.erase(old);
    }
    if (funcID == MODULE_UI_FUNCTION_ID::HIDE_BUTTON) return;
    auto button = ExtendButtonView::create(*info);
    addChild(button.get(), 10);
    extendButtons_[key] = button;
}

// --- challenge and boss buttons

void MainUIView::buildEventButtons()
{
    for (Node* b : {btn_limit, btn_boss})
        if (b) b->setVisible(false);
    if (btn_limit) pos_1 = btn_limit->getPosition();
    if (btn_boss) pos_2 = btn_boss->getPosition();
    auto inner = [](Node* button, const char* layout) -> Node* {
        if (!button) return nullptr;
        RefPtr<Node> node = engine::LayoutLoader::createNode(layout);
        if (!node) return nullptr;
        node->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = button->getContentSize();
        node->setPosition(size.width / 2, size.height / 2);
        button->addChild(node.get());
        return node.get();
    };
    if (Node* limit = inner(btn_limit, kLimitBtnLayout)) {
        limitBtnTimelineAction = engine::LayoutLoader::createTimeline(kLimitBtnLayout);
        if (limitBtnTimelineAction) limit->runAction(limitBtnTimelineAction.get());
        playLimitAnimation("animation1");
        text_limitTime = engine::seekChild<engine::ui::Text>(limit, "text_limit");
        if (auto* tapArea = engine::seekChild<engine::ui::Widget>(limit, "btn_limit"))
            tapArea->addClickEventListener([this](engine::Ref*) {
                UIRootView* uiRoot = UIRootView::getInstance();
                Node* panel = uiRoot ? uiRoot->getLimitTaskView() : nullptr;
                auto* task = dynamic_cast<LimitTaskView*>(panel);
                if (!task) return;
                const float height = engine::Director::getInstance()->getVisibleSize().height;
                task->setVisible(true);
                task->runOpenAction(btn_limit->getPositionX(), btn_limit->getPositionY() + height);
            });
    }
    if (Node* boss = inner(btn_boss, kBossBtnLayout)) {
        text_time = engine::seekChild<engine::ui::Text>(boss, "Text_1");
        if (auto* tapArea = engine::seekChild<engine::ui::Widget>(boss, "btn_boss"))
            tapArea->addClickEventListener([this](engine::Ref*) { openBossPanel(); });
    }
}

void MainUIView::playLimitAnimation(const char* name)
{
    if (limitBtnTimelineAction && limitBtnTimelineAction->hasAnimation(name)) limitBtnTimelineAction->play(name, true);
}

void MainUIView::placeEventButton(Node* button, Node* other)
{
    if (button) button->setPosition(other && other->isVisible() ? pos_2 : pos_1);
}

void MainUIView::openBossPanel()
{
    UIRootView* uiRoot = UIRootView::getInstance();
    if (!uiRoot || !btn_boss) return;
    if (Node* open = uiRoot->getRandomBossView()) open->removeFromParent();
    uiRoot->addRandomBossView(RandomBossView::create(btn_boss->getPositionX(), btn_boss->getPositionY()).get());
}

void MainUIView::onChallengeMsg(int funcID, const json& data)
{
    UIRootView* uiRoot = UIRootView::getInstance();
    if (funcID == CHALLENGE_FUNCID::SEND_CHALLENGE_BASE) {
        if (!btn_limit) return;
        placeEventButton(btn_limit, btn_boss);
        playLimitAnimation("animation1");
        btn_limit->setVisible(true);
        if (uiRoot) {
            if (Node* open = uiRoot->getLimitTaskView()) open->removeFromParent();
            const float height = engine::Director::getInstance()->getVisibleSize().height;
            uiRoot->addLimitTaskView(
                LimitTaskView::create(btn_limit->getPositionX(), btn_limit->getPositionY() + height).get());
        }
        const long long left =
            MainPlayerModelEx::hasInstance() ? MainPlayerModelEx::getInstance()->getCooperateTimeCountDown() : 0;
        limitTaskTimeCountDown(left);
        if (left > 0 && text_limitTime) text_limitTime->setString(Time_sencondToHHMMSS(left));
    } else if (funcID == CHALLENGE_FUNCID::DELETE_CHALLENGE) {
        playLimitAnimation("animation1");
        if (btn_limit) btn_limit->setVisible(false);
        if (btn_boss && btn_boss->isVisible()) btn_boss->setPosition(pos_1);
        if (uiRoot)
            if (Node* open = uiRoot->getLimitTaskView()) open->removeFromParent();
        if (limitTaskCountDown) unschedule(limitTaskCountDown);
        limitTaskCountDown = 0;
    } else if (funcID == CHALLENGE_FUNCID::SEND_TIP_INFO) {
        showBubbleMessage(data);
    } else if (funcID == CHALLENGE_FUNCID::SEND_CHALLENGE_INFO) {
        if (!data.is_array() && !data.is_object()) {
            engine::logWarn("MainUIView: challenge members are not a collection");
            return;
        }
        bool allDone = true;
        for (const json& member : data)
            if (member.is_object() && member.value("IsFinished", json(true)) == false) allDone = false;
        playLimitAnimation(allDone ? "animation0" : "animation1");
    }
}

void MainUIView::onBossMsg(int funcID, const json& data)
{
    const auto left = data.is_object() ? data.find("lefttime") : data.end();
    const bool hasLeft = data.is_object() && left != data.end() && left->is_number();
    const long long seconds = hasLeft ? left->get<long long>() : 0;
    UIRootView* uiRoot = UIRootView::getInstance();
    if (funcID == BOSS_COPY_FUNCID::FUNC_BOSS_TIGGER) {
        if (uiRoot)
            if (Node* open = uiRoot->getRandomBossView()) open->removeFromParent();
        auto* director = engine::Director::getInstance();
        const engine::Vec2 origin = director->getVisibleOrigin();
        const engine::Size visible = director->getVisibleSize();
        auto arrive = [this] {
            placeEventButton(btn_boss, btn_limit);
            if (btn_boss) btn_boss->setVisible(true);
            openBossPanel();
        };
        if (auto action = createTimeline_autoRmoveSelf(kBossActionLayout, arrive)) {
            action->setName("bossAction");
            action->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
            addChild(action.get());
        } else {
            arrive();
        }
        if (hasLeft && seconds > 0) showRandomBossCountDown(seconds);
    } else if (funcID == BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME) {
        if (!hasLeft) return;
        if (randomBossCountDown) unschedule(randomBossCountDown);
        randomBossCountDown = 0;
        if (seconds <= 0) {
            if (btn_boss) btn_boss->setVisible(false);
            if (btn_limit && btn_limit->isVisible()) btn_limit->setPosition(pos_1);
            if (uiRoot)
                if (Node* open = uiRoot->getRandomBossView()) open->removeFromParent();
            return;
        }
        placeEventButton(btn_boss, btn_limit);
        if (btn_boss) btn_boss->setVisible(true);
        showRandomBossCountDown(seconds);
    }
}

void MainUIView::limitTaskTimeCountDown(long long seconds)
{
    if (limitTaskCountDown) unschedule(limitTaskCountDown);
    auto left = std::make_shared<long long>(seconds);
    limitTaskCountDown = schedule(
        [this, left](float) {
            if (text_limitTime) text_limitTime->setString(Time_sencondToHHMMSS(*left));
            if (--*left <= 0) {
                unschedule(limitTaskCountDown);
                limitTaskCountDown = 0;
                playLimitAnimation("animation1");
                if (btn_limit) btn_limit->setVisible(false);
            }
        },
        1);
}

void MainUIView::showRandomBossCountDown(long long seconds)
{
    if (randomBossCountDown) unschedule(randomBossCountDown);
    auto left = std::make_shared<long long>(seconds);
    randomBossCountDown = schedule(
        [this, left](float) {
            if (text_time) text_time->setString(Time_sencondToHHMMSS(*left));
            if (*left <= 0) {
                unschedule(randomBossCountDown);
                randomBossCountDown = 0;
                if (btn_boss) btn_boss->setVisible(false);
            }
            --*left;
        },
        1);
}

void MainUIView::showBubbleMessage(const json& record)
{
    if (!btn_limit) return;
    for (int tag : {100, 101})
        if (Node* old = btn_limit->getChildByTag(tag)) old->removeFromParent();
    if (bubbleEntry) unschedule(bubbleEntry);
    bubbleEntry = 0;
    const auto info = record.is_object() ? record.find("info") : record.end();
    if (!record.is_object() || info == record.end() || !info->is_string()) return; // no bubble
    auto label = tolv::HTMLLabel::create(info->get<std::string>(), {0, 0}, 16);
    auto holder = engine::ui::Layout::create();
    holder->setContentSize(label->getRealContentSize());
    label->setAnchorPoint({0, 1});
    label->setPosition(0, label->getRealContentSize().height);
    holder->addChild(label.get());
    auto background = engine::ui::Scale9Sprite::createWithSpriteFrameName("interaction_qipao_2.png");
    if (!background) background = engine::ui::Scale9Sprite::create();
    background->setPreferredSize({180, 30});
    background->setAnchorPoint({0, 0});
    background->setPosition(20, 20);
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(90, 15);
    background->addChild(holder.get());
    btn_limit->addChild(background.get(), 0, 100);
    auto tail = engine::ui::Sprite::createWithSpriteFrameName("interaction_qipao_1.png");
    if (!tail) tail = engine::ui::Sprite::create();
    tail->setAnchorPoint({0, 1});
    tail->setPosition(20, 20);
    btn_limit->addChild(tail.get(), 0, 101);
    bubbleEntry = scheduleOnce(
        [this](float) {
            bubbleEntry = 0;
            if (!btn_limit) return;
            for (int tag : {100, 101})
                if (Node* old = btn_limit->getChildByTag(tag)) old->removeFromParent();
        },
        kBubbleSeconds);
}

// --- collection bar and top bar

void MainUIView::showCollectionBar(const json& data)
{
    if (Node* old = getChildByTag(kCollectionBarTag)) old->removeFromParent();
    if (!data.is_object()) {
        engine::logWarn("MainUIView: a collection bar that is not an object, skipped");
        return;
    }
    RefPtr<Node> bar = engine::LayoutLoader::createNode(kProtectBarLayout);
    if (!bar) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(visible.width / 2, visible.height / 2);
    addChild(bar.get(), 0, kCollectionBarTag);
    Node* background = engine::seekChild(bar.get(), "bar_bg");
    if (!background) return;
    if (Node* own = engine::seekChild(background, "bar")) own->setVisible(false);
    auto picture = engine::ui::Sprite::createWithSpriteFrameName("common_progressBar1.png");
    if (!picture) picture = engine::ui::Sprite::create();
    auto progress = engine::ui::ProgressTimer::create(picture.get());
    progress->setName("CollectionProgress");
    progress->setType(engine::ui::ProgressTimer::Type::Bar);
    progress->setMidpoint({0, 0.5f});
    progress->setBarChangeRate({1, 0});
    progress->setPosition(123, 15);
    background->addChild(progress.get());
    const auto left = data.find("lefttime");
    const float seconds = left != data.end() && left->is_number() ? std::max(0.f, left->get<float>()) : 0.f;
    progress->runAction(engine::ProgressFromTo::create(seconds, 0, 100).get());
    if (auto* title = engine::seekChild<engine::ui::Text>(background, "title")) {
        RefPtr<Node> keep(title);
        title->removeFromParent();
        background->addChild(title); // above the new bar
        title->setString(jsonText(data.value("caption", json())));
    }
}

void MainUIView::doAction_topUI_loadingBar(tolv::MsgObject* msg)
{
    const json request = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, msg);
    if (!request.is_object() || !node_bar) return;
    const json status = request.value("status", json(0));
    const bool shown = !(status.is_number() && status.get<double>() == 0);
    node_bar->setVisible(shown);
    if (!shown) return;
    Node* bar = node_bar->getChildByTag(1);
    if (!bar) {
        RefPtr<Node> made = engine::LayoutLoader::createNode("Activity/Activity_Protect_bar.csb");
        if (!made) return;
        const engine::Size size = made->getContentSize();
        made->setPosition(-size.width / 2, -size.height / 2);
        node_bar->addChild(made.get(), 0, 1);
        bar = made.get();
    }
    const json percent = request.value("percent", json(0));
    if (Node* background = engine::seekChild(bar, "bar_bg"))
        if (auto* loading = engine::seekChild<engine::ui::LoadingBar>(background, "bar"))
            loading->setPercent(percent.is_number() ? std::clamp(percent.get<float>(), 0.f, 100.f) : 0.f);
}

// --- level gifts and the reward group

namespace {
json& levelBuyCache()
{
    if (!g_gameConfCache.is_object()) g_gameConfCache = json::object();
    json& cache = g_gameConfCache["levelBuy"];
    if (!cache.is_object()) cache = json::object();
    return cache;
}

const json& curInfoOf(const json& cache)
{
    static const json empty = json::array();
    auto it = cache.find("curInfo");
    return it != cache.end() && it->is_array() ? *it : empty;
}

std::string packKey(const json& id)
{
    return id.is_string() ? id.get<std::string>() : id.dump();
}

bool cacheComplete(const json& cache)
{
    for (const json& entry : curInfoOf(cache))
        if (!entry.is_object() || !cache.contains(packKey(entry.value("id", json())))) return false;
    return true;
}

// The store changes a flag only once this stay has read the character's flags.
void setLevelBuyFlag(int value)
{
    Game_UserDefault::get(MainUIView::kLevelBuyFlag, 0);
    Game_UserDefault::set(MainUIView::kLevelBuyFlag, value);
}

bool firstOnOffer(const json& list)
{
    if (!list.is_array() || list.empty() || !list[0].is_object()) return false;
    const json id = list[0].value("id", json(0));
    return !id.is_null() && id != 0;
}
} // namespace

void MainUIView::buildRewardGroup()
{
    reward_btn = rightGroupButtons ? rightGroupButtons->findChildByName("button_group_reward") : nullptr;
    if (!reward_btn) return;
    if (Node* placeholder = reward_btn->getChildByTag(MainUIView_RewardTag::rewardCenter)) {
        auto button = Widget_Button_Reward::create();
        button->setPosition(placeholder->getPosition());
        placeholder->removeFromParent();
        reward_btn->addChild(button.get(), 0, MainUIView_RewardTag::rewardCenter);
    }
    if (auto* levelBuy = dynamic_cast<engine::ui::Widget*>(reward_btn->getChildByTag(MainUIView_RewardTag::LevelBuy))) {
        levelBuy->addClickEventListener([this](engine::Ref*) { onClick_LevelBuy(); });
        if (RefPtr<Node> animation = engine::LayoutLoader::createNode(kLevelBuyAnimation)) {
            animation->setPosition(levelBuy->getContentSize().width / 2, levelBuy->getContentSize().height / 2);
            levelBuy->addChild(animation.get());
            levelBuy_aniTimeLine = engine::LayoutLoader::createTimeline(kLevelBuyAnimation);
            if (levelBuy_aniTimeLine) {
                animation->runAction(levelBuy_aniTimeLine.get());
                levelBuy_aniTimeLine->play("animation0", true);
                levelBuyAnimation_ = "animation0";
            }
        }
    }
}

void MainUIView::setRewardStatus(int tag, bool visible, bool hasNew)
{
    if (!reward_btn) return;
    Node* child = reward_btn->getChildByTag(tag);
    if (child) {
        child->setVisible(visible);
        game_setHasNewWidget(child, hasNew);
    }
    // Visible children side by side from the right edge, tag 1 rightmost.
    float cursor = reward_btn->getContentSize().width;
    for (int t = MainUIView_RewardTag::rewardCenter; t <= MainUIView_RewardTag::LevelBuy; ++t) {
        Node* c = reward_btn->getChildByTag(t);
        if (!c || !c->isVisible()) continue;
        const float w = c->getContentSize().width * c->getScaleX();
        cursor -= w / 2;
        c->setPositionX(cursor);
        cursor -= w / 2;
    }
}

void MainUIView::showNewLibao()
{
    setRewardStatus(MainUIView_RewardTag::LevelBuy, true, false);
    if (!levelBuy_aniTimeLine) return;
    const json flag = Game_UserDefault::get(kLevelBuyFlag, 0);
    levelBuyAnimation_ = flag.is_number() && flag != 0 ? "animation1" : "animation0";
    levelBuy_aniTimeLine->play(levelBuyAnimation_, true);
}

void MainUIView::onLevelBuyMsg(int funcID, const json& data)
{
    if (funcID == LEVEL_BUY_FUNCID::FUN_UPDATE_CURR_GIFTID) {
        if (!data.is_object()) {
            engine::logWarn("MainUIView: a level-gift notice that is not an object, skipped");
            return;
        }
        const json currid = data.value("currid", json(0));
        json list = data.value("Info", json::array());
        bool onOffer = false;
        if (!currid.is_null() && currid != 0) {
            list = json::array({json{{"id", currid}}});
            onOffer = true;
        } else {
            if (!list.is_array()) list = json::array();
            onOffer = firstOnOffer(list);
        }
        if (list.size() > kMaxPacks) {
            engine::logWarn("MainUIView: more than ", kMaxPacks, " level-gift packs, refused");
            return;
        }
        json& cache = levelBuyCache();
        cache["curInfo"] = list;
        cache["NeedTip"] = data.value("NeedTip", json());
        bool missing = false;
        if (onOffer)
            for (const json& entry : list) {
                const json id = entry.is_object() ? entry.value("id", json()) : json();
                if (id.is_null() || cache.contains(packKey(id))) continue;
                missing = true;
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_LEVEL_BUY, LEVEL_BUY_FUNCID::FUN_QUERY_GIFT, {{"id", id}});
            }
        if (!missing) postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, json::object());
    } else if (funcID == LEVEL_BUY_FUNCID::FUN_QUERY_GIFT) {
        // One record, with its id, while the cache exists; anything else changes nothing.
        if (!data.is_array() || data.size() != 1 || !data[0].is_object() || !data[0].contains("id")) return;
        if (!g_gameConfCache.is_object() || !g_gameConfCache.contains("levelBuy")) return;
        json& cache = levelBuyCache();
        cache[packKey(data[0]["id"])] = data[0];
        if (cacheComplete(cache)) postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, json::object());
    }
}

void MainUIView::onAction_changeLevelBuyinfo(tolv::MsgObject*)
{
    const json& cache = levelBuyCache();
    const json needTip = cache.value("NeedTip", json());
    if (!needTip.is_null() && needTip != false) setLevelBuyFlag(1);
    if (firstOnOffer(curInfoOf(cache)))
        showNewLibao();
    else
        setRewardStatus(MainUIView_RewardTag::LevelBuy, false, false);
}

void MainUIView::onAction_changeRewardStatus(tolv::MsgObject* msg)
{
    const json status = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_REWARDCENTER_PANEL, msg);
    if (!status.is_array() || status.size() < 3 || !status[0].is_number_integer()) return;
    setRewardStatus(status[0].get<int>(), status[1] == true, status[2] == true);
}

void MainUIView::onClick_LevelBuy()
{
    if (!g_gameConfCache.is_object() || !g_gameConfCache.contains("levelBuy")) return;
    setLevelBuyFlag(0);
    const json& cache = levelBuyCache();
    std::vector<json> packs;
    for (const json& entry : curInfoOf(cache)) {
        const json id = entry.is_object() ? entry.value("id", json()) : json();
        auto it = id.is_null() ? cache.end() : cache.find(packKey(id));
        if (it != cache.end()) packs.push_back(*it);
    }
    auto rank = [](const json& p) {
        const json r = p.is_object() ? p.value("rankid", json(0)) : json(0);
        return r.is_number() ? r.get<double>() : 0.0;
    };
    std::stable_sort(packs.begin(), packs.end(), [&](const json& a, const json& b) { return rank(a) > rank(b); });
    showNewLibao();
    if (packs.empty()) return;
    if (UIRootView* uiRoot = UIRootView::getInstance()) uiRoot->addGeneralView(Widget_LevelBuy::create(packs).get());
}

void MainUIView::onMaterialGiftMsg(int funcID, const json& data)
{
    if (funcID != MATERIAL_BUY_FUNCID::FUN_SEND_GIFT_INFO) return;
    if (!data.is_array()) {
        engine::logWarn("MainUIView: the material gifts are not a list, skipped");
        return;
    }
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (data.empty() || !player) return;
    const json id = data[0].is_object() ? data[0].value("id", json(1)) : json(1);
    const std::string key = player->getName() + UserDefaultKey::materialGiftBag + jsonText(id);
    const std::time_t now = static_cast<std::time_t>(engine::Application::getInstance().getTime());
    std::tm local{};
    char today[64] = {};
    if (localtime_r(&now, &local)) std::strftime(today, sizeof today, "%x", &local);
    // At most once a day when the player asked not to see it again today.
    if (engine::UserDefault::getInstance().getStringForKey(key) == today) return;
    if (UIRootView* uiRoot = UIRootView::getInstance()) uiRoot->addGeneralView(Widget_MaterialGiftBag::create(data).get());
}
