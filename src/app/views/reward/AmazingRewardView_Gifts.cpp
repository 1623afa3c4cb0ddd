// Online-time and level gifts: one content layout for both, a row per reward, the
// day's online time counted on by a 1 s timer up to its cap.
#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/reward/AmazingRewardView.h"

#include <cmath>
#include <sstream>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
using namespace ModuleID;

namespace {
// Shared by schedule, unschedule and isScheduled, so the three counter methods below act on the
// same timer.
constexpr const char* kCounterKey = "timeLess";

// Minutes of a number of seconds, with the fraction when there is one ("1.5").
std::string minutesOf(long long seconds)
{
    // Whole minutes stay integers: 120 gives "2". Others go through a stream with its default six
    // significant digits: 90 gives "1.5" and 100 gives "1.66667".
    if (seconds % 60 == 0) return std::to_string(seconds / 60);
    std::ostringstream out;
    out << static_cast<double>(seconds) / 60.0;
    return out.str();
}

// A null root or a child that is not found is passed over, so callers can hand on a lookup's
// result unchecked.
void setShown(Node* root, const char* name, bool shown)
{
    if (Node* n = root ? engine::seekChild(root, name) : nullptr) n->setVisible(shown);
}

// Text_2 just after the end of Text_1, at its height.
engine::ui::Text* placeAfterCaption(Node* content, const char* caption)
{
    auto* first = engine::seekChild<engine::ui::Text>(content, "Text_1");
    auto* second = engine::seekChild<engine::ui::Text>(content, "Text_2");
    // With either text missing nothing is moved, and the result may be null, so callers test it
    // before use.
    if (!first || !second) return second;
    first->setString(caption);
    // Measured after setString because the width follows the caption. With x 100, width 80 and
    // anchor 0.5 the end is 100 + 80 * 0.5 = 140.
    const float end = first->getPositionX() + first->getContentSize().width * (1 - first->getAnchorPoint().x);
    // Anchored at its left edge, the value grows to the right, away from the caption. Sharing the
    // caption's vertical anchor makes the same y line both up.
    second->setAnchorPoint({0, first->getAnchorPoint().y});
    second->setPosition(end, first->getPositionY());
    return second;
}

void fillSlots(Node* row, const json& awards)
{
    // Slot names count from 1 and awards from 0, so node_1 takes awards[0]. Slots past the last
    // award are hidden, and awards past kSlotsMax are not shown.
    for (int k = 1; k <= AmazingRewardView::kSlotsMax; ++k) {
        Node* slot = engine::seekChild(row, "node_" + std::to_string(k));
        if (!slot) continue;
        const bool used = k <= static_cast<int>(awards.size());
        slot->setVisible(used);
        if (used) AmazingRewardView::addRewardSlot(slot, awards[k - 1]);
    }
}
} // namespace

// Asks the scheduler instead of keeping a flag, so the answer turns false by itself once the
// counter stops at the cap.
bool AmazingRewardView::onlineCounting() const
{
    return isScheduled(kCounterKey);
}

// Only the timer ends here: timeLess and the displayed text keep their last values.
void AmazingRewardView::stopCounter()
{
    unschedule(kCounterKey);
}

// Counts up, not down: seconds is the time already spent online, and each tick adds one until
// kOnlineCap.
void AmazingRewardView::timeCountDowm(int seconds)
{
    // Any earlier count ends first, so only one timer runs under the key and it starts from the
    // new value.
    stopCounter();
    timeLess = seconds;
    schedule(
        [this](float) {
            // Clamped before it is drawn, so the text never passes the cap. The tick that reaches
            // the cap draws it and then stops the timer.
            timeLess = std::min(timeLess + 1, kOnlineCap);
            if (time_text) time_text->setString(Time_sencondToHHMMSS(timeLess));
            if (timeLess >= kOnlineCap) stopCounter();
        },
        1.0f, kCounterKey);
}

