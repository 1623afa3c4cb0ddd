#pragma once
// The in-game screen: the full-screen layer of the in-game UI root that shows the
// player's own state (role card, HP, VIP, combat score), the map area (map name,
// position, safe or PK area, clock, network and battery), the lower and upper button
// groups with the battle and menu modes, and the task-list toggle. It is also the
// router that opens every feature panel by its PanelID, from open-panel messages, the
// server's client tips and direct calls.
//
// HAND-OVER POINT: the children of the later screen parts (attack-mode selector, task
// tracker, chat preview and window, joystick, skill wheel, hero swap widget, target
// brief, experience bar, challenge and boss buttons, reward group), the buttons'
// red-dot, module-switch and guide bindings, and the router entries of panels that are
// not built yet come with their own modules; each place is marked where they plug in.
#include "engine/scene/Scene.h"
#include "src/app/NamedTable.h"

#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tolv {
class MsgObject;
} // namespace tolv
class AttackModeView;
class ChatMsgView;
class HRockerView;
class HeroSwapView;
class SkillLayer;
class ObjBriefInfoView;
class ExtendButtonView;
class ScrollNumLabel;
namespace engine::ui {
class ProgressTimer;
} // namespace engine::ui
namespace engine {
class Timeline;
} // namespace engine
namespace engine::ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
class TextAtlas;
class Widget;
} // namespace engine::ui

// The button groups that the server shows or hides (SM_SHOW_EXTBUTTON), and how.
// clang-format off
#define BUTTON_ID_LIST(X) X(BUTTONID_UPPERGROUP, 1) X(BUTTONID_RIGHTGROUP, 2)
#define BUTTON_STATUS_LIST(X) X(invisible, 0) X(visible, 1)
#define GROUPCOPY_FUNCID_LIST(X) X(FUNC_CONFIGINFO, 1) X(FUNC_WARNING_INFO, 2)
// clang-format on
namespace ButtonID {
NAMED_TABLE(int, BUTTON_ID_LIST)
} // namespace ButtonID
namespace ButtonStatus {
NAMED_TABLE(int, BUTTON_STATUS_LIST)
} // namespace ButtonStatus
// Function ids of the group-copy module of the JSON function call; the game server's.
namespace GROUPCOPY_FUNCID {
NAMED_TABLE(int, GROUPCOPY_FUNCID_LIST)
} // namespace GROUPCOPY_FUNCID
#undef BUTTON_ID_LIST
#undef BUTTON_STATUS_LIST
#undef GROUPCOPY_FUNCID_LIST

