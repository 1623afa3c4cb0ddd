/*
 * Builds the guide catalogue as data: apart from making the records nothing happens here, and a
 * guide's lambdas touch the screen when they are called with a View_Guide. Small helpers each
 * return one action, the script functions group actions into steps, and forced, quick and silent
 * wrap the result into definitions that Action_guide lists. Widgets are named by registry name and
 * looked up when an action runs, so the catalogue holds no node and can be built before any panel
 * exists. Model_Guide searches the list by id and by tag and takes the first match, so both have
 * to stay unique.
 */
#include "src/app/views/guide/Action_guide.h"

#include "src/app/RelateFrameID.h"

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"

namespace {

using Act = GuideAction;
using Step = GuideStep;

// Fields not set here keep their defaults: empty strings, iconType false and an empty action.
// Calling an empty std::function throws, so a kind that is run through its action has to get one
// from its helper, as callFunc and wait do.
Act make(const char* func)
{
    Act a;
    a.func = func;
    return a;
}
Act nextStep()
{
    return make("nextStep");
}
// Wraps a function without result into one that returns true, because the action field is shared
// with wait, whose bool decides whether the step may go on.
Act callFunc(std::function<void(View_Guide&)> fn)
{
    Act a = make("callFunc");
    a.action = [fn = std::move(fn)](View_Guide& v) {
        fn(v);
        return true;
    };
    return a;
}
// Unlike callFunc it hands the condition's own answer through. The wait helpers below look their
// widget up by name inside the lambda, so each call sees the registry as it is at that moment.
Act wait(std::function<bool(View_Guide&)> condition)
{
    Act a = make("wait");
    a.action = std::move(condition);
    return a;
}
Act point(const std::string& widget, const std::string& dir)
{
    Act a = make("moveHitPos");
    a.hitWidget = widget;
    a.hitDir = dir;
    return a;
}
// Two sides that are easily swapped: pos is the side for the text, dir belongs to the widget
// pointed at. In talk(text, "left", "btn_close", "right") the text goes left and the pointer takes
// "right".
Act talk(const std::string& text, const std::string& pos, const std::string& widget = {},
         const std::string& dir = {})
{
    Act a = make("talk");
    a.data = text;
    a.hitWidget = widget;
    a.hitDir = dir;
    a.pos = pos;
    return a;
}
// The scripts pass atlas frame names, hence iconType true; an image file would need false.
Act gain(const std::string& frame)
{
    Act a = make("gainModule");
    a.icon = frame;
    a.iconType = true;
    return a;
}

// Battle mode: the player opens the lower button panel with the mode button.
Act battleMode()
{
    return callFunc([](View_Guide& v) { v.switchCommonGroupBtn(true); });
}
// The counterpart of battleMode. Prep::C makes the same call directly, because a quick guide has
// no steps to put an action in.
Act menuMode()
{
    return callFunc([](View_Guide& v) { v.switchCommonGroupBtn(false); });
}
// A name that is not registered is passed over in silence and the step goes on, so this is no
// substitute for waitRegistered. The name is captured by value because the action runs after the
// builder has returned.
Act showWidget(const std::string& name)
{
    return callFunc([name](View_Guide& v) {
        if (engine::Node* w = v.getGuideWidget(name)) w->setVisible(true);
    });
}
// In a step that also has showWidget this stands after it, so that the layout runs with the button
// already visible.
Act relayLowerPanel()
{
    return callFunc([](View_Guide& v) { v.relayoutWidget("commonBtnGroup"); });
}
// The null stands where the quick guides pass their own record, as prepare does.
Act upperGroup(const std::string& name, bool hide = false)
{
    return callFunc([name, hide](View_Guide& v) { v.switchUpperGroupBtn(name, nullptr, hide); });
}

// Tests only that the name is known; whether the widget is visible or takes touches is left to the
// other waits.
Act waitRegistered(const std::string& name)
{
    return wait([name](View_Guide& v) { return v.getGuideWidget(name) != nullptr; });
}
// The cast gives null both for an unknown name and for a node that is not a ui widget, so in
// either case the step keeps waiting.
Act waitTouchEnabled(const std::string& name)
{
    return wait([name](View_Guide& v) {
        auto* w = dynamic_cast<engine::ui::Widget*>(v.getGuideWidget(name));
        return w && w->isTouchEnabled();
    });
}
// Same lookup as waitTouchEnabled, but it reads the enabled flag, which is separate from the touch
// flag.
Act waitEnabled(const std::string& name)
{
    return wait([name](View_Guide& v) {
        auto* w = dynamic_cast<engine::ui::Widget*>(v.getGuideWidget(name));
        return w && w->isEnabled();
    });
}
// Put in front of a talk in the same step, it holds the text back until the event has been seen.
Act waitEvent(const std::string& event)
{
    return wait([event](View_Guide& v) { return v.checkEvent(event); });
}
// A widget that is not registered counts as settled.
Act waitSettled(const std::string& name)
{
    // The check answering true is what keeps the step waiting, hence the negation.
    return wait([name](View_Guide& v) { return !v.checkWidget_isMoveOverY(name, View_Guide::kSettledHeight); });
}

// Sets no action: a forced guide lives in its steps, a quick one in its action. The state stays 0
// here; Model_Guide moves it.
std::shared_ptr<GuideInfo> forced(int id, const std::string& tag, std::vector<Step> steps)
{
    auto info = std::make_shared<GuideInfo>();
    info->id = id;
    info->tag = tag;
    info->isForce = true;
    info->steps = std::move(steps);
    return info;
}

// --- the forced scripts

std::vector<Step> welcomeSteps()
{
    // The hit name of an openCsb action is a child of the loaded layout, so btn_welcome needs no
    // entry in the widget registry.
    Act show = make("openCsb");
    show.data = "guide/guide_welcome.csb";
    show.hitWidget = "btn_welcome";
    show.hitDir = "down";
    // The outer braces are the list of steps, the inner ones a step with a single action.
    return {{show}};
}

// The opening here recurs in the other lower-panel scripts: switch the mode, show the button, lay
// out the row, point at playerInfo, and in a later step wait until the button has settled, so that
// the pointer is not aimed at a moving widget. A step made of a wait and nextStep shows nothing of
// its own.
std::vector<Step> strongthenSteps()
{
    return {
        {battleMode(), showWidget("open_view"), relayLowerPanel(), gain("zhuangbei_1.png"), point("playerInfo", "right")},
        {waitSettled("open_view"), nextStep()},
        {showWidget("open_view"), talk("装备强化开启了！快来试试强化你的装备吧。", "left", "open_view", "up")},
        {talk("使用金币强化装备，可以不断提升你的战斗力。", "left", "btn_strongthen", "right")},
        {waitEvent("endStrongthenAni"), talk("强化是变强的重要途径，记得经常来强化哦。", "right", "btn_close", "left")},
    };
}

// tab_bless is shown without a wait, so nothing holds that step back if the name is unknown,
// whereas the talk about btn_bless waits for its registration.
std::vector<Step> blessSteps()
{
    return {
        {battleMode(), showWidget("open_view"), relayLowerPanel(),
         talk("武器祝福开启了！祝福能让你的武器更加强大。", "left", "playerInfo", "right")},
        {waitSettled("open_view"), nextStep()},
        {showWidget("open_view"), point("open_view", "up")},
        {showWidget("tab_bless"), point("tab_bless", "right")},
        {waitRegistered("btn_bless"),
         talk("祝福油可以提升武器的幸运，幸运越高越容易打出最大攻击。", "left", "btn_bless", "right")},
        {talk("幸运+9时每次攻击都是最大攻击，换了新武器记得再祝福哦。", "right", "btn_close", "left")},
    };
}

// Serves three guides, and which only separates the first from the rest. Guide 4 (which 1)
// presents the icon at open_view and speaks its line at btn_play; guides 5 and 6 speak at
// open_view and merely point at btn_play. Either way the line is said once and the script has five
// steps.
std::vector<Step> activitySteps(int which, const std::string& line)
{
    // Step is spelled out on both sides because a conditional expression cannot choose between
    // bare brace lists.
    Step second = which == 1 ? Step{gain("ui_upper_button_group_activity_button.png"), point("open_view", "left")}
                             : Step{talk(line, "left", "open_view", "left")};
    Step fourth = which == 1 ? Step{talk(line, "right", "btn_play", "left")} : Step{point("btn_play", "left")};
    return {
        {upperGroup("open_view"), nextStep()},
        second,
        {waitRegistered("btn_play"), nextStep()},
        fourth,
        {waitRegistered("btn_enter"), point("btn_enter", "left")},
    };
}

// Here the wait for the settled button and the talk about it share a step; the wait has to stay
// first, or the text would not be held back.
std::vector<Step> meridianSteps()
{
    return {
        {battleMode(), showWidget("open_view"), relayLowerPanel(),
         talk("经脉系统开启了！", "left", "playerInfo", "right")},
        {waitSettled("open_view"), talk("打通经脉可以提升战斗力。", "right", "open_view", "up")},
        {showWidget("tab_meridian"), point("tab_meridian", "left")},
        {waitRegistered("btn_meridian"), point("btn_meridian", "left")},
        {waitEvent("endMeridianAni"),
         talk("每个穴位都会增加属性，打通整条经脉还能学会经脉技能。", "right", "btn_close_roleInfo", "left")},
    };
}

// heroRecruitSteps repeats this script from the battle mode step on, with hitBtn_hero in place of
// open_view, up to btn_hero_upAndPlay. A change to the widgets or their order has to be made in
// both.
std::vector<Step> heroSteps()
{
    return {
        {battleMode(), showWidget("open_view"), relayLowerPanel(), gain("hero_1.png"), point("playerInfo", "right")},
        {waitSettled("open_view"), nextStep()},
        {talk("英雄系统开启了！", "left", "open_view", "up")},
        {waitRegistered("btn_hero_pos"), nextStep()},
        {talk("点击英雄位，让英雄上阵吧。", "right", "btn_hero_pos", "right")},
        {waitRegistered("btn_hero_upAndPlay"), talk("让招募的英雄出战吧。", "right", "btn_hero_upAndPlay", "right")},
        {point("btn_hero_close", "left")},
    };
}

// The first step ends in nextStep and not in a pointer, because the pointer to playerInfo comes
// with the talk of the second step.
std::vector<Step> skillSteps()
{
    return {
        {battleMode(), showWidget("open_view"), relayLowerPanel(), nextStep()},
        {talk("我来教你如何修炼技能吧。", "left", "playerInfo", "right")},
        {waitSettled("open_view"), showWidget("open_view"), point("open_view", "up")},
        {waitRegistered("btn_skill_upgrade"), nextStep()},
        {point("btn_skill_upgrade", "left")},
        {talk("记得经常修炼技能，再继续你的冒险吧。", "right", "btn_close_roleInfo", "left")},
    };
}

// Runs through two panels: first the upper row and the recruiting, then, once btn_close has been
// pointed at, the hero guide's path through the lower panel. The waits differ by widget:
// btn_buy_yb is tested for its enabled flag, hitBtn_heroRecruit and btn_closeResult for touch.
std::vector<Step> heroRecruitSteps()
{
    return {
        {upperGroup("btn_treasure"), showWidget("btn_treasure"), gain("ui_upper_button_group_zhaomu_button.png"),
         point("btn_treasure", "down")},
        {waitTouchEnabled("hitBtn_heroRecruit"), point("hitBtn_heroRecruit", "left")},
        {waitEnabled("btn_buy_yb"), talk("点击购买，看看会招到哪位英雄吧。", "left", "btn_buy_yb", "right")},
        {waitTouchEnabled("btn_closeResult"),
         talk("恭喜你获得了一位强力英雄，快让他上阵吧。", "right", "btn_closeResult", "up")},
        {point("btn_close", "left")},
        {battleMode(), showWidget("hitBtn_hero"), relayLowerPanel(), gain("hero_1.png"), point("playerInfo", "right")},
        {waitSettled("hitBtn_hero"), nextStep()},
        {talk("英雄系统开启了！", "left", "hitBtn_hero", "up")},
        {waitRegistered("btn_hero_pos"), nextStep()},
        {talk("点击英雄位，让英雄上阵吧。", "right", "btn_hero_pos", "right")},
        {waitRegistered("btn_hero_upAndPlay"), talk("让招募的英雄出战吧。", "right", "btn_hero_upAndPlay", "right")},
        {waitRegistered("btn_hero_upgrade_onKey"),
         talk("英雄的等级还很低，先给他升级吧。", "left", "btn_hero_upgrade_onKey", "left")},
    };
}

// The one script that passes hide as true: the pointer goes to upperButtonGroupNode_off first and
// reaches hitBtn a step later.
std::vector<Step> pvpRankingSteps()
{
    return {
        {upperGroup("hitBtn", true), relayLowerPanel(), gain("ui_upper_button_group_arena_button.png"),
         point("upperButtonGroupNode_off", "left")},
        {point("hitBtn", "left")},
    };
}

// Goes from the upper row to the lower panel in the middle. menuMode replaces the usual battleMode
// there, so btn_gem is pointed at without a stop at playerInfo.
std::vector<Step> turnTableSteps()
{
    return {
        {upperGroup("btn_treasure"), gain("ui_upper_button_group_dial_button.png"), point("btn_treasure", "left")},
        {waitTouchEnabled("btn_trunTable"), point("btn_trunTable", "left")},
        {talk("免费转一次，试试手气吧。", "right", "btn_trunTable_turnOnce", "left")},
        {waitEvent("endTurnAni"), talk("恭喜你获得了宝石，快去镶嵌吧。", "left", "btn_trunTable_close", "left")},
        {menuMode(), showWidget("btn_gem"), relayLowerPanel(), nextStep()},
        {waitSettled("btn_gem"), point("btn_gem", "up")},
        {talk("宝石镶嵌在孔位上，穿脱装备都不受影响。", "left", "btn_gem_mounting", "right")},
        {talk("宝石能大大提升你的战斗力。", "left", "btn_gem_close", "left")},
    };
}

// --- the quick guides

enum class Prep { None, U, C, V, SingleCopy, Treasure };

// Readies the in-game screen before the notice's record is built. The button is called hitBtn in
// nearly all cases, so the info passed along is what tells one guide's call from another's.
void prepare(View_Guide& v, const GuideInfo& info, Prep prep)
{
    // A missing button is no error: the preparation goes on and the notice still gets its record.
    auto showHitBtn = [&] {
        if (engine::Node* w = v.getGuideWidget("hitBtn", &info)) w->setVisible(true);
    };
    switch (prep) {
    case Prep::None: break;
    case Prep::U: v.switchUpperGroupBtn("hitBtn", &info); break;
    // The order counts: panel first, then the button made visible, then the layout, which is to
    // find it visible.
    case Prep::C:
        v.switchCommonGroupBtn(false);
        showHitBtn();
        v.relayoutWidget("commonBtnGroup", &info);
        break;
    case Prep::V: showHitBtn(); break;
    // A mixture of U and C: the upper row is switched, yet the layout is done on commonBtnGroup.
    case Prep::SingleCopy:
        v.switchUpperGroupBtn("hitBtn", &info);
        showHitBtn();
        v.relayoutWidget("commonBtnGroup", &info);
        break;
    // Leads through btn_treasure and its float menu, and leaves hitBtn alone.
    case Prep::Treasure:
        v.switchUpperGroupBtn("btn_treasure", &info);
        v.openFloatMenuLayer("btn_treasure", &info);
        break;
    }
}

// Building the list prepares nothing and looks up no panel; the lambda keeps copies of the
// arguments and does both when called. It gets its own definition as a parameter, since capturing
// the shared pointer would make the record own itself and never be freed.
std::shared_ptr<GuideInfo> quick(int id, const std::string& tag, Prep prep, const std::string& name,
                                 const std::string& frame, const std::string& panel,
                                 nlohmann::json frameID = nullptr)
{
    auto info = std::make_shared<GuideInfo>();
    info->id = id;
    info->tag = tag;
    info->isForce = false;
    info->action = [prep, name, frame, panel, frameID](View_Guide& v, const GuideInfo& self) {
        prepare(v, self, prep);
        GuideDialogInfo record;
        record.icon = {name, frame, engine::ui::TextureResType::Plist};
        // The router's table owns the panel numbers.
        record.openPanelID = PanelID::lookup(panel);
        // An unknown panel name is logged and the record still goes out, with openPanelID empty.
        if (!record.openPanelID) engine::logInfo("Action_guide: no panel id for ", panel);
        record.openFrameID = frameID;
        return std::optional<GuideDialogInfo>(record);
    };
    return info;
}

// A quick guide that shows nothing.
std::shared_ptr<GuideInfo> silent(int id, const std::string& tag, std::vector<Step> steps = {})
{
    // The entry is needed although it shows nothing: without a definition Model_Guide could
    // neither record the guide as finished nor answer for its tag. guid_boss carries one empty
    // step, the other two have none.
    auto info = std::make_shared<GuideInfo>();
    info->id = id;
    info->tag = tag;
    info->steps = std::move(steps);
    return info;
}

// Frames used by more than one quick guide; they must be atlas frame names, because quick marks
// each icon as Plist.
constexpr const char* kActivityIcon = "ui_upper_button_group_activity_button.png";
constexpr const char* kRoleIcon = "mainpanel_btn_role_1.png";
constexpr const char* kEquipIcon = "zhuangbei_1.png";

} // namespace

