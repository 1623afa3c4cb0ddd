/*
 * Wires lower modules to the screens above them, holds the load order and starts the game. The
 * wiring happens during static initialisation, as a side effect of initialising kUpwardHooks. The
 * order is kept as lists by area, which moduleLoadOrder joins after choosing one of two login
 * lists. loadGameEntry is the entry point: depending on NOT_RELOAD_UPDATEVIEW it either goes back
 * to the update screen and returns, or resets the shared tables, requires each module in order and
 * shows the main view.
 */
#include "src/app/GameEntry.h"

#include "engine/base/Log.h"
#include "src/ServerParametor.h"
#include "src/UpdateView.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/CreateRoles.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/SelectRoles.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/guide/Action_guide.h"
#include "src/app/views/guide/Model_Guide.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/gem/GemComposeView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/common/ServerItemInfoView.h"


namespace GameEntry {
namespace {

// What the lower floors call upwards, filled in here where every module is in reach:
// the UI root builds the in-game screen, the character list the creation screen, the
// guide model reads the guide catalogue, and an item icon's tap opens the item brief.
const bool kUpwardHooks = [] {
    // Only the address is handed over, so nothing of Action_guide is read at this early point. The
    // order of static initialisation between source files is not fixed, so code added to this
    // lambda must not rely on another file's globals being built.
    Model_Guide::installGuideList(&Action_guide);
    // The character info and the server id may both be absent; they are passed on as they come, so
    // CreateRoles::create has to deal with the empty cases.
    SelectRoles::installCreateRoles([](const std::optional<std::string>& charInfo,
                                       std::optional<int> serverID, const std::string& serverName) {
        // The result is wrapped as a plain Node, so the character list needs no knowledge of the
        // CreateRoles type. The wrapper is built before create's temporary is destroyed.
        return engine::RefPtr<engine::Node>(CreateRoles::create(charInfo, serverID, serverName).get());
    });
    BagItemInfoView::installOpenCompose([](tolv::ItemInfo* item) {
        // Without a UI root the request is dropped and no compose view is created. Otherwise the
        // temporary returned by create lives until the end of the statement, so the pointer is
        // valid throughout the addPopupView call.
        if (UIRootView* ui = UIRootView::getInstance()) ui->addPopupView(GemComposeView::create(item).get());
    });
    Widget_ItemIcon::installShowItemInfo(
        [](int itemID) { ServerItemInfoView::showServerItemInfoView(itemID, true); });
    // The guide switches the running screen's mode.
    SceneRootHooks::installSwitchCommonGroupBtn([](bool battleMode) {
        auto* root = UIRootView::getInstance();
        // The root is tested before it is asked for its screen, so a missing root and a missing
        // screen both end in the false below, which tells the guide side that no mode was
        // switched.
        MainUIView* screen = root ? root->getMainUIView() : nullptr;
        if (!screen) return false;
        screen->switchCommonGroupBtn(battleMode);
        // True means that a screen was there and got the call, not that its mode differed before.
        return true;
    });
    // The first callback builds the screen, the second turns a plain node back into a MainUIView.
    // The dynamic_cast gives null for a null node or one of another type, so its result needs a
    // check.
    UIRootView::installInGameScreen({
        [] { return engine::RefPtr<engine::Node>(MainUIView::create().get()); },
        [](engine::Node* node) { return dynamic_cast<MainUIView*>(node); },
    });
    // The value itself carries no information; it is there so that the lambda can initialise a
    // constant and so run without being called from elsewhere.
    return true;
}();

// A module's load-time code uses only modules earlier in the order.
const std::vector<std::string> kCoreModules = {
    "app/models/MainPlayerModelEx",
    "app/models/IAPManagerModel",
    "app/models/Player_MsgData",
    "app/Game_Helper",
    "app/views/Game_Common",
    "app/views/MainView",
    "app/NetMsgID",
    "app/LocalMsgID",
    "app/Const",
    "app/conf/conf_equip",
    "app/views/LoadingView",
    "app/views/UIRootView",
    "app/views/Widget_RoleSelect",
    "app/views/Widget_Common",
    "app/views/Widget_ItemIcon",
    "app/views/Login/Login_ServerSelectView",
};

// This list and kChannelSdkLoginModules are alternatives: a load order contains one of them, never
// both.
const std::vector<std::string> kAccountCentreLoginModules = {
    "app/views/Login/LoginView",
    "app/views/Login/Login_InitView",
    "app/views/Login/Login_UserNameSelectView",
    "app/views/Login/Login_ManualLoginView",
    "app/views/Login/Login_TempAccountLoginView",
    "app/views/Login/Login_FormalAccountLoginView",
    "app/views/Login/Login_RegisterView",
    "app/views/Login/Login_TempAccountBindView",
    "app/views/Login/AutoReconnectView",
};

// The file names repeat two from the account-centre list, but the ThirdPartySDK folder makes them
// different module paths.
const std::vector<std::string> kChannelSdkLoginModules = {
    "app/views/Login/ThirdPartySDK/LoginView",
    "app/views/Login/ThirdPartySDK/AutoReconnectView",
};

const std::vector<std::string> kLoginStageModules = {
    "app/views/Billboard/BillboardView",
    "app/views/CreateRoles",
    "app/views/SelectRoles",
    "app/views/MainUIView",
    "app/views/HRockerView",
    "app/views/RoleJingMai",
};

// The order runs along each row and then down: RoleInfoView, ResolveItemView, BagItemView and so
// on. ResolveItemView is also in kReloadOnOpenModules, so openModule loads it again after this
// first load.
const std::vector<std::string> kCharacterModules = {
    "app/views/roleInfo/RoleInfoView",         "app/views/roleBag/ResolveItemView",
    "app/views/roleBag/BagItemView",           "app/views/roleBag/RoleBagView",
    "app/views/roleBag/BagItemInfoView",       "app/views/roleBag/RoleBagViewBg",
    "app/views/roleSkill/SkillInfoView",       "app/views/roleSkill/SkillSetView",
    "app/views/roleSkill/SkillLayer",          "app/views/roleSkill/SkillButton",
    "app/views/roleSkill/GainMagicView",       "app/views/roleEquip/RoleAttributeView",
    "app/views/roleEquip/RoleDetailInfo",      "app/views/roleEquip/EquipItemInfoView",
    "app/views/roleEquip/EquipItemView",       "app/views/roleEquip/GainEquipView",
    "app/views/roleAttackMode/AttackModeView",
};

const std::vector<std::string> kSocialModules = {
    "app/views/sns/ctrl_sns_action",
    "app/views/sns/dlg_sns_action",
    "app/views/sns/model_sns_team",
    "app/views/sns/dlg_sns_team",
    "app/views/roleTask/TaskListView",
    "app/views/roleTask/TaskCell",
    "app/views/roleTask/TaskStateView",
    "app/views/roleTask/TaskTalkView",
    "app/views/SmallMap/SmallMapView",
    "app/views/roleChat/ChatView",
    "app/views/roleChat/ChatMsgView",
    "app/views/tips/TipsView",
    "app/views/tips/MarqueeTipsView",
    "app/views/setting/SettingView",
    "app/views/roleRelated/PlayerEquipInfoView",
    "app/views/objBriefInfoView/ObjBriefInfoView",
    "app/views/NpcTalkView",
};

// ShopView, Widget_Equip_Shengxing and Widget_Equip_Zhuling are on the reload list as well. The
// equip widgets stand before View_Equip, so its load-time code can use them.
const std::vector<std::string> kForgingShopModules = {
    "app/views/equip/Widget_Equip_Bless",
    "app/views/equip/Widget_Equip_Strengthen",
    "app/views/equip/Widget_Equip_Shengxing",
    "app/views/equip/Widget_Equip_Xilian",
    "app/views/equip/Widget_Equip_Zhuling",
    "app/views/equip/View_Equip",
    "app/views/equip/StarInheritView",
    "app/views/Activity/ActivityInfoView",
    "app/views/Activity/ActivityFinishView",
    "app/views/Activity/HeFuActivityInfoView",
    "app/views/shop/ShopView",
    "app/views/shop/Widget_BYItem",
    "app/views/shop/Widget_YBItem",
    "app/views/shop/Widget_JBItem",
    "app/views/shop/Widget_RxItem",
    "app/views/shop/MysteryShop",
    "app/views/recharge/RechargeView",
    "app/views/recharge/VipView",
    "app/views/recharge/FirstRechargeView",
};

// These widgets come after the character, social and forging groups, so those groups can use them
// only in code that runs later, not while loading.
const std::vector<std::string> kSharedWidgetModules = {
    "app/views/Widget_ResPlusList",       "app/views/common/ScrollNumLabel",
    "app/views/common/ItemBriefInfoView", "app/views/common/MessageBoxView",
    "app/views/common/FloatDialog",       "app/views/common/FloatMenuPanel",
    "app/views/common/DropDownListView",
};

// As the last group, these modules may use any earlier one while loading. View_Gem is here, but
// Gem_Mounting and conf_gem are not: they are listed in kOnDemandModules.
const std::vector<std::string> kOtherModules = {
    "app/views/Hero/HeroView",
    "app/views/Hero/HeroCardView",
    "app/views/Hero/HeroSwapView",
    "app/views/Hero/HeroUpgradeResultView",
    "app/views/Hero/HeroMagicListCellView",
    "app/views/Hero/HeroNormalMagicUpgradeView",
    "app/views/Hero/HeroComboMagicUpgradeView",
    "app/views/reward/OpenServerRewardView",
    "app/views/reward/SingleRewardView",
    "app/views/reward/AmazingRewardView",
    "app/views/lottery/LotteryGoldView",
    "app/views/lottery/LotteryHeroView",
    "app/views/interactionView/LimitTaskView",
    "app/views/interactionView/RandomBossView",
    "app/views/title/TitleInfoView",
    "app/views/gem/GemComposeView",
    "app/Game_UserDefault",
    "app/views/wing/Dlg_Wing_upgrade",
    "app/views/Widget_Reward",
    "app/views/Activity/Activity_Helper",
    "app/views/auction/View_Auction",
    "app/views/singleCopy/View_SingleCopy",
    "app/views/leaderBoard/LeaderBoardView",
    "app/views/leaderBoard/rankImperialView",
    "app/views/guide/View_guide",
    "app/views/CombatScoreIncreaseView",
    "app/views/storage/StorageView",
    "app/views/common/ExtendButtonView",
    "app/views/common/ServerItemInfoView",
    "app/views/DramaTalkView",
    "app/views/gem/View_Gem",
    "app/views/Arena/ArenaView",
    "app/views/Arena/ArenaFinishView",
    "app/views/Arena/ArenaHistoryView",
    "app/views/Arena/ArenaRewardInfoView",
    "app/views/Arena/CreditShopView",
    "app/views/common/MaskView",
    "app/views/UnderGroundMine/UnderGroundMineView",
    "app/views/mojie/View_groupCopy",
    "app/views/suit/SuitInfoView",
    "app/views/turnTable/Dlg_TurnTable",
    "app/views/roleRelated/RelatedView",
    "app/views/roleRelated/FriendListView",
    "app/views/roleRelated/FriendApplyView",
    "app/views/roleRelated/MemberListView",
    "app/views/roleRelated/MemberApplyView",
    "app/views/roleRelated/GuildBossView",
    "app/views/roleRelated/GuildListView",
    "app/views/roleRelated/HatredRecordView",
    "app/views/roleRelated/BlackListView",
    "app/views/helper/HelperView",
    "app/views/active/DayActiveView",
    "app/views/shenzhuangbaozang/ShenzhuangbaozangView",
    "app/views/shenzhuangbaozang/Shenzhuangbaozang2View",
    "app/views/shenzhuangbaozang/ConvertView",
    "app/views/Widget_LevelBuy",
    "app/views/Widget_MaterialGiftBag",
    "app/views/mingge/HPMPStrengthView",
    "app/views/innerStrength/innerStrengthView",
    "app/views/Widget_Voice",
};

} // namespace

std::vector<std::string> moduleLoadOrder(int loginType)
{
    // Any login type other than authAccountCenter gets the channel list. Both choices are
    // constants of the same type, so the reference binds to the chosen list itself and no copy is
    // made.
    const auto& login =
        loginType == AuthType::authAccountCenter ? kAccountCentreLoginModules : kChannelSdkLoginModules;
    std::vector<std::string> order;
    // The sequence in the braces is the load order. With 16 core modules, the login group starts
    // at index 16; the login-stage group then starts at 25 with the nine account-centre modules,
    // or at 18 with the two channel ones. Pointers keep the braced list from copying the vectors.
    for (const auto* group : {&kCoreModules, &login, &kLoginStageModules, &kCharacterModules, &kSocialModules,
                              &kForgingShopModules, &kSharedWidgetModules, &kOtherModules})
        order.insert(order.end(), group->begin(), group->end());
    return order;
}

} // namespace GameEntry

void loadGameEntry()
{
    if (!NOT_RELOAD_UPDATEVIEW) {
        // Packages were installed: the update screen runs once more, freshly loaded,
        // before any game module loads.
        NOT_RELOAD_UPDATEVIEW = true;
        // The flag is already set by now, so the next hand-over takes the path below instead of
        // showing the update screen again.
        loadUpdateViewModule();
        ShowUpdateView();
        // Nothing of the game is loaded on this path; that is left to a later call of this
        // function.
        return;
    }
    // The tables are emptied before the loop: done afterwards, this would wipe whatever a module
    // stored in them while loading.
    g_gameData = nlohmann::json::object();
    g_gameUiStyle = nlohmann::json::object();
    g_gameConfCache = nlohmann::json::object();
    auto order = GameEntry::moduleLoadOrder(LOGIN_TYPE);
    for (const auto& path : order) ModuleRegistry::require(path);
    // The number is the length of the order, so it also counts modules that were loaded before
    // this call.
    engine::logInfo("GameEntry: ", order.size(), " modules in the load order");
    ShowMainView();
}
