// The boss timer and the quiz: layout panels of the activity centre that its
// replies update.
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"

#include <cmath>
#include <cstdio>

using engine::Node;
using nlohmann::json;

namespace {

// Names both the cell's layout and its timeline: the list builds cells from it, and selectBoss
// plays the clips "clicked" and "normal" from it.
constexpr const char* kBossCell = "Activity/ActivityBossListCell";
// showQuestion uses this key to stop the previous question's clock before it starts a new one.
constexpr const char* kAnswerTimerKey = "answerTime";
// The layout's answer boxes are numbered from 1 to this value in their names, chk_box_1 to
// chk_box_4.
constexpr int kAnswerBoxes = 4;

const engine::Color4B kWaitingLong{230, 211, 188, 255};
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kUp{35, 192, 35, 255};

// A label that the layout lacks is skipped, so callers need not check.
void setText(Node* root, const char* name, const std::string& text)
{
    if (auto* label = engine::seekChild<engine::ui::Text>(root, name)) label->setString(text);
}

// Pads each part to two digits and does no conversion: callers pass hours, minutes and seconds
// already split.
std::string clockText(long long a, long long b, long long c)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", a, b, c);
    return buffer;
}

long long intOr(const json& record, const char* key, long long fallback = 0)
{
    return JsonMsg_int(record, key).value_or(fallback);
}

} // namespace

// The sign carries the state: positive is a wait, zero a boss that is there, negative a killed
// one. A value that is not a number leaves the old text standing.
void ActivityInfoView::showBossStatus(const json& leftSeconds)
{
    auto* status = bossPanel_ ? engine::seekChild<engine::ui::Text>(bossPanel_, "Text_BossStatus") : nullptr;
    if (!status || !leftSeconds.is_number()) return;
    const double s = leftSeconds.get<double>();
    if (s > 0) {
        // Whole seconds are shown while the count keeps its fraction: 3725.4 becomes 3725 and
        // reads 01:02:05.
        const auto whole = static_cast<long long>(std::floor(s));
        status->setString(clockText(whole / 3600, whole % 3600 / 60, whole % 60) + "后刷新！");
        // More than ten minutes uses the calm colour; from exactly 600 seconds down the text is
        // red.
        status->setTextColor(s > 600 ? kWaitingLong : kRed);
    } else if (s == 0) {
        // An exact comparison works because bossRefreshTimeCountDownUpdate stops its count at 0.0,
        // so a finished wait lands here and not in the killed branch.
        status->setString("已刷新！");
        status->setTextColor(kUp);
    } else {
        status->setString("已击杀！");
        status->setTextColor(kRed);
    }
}

void ActivityInfoView::onUpdate_activity_bossTimer(Node* panel, const json& base, const json&)
{
    // Kept first because selectBoss, showBossDetails and showBossStatus reach their widgets
    // through this member.
    bossPanel_ = panel;
    auto* list = engine::seekChild<engine::ui::ListView>(panel, "ListView_Boss");
    if (!list) return;
    list->removeAllItems();
    list->setScrollBarEnabled(false);
    list->addEventListener([this, list](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type != engine::ui::ListView::EventType::OnSelectedItemEnd) return;
        playSound("sound/104.mp3");
        selectBoss(list->getCurSelectedIndex());
    });
    if (base.is_array())
        for (const json& boss : base) {
            auto cell = engine::LayoutLoader::createNode(kBossCell);
            // The layout is the same for each boss, so if it cannot be loaded once the rest are
            // not tried.
            if (!cell) break;
            auto item = engine::ui::Layout::create();
            item->setContentSize(cell->getContentSize());
            item->setTouchEnabled(true);
            // selectBoss finds the cell inside its list item by this tag.
            cell->setTag(0);
            item->addChild(cell.get());
            setText(cell.get(), "Text_ActivityBossName", JsonMsg_text(boss, "ShowName"));
            list->pushBackCustomItem(item.get());
        }
    list->refreshView();
    // The cells are new, so no earlier selection applies. Without the reset, selectBoss(0) would
    // return early when the first boss was already selected, and the details would stay old.
    bossSelected_ = -1;
    if (!list->getItems().empty()) selectBoss(0);
}

