// The month's sign-in: a grid of day cells five to a row, today's sign, make-up of
// missed days for ingots (one or all), and the cumulative rows marked at fixed counts
// of signed days.
#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/PublicTable.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/reward/AmazingRewardView.h"

#include <bit>
#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
using namespace ModuleID;

namespace {
// Bounds the cells built as well as the day bits read from signflag.
constexpr int kDaysMax = 31;
constexpr std::size_t kTotalsMax = 20;
// Signed-day counts that complete cumulative rows 1 to 4.
constexpr int kTotalThresholds[] = {2, 5, 7, 15};

void sendSign(int func, const json& data = nullptr)
{
    JsonMsg_postToGameServer(MODULE_ID_SIGN, func, data);
}

// Runs yes only from the second button; the first has an empty handler. The callback is moved into
// the button's closure because the box outlives this call.
void confirm(const std::string& text, std::function<void()> yes)
{
    messageBoxInfo info;
    info.text = text;
    info.buttonsInfo = {{"取  消", {}}, {"确  认", [yes = std::move(yes)](const MessageBoxReply&) { yes(); }}};
    MessageBoxView::showMessageBoxView(std::move(info));
}
} // namespace

// Lays out the month and the cumulative rows with their marks hidden. Which days are signed,
// missed or still to come is applied by showChangeDataOfSign, through the maps filled here.
void AmazingRewardView::showMonthSignRewardView(const json& base)
{
    Node* content = addContent(kSignLayout, MODULE_ID_SIGN);
    if (!content) return;
    shownModule_ = MODULE_ID_SIGN;
    // Price of one make-up, kept for the texts of the two prompts.
    needyb_ = JsonMsg_int(base, "needyb").value_or(0);
    // The maps and lists hold plain pointers into an earlier build's cells, so they and the
    // highlighted day are dropped before new cells are made.
    sign_node.clear();
    signLayout.clear();
    node_ylq.clear();
    highlightedDay_.reset();
    curmonth_text = engine::seekChild<engine::ui::Text>(content, "Text_1");
    totalSignDay = engine::seekChild<engine::ui::Text>(content, "Text_3");
    // Both texts stay hidden until the first change record gives them a value.
    for (engine::ui::Text* t : {curmonth_text, totalSignDay})
        if (t) t->setVisible(false);
    if (auto* sign = engine::seekChild<Widget>(content, "Button_1"))
        sign->addClickEventListener([](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            sendSign(REWARD_FUNCTION_ID::Get_Reward);
        });
    // The prompt is put together at the tap, so it uses the missed days counted by the latest
    // change.
    if (auto* all = engine::seekChild<Widget>(content, "Button_2"))
        all->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            showyjqdRemindTips();
        });
    scroll_view = engine::seekChild<engine::ui::ScrollView>(content, "ScrollView_1");
    auto* totals = engine::seekChild<engine::ui::ListView>(content, "ListView_1");
    if (totals) totals->setScrollBarEnabled(false);

    const json& days = listOf(base, "daysign");
    const int n = static_cast<int>(std::min<std::size_t>(days.size(), kDaysMax));
    if (scroll_view) {
        scroll_view->setScrollBarEnabled(false);
        // Rounds up to whole rows: 30 days give 34 / 5 = 6 and 31 days give 35 / 5 = 7.
        const int rows = (n + 4) / 5;
        const engine::Size view = scroll_view->getContentSize();
        // Up to three rows take the height of the view itself. Beyond that the height follows the
        // rows, plus the 10 left free above the first one.
        const float innerH = rows <= 3 ? view.height : kDayHeight * static_cast<float>(rows) + 10;
        scroll_view->setInnerContainerSize({view.width, innerH});
        // One cell loaded, the others copied from it.
        RefPtr<Node> dayTemplate = engine::LayoutLoader::createNode(kDayCell);
        // k counts days from 1 and is the key in sign_node and signLayout, while the record sits
        // at k - 1.
        for (int k = 1; dayTemplate && k <= n; ++k) {
            RefPtr<Node> cell = dayTemplate->clone();
            if (!cell) break;
            const json& entry = days[k - 1];
            // The cloned cell is a plain Node, so it is wrapped in a Widget that can take clicks
            // and is given the cell's size.
            auto holder = Widget::create();
            holder->setContentSize(cell->getContentSize());
            holder->setName("day_" + std::to_string(k));
            holder->addChild(cell.get());
            // Row and column both count from 1: day 7 is row 2, column 2, and day 10 is row 2,
            // column 5, where the remainder is 0.
            const int r = (k + 4) / 5;
            const int c = k % 5 == 0 ? 5 : k % 5;
            holder->setAnchorPoint({0, 1});
            // The anchor is the top left corner and y grows upwards, so rows go down from innerH.
            // Day 7 lands at x = 10 + kDayWidth, y = innerH - 10 - kDayHeight.
            holder->setPosition(10 + static_cast<float>(c - 1) * kDayWidth, innerH - 10 - static_cast<float>(r - 1) * kDayHeight);
            scroll_view->getInnerContainer()->addChild(holder.get());
            if (auto* label = engine::seekChild<engine::ui::Text>(cell.get(), "Text_1"))
                label->setString("第" + std::to_string(JsonMsg_int(entry, "day").value_or(k)) + "天");
            Node* node = engine::seekChild(cell.get(), "Node_1");
            for (const char* mark : {"buqian", "gou", "vip"})
                if (Node* m = node ? engine::seekChild(node, mark) : nullptr) m->setVisible(false);
            const json& awards = listOf(entry, "awards");
            // The last award stands for the day. A day without awards gives an empty object, whose
            // id reads as 0 and whose count reads as 1.
            const json award = awards.empty() ? json::object() : awards.back();
            const long long itemID = JsonMsg_int(award, "id").value_or(0);
            // The tag carries the item id to showChangeDataOfSign, which opens the item's tip from
            // it. The clamp keeps the id within int.
            holder->setTag(static_cast<int>(std::clamp<long long>(itemID, 0, INT_MAX)));
            if (const auto* record = itemOf(itemID); record && node) {
                if (auto* q = engine::seekChild<engine::ui::ImageView>(node, "itemQ"))
                    q->loadTexture(Widget_ItemIcon::getEquipQualityTexturePath(record->getQuality()),
                                   engine::ui::TextureResType::Plist);
                if (auto* icon = engine::seekChild<engine::ui::ImageView>(node, "itemIcon_1"))
                    icon->loadTexture(Widget_ItemIcon::getEquipIconTexturePath(record->getPicID()),
                                      engine::ui::TextureResType::Plist);
            }
            if (auto* count = node ? engine::seekChild<engine::ui::Text>(node, "Text_2") : nullptr) {
                const long long num = JsonMsg_int(award, "num").value_or(1);
                // A count of one is not written out, and a missing num is taken as one.
                count->setVisible(num != 1);
                count->setString(game_convertCount(num));
            }
            // The mere presence of viplv shows the mark. The numbered sprite is added only below
            // 10: 3 looks for "signin_vip_3.png".
            if (const auto vip = JsonMsg_int(award, "viplv")) {
                if (*vip < 10)
                    if (Node* at = engine::seekChild(cell.get(), "Node_12"))
                        if (auto sprite = engine::ui::Sprite::createWithSpriteFrameName("signin_vip_" + std::to_string(*vip) + ".png"))
                            at->addChild(sprite.get());
                if (Node* m = node ? engine::seekChild(node, "vip") : nullptr) m->setVisible(true);
            }
            // node may be null here; showChangeDataOfSign skips such a day. The holder is owned by
            // the scroll view's container, and the map only points at it.
            sign_node[k] = node;
            signLayout[k] = holder.get();
        }
        scroll_view->jumpToTop();
        // This is the container's y at the top, not a height. It has to be read after jumpToTop,
        // since scrollFor measures from it.
        scrollInnerH = scroll_view->getInnerContainerPosition().y;
    }

    const json& rows = listOf(base, "totalsign");
    RefPtr<Node> totalTemplate = rows.empty() ? nullptr : engine::LayoutLoader::createNode(kTotalCell);
    for (std::size_t k = 0; totals && totalTemplate && k < rows.size() && k < kTotalsMax; ++k) {
        RefPtr<Node> cell = totalTemplate->clone();
        if (!cell) break;
        auto holder = Widget::create();
        holder->setContentSize(cell->getContentSize());
        holder->addChild(cell.get());
        Node* mark = engine::seekChild(cell.get(), "node_ylq");
        if (mark) mark->setVisible(false);
        // Kept even when null, so that row r stays at index r - 1 for showTotalMark.
        node_ylq.push_back(mark);
        const json& awards = listOf(rows[k], "awards");
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            Node* slot = engine::seekChild(cell.get(), "Node_" + n);
            // A place without an award gets a null value, whose id reads as 0. The slot shows only
            // when itemOf returns a record.
            const json award = i <= static_cast<int>(awards.size()) ? awards[i - 1] : json();
            const auto* record = itemOf(JsonMsg_int(award, "id").value_or(0));
            if (slot) slot->setVisible(record != nullptr);
            if (!slot || !record) continue;
            const long long id = JsonMsg_int(award, "id").value_or(0);
            if (auto* q = engine::seekChild<engine::ui::ImageView>(slot, "itemQ_" + n)) {
                q->loadTexture(Widget_ItemIcon::getEquipQualityTexturePath(record->getQuality()),
                               engine::ui::TextureResType::Plist);
                q->setTouchEnabled(true);
                q->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
            }
            if (auto* icon = engine::seekChild<engine::ui::ImageView>(slot, "Sprite_" + n))
                icon->loadTexture(Widget_ItemIcon::getEquipIconTexturePath(record->getPicID()),
                                  engine::ui::TextureResType::Plist);
            if (auto* count = engine::seekChild<engine::ui::Text>(slot, "text_" + n)) {
                const long long num = JsonMsg_int(award, "num").value_or(1);
                count->setVisible(num != 1);
                count->setString(game_convertCount(num));
            }
        }
        if (auto* times = engine::seekChild<engine::ui::Text>(cell.get(), "Text_2")) {
            // The field may be text or a number: "5" and 5 both show as 5, and anything else
            // leaves the text empty.
            const json t = rows[k].is_object() ? rows[k].value("times", json()) : json();
            times->setString(t.is_string() ? t.get<std::string>() : t.is_number() ? t.dump() : "");
        }
        totals->pushBackCustomItem(holder.get());
    }
    if (totals) totals->refreshView();
}

