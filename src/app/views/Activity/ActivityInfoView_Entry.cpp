// The rule-page panels of the activity centre: the description style (castle
// treasure, tower floors, monster siege) with its floor bosses and drop dialog,
// and the entry style (single boss, treasure raid).
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"

using engine::Node;
using nlohmann::json;

namespace {

// Every label that this panel creates in code uses this font, and so do the drop buttons.
constexpr const char* kFont = "fonts/msyh.ttf";
// Distance from one row of the boss list to the next. The scroll height and the row positions in
// buildFloorBosses both derive from it, so a change here keeps them in step.
constexpr float kRowPitch = 36;
// The name is the only link between the two phases: onCreate_activity_desc gives it to the free
// area, and onUpdate_activity_desc looks the area up by it.
constexpr const char* kPanelExt = "panel_ext";
const engine::Color4B kTitleColour{255, 196, 68, 255};
const engine::Color4B kRefreshed{0, 231, 38, 255};

// The floor boss's countdown: "HH:MM:SS后刷新" a second at a time, then "已刷新！".
void runCountdown(engine::ui::Label* label, long long left)
{
    // The count lives behind a shared pointer because `show` is copied into the scheduled
    // callback; both copies must read the value that the callback lowers.
    auto value = std::make_shared<long long>(left);
    // Returns true while the countdown still runs, so the caller knows whether to keep ticking.
    auto show = [label, value] {
        if (*value > 0) {
            label->setString(Time_sencondToHHMMSS(*value) + "后刷新");
            return true;
        }
        label->setString("已刷新！");
        label->setTextColor(kRefreshed);
        return false;
    };
    // A zero or negative count shows the refreshed text at once and schedules nothing.
    if (!show()) return;
    label->schedule(
        [label, value, show](float) {
            // With left = 2 the label first shows 2 seconds, the first tick shows 1, and the
            // second reaches 0, turns the text and ends its own schedule.
            --*value;
            if (!show()) label->unschedule("countdown");
        },
        1.0f, "countdown");
}

// Returns a reference into `base`, or to a shared null value when there is no list, so the result
// must not outlive `base`. The entry may hold any JSON type; callers check that it is an array
// before indexing.
const json& prizeListOf(const json& base)
{
    static const json kNone;
    if (!base.is_object()) return kNone;
    auto it = base.find("PrizeList");
    return it != base.end() ? *it : kNone;
}

} // namespace

// Builds the part that does not depend on the server's reply: title, rules, an empty area for the
// bosses, and a go button that stays disabled until onUpdate_activity_desc allows it.
void ActivityInfoView::onCreate_activity_desc(Node* panel, const json& base, int moduleID)
{
    if (!base.is_object()) return;
    if (auto* title = engine::seekChild<engine::ui::Text>(panel, "lab_title")) {
        title->setString("规则说明");
        title->setTextColor(kTitleColour);
    }
    Node* info = engine::seekChild(panel, "panel_info");
    Node* rule = addRuleLabel(info, JsonMsg_text(base, "RuleInfo"), false);
    // The castle treasure gets no boss area. Its updates then find no node of that name and skip
    // the boss list, with no second check of the module.
    if (rule && moduleID != ModuleID::MODULE_ID_ACTIVITY_CASTLE_DUOBAO) {
        auto ext = Node::create();
        ext->setName(kPanelExt);
        ext->setPosition(0, 0);
        const engine::Size area = info->getContentSize();
        // The area takes what the rule text leaves, less a gap of 8: with a panel 300 high and
        // rules of 120 it is 172 high. Rules longer than the panel give 0, not a negative height.
        ext->setContentSize({area.width, std::max(0.f, area.height - rule->getContentSize().height - 8)});
        // A scroll view has its own addChild, so the call goes through that type when the panel is
        // one.
        if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(info))
            scroll->addChild(ext.get());
        else
            info->addChild(ext.get());
    }
    if (auto* go = engine::seekChild<engine::ui::Widget>(panel, "btn_submit")) {
        // Disabled until the first reply; otherwise the player could leave for an activity that is
        // not open.
        go->setEnabled(false);
        go->addClickEventListener([this, moduleID](engine::Ref*) {
            playSound("sound/104.mp3");
            JsonMsg_postToGameServer(moduleID, MODULE_ACTIVITY_FUNCTION::FUNC_ID_GOTO);
            close();
        });
    }
}