// Moves the highlight from the old cell to the new one and then shows the details. Indexes here
// are 0-based, while showBossDetails takes a 1-based position.
void ActivityInfoView::selectBoss(int index)
{
    auto* list = bossPanel_ ? engine::seekChild<engine::ui::ListView>(bossPanel_, "ListView_Boss") : nullptr;
    // Choosing the current boss again does nothing, so its animation does not restart; a negative
    // index, or one with no item, is ignored too.
    if (!list || index < 0 || index == bossSelected_ || !list->getItem(index)) return;
    auto play = [](engine::ui::Widget* item, const char* clip) {
        Node* cell = item ? item->getChildByTag(0) : nullptr;
        if (!cell) return;
        if (auto timeline = engine::LayoutLoader::createTimeline(kBossCell)) {
            cell->runAction(timeline.get());
            timeline->play(clip, false);
        }
    };
    play(list->getItem(index), "clicked");
    // After a rebuild the selection is -1 and there is no old cell to reset.
    if (bossSelected_ >= 0) play(list->getItem(bossSelected_), "normal");
    bossSelected_ = index;
    showBossDetails(index + 1);
}

// Joins the static record and the live state at the same position to fill the right-hand side of
// the panel.
void ActivityInfoView::showBossDetails(int position)
{
    const json& base = getActivityStaticInfo(ModuleID::MODULE_ID_ACTIVITY_BOSSTIMER);
    const json& change = _model_dynamicInfo;
    // Arrays that do not match show the list only.
    if (!bossPanel_ || !base.is_array() || !change.is_array() || base.size() != change.size() || position < 1 ||
        position > static_cast<int>(change.size()))
        return;
    const json& boss = base[position - 1];
    const json& state = change[position - 1];
    const long long pic = intOr(boss, "BossPicID");
    if (Node* holder = engine::seekChild(bossPanel_, "Node_BossAnimationContainer")) {
        // The previous boss's animation goes first, even if the new one has no layout; then the
        // place stays empty.
        holder->removeAllChildren();
        const std::string layout = "Animation/boss/boss_animation_" + std::to_string(pic);
        if (auto animation = engine::LayoutLoader::createNode(layout)) {
            holder->addChild(animation.get());
            if (auto timeline = engine::LayoutLoader::createTimeline(layout)) {
                animation->runAction(timeline.get());
                timeline->play("stand", true);
            }
        }
    }
    if (auto* image = engine::seekChild<engine::ui::ImageView>(bossPanel_, "Image_Boss"))
        image->loadTexture("image/ui/Activity/ui_activity_boss_" + std::to_string(pic) + ".png");
    setText(bossPanel_, "Text_BossName", JsonMsg_text(boss, "ShowName"));
    char level[32];
    std::snprintf(level, sizeof level, "(%lld级)", intOr(boss, "BossLevel"));
    setText(bossPanel_, "Text_BossLevel", level);
    setText(bossPanel_, "Text_MapName", JsonMsg_text(boss, "MapDesc"));
    const json times = state.is_object() ? state.value("CreateTime", json()) : json();
    for (int i = 1; i <= 4; ++i) {
        auto* label = engine::seekChild<engine::ui::Text>(bossPanel_, "Text_RefreshTime" + std::to_string(i));
        if (!label) continue;
        // Up to four spawn times are shown. With two times in the reply, labels 3 and 4 are
        // hidden, and a later boss with more times shows them again.
        const bool has = times.is_array() && static_cast<int>(times.size()) >= i;
        label->setVisible(has);
        if (has) {
            const json& t = times[i - 1];
            label->setString(clockText(intOr(t, "hour"), intOr(t, "min"), intOr(t, "sec")));
        }
    }
    // Without a left time this passes null, which showBossStatus ignores.
    showBossStatus(state.is_object() ? state.value("LeftSeconds", json()) : json());
    const int id = static_cast<int>(intOr(boss, "ID"));
    if (auto* go = engine::seekChild<engine::ui::Widget>(bossPanel_, "Button_Goto")) {
        // Tag and listener both get the ID of the boss now shown, so they must be set again on
        // each selection.
        go->setTag(id);
        go->addClickEventListener([this, id](engine::Ref*) {
            playSound("sound/104.mp3");
            postMsg_play_activity(ModuleID::MODULE_ID_ACTIVITY_BOSSTIMER, id);
            close();
        });
    }
    fillPrizeStrip(engine::seekChild<engine::ui::ListView>(bossPanel_, "ListView_RewardItems"),
                   boss.is_object() ? boss.value("PrizeList", json()) : json());
}