// Rows count from 1. A row that was not built, or has no mark, is ignored, so callers may pass a
// threshold's row without checking the list.
void AmazingRewardView::showTotalMark(long long row)
{
    if (row >= 1 && row <= static_cast<long long>(node_ylq.size()) && node_ylq[row - 1]) node_ylq[row - 1]->setVisible(true);
}

void AmazingRewardView::runActionSeledSignDay(int day)
{
    auto it = signLayout.find(day);
    if (it == signLayout.end()) return;
    RefPtr<Node> frame = engine::LayoutLoader::createNode(kSignHighlight);
    if (!frame) return;
    frame->setPosition(41, 52);
    // Drawn above the cell's content by its order of 100. The tag is how the next change finds
    // this frame and removes it.
    it->second->addChild(frame.get(), 100, kHighlightTag);
    if (auto timeline = engine::LayoutLoader::createTimeline(kSignHighlight)) {
        // The timeline is attached to the frame before it is played, as it animates the node it
        // runs on.
        frame->runAction(timeline.get());
        if (timeline->hasAnimation("animation0")) timeline->play("animation0", true);
    }
}

// Applies one change record to the cells already built. It sets looks, touch and listeners for
// each day anew, so it can run again after each sign or make-up.
void AmazingRewardView::showChangeDataOfSign(const json& change)
{
    if (seledIndex_ != MODULE_ID_SIGN || !contentOf(MODULE_ID_SIGN)) return;
    const long long raw = JsonMsg_int(change, "signflag").value_or(0);
    // A negative value counts as no days signed, and the unsigned type keeps the shifts below well
    // defined.
    const std::uint64_t flag = raw > 0 ? static_cast<std::uint64_t>(raw) : 0;
    // Bit d stands for day d and bit 0 is not used: a flag of 6, binary 110, means days 1 and 2
    // are signed.
    auto isSigned = [flag](int d) { return d >= 1 && d <= kDaysMax && ((flag >> d) & 1u) != 0; };
    int count = 0;
    for (int d = 1; d <= kDaysMax; ++d) count += isSigned(d) ? 1 : 0;
    if (totalSignDay) {
        totalSignDay->setString(std::to_string(count));
        totalSignDay->setVisible(true);
    }
    // Each threshold reached marks its row: with 7 signed days 2, 5 and 7 are met, so rows 1 to 3
    // are marked.
    for (std::size_t r = 0; r < std::size(kTotalThresholds); ++r)
        if (count >= kTotalThresholds[r]) showTotalMark(static_cast<long long>(r) + 1);
    if (curmonth_text) {
        curmonth_text->setString(PublicTable(JsonMsg_int(change, "curmonth").value_or(0)) + "月签到");
        curmonth_text->setVisible(true);
    }
    // The loop below counts the missed days again, so the old sum must go first or it would grow
    // with each change.
    buqian_num_ = 0;
    // Has to come before highlightedDay_ is reset, because the old day is the only way to the cell
    // that carries the frame.
    if (highlightedDay_)
        if (auto it = signLayout.find(*highlightedDay_); it != signLayout.end())
            if (Node* old = it->second->getChildByTag(kHighlightTag)) old->removeFromParent();
    const long long curday = JsonMsg_int(change, "curday").value_or(0);
    const bool haveSign = JsonMsg_int(change, "havesign").value_or(0) != 0;
    highlightedDay_.reset();
    // Finds the earliest day up to today that is not signed: with today 5 and days 1, 2 and 4
    // signed it is day 3.
    for (int d = 1; d <= curday && d <= kDaysMax; ++d)
        if (!isSigned(d)) {
            highlightedDay_ = d;
            break;
        }
    const long long daycount = std::clamp<long long>(JsonMsg_int(change, "daycount").value_or(0), 0, kDaysMax);
    for (int i = 1; i <= daycount; ++i) {
        auto cell = signLayout.find(i);
        Node* node = sign_node.count(i) ? sign_node[i] : nullptr;
        // The record may name more days than were built; a day without a cell or node is left
        // alone.
        if (cell == signLayout.end() || !node) continue;
        Widget* holder = cell->second;
        for (const char* mark : {"buqian", "gou"})
            if (Node* m = engine::seekChild(node, mark)) m->setVisible(false);
        // Called with false as well as true, because a cell may still be gray from an earlier
        // change.
        auto pieces = [node](bool gray) {
            for (const char* name : {"vip", "itemQ", "itemIcon_1"})
                if (Node* piece = engine::seekChild(node, name)) engine::ui::setGrayInTree(piece, gray);
        };
        // A signed day has its touch switched off below, so it is switched on again before the
        // state is chosen.
        holder->setTouchEnabled(true);
        // With today 5, days 1, 2 and 4 signed and no sign made yet, day 3 takes the sign and day
        // 5 is a make-up, so buqian_num_ ends at 1. Once havesign is set both are make-ups and it
        // ends at 2.
        if (i <= curday && highlightedDay_ == i && !haveSign) {
            runActionSeledSignDay(i);
            pieces(false);
            holder->addClickEventListener([](engine::Ref*) { sendSign(REWARD_FUNCTION_ID::Get_Reward); });
            if (scroll_view) {
                const int rows = static_cast<int>((daycount + 4) / 5);
                // Scrolls by grid row, not by day: day 12 is in row 3, and a month of 31 days has
                // 7 rows.
                const float y = scrollFor((i + 4) / 5, rows, scrollInnerH, kDayHeight);
                scroll_view->setInnerContainerPosition({scroll_view->getInnerContainerPosition().x, y});
            }
        } else if (i <= curday) {
            pieces(true);
            if (!isSigned(i)) {
                if (Node* m = engine::seekChild(node, "buqian")) m->setVisible(true);
                holder->addClickEventListener([this, i](engine::Ref*) { showReTroactiveTips(i); });
                ++buqian_num_;
            } else {
                if (Node* m = engine::seekChild(node, "gou")) m->setVisible(true);
                // A signed day has nothing left to offer, so its cell stops taking touches.
                holder->setTouchEnabled(false);
            }
        } else {
            pieces(false);
            // A day still to come only shows its item, using the id stored as the tag when the
            // cell was built.
            const long long itemID = holder->getTag();
            holder->addClickEventListener(
                [itemID](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(itemID, true); });
        }
    }
}

// The price appears only in the text; the request carries the day alone.
void AmazingRewardView::showReTroactiveTips(int day)
{
    confirm("是否花费" + std::to_string(needyb_) + "元宝补签一次？",
            [day] { sendSign(REWARD_FUNCTION_ID::Get_Config_Or_ReTroactive, {{"day", day}}); });
}

void AmazingRewardView::showyjqdRemindTips()
{
    // With no missed day counted there is no price to confirm, so the request goes out without a
    // prompt.
    if (buqian_num_ == 0) {
        sendSign(REWARD_FUNCTION_ID::One_Key_ReTroactive);
        return;
    }
    // The product is formed in long long: 3 missed days at a price of 10 ask for 30.
    confirm("是否花费" + std::to_string(static_cast<long long>(buqian_num_) * needyb_) + "元宝补签全部？",
            [] { sendSign(REWARD_FUNCTION_ID::One_Key_ReTroactive); });
}