// Builds the rows without their states. showOnlineChange and showLevelChange fill those in later,
// finding a row by its position in node_online or node_uplevel.
void AmazingRewardView::showGifts(const json& rows, int moduleID)
{
    const bool online = moduleID == MODULE_ID_ONLINE_GIFT;
    Node* content = addContent(kGiftsLayout, moduleID);
    if (!content) return;
    shownModule_ = moduleID;
    auto* list = engine::seekChild<engine::ui::ListView>(content, "ListView_1");
    if (list) list->setScrollBarEnabled(false);
    // The row is loaded once and cloned for each record. rowLayout must stay in scope for the
    // loop, since rowTemplate is a plain pointer into it.
    RefPtr<Node> rowLayout = engine::LayoutLoader::createNode(online ? kOnlineRow : kLevelRow);
    auto* rowTemplate = rowLayout ? engine::childOf<Widget>(rowLayout.get(), "layout") : nullptr;
    if (online) {
        time_text = placeAfterCaption(content, "今日您已在线：");
        // These hold plain pointers to rows of an earlier build. Emptying them makes index k mean
        // row k of the new list again.
        node_online.clear();
        btn_lq.clear();
    } else {
        if (auto* level = placeAfterCaption(content, "当前等级："))
            level->setString(std::to_string(tolv::MainPlayerModel::getInstance()->getLevel()) + " 级");
        node_uplevel.clear();
        upLevel_list = list;
    }
    std::size_t n = 0;
    for (const json& entry : rows.is_array() ? rows : json::array()) {
        // The count rises before the comparison, so row number kRowsMax is still made and the next
        // one ends the loop.
        if (!list || !rowTemplate || ++n > kRowsMax) break;
        RefPtr<Node> made = rowTemplate->clone();
        auto* row = dynamic_cast<Widget*>(made.get());
        if (!row) continue;
        list->pushBackCustomItem(row);
        fillSlots(row, listOf(entry, "awards"));
        if (online) {
            Node* node = engine::seekChild(row, "node");
            auto* claim = node ? engine::seekChild<Widget>(node, "btn_lq") : nullptr;
            const long long id = JsonMsg_int(entry, "id").value_or(0);
            if (claim) {
                // Hidden until showOnlineChange reports the gift as claimable.
                claim->setVisible(false);
                // The id is captured by value because the record it came from does not outlive
                // this call.
                claim->addClickEventListener([id](engine::Ref*) {
                    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                    JsonMsg_postToGameServer(MODULE_ID_ONLINE_GIFT, REWARD_FUNCTION_ID::Get_Reward, {{"id", id}});
                });
            }
            // The record's time is in seconds: 90 is shown as "1.5分钟".
            if (Node* text = node ? engine::seekChild(node, "Node_text") : nullptr)
                if (auto* minutes = engine::seekChild<engine::ui::Text>(text, "Text_2"))
                    minutes->setString(minutesOf(JsonMsg_int(entry, "time").value_or(0)) + "分钟");
            // Pushed even when null, so that the positions keep matching the records.
            node_online.push_back(node);
            btn_lq.push_back(claim);
        } else {
            Node* node = engine::seekChild(row, "Node_1");
            if (auto* need = node ? engine::seekChild<engine::ui::Text>(node, "Text_1") : nullptr)
                need->setString(std::to_string(JsonMsg_int(entry, "needlv").value_or(0)) + "级");
            node_uplevel.push_back(node);
        }
    }
    if (list) {
        list->refreshView();
        list->jumpToTop();
        // Read after the refresh and the jump, so it is the container's y with the list at its
        // top. showLevelChange hands it to scrollFor as the starting point.
        if (!online) posY = list->getInnerContainerPosition().y;
    }
}

void AmazingRewardView::showOnlineChange(const json& change)
{
    // Stopped before the tab is checked, so a change that arrives while another tab is selected
    // still ends the count.
    stopCounter();
    if (seledIndex_ != MODULE_ID_ONLINE_GIFT) return;
    if (contentOf(MODULE_ID_ONLINE_GIFT) && time_text) {
        const long long seconds = std::max(0LL, JsonMsg_int(change, "onlinetime").value_or(0));
        // At or past the cap the text is fixed and no timer starts. Below it, the count goes on
        // from the reported seconds, with a negative or missing value taken as 0.
        if (seconds >= kOnlineCap) {
            time_text->setString(Time_sencondToHHMMSS(kOnlineCap));
        } else {
            time_text->setString(Time_sencondToHHMMSS(seconds));
            timeCountDowm(static_cast<int>(seconds));
        }
    }
    const json& flags = listOf(change, "btnflags");
    for (std::size_t k = 0; k < flags.size() && k < node_online.size(); ++k) {
        Node* node = node_online[k];
        if (!node) continue;
        // All three are hidden first, so at most one shows afterwards and a row with an unknown
        // state shows none.
        for (const char* name : {"Node_text", "yilingqu", "btn_lq"}) setShown(node, name, false);
        const long long flag = JsonMsg_int(flags[k], "btnflag").value_or(-1);
        if (flag == BtnState::STATUS_NOT_DRAW) setShown(node, "Node_text", true);
        else if (flag == BtnState::STATUS_CAN_DRAW) setShown(node, "btn_lq", true);
        else if (flag == BtnState::STATUS_HAVE_DRAW) setShown(node, "yilingqu", true);
        else engine::logWarn("AmazingRewardView: online state ", flag, " skipped");
    }
}

void AmazingRewardView::showLevelChange(const json& change)
{
    const json& flags = listOf(change, "btnflags");
    int first = 0;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const long long flag = JsonMsg_int(flags[k], "btnflag").value_or(-1);
        // Counts from 1, with 0 for none: flags 2, 2, 1, 1 give 3. It is taken before the row is
        // looked up, so a missing row node does not change it.
        if (flag == 1 && first == 0) first = static_cast<int>(k) + 1;
        Node* node = k < node_uplevel.size() ? node_uplevel[k] : nullptr;
        if (!node) continue;
        setShown(node, "btn_lq", false);
        setShown(node, "btn_ylq", false);
        if (flag == 1) setShown(node, "btn_lq", true);
        else if (flag == 2) setShown(node, "btn_ylq", true);
        // The claim id comes from the change record, not from the rows showGifts was given, which
        // is why the listener is set here.
        if (auto* claim = engine::seekChild<Widget>(node, "btn_lq")) {
            const long long id = JsonMsg_int(flags[k], "id").value_or(0);
            claim->addClickEventListener([id](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                JsonMsg_postToGameServer(MODULE_ID_LEVEL_GIFT, REWARD_FUNCTION_ID::Get_Reward, {{"id", id}});
            });
        }
    }
    // With nothing to claim the list stays where the player left it.
    if (upLevel_list && first > 0) {
        const float y = scrollFor(first, static_cast<int>(flags.size()), posY, kLevelRowHeight);
        upLevel_list->setInnerContainerPosition({upLevel_list->getInnerContainerPosition().x, y});
    }
}