// Lowers the left times inside the stored reply itself, for all waiting bosses and not only the
// selected one, so that choosing another boss later shows its current time.
void ActivityInfoView::bossRefreshTimeCountDownUpdate(float dt)
{
    bool waiting = false;
    if (_model_dynamicInfo.is_array())
        for (std::size_t i = 0; i < _model_dynamicInfo.size(); ++i) {
            json& state = _model_dynamicInfo[i];
            if (!state.is_object()) continue;
            auto it = state.find("LeftSeconds");
            // Zero and negative values are final states and must not be counted down, or a boss
            // that is there would turn into a killed one.
            if (it == state.end() || !it->is_number() || !(it->get<double>() > 0)) continue;
            waiting = true;
            *it = std::max(0.0, it->get<double>() - dt);
            // Only the selected boss is on display, so the others change in the data alone.
            if (static_cast<int>(i) == bossSelected_) showBossStatus(*it);
        }
    // A boss that reaches 0 on this tick still counts as waiting, so the timer stops on the next
    // tick, once its final text has been shown.
    if (!waiting) cancelRefresh();
}

// The panel holds four sub-panels with tags 1 to 4, one per status, and at most one is visible.
// Only the visible one is filled.
void ActivityInfoView::onUpdate_activity_question(Node* panel, const json& record)
{
    if (!record.is_object()) return;
    const json status = record.value("status", json());
    // Stays 0 for a missing or unknown status, which hides all four and ends the method.
    int shownTag = 0;
    if (status == 101) shownTag = 1;
    if (status == 0) shownTag = 2;
    if (status == 1) shownTag = 3;
    if (status == 100) shownTag = 4;
    for (int tag = 1; tag <= 4; ++tag)
        if (Node* sub = panel->getChildByTag(tag)) sub->setVisible(tag == shownTag);
    Node* sub = shownTag ? panel->getChildByTag(shownTag) : nullptr;
    if (!sub) return;
    if (shownTag == 1) setText(sub, "lab_lv", std::to_string(intOr(record, "needlv")));
    if (shownTag == 2)
        if (auto* start = engine::seekChild<engine::ui::Widget>(sub, "btn_action")) {
            start->setEnabled(true);
            start->addClickEventListener([](engine::Ref*) {
                playSound("sound/104.mp3");
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_ANSWER_QUESTION, QUESTIONCOPY_FUNCID::FUNC_START_ANSWER);
            });
        }
    // Status 1 brings a question; each such record sets up the same widgets again.
    if (shownTag == 3) showQuestion(sub, record);
}

