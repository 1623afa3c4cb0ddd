// The table of routes: which panel each panel id opens, and where the UI root puts it,
// with the views of other modules the in-game screen is built with and the red dots the
// panels answer. It stands apart from the in-game screen, which declares what it needs
// (MainUIView_Parts.h, registerPanelRoutes) and includes no panel: a new panel adds its
// row and its include here.
#include "src/app/PanelID.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Activity/HeFuActivityInfoView.h"
#include "src/app/views/Arena/ArenaView.h"
#include "src/app/views/Hero/HeroSwapView.h"
#include "src/app/views/Hero/HeroView.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/SmallMap/SmallMapView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/common/ExtendButtonView.h"
#include "src/app/views/innerStrength/innerStrengthView.h"
#include "src/app/views/leaderBoard/LeaderBoardView.h"
#include "src/app/views/leaderBoard/rankImperialView.h"
#include "src/app/views/mingge/HPMPStrengthView.h"
#include "src/app/views/mojie/View_groupCopy.h"
#include "src/app/views/setting/SettingView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/sns/Window_GroupCopy_Team.h"
#include "src/app/views/title/TitleInfoView.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"
#include "src/app/views/common/FloatMenuPanel.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/interactionView/LimitTaskView.h"
#include "src/app/views/interactionView/RandomBossView.h"
#include "src/app/views/Widget_Reward.h"
#include "src/app/views/active/DayActiveView.h"
#include "src/app/views/reward/OpenServerRewardView.h"
#include "src/app/views/reward/AmazingRewardView.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/roleSkill/SkillLayer.h"
#include "src/app/views/gem/Gem_Mounting.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "src/app/views/auction/Model_Auction.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/equip/View_Equip.h"
#include "src/app/views/equip/Widget_Equip_Bless.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"
#include "src/app/views/equip/Widget_Equip_Zhuling.h"
#include "src/app/views/helper/HelperView.h"
#include "src/app/views/recharge/FirstRechargeView.h"
#include "src/app/views/recharge/RechargeView.h"
#include "src/app/views/recharge/VipView.h"
#include "src/app/views/lottery/LotteryGoldView.h"
#include "src/app/views/lottery/LotteryHeroView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleInfo/RoleInfoView.h"
#include "src/app/views/roleRelated/RelatedView.h"
#include "src/app/views/roleSkill/SkillInfoView.h"
#include "src/app/views/roleTask/TaskListView.h"
#include "src/app/views/shop/MysteryShop.h"
#include "src/app/views/shop/ShopView.h"
#include "src/app/views/shenzhuangbaozang/ShenzhuangbaozangView.h"
#include "src/app/views/turnTable/Dlg_TurnTable.h"
#include "src/app/views/singleCopy/View_SingleCopy.h"
#include "src/app/views/UnderGroundMine/UnderGroundMineView.h"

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

// The auction model's unseen marks (tab 3 my listings, tab 4 offers to me); none outside a stay.
bool auctionHasNew(int tab)
{
    return Model_Auction::hasInstance() && Model_Auction::getInstance()->hasNew(tab);
}