class MainUIView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/MainUIView.csb";
    static constexpr const char* kUpperButtonGroupLayout = "csb/UpperButtonGroup.csb";
    static constexpr const char* kFirstRechargeAnimation = "csb/Animation/shouchong/shouchong.csb";
    static constexpr float kClockSeconds = 60;
    static constexpr float kNetStateSeconds = 30;
    static constexpr float kBatterySeconds = 60;
    static constexpr float kPanelSlideSeconds = 0.5f;
    static constexpr float kPanelDrop = 200;
    static constexpr float kTaskSlideSeconds = 0.3f;
    static constexpr float kTaskShift = 210;

    // Opens a panel; gets the request's frame id (null when absent).
    using GotoViewHandler = std::function<void(const nlohmann::json& frameID)>;

    static engine::RefPtr<MainUIView> create();
    bool init() override;

    // --- panel router
    // A later handler for the same id replaces the earlier one.
    void registerGotoViewHandler(int panelID, GotoViewHandler handler);
    bool hasGotoViewHandler(int panelID) const { return handlers_gotoView.count(panelID) > 0; }
    std::size_t gotoViewHandlerCount() const { return handlers_gotoView.size(); }
    // Opens the panel of the id. closeOthers closes the open panels first when it is
    // present and not false; the text is the message of the missing-resource dialogs.
    void doAction_gotoView(std::optional<int> panelID, const nlohmann::json& frameID = nullptr,
                           const nlohmann::json& closeOthers = nullptr,
                           const std::optional<std::string>& text = std::nullopt);
    // LM_SCRIPT_ACTION_OPEN_PANEL.
    void onOpenPanel(tolv::MsgObject* msg);
    // SM_MOBILE_CLIENT_TIP.
    void onClientTip(tolv::MsgObject* msg);
    // The group-copy records of the last reply; none before the first.
    const std::optional<nlohmann::json>& getGroupCopyBaseInfo() const { return baseInfo_groupCopy; }
    // The icon of the first group-copy record of that copy id; none without records,
    // without a match or when the match has no icon.
    std::optional<nlohmann::json> groupCopyIcon(const nlohmann::json& copyID) const;

    // --- challenge and boss buttons
    static constexpr const char* kLimitBtnLayout = "csb/interaction/limitBtn.csb";
    static constexpr const char* kBossBtnLayout = "csb/interaction/bossBtn.csb";
    static constexpr const char* kBossActionLayout = "csb/interaction/bossAction.csb";
    static constexpr float kBubbleSeconds = 3;
    void limitTaskTimeCountDown(long long seconds);
    void showRandomBossCountDown(long long seconds);
    void showBubbleMessage(const nlohmann::json& record);
    engine::Vec2 getSlot(int n) const { return n == 1 ? pos_1 : pos_2; }

    // --- level gifts and the reward group
    static constexpr const char* kLevelBuyAnimation = "csb/Animation/zhizuntaozhuang/zhizuntaozhuang.csb";
    static constexpr const char* kLevelBuyFlag = "levelBuy_hasNewItem";
    static constexpr std::size_t kMaxPacks = 50;
    void setRewardStatus(int tag, bool visible, bool hasNew);
    void showNewLibao();
    void onClick_LevelBuy();
    engine::Node* getRewardGroup() const { return reward_btn; }
    // The animation the level-gift button plays; "" without one.
    std::string getLevelBuyAnimation() const { return levelBuyAnimation_; }

    // --- other server notices
    static constexpr int kCollectionBarTag = 100;
    static constexpr const char* kProtectBarLayout = "csb/Activity/Activity_Protect_bar.csb";
    static constexpr const char* kArenaCountDownLayout = "csb/Arena/ArenaCountDown.csb";
    static constexpr const char* kWarningLayout = "csb/Animation/fubenweixian/fubenweixian.csb";

    // The server's extension buttons by the text of their id.
    ExtendButtonView* getExtendButton(const std::string& key) const;
    std::size_t getExtendButtonCount() const { return extendButtonTable.size(); }

    // Whether a red-dot predicate of a part not built yet is registered: they answer false.
    static bool notBuiltYet() { return false; }

    // --- modes and pages
    // true: battle mode (lower panel hidden); false: menu mode.
    void showWhichPartView(bool battle);
    // Toggles like btn_switch, only when the flag equals the current mode flag.
    void switchCommonGroupBtn(bool flag);
    void buttonPanelAppear();
    void buttonPanelDisappear();
    bool getIsSwitch() const { return isSwitch; }
    // Slides the task tracker out (true) or in (false).
    void TaskAction(bool hide);

    // --- role card and map area
    // Shows portrait 1..6 and hides the others; other indexes change nothing.
    void showCharIcon(int index);
    void showPlayerVipLevel(int vipLevel);
    void onShowPlayerPosition(long long x, long long y);
    void onSafeAreaStatusUpdate(bool inSafeArea);
    void onShowMapName(const std::string& mapName);
    void onShowExtButton(long long buttonID, long long status);
    // The same from their messages.
    void onShowPlayerPosition(tolv::MsgObject* msg);
    void onSafeAreaStatusUpdate(tolv::MsgObject* msg);
    void onShowMapName(tolv::MsgObject* msg);
    void onShowExtButton(tolv::MsgObject* msg);
    void onShowObjBriefInfo(tolv::MsgObject* msg);
    void onHideObjBriefInfo(tolv::MsgObject* msg);
    // The tag of the target brief in Node_ObjBriefInfo.
    static constexpr int kObjBriefTag = 100;
    ObjBriefInfoView* getObjBriefInfoView() const;
    AttackModeView* getAttackModeView() const { return attackModeView; }
    ChatMsgView* getChatMsgView() const { return chatMagView; }
    SkillLayer* getSkillLayer() const { return skillLayer; }
    HRockerView* getHrocker() const { return Hrocker; }
    // The auto-fight and path-finding indicators; none while not shown.
    engine::Node* getAutoFightAnimationNode() const { return autoFightAnimationNode.get(); }
    engine::Node* getAutoPathFindAnimationNode() const { return autoPathFindAnimationNode.get(); }
    static constexpr const char* kAutoFightLayout = "csb/Animation/AutoFightingAction.csb";
    static constexpr const char* kAutoPathFindLayout = "csb/Animation/autoPathFinding/autoPathFinding.csb";
    static constexpr float kIndicatorY = 195;

    // --- message handlers
    void onMainPlayerAbility(tolv::MsgObject* msg);
    void onShowHPChanged(tolv::MsgObject* msg);
    void intValueChanged(tolv::MsgObject* msg);
    void clickMap(tolv::MsgObject* msg);
    void showTaskList(tolv::MsgObject* msg);
    void onRecv_JsonMsg(tolv::MsgObject* msg);
    // HAND-OVER POINT: the handlers of the auto-fight and path-finding indicators, of
    // another player's equipment window, the top loading bar, level gifts, the reward
    // centre, titles and experience gains are filled by their own parts; until then
    // they hear their messages and do nothing.
    void onAutoFightingStateUpdate(tolv::MsgObject* msg);
    void onPathFindingStateUpdate(tolv::MsgObject* msg);
    void showPlayerEquipInfoView(tolv::MsgObject* msg);
    void doAction_topUI_loadingBar(tolv::MsgObject* msg);
    void onAction_changeLevelBuyinfo(tolv::MsgObject* msg);
    void onAction_changeRewardStatus(tolv::MsgObject* msg);

    // --- experience bar and gain notices
    static constexpr float kExpAnimationSeconds = 0.35f;
    static constexpr const char* kExpSparkLayout = "csb/Animation/jingyantiao/jingyantiao_02.csb";
    static constexpr const char* kExpBurstLayout = "csb/Animation/jingyantiao/jingyantiao_01.csb";
    static constexpr const char* kTempPrizeLayout = "csb/TempPrizeInfo.csb";
    static constexpr const char* kAddTitleLayout = "csb/title/addTitle.csb";
    static constexpr const char* kTitleBackgroundLayout = "csb/Animation/title_background/title_background.csb";
    struct ExpChangeRequest {
        enum class Kind { instant, twoAnimation } kind = Kind::instant;
        long long curExp = 0, nextExp = 0; // instant
        long long addExp = 0;              // twoAnimation
        float animationTime = kExpAnimationSeconds;
        bool isDoing = false;
    };
    // "获得经验" and the amount, 100000 and more in units of 10000 ("万").
    static std::string expGainText(long long amount);
    // SM_ADD_EXP: a tip and an animated gain.
    void onExpChanged(tolv::MsgObject* msg);
    void pushExpInstant(long long cur, long long next);
    void updateExpChangeRequest(float dt);
    std::size_t getExpQueueSize() const { return expChangeRequestQueue.size(); }
    // Changes waiting at most; the oldest waiting one goes for a new one.
    static constexpr std::size_t kMaxExpRequests = 32;
    long long getCurExp() const { return curExp; }
    engine::ui::ProgressTimer* getExpBar() const { return expBar; }
    void showTempPrizeInfo(long long itemID);
    void showTempPrizeItemCnt(long long count);
    engine::Node* getTempPrizeInfoNode() const { return tempPrizeInfoNode.get(); }
    // SM_TITLE_ADD: the new-title pop-up.
    void addTitle(tolv::MsgObject* msg);

    // The two layouts; none before enter or when a layout is missing.
    engine::Node* getMainLayout() const { return mainLayout.get(); }
    engine::Node* getUpperButtonGroup() const { return upperButtonGroupNode.get(); }
    engine::Node* getButtonPanel() const { return panel_1; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MainUIView"; }

private:
    void addListeners();
    void removeListeners();
    // Fills the router from the table of routes (router/PanelRoutes.cpp, apart from the screen).
    void registerPanelRoutes();
    void buildChatBox();
    // JSON replies, by module and function id.
    void onGroupCopyConfig(int funcID, const nlohmann::json& data);
    void onGroupCopyWarning(int funcID, const nlohmann::json& data);
    void onUiMsg(int funcID, const nlohmann::json& data);
    void onArenaCountDown(int funcID, const nlohmann::json& data);
    void onMergeActivityMsg(int funcID, const nlohmann::json& data);
    void onSpendingRankMsg(int funcID, const nlohmann::json& data);
    void buildMainLayout();
    void buildUpperButtonGroup();
    void refreshRoleInfo();
    void onSwitchButton();
    void onFoldButton(bool fold);
    void updateDeviceTime();
    void updateNetState();
    void updateBatteryLevel();
    void stopTimers();

    std::map<int, GotoViewHandler> handlers_gotoView;
    std::optional<nlohmann::json> baseInfo_groupCopy;

    engine::RefPtr<engine::Node> mainLayout;
    engine::RefPtr<engine::Node> upperButtonGroupNode;
    // Widgets of the layouts (owned by them); none when the layout lacks them.
    engine::Node* roleInfoNode = nullptr; // Node_RoleInfo
    engine::ui::ImageView* roleIcon[6] = {};
    engine::ui::TextAtlas* combatScoreText = nullptr;
    engine::ui::Text* ShowHP = nullptr;
    engine::ui::Text* ShowMP = nullptr;
    engine::ui::LoadingBar* Role_RedBar = nullptr;
    engine::ui::LoadingBar* Role_BlueBar = nullptr;
    engine::ui::Text* Text_RoleName = nullptr;
    engine::ui::Text* Text_RoleLevel = nullptr;
    engine::Node* vip_node = nullptr;
    engine::ui::Text* Text_RolePos = nullptr;
    engine::ui::Text* SafeAreaLabel = nullptr;
    engine::ui::Text* PKAreaLabel = nullptr;
    engine::ui::Text* MapName = nullptr;
    engine::ui::Text* deviceTimeText = nullptr;
    engine::ui::ImageView* deviceNetStateImage = nullptr;
    engine::ui::LoadingBar* deviceBatteryLevelBar = nullptr;
    engine::Node* panel_1 = nullptr;
    engine::Node* rightGroupButtons = nullptr;
    engine::ui::Widget* Button_RoleTask = nullptr; // Button_open
    engine::ui::Widget* removeTask = nullptr;      // Button_close
    engine::Node* btn_limit = nullptr;
    engine::Node* btn_boss = nullptr;
    engine::Node* panel_on = nullptr;
    engine::Node* panel_off = nullptr;
    engine::Node* roleTaskView = nullptr; // TaskListView
    AttackModeView* attackModeView = nullptr;
    ChatMsgView* chatMagView = nullptr;
    engine::Node* objBriefInfoNode = nullptr;
    engine::Node* heroOnboardInfoNode = nullptr;
    HeroSwapView* heroSwapView = nullptr;
    SkillLayer* skillLayer = nullptr;
    HRockerView* Hrocker = nullptr;
    engine::RefPtr<engine::Node> autoFightAnimationNode;
    engine::RefPtr<engine::Node> autoPathFindAnimationNode;
    bool hasOpenFloatDlg_flyShoes = false;
    // A tap on the path-finding indicator: the fly shoe, and once a stay the VIP offer.
    void onFlyingShoesTapped();

    engine::ui::ProgressTimer* expBar = nullptr;
    engine::ui::Text* expText = nullptr;
    long long curExp = 0, nextExp = 0;
    std::deque<ExpChangeRequest> expChangeRequestQueue;
    void queueExpChange(const ExpChangeRequest& request);
    bool expRequestDropped_ = false; // the first drop is logged
    engine::Scheduler::Handle expChangeUpdateEntry = 0;
    engine::RefPtr<engine::Node> tempPrizeInfoNode;
    engine::ui::Text* itemNameText = nullptr;
    engine::ui::ImageView* itemImage = nullptr;
    ScrollNumLabel* itemCntText = nullptr;
    void buildExpBar(engine::Node* root);
    // The feature buttons: taps, red dots, module switches and guide keys.
    void bindFeatureButtons();
    engine::Node* featureButton(const std::string& name) const;
    void showExp(long long cur, long long next);

    std::map<std::string, engine::RefPtr<engine::Node>> extendButtonTable;
    engine::Vec2 pos_1, pos_2;
    engine::RefPtr<engine::Timeline> limitBtnTimelineAction;
    engine::ui::Text* text_limitTime = nullptr;
    engine::ui::Text* text_time = nullptr;
    engine::Scheduler::Handle limitTaskCountDown = 0, randomBossCountDown = 0, bubbleEntry = 0;
    void buildEventButtons();
    void placeEventButton(engine::Node* button, engine::Node* other);
    void playLimitAnimation(const char* name);
    void onChallengeMsg(int funcID, const nlohmann::json& data);
    void onBossMsg(int funcID, const nlohmann::json& data);
    void openBossPanel();
    void showCollectionBar(const nlohmann::json& data);
    void buildRewardGroup();
    void onLevelBuyMsg(int funcID, const nlohmann::json& data);
    void onMaterialGiftMsg(int funcID, const nlohmann::json& data);
    engine::Node* reward_btn = nullptr;
    engine::RefPtr<engine::Timeline> levelBuy_aniTimeLine;
    std::string levelBuyAnimation_;
    engine::Node* node_bar = nullptr;
    void onExtendButtonMsg(int funcID, const nlohmann::json& data);

    engine::Vec2 appearPos, disappearPos;
    bool isSwitch = false;

    engine::Scheduler::Handle deviceTimeUpdateEntry = 0;
    engine::Scheduler::Handle deviceNetStateUpdateEntry = 0;
    engine::Scheduler::Handle deviceBatteryLevelUpdateEntry = 0;
};