// Resets clock, submit button and answers for the question in the record. The answers land in
// shuffled boxes, but the number sent back is the answer's place in the record.
void ActivityInfoView::showQuestion(Node* sub, const json& record)
{
    const long long seq = intOr(record, "seq");
    setText(sub, "lab_title", "第" + std::to_string(seq) + "题");
    setText(sub, "lab_tips_precess", std::to_string(seq) + "/" + std::to_string(intOr(record, "maxnum")));
    setText(sub, "lab_stem", JsonMsg_text(record, "question"));
    if (auto* time = engine::seekChild<engine::ui::Text>(sub, "lab_tips_time")) {
        // The label is reused between questions; an old schedule left running would go on writing
        // its own count over the new one.
        time->unschedule(kAnswerTimerKey);
        // Shared with the scheduled callback so the count outlives this call; a negative time is
        // raised to 0.
        auto left = std::make_shared<long long>(std::max(0LL, intOr(record, "answertime")));
        time->setString(Time_sencondToMMSS(*left));
        if (*left > 0)
            time->schedule(
                [time, left](float) {
                    --*left;
                    time->setString(Time_sencondToMMSS(*left));
                    if (*left <= 0) time->unschedule(kAnswerTimerKey);
                },
                1.0f, kAnswerTimerKey);
    }
    auto* submit = engine::seekChild<engine::ui::Widget>(sub, "btn_submit");
    if (submit) {
        // Disabled until an answer is picked, while touch is turned back on because the last
        // submit switched it off.
        submit->setEnabled(false);
        submit->setTouchEnabled(true);
        // The sequence number travels on the button and goes back with the answer.
        submit->setTag(static_cast<int>(seq));
        submit->addClickEventListener([sub, submit](engine::Ref*) {
            // Turned off before sending, so one question is answered once.
            submit->setTouchEnabled(false);
            int answer = 0;
            // Stops at the first selected box. Its tag is the answer's number, since box names say
            // nothing about the shuffled order.
            for (int i = 1; i <= kAnswerBoxes && !answer; ++i) {
                auto* box = engine::seekChild<engine::ui::CheckBox>(sub, "chk_box_" + std::to_string(i));
                if (box && box->isSelected()) answer = box->getTag();
            }
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_ANSWER_QUESTION, QUESTIONCOPY_FUNCID::FUNC_ANSWER_QUESTION,
                                     json{{"seq", submit->getTag()}, {"answer", answer}});
        });
    }
    const json choices = record.value("choice", json());
    // A record without a list of choices gives 0, and no box is filled.
    int n = choices.is_array() ? static_cast<int>(choices.size()) : 0;
    if (n > kAnswerBoxes) {
        engine::logWarn("ActivityInfoView: a question with ", n, " answers shows the first four");
        n = kAnswerBoxes;
    }
    // Gives the box number for each answer. With the order 3, 1, 2 the first answer goes to
    // chk_box_3, which gets tag 1, so picking it sends 1.
    const std::vector<int> order = shuaffleTable(n);
    for (int i = 1; i <= n; ++i) {
        auto* box = engine::seekChild<engine::ui::CheckBox>(sub, "chk_box_" + std::to_string(order[i - 1]));
        if (!box) continue;
        box->setTag(i);
        box->setSelected(false);
        // The box takes no touches itself; its touchPanel does, so that a click can clear the
        // other boxes as well.
        box->setTouchEnabled(false);
        setText(box, "txt", choices[i - 1].is_string() ? choices[i - 1].get<std::string>() : "");
        auto* touch = engine::seekChild<engine::ui::Widget>(box, "touchPanel");
        if (!touch) continue;
        touch->setTag(i);
        // Walks the filled boxes and selects just the one whose tag matches, which makes the check
        // boxes act as a single choice.
        touch->addClickEventListener([sub, submit, n, i](engine::Ref*) {
            for (int k = 1; k <= n; ++k)
                if (auto* other = engine::seekChild<engine::ui::CheckBox>(sub, "chk_box_" + std::to_string(k)))
                    other->setSelected(other->getTag() == i);
            playSound("sound/104.mp3");
            // From the first pick on there is an answer to send.
            if (submit) submit->setEnabled(true);
        });
    }
}