// The forging window on the tab of the frame id (the first without one).
void openForging(const json& frameID)
{
    place([&] { return View_Equip::create(frameNumber(frameID)); }, &UIRootView::addGeneralView);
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

ChatMsgView* addChatBox(engine::Node* screen)
{
    auto chat = ChatMsgView::create();
    screen->addChild(chat.get());
    if (UIRootView* uiRoot = UIRootView::getInstance()) {
        auto chatWindow = ChatView::create();
        uiRoot->addChatView(chatWindow.get());
        chatWindow->setVisible(false);
    }
    return chat.get();
}

SkillLayer* addSkillWheel(engine::Node* screen, int depth)
{
    auto wheel = SkillLayer::create();
    screen->addChild(wheel.get(), depth);
    return wheel.get();
}

void showPartsForMode(SkillLayer* wheel, ChatMsgView* chat, bool battle)
{
    if (wheel) wheel->showSkillShortCut(!battle);
    if (chat) chat->chatPanelIsShow(battle);
}

void openSettings()
{
    place([] { return SettingView::create(); }, &UIRootView::addSettingView);
}

void openRechargeRanking()
{
    place([] { return rankImperialView::create(); }, &UIRootView::addRankImperialView);
}

engine::RefPtr<engine::Node> makeLimitTask(float x, float y)
{
    return LimitTaskView::create(x, y);
}

bool reopenLimitTask(engine::Node* popup, float x, float y)
{
    auto* task = dynamic_cast<LimitTaskView*>(popup);
    if (task) task->runOpenAction(x, y);
    return task != nullptr;
}

engine::RefPtr<engine::Node> makeRandomBoss(float x, float y)
{
    return RandomBossView::create(x, y);
}

engine::RefPtr<engine::Node> makeRewardButton()
{
    return Widget_Button_Reward::create();
}

engine::RefPtr<engine::Node> makeMergeEvents(const json& activities)
{
    return HeFuActivityInfoView::create(activities);
}

void showFloatMenu(engine::Node* button)
{
    FloatMenuPanel::showFloatMenuPanel(button);
}

void registerModuleButton(int switchID, engine::Node* button, bool relayout)
{
    Model_ModuleSwitch::registerModuleButton(switchID, button, relayout);
}

std::optional<ExtendButtonMade> readExtendButton(const json& data, bool make)
{
    const auto info = ExtendButtonInfo::fromJson(data);
    if (!info) return std::nullopt;
    ExtendButtonMade made{info->key(), nullptr};
    if (make) made.button = ExtendButtonView::create(*info);
    return made;
}

ExtendButtonView* asExtendButton(engine::Node* node)
{
    return dynamic_cast<ExtendButtonView*>(node);
}

std::function<bool()> panelDot(int panelID)
{
    struct Dot {
        int panelID;
        std::function<bool()> hasNew;
    };
    // One row per panel whose red dot its own module answers.
    static const std::vector<Dot> dots = {
        {PanelID::MeridianPanel, [] { return Meridian_Controller::hasNew(); }},
        {PanelID::WingPanel, [] { return Model_Wing_upgrade::hasNew(); }},
        {PanelID::TitlePanel, [] { return TitleInfoView::showRedPoint(); }},
        {PanelID::HPMPStrengthPanel, [] { return HPMPStrengthView::showRedPoint(); }},
        {PanelID::InnerStrengthPanel, [] { return innerStrengthView::showRedPoint(); }},
        {PanelID::MainPlayerSkillPanel, [] { return SkillInfoView::showRedPoint(); }},
        // The check outlives the screen: it must not bring back the team record released at exit.
        {PanelID::GroupCopyTeamPanel,
         [] {
             return Model_SNS_Team::hasInstance() && Model_SNS_Team::getInstance()->hasNew_JoinGroupCopyTeam(true) != 0;
         }},
        {PanelID::GemMountingPanel, [] { return !Model_Gem_Mountiong::hasNew().empty(); }},
        {PanelID::AuctionPanel_ToOther, [] { return auctionHasNew(3); }},
        {PanelID::AuctionPanel_ToMe, [] { return auctionHasNew(4); }},
        {PanelID::StrengthenPanel, [] { return !Widget_Equip_Strengthen::canStrengthenList().empty(); }},
        {PanelID::BlessPanel, [] { return Widget_Equip_Bless::canBless(); }},
        {PanelID::WeaponSoulPanel, [] { return Widget_Equip_Zhuling::canZhuling(); }},
        {PanelID::HeroPanel, &HeroView::hasNew},
        {PanelID::ShenzhuangPanel, &ShenzhuangbaozangView::hasNew},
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
        {PanelID::RelatePanel,
         [](const json& frameID) {
             place([&] { return RelatedView::create(frameNumber(frameID)); }, &UIRootView::addFriendView);
         }},
        {PanelID::GemMountingPanel,
         [](const json&) { place([] { return View_Gem::create(); }, &UIRootView::addGeneralView); }},
        {PanelID::ShopPanel, [](const json&) { place([] { return ShopView::create(); }, &UIRootView::addShopView); }},
        {PanelID::OpenServerPanel,
         [](const json&) { place([] { return OpenServerRewardView::create(); }, &UIRootView::addOpenServerView); }},
        {PanelID::LiveNessPanel,
         [](const json&) { place([] { return DayActiveView::create(); }, &UIRootView::addDayActiveView); }},
        // The welfare centre on the tab of the frame id (the online-time gifts without one).
        {PanelID::AmazingRewardPanel,
         [](const json& frameID) {
             place([&] { return AmazingRewardView::create(frameNumber(frameID)); }, &UIRootView::addAmazingView);
         }},
        {PanelID::AuctionPanel,
         [](const json&) { place([] { return View_Auction::create(); }, &UIRootView::addGeneralView); }},
        {PanelID::RandomShopPanel,
         [](const json&) { place([] { return MysteryShop::create(); }, &UIRootView::addMysteryShopView); }},
        {PanelID::StrengthenPanel, openForging},
        {PanelID::EquipPanel, openForging},
        {PanelID::BlessPanel,
         [](const json&) { place([] { return View_Equip::create(2); }, &UIRootView::addGeneralView); }},
        {PanelID::VIPPanel,
         [](const json&) { place([] { return VipView::create(); }, &UIRootView::addVipView); }},
        {PanelID::FirstRechargePanel,
         [](const json&) { place([] { return FirstRechargeView::create(); }, &UIRootView::addFirstRechargeView); }},
        {PanelID::RechargePanel,
         [](const json&) { place([] { return RechargeView::create(); }, &UIRootView::addRechargeView); }},
        {PanelID::HeroPanel,
         [](const json& frameID) {
             place([&] { return HeroView::create(frameNumber(frameID)); }, &UIRootView::addHeroView);
         }},
        // The activity centre on the activity's page (the frame id is its module id).
        {PanelID::ActivityPanel,
         [](const json& frameID) {
             place([&] { return ActivityInfoView::create(frameNumber(frameID)); }, &UIRootView::addGeneralView);
         }},
        {PanelID::TurnTablePanel,
         [](const json&) { place([] { return Dlg_TurnTable::create(); }, &UIRootView::addGeneralView); }},
        {PanelID::LotteryGoldPanel,
         [](const json&) { place([] { return LotteryGoldView::create(); }, &UIRootView::addLotteryGoldView); }},
        {PanelID::LotteryHeroPanel,
         [](const json&) { place([] { return LotteryHeroView::create(); }, &UIRootView::addLotteryHeroView); }},
        {PanelID::ShenzhuangPanel,
         [](const json&) { place([] { return ShenzhuangbaozangView::create(); }, &UIRootView::addGeneralView); }},
        // The game helper on the category of the frame id (the first without one).
        {PanelID::GameHelpPanel,
         [](const json& frameID) {
             place([&] { return HelperView::create(frameNumber(frameID)); }, &UIRootView::addHelperView);
         }},
        // The solo copies, on the chapter of the copy whose id is the frame id.
        {PanelID::SingleCopyPanel,
         [](const json& frameID) {
             std::optional<long long> copyID;
             if (frameID.is_number_integer()) copyID = frameID.get<long long>();
             place([&] { return View_SingleCopy::create(copyID); }, &UIRootView::addGeneralView);
         }},
        {PanelID::UnderGroundMinePanel,
         [](const json&) { place([] { return UnderGroundMineView::create(); }, &UIRootView::addGeneralView); }},
        {PanelID::LeaderBoardPanel,
         [](const json&) { place([] { return LeaderBoardView::create(); }, &UIRootView::addLeaderBoardView); }},
        {PanelID::GroupCopyPanel,
         [](const json&) { place([] { return View_groupCopy::create(); }, &UIRootView::addGeneralView); }},
        {PanelID::ArenaPanel,
         [](const json&) { place([] { return ArenaView::create(); }, &UIRootView::addArenaView); }},
        // The room of the group copy whose id is the frame id; nothing for a copy the records lack.
        {PanelID::GroupCopyTeamPanel,
         [this](const json& frameID) {
             const auto ico = groupCopyIcon(frameID);
             if (!ico) return;
             place([&] { return Window_GroupCopy_Team::create(frameID, *ico); }, &UIRootView::addGeneralView);
         }},
    };
    for (const Route& route : routes) registerGotoViewHandler(route.panelID, route.open);
}