// May run repeatedly while the panel is open: it sets the go button again and rebuilds the boss
// list from the new reply.
void ActivityInfoView::onUpdate_activity_desc(Node* panel, const json& base, const json& change)
{
    if (!base.is_object() || !change.is_object()) return;
    // Only the number 1 enables the button; a missing field reads as null, compares unequal and
    // disables it.
    if (auto* go = engine::seekChild<engine::ui::Widget>(panel, "btn_submit"))
        go->setEnabled(change.value("CanGoTo", json()) == 1);
    const json bosses = change.value("bossinfos", json());
    Node* info = engine::seekChild(panel, "panel_info");
    Node* ext = info ? engine::seekChild(info, kPanelExt) : nullptr;
    if (bosses.is_array() && ext) buildFloorBosses(ext, base, bosses);
}

// Fills the area with a frame, a heading and a scrolling two-column list. Boss i of the reply
// pairs with entry i of the static prize list, so both must keep the same order.
void ActivityInfoView::buildFloorBosses(Node* area, const json& base, const json& bosses)
{
    // Each reply starts from an empty area; without this the rows of successive updates would pile
    // up.
    area->removeAllChildren();
    const float w = area->getContentSize().width, h = area->getContentSize().height;
    auto background = engine::ui::Layout::create();
    background->setBackGroundImage("social_background2.png", engine::ui::TextureResType::Plist);
    background->setBackGroundImageScale9Enabled(true);
    background->setContentSize({w, h + 4});
    area->addChild(background.get());

    auto title = engine::ui::Label::createWithTTF("BOSS刷新情况", kFont, 22);
    title->setTextColor(kTitleColour);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(w / 2, h - 15);
    area->addChild(title.get());
    // One separator bar on each side of the heading: the left one is anchored at its left edge,
    // the right one at its right edge. A missing frame just leaves the bar out.
    for (bool left : {true, false})
        if (auto bar = engine::ui::Sprite::createWithSpriteFrameName("common_seperateBar.png")) {
            bar->setScale(0.8f);
            bar->setAnchorPoint({left ? 0.f : 1.f, 0.5f});
            bar->setPosition(left ? 0 : w, h - 15);
            area->addChild(bar.get());
        }

    auto view = engine::ui::ScrollView::create();
    view->setDirection(engine::ui::ScrollView::Direction::Vertical);
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    // The top 30 stay free for the heading.
    view->setContentSize({w, std::max(0.f, h - 30)});
    area->addChild(view.get());
    const int n = static_cast<int>(bosses.size());
    // Two bosses share a row and an odd last one gets its own: 5 bosses make 3 rows, with an inner
    // height of 3 * 36 - 8 = 100.
    const int rows = (n + 1) / 2;
    view->setInnerContainerSize({w, rows * kRowPitch - 8});
    const json& drops = prizeListOf(base);
    // Starts one pitch above the top row, because y drops before each odd boss. With 3 rows the
    // rows sit at 72, 36 and 0.
    float y = rows * kRowPitch;
    for (int i = 1; i <= n; ++i) {
        const json& boss = bosses[i - 1];
        if (i % 2 == 1) y -= kRowPitch;
        // Odd bosses go in the left column, even ones a little past the middle: at a width of 400
        // the columns start at 8 and 220.
        const float x = i % 2 == 1 ? 8 : 0.55f * w;
        auto floor = engine::ui::Label::createWithTTF(
            "第" + Integer_convertCN(boss.is_object() ? boss.value("idx", json()) : json()) + "层:", kFont, 18);
        floor->setAnchorPoint({0, 0});
        floor->setPosition(x, y);
        view->addChild(floor.get());
        auto countdown = engine::ui::Label::createWithTTF("", kFont, 18);
        countdown->setAnchorPoint({0, 0});
        // Follows the floor label's measured width, so longer floor numbers push the time to the
        // right.
        countdown->setPosition(x + floor->getContentSize().width, y);
        countdown->setName("lab_bossTime_" + std::to_string(i));
        view->addChild(countdown.get());
        // A boss without a left time counts as 0 and shows as refreshed.
        runCountdown(countdown.get(), JsonMsg_int(boss, "lefttime").value_or(0));
        // A boss beyond the end of the prize list keeps its labels but gets no drop button.
        if (!drops.is_array() || static_cast<int>(drops.size()) < i) continue;
        auto button = engine::ui::Button::create("common_btn_1_1.png", "common_btn_1_2.png", "",
                                                 engine::ui::TextureResType::Plist);
        button->setName("btn_drop_" + std::to_string(i));
        button->setScale(0.7f);
        button->setTitleText("查看掉落");
        button->setTitleColor({255, 235, 183});
        button->setTitleFontName(kFont);
        button->setTitleFontSize(20);
        // The button is placed by its centre, so half its scaled width is added to put its left
        // edge 184 past the column start; a width of 100 adds 35.
        const float half = button->getContentSize().width * 0.7f / 2;
        button->setPosition(x + 184 + half, y + floor->getContentSize().height / 2);
        // A copy, since the click comes long after `base` and `drops` have gone out of scope.
        const json prizes = drops[i - 1];
        button->addClickEventListener([this, prizes](engine::Ref*) { openDialog_bossItems(prizes); });
        view->addChild(button.get());
    }
}