// The ids are a contract with the server: bit j of mask word k in its list means id k * 32 + j +
// 1, so guide 33 is bit 0 of the second word. Inserting a guide in the middle and renumbering
// would mark the wrong ones finished; new ones belong at the end.
std::vector<std::shared_ptr<GuideInfo>> Action_guide()
{
    return {
        forced(1, "welcome", welcomeSteps()),
        forced(2, "strongthen", strongthenSteps()),
        forced(3, "bless", blessSteps()),
        forced(4, "activity_1", activitySteps(1, "第一个活动副本开启了，里面的怪物会掉落大量金币。")),
        forced(5, "activity_2", activitySteps(2, "第二个活动副本开启了，击败首领怪物可获得大量经验。")),
        forced(6, "activity_3", activitySteps(3, "第三个活动副本开启了，守护好守护者可获得大量书页。")),
        forced(7, "meridian", meridianSteps()),
        forced(8, "hero", heroSteps()),
        forced(9, "skill", skillSteps()),
        quick(10, "singleCopy", Prep::SingleCopy, "单人副本", "ui_upper_button_group_single_button.png",
              "SingleCopyPanel"),
        quick(11, "title", Prep::C, "称号", kRoleIcon, "TitlePanel"),
        forced(12, "heroRecruit", heroRecruitSteps()),
        quick(13, "guid", Prep::C, "行会", "shejiao down.png", "RelatePanel", RelateFrameID::GuildListID),
        silent(14, "guid_boss", {Step{}}),
        forced(15, "pvp_ranking", pvpRankingSteps()),
        silent(16, "killMon_task"),
        quick(17, "auction", Prep::V, "拍卖行", "ui_upper_button_group_auction_button.png", "AuctionPanel"),
        quick(18, "draw_gold", Prep::Treasure, "招财进宝", "ui_upper_button_group_zhaocai_button1.png",
              "LotteryGoldPanel"),
        quick(19, "answer_question", Prep::U, "中华题库", kActivityIcon, "ActivityPanel",
              ModuleID::MODULE_ID_ANSWER_QUESTION),
        forced(20, "turnTable", turnTableSteps()),
        silent(21, "gem_mounting"),
        quick(22, "dixia_duobao", Prep::U, "夺宝地宫", kActivityIcon, "ActivityPanel", ModuleID::MODULE_ID_ACTIVITY_DXDB),
        quick(23, "random_shop", Prep::U, "神秘商店", "ui_upper_button_group_mysteryshop_button.png", "RandomShopPanel"),
        quick(24, "hero_trainning", Prep::C, "英雄培养", "hero_1.png", "HeroPanel", 4),
        quick(25, "yanhua", Prep::U, "焰火屠魔", kActivityIcon, "ActivityPanel", ModuleID::MODULE_ID_YANHUO),
        quick(26, "dixia_mine", Prep::U, "地下矿山", "ui_upper_button_group_mine_button.png", "UnderGroundMinePanel"),
        quick(27, "groupCopy", Prep::U, "魔界裂缝", "ui_upper_button_group_mojie_button.png", "GroupCopyPanel"),
        quick(28, "castle_duobao", Prep::U, "王城幻境宝藏", kActivityIcon, "ActivityPanel",
              ModuleID::MODULE_ID_ACTIVITY_CASTLE_DUOBAO),
        quick(29, "wing", Prep::C, "翅膀", kRoleIcon, "WingPanel"),
        quick(30, "sort", Prep::C, "排行榜", "ui_upper_button_group_billboard_button1.png", "LeaderBoardPanel"),
        quick(31, "towner", Prep::U, "六道轮回", kActivityIcon, "ActivityPanel", ModuleID::MODULE_ID_ACTIVITY_SIXLEVEL),
        quick(32, "active", Prep::U, "活跃度", "ui_upper_button_group_active_button.png", "LiveNessPanel"),
        quick(33, "zhuling", Prep::C, "注灵", kEquipIcon, "EquipPanel", 5),
        quick(34, "mingge", Prep::C, "命格", kRoleIcon, "HPMPStrengthPanel"),
        quick(35, "neigong", Prep::C, "内功", kRoleIcon, "InnerStrengthPanel"),
        quick(36, "xilian", Prep::C, "洗炼", kEquipIcon, "EquipPanel", 4),
        quick(37, "shengxing", Prep::C, "升星", kEquipIcon, "EquipPanel", 3),
        quick(38, "guaiwugongcheng", Prep::U, "怪物攻城", kActivityIcon, "ActivityPanel",
              ModuleID::MODULE_ID_MONSTER_ATTACK_CITY),
        quick(39, "fengmojindi", Prep::U, "封魔禁地", kActivityIcon, "ActivityPanel",
              ModuleID::MODULE_ID_ACTIVITY_SINGLEBOSS),
        quick(40, "duobaoqibin", Prep::U, "夺宝奇兵", kActivityIcon, "ActivityPanel",
              ModuleID::MODULE_ID_ACTIVITY_DUOBAOQIBING),
    };
}
