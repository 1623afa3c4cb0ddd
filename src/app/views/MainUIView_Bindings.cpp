// The in-game screen's feature buttons: what each tap opens, the red dots, the module
// switches and the guide keys.
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"

#include <vector>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// --- feature buttons

Node* MainUIView::featureButton(const std::string& name) const
{
    // The order of places decides which node wins when a name occurs in more than one of them: the
    // first hit is returned and the rest are not searched. Each of these members is null when its
    // layout lacks the node, hence the test before the search.
    for (Node* place : {roleInfoNode, rightGroupButtons, panel_1, panel_on, panel_off})
        if (place)
            if (Node* found = place->findChildByName(name)) return found; // quiet: most places lack most buttons
    // Null is an ordinary answer here. Every caller in bindFeatureButtons tests for it, so a
    // layout without some button loses that button's bindings and nothing else. It also means a
    // misspelt name goes unnoticed, so check new names against the layout.
    return nullptr;
}

// Works from local tables: each row names a button, featureButton finds it, and one loop per table
// registers it. The layout pointers must therefore be set before the call. Run earlier, it would
// find no button and bind almost nothing, without an error; only the guide key on the screen layer
// itself would be registered.
void MainUIView::bindFeatureButtons()
{
    View_Guide::onEnter_GuideView("guide_mainView");
    // The cast gives null both for a missing button and for a node that is not a Widget, so one
    // test at the call covers both. Only Widgets can take the click listeners, while dots,
    // switches and guide keys use the plain Node from featureButton.
    auto widget = [this](const char* name) { return dynamic_cast<engine::ui::Widget*>(featureButton(name)); };

    // Taps: the router's panel, with the feature sound.
    struct Route {
        const char* button;
        // Key of the router: the id must have a handler in handlers_gotoView for the tap to reach
        // a panel.
        int panelID;
    };
    // Only buttons that simply open a panel by id belong here. Those that need other work on a
    // tap, such as Button_2, Button_treasure, Button_hefu and Button_rechargeBoard, are bound one
    // by one further down.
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
    // The id is copied into the listener because the table is local and gone by the time of a tap.
    // Only the id is passed on, so frameID and closeOthers stay null: a tap on btn_vip calls
    // doAction_gotoView(PanelID::VIPPanel), and panels that are already open are not closed first.
    for (const Route& r : routes)
        if (auto* w = widget(r.button))
            addClickEventListenerEx(
                w, [this, id = r.panelID](engine::Ref*) { doAction_gotoView(id); }, mainui::kFeatureSound);
    // The first-recharge button glows, its red dot above the glow.
    if (Node* firstRecharge = featureButton("btn_sc"))
        if (auto glow = createTimeline_repeatePlay(kFirstRechargeAnimation)) {
            // Half the button's size puts the glow at its middle; a button of 120 by 80 gives (60,
            // 40).
            const engine::Size size = firstRecharge->getContentSize();
            glow->setName("FirstRechargeGlow");
            glow->setPosition(size.width / 2, size.height / 2);
            firstRecharge->addChild(glow.get());
            // The dot is already a child when the glow is added, so with equal orders the later
            // glow would be drawn over it. The raised order keeps the dot on top; the test covers
            // a button without a dot.
            if (Node* dot = firstRecharge->getChildByName("img_hasNew_1")) dot->setLocalZOrder(2);
        }
    // Settings are opened by a function of their own and not through the router, so this button
    // has no row in the table of routes.
    if (auto* w = widget("Button_2"))
        addClickEventListenerEx(
            w,
            [](engine::Ref*) {
                mainui::openSettings();
            },
            mainui::kFeatureSound);
    if (auto* treasure = widget("Button_treasure")) {
        // One function serves both the tap and the guide handler, so the two open the same menu.
        // It takes the button as an argument, which lets the handler be given a node, while the
        // tap listener supplies the captured one.
        auto openMenu = [](Node* button) { mainui::showFloatMenu(button); };
        addClickEventListenerEx(
            treasure, [openMenu, treasure](engine::Ref*) { openMenu(treasure); }, mainui::kFeatureSound);
        // Stored on the button under GuideClickHandler::kKey, so code that holds only the node can
        // look the handler up and open the menu without a tap.
        treasure->setComponent(GuideClickHandler::kKey, engine::makeRef<GuideClickHandler>(openMenu).get());
    }
    // Follow the server's notices (the merge and spending-ranking events).
    for (const char* hidden : {"Button_hefu", "Button_rechargeBoard"})
        if (Node* b = featureButton(hidden)) b->setVisible(false);
    // Bound although the button was hidden just above: featureButton goes by name, not by
    // visibility, so the tap works as soon as the button is shown.
    if (auto* hefu = widget("Button_hefu"))
        addClickEventListenerEx(
            hefu,
            [](engine::Ref*) {
                // The tap opens nothing by itself; it only posts a request for the base panel to
                // the game server.
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY,
                                         HEFU_ACTIVITY_FUNCID::FUNC_ID_SEND_BASE_PANEL);
            },
            mainui::kFeatureSound);
    // Bound while hidden, like Button_hefu, but the tap acts at once and waits for no server reply
    // here.
    if (auto* board = widget("Button_rechargeBoard"))
        addClickEventListenerEx(
            board,
            [](engine::Ref*) {
                mainui::openRechargeRanking();
            },
            mainui::kFeatureSound);

    // Red dots. Predicates of parts not built yet answer false until their data exists.
    if (MainView* main = MainView::getInstance()) {
        using Predicate = HotPointRegistry::Predicate;
        // An empty predicate has two uses: for ids that have no answer yet, and for the second and
        // later buttons of a row. All dots depend on the MainView instance; without one this block
        // is skipped, while the switches and guide keys below are still registered.
        const Predicate none;
        // Answered by the panel's own module, kept with the routes.
        const auto ofPanel = [](int panelID) -> Predicate { return mainui::panelDot(panelID); };
        // One row per panel id, not per button. Button_sale has two rows because the two auction
        // ids have separate predicates, and btn_switch recurs because it gathers the dots of many
        // panels.
        struct Dot {
            int panelID;
            // Order matters: the predicate goes with the first name only, so that button has to
            // exist in the layout.
            std::vector<const char*> buttons;
            Predicate predicate;
        };
        // ofPanel runs while this table is built, so what panelDot returns at that moment is what
        // gets registered. The friend predicate tests hasInstance first and answers false while
        // there is no player model, instead of asking getInstance for one.
        const Dot dots[] = {
            {PanelID::RechargePanel, {"Button_recharge"}, none},
            {PanelID::FirstRechargePanel, {"btn_sc"}, none},
            {PanelID::ShopPanel, {"Button_shop"}, none},
            {PanelID::AuctionPanel_ToOther, {"Button_sale"}, ofPanel(PanelID::AuctionPanel_ToOther)},
            {PanelID::AuctionPanel_ToMe, {"Button_sale"}, ofPanel(PanelID::AuctionPanel_ToMe)},
            {PanelID::MeridianPanel, {"btn_switch", "Button_Role"}, ofPanel(PanelID::MeridianPanel)},
            {PanelID::WingPanel, {"btn_switch", "Button_Role"}, ofPanel(PanelID::WingPanel)},
            {PanelID::TitlePanel, {"btn_switch", "Button_Role"}, ofPanel(PanelID::TitlePanel)},
            {PanelID::HPMPStrengthPanel, {"btn_switch", "Button_Role"}, ofPanel(PanelID::HPMPStrengthPanel)},
            {PanelID::InnerStrengthPanel, {"btn_switch", "Button_Role"}, ofPanel(PanelID::InnerStrengthPanel)},
            {PanelID::RelatePanel,
             {"btn_switch", "Button_1"},
             [] { return MainPlayerModelEx::hasInstance() && MainPlayerModelEx::getInstance()->showFriendRedPoint(); }},
            {PanelID::HeroPanel, {"btn_switch", "Button_hero"}, ofPanel(PanelID::HeroPanel)},
            {PanelID::StrengthenPanel, {"btn_switch", "Button_zb"}, ofPanel(PanelID::StrengthenPanel)},
            {PanelID::WeaponSoulPanel, {"btn_switch", "Button_zb"}, ofPanel(PanelID::WeaponSoulPanel)},
            {PanelID::BlessPanel, {"btn_switch", "Button_zb"}, ofPanel(PanelID::BlessPanel)},
            {PanelID::MainPlayerSkillPanel, {"btn_switch", "Button_Martial"}, ofPanel(PanelID::MainPlayerSkillPanel)},
            {PanelID::MainPlayerBagPanel, {"Button_Package"}, none},
            {PanelID::GemMountingPanel, {"btn_gem"}, ofPanel(PanelID::GemMountingPanel)},
            {PanelID::SingleCopyPanel, {"Button_Fold", "Button_SingleCopy"}, none},
            {PanelID::ArenaPanel, {"Button_Fold"}, none},
            {PanelID::ActivityPanel, {"Button_Unfold", "Button_Activity"}, none},
            {PanelID::OpenServerPanel, {"Button_Unfold", "Button_openServer"}, none},
            {PanelID::AmazingRewardPanel, {"Button_Unfold", "Button_greatReward"}, none},
            {PanelID::LotteryGoldPanel, {"Button_Unfold", "Button_lotteryGold", "Button_treasure"}, none},
            {PanelID::LotteryHeroPanel, {"Button_Unfold", "Button_lotteryHero", "Button_treasure"}, none},
            {PanelID::RandomShopPanel, {"Button_Unfold", "Button_mysteryShop"}, none},
            {PanelID::TurnTablePanel, {"Button_Unfold", "Button_treasure", "Button_TurnTable"}, none},
            {PanelID::ShenzhuangPanel, {"Button_treasure", "Button_Shenzhuang"}, ofPanel(PanelID::ShenzhuangPanel)},
            {PanelID::CombineServerPanel, {"Button_hefu"}, none},
            {PanelID::LeaderBoardPanel, {"Button_leaderBoard"}, none},
            {PanelID::LiveNessPanel, {"Button_active"}, none},
            {PanelID::GroupCopyTeamPanel,
             {"Button_GroupCopy"},
             ofPanel(PanelID::GroupCopyTeamPanel)},
        };
        // For MeridianPanel, btn_switch (i = 0) is registered with the panel's predicate and
        // Button_Role (i = 1) with the empty one, both under the same id.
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
    // A button may stand under several switches: Button_zb has five rows and Button_1 three, and
    // each row is a registration of its own. Adding a feature behind an existing button means
    // adding a row, not changing one.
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
        {S::GROUP_COPY, "Button_GroupCopy", true},
        {S::UNDERGROUND_MINE, "Button_Mine", true},
    };
    for (const Switch& sw : switches)
        if (Node* b = featureButton(sw.button)) mainui::registerModuleButton(sw.switchID, b, sw.relayout);

    // Guide keys.
    enum class Kind { click, sw, swRelayout, common };
    struct Key {
        const char* button; // null: the screen layer; "@upper": the upper group
        // Picks the View_Guide call in the loop below.
        Kind kind;
        // Not used by Kind::common, whose registration takes the key alone.
        const char* guide;
        // Distinct only together with the guide name: "hitBtn" recurs under many guides. Common
        // keys have no guide to tell them apart, so each must be distinct by itself.
        const char* key;
    };
    // A button has one row for each guide that points at it, as Button_Activity shows. Names and
    // keys are plain strings that the compiler can't check.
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
        // The null test must come first, since a std::string can't be built from a null pointer.
        // The names starting with "@" are resolved to members and never searched for in the
        // layouts; "@panel" stands for panel_1.
        Node* target = !k.button                       ? static_cast<Node*>(this)
                       : std::string(k.button) == "@upper" ? upperButtonGroupNode.get()
                       : std::string(k.button) == "@panel" ? panel_1
                                                           : featureButton(k.button);
        // Reached for a button the layout lacks and for a group whose layout is not there; the
        // other keys are still registered.
        if (!target) continue;
        switch (k.kind) {
        case Kind::click: View_Guide::registerGuideWidget_click(target, k.guide, k.key); break;
        case Kind::sw: View_Guide::registerGuideWidget_switch(target, k.guide, k.key); break;
        // The same registration as Kind::sw, with the extra last argument set to true.
        case Kind::swRelayout: View_Guide::registerGuideWidget_switch(target, k.guide, k.key, true); break;
        case Kind::common: View_Guide::registerCommonGuideWidget(target, k.key); break;
        }
    }
}