void ActivityInfoView::openDialog_bossItems(const json& prizes)
{
    const PopupDialog popup = GameView_AddPopupDialog(this, "Activity/Dlg_Boss_Items", "layout", "dlg", "btn_close", true);
    if (!popup.panel) {
        engine::logError("ActivityInfoView: the drop dialog's layout is missing");
        return;
    }
    fillPrizeStrip(engine::seekChild<engine::ui::ListView>(popup.panel, "ListView_RewardItems"), prizes);
}

// Shared by both entry-style panels, which differ only in the function ID sent when the player
// enters. The listener captures the IDs by value because it outlives this call.
void ActivityInfoView::buildEntryPanel(Node* panel, const json& base, int moduleID, int enterFuncID)
{
    if (!base.is_object()) return;
    if (auto* go = engine::seekChild<engine::ui::Widget>(panel, "btn_submit"))
        go->addClickEventListener([this, moduleID, enterFuncID](engine::Ref*) {
            playSound("sound/104.mp3");
            JsonMsg_postToGameServer(moduleID, enterFuncID);
            close();
        });
    addRuleLabel(engine::seekChild(panel, "panel_info"), JsonMsg_text(base, "RuleInfo"), false);
    fillPrizeStrip(engine::seekChild<engine::ui::ListView>(panel, "list_items"), prizeListOf(base));
}

void ActivityInfoView::onCreate_activity_fmjd(Node* panel, const json& base, int moduleID)
{
    buildEntryPanel(panel, base, moduleID, SINGLE_BOSS_FUNCID::FUNC_ID_ENTER_ACTIVITY);
}

void ActivityInfoView::onCreate_activity_dbqb(Node* panel, const json& base, int moduleID)
{
    // The shared layout carries price and count nodes that this activity does not use; the single
    // boss panel fills them in its own update.
    for (const char* name : {"img_gold", "txt_count"})
        if (Node* n = engine::seekChild(panel, name)) n->setVisible(false);
    buildEntryPanel(panel, base, moduleID, DBQB_FUNCID::FUNC_ID_ENTER_ACTIVITY);
}

void ActivityInfoView::onUpdate_activity_fmjd(Node* panel, const json& base, const json& change)
{
    // The button state and the prizes follow the same rules as the treasure raid, so that update
    // runs first and the price and count are added here.
    onUpdate_activity_dbqb(panel, base, change);
    const engine::Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255};
    const long long price = JsonMsg_int(base, "NeedYB").value_or(0);
    if (auto* consume = engine::seekChild<engine::ui::Text>(engine::seekChild(panel, "img_gold"), "txt_consume")) {
        consume->setString(std::to_string(price));
        // The price turns red when the player holds less than it; holding exactly the price is
        // enough.
        const long long ingots = player_getResCount(tolv::MainPlayerModel::getInstance(), CommonItemID::CI_ID_YB);
        consume->setTextColor(ingots >= price ? white : red);
    }
    Node* count = engine::seekChild(panel, "txt_count");
    // Without a count in the reply the panel shows 3 left, the same default as the maximum below.
    const long long left = JsonMsg_int(change, "LeftTimes").value_or(3);
    if (auto* current = engine::seekChild<engine::ui::Text>(count, "txt_cur_count")) {
        current->setString(std::to_string(left));
        current->setTextColor(left == 0 ? red : white);
    }
    if (auto* all = engine::seekChild<engine::ui::Text>(count, "txt_all_count"))
        all->setString(std::to_string(JsonMsg_int(base, "MaxTimes").value_or(3)));
}

void ActivityInfoView::onUpdate_activity_dbqb(Node* panel, const json& base, const json& change)
{
    if (!change.is_object()) return;
    // A missing status counts as 0 and keeps the button disabled.
    if (auto* go = engine::seekChild<engine::ui::Widget>(panel, "btn_submit"))
        go->setEnabled(JsonMsg_int(change, "Status").value_or(0) != 0);
    fillPrizeStrip(engine::seekChild<engine::ui::ListView>(panel, "list_items"), prizeListOf(base));
}
