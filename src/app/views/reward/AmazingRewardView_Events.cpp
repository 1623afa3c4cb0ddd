// VIP gift packs and the four recharge and spending events: each row goes from a
// go-recharge button to a claim button to the claimed mark as the change records say.
#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/reward/AmazingRewardView.h"

#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
using namespace ModuleID;

namespace {

// A value shown as it comes: a text as it is, a number in digits.
std::string shownAsItComes(const json& record, const char* key)
{
    // A key that is absent, or a record that is no object, yields null and so an empty text. The
    // is_object test comes first because value() throws on any other JSON type. The text "12" and
    // the number 12 both show as 12.
    const json v = record.is_object() ? record.value(key, json()) : json();
    return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
}

// Shared by the go-recharge buttons of the VIP rows and the event rows. It uses no view state, so
// the listeners that call it capture nothing.
void goRecharge()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"isCloseOtherDlg", true}, {"panelID", PanelID::RechargePanel}});
}

// What differs between the events on screen: showEventView writes the caption once,
// showEventChange appends the unit to each value that arrives.
struct EventTab {
    int moduleID;
    const char* caption;
    const char* unit;
};
// Finds the texts for an event module, or null for a module that is not one of the four. Both
// callers take null as the signal to do nothing.
const EventTab* eventTabOf(int moduleID)
{
    // Static, because the function hands out pointers into this table that are used after it
    // returns.
    static const EventTab kTabs[] = {
        {MODULE_ID_ACTIVITY_SINGLE_RECHARGE, "当前充值:", " 元"},
        {MODULE_ID_ACTIVITY_TOTAL_RECHARGE, "累计充值:", " 元"},
        {MODULE_ID_ACTIVITY_CONSUME_YB, "累计消耗元宝:", " 元宝"},
        {MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, "累计消耗元宝:", " 元宝"},
    };
    for (const EventTab& t : kTabs)
        if (t.moduleID == moduleID) return &t;
    return nullptr;
}
} // namespace

// Builds the VIP tab from a base record that is itself the array of packs. The rows start with no
// button showing; showVipChange later picks one for each row by its position, so the order of
// node_vipLv must stay that of the records.
void AmazingRewardView::showVipGiftBag(const json& base)
{
    Node* content = addContent(kVipLayout, MODULE_ID_VIP);
    if (!content) return;
    shownModule_ = MODULE_ID_VIP;
    // The vector holds raw pointers into row nodes, so it is emptied before any later exit; a
    // build that stops early then leaves no pointers from a former one.
    node_vipLv.clear();
    text_curRecharge = engine::seekChild<engine::ui::Text>(content, "text_recharge");
    auto* list = engine::seekChild<engine::ui::ListView>(content, "ListView_1");
    // rowTemplate points into this tree, so layout must stay in scope until the last row is
    // cloned.
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kVipRow);
    auto* rowTemplate = layout ? engine::childOf<Widget>(layout.get(), "layout") : nullptr;
    // By now the total's label is already stored, so showVipChange can still update it when the
    // list stays empty.
    if (!list || !rowTemplate || !base.is_array()) return;
    list->setScrollBarEnabled(false);
    for (std::size_t k = 0; k < base.size() && k < kRowsMax; ++k) {
        const json& pack = base[k];
        // The RefPtr keeps the clone alive through this pass, while row is only a plain pointer to
        // the same node.
        RefPtr<Node> made = rowTemplate->clone();
        auto* row = dynamic_cast<Widget*>(made.get());
        if (!row) continue;
        list->pushBackCustomItem(row);
        if (auto* name = engine::seekChild<engine::ui::Text>(row, "text_name")) name->setString(shownAsItComes(pack, "total"));
        if (auto* vip = engine::seekChild<engine::ui::Text>(row, "text_vip"))
            vip->setString("VIP" + std::to_string(JsonMsg_int(pack, "vip").value_or(0)));
        // A pack without a picidx gets no picture; one with 3 loads vip_reward_3.png.
        if (const auto pic = JsonMsg_int(pack, "picidx"))
            if (Node* at = engine::seekChild(row, "panel_pos")) {
                auto image = engine::ui::ImageView::create("image/ui/Vip/vip_reward_" + std::to_string(*pic) + ".png");
                // Child positions count from the parent's lower left corner, so half of its size
                // is the middle: a panel of 200 by 100 gives (100, 50).
                image->setPosition(at->getContentSize().width / 2, at->getContentSize().height / 2);
                at->addChild(image.get());
            }
        Node* buttons = engine::seekChild(row, "panel");
        const long long idx = JsonMsg_int(pack, "idx").value_or(0);
        // The base record doesn't say how far the player has got, so all three stay hidden until a
        // change record comes.
        for (const char* name : {"btn_lq", "btn_qw", "btn_ylq"})
            if (Node* b = buttons ? engine::seekChild(buttons, name) : nullptr) b->setVisible(false);
        // The idx is copied into the listener because the pack record need not outlive the build.
        // A tap only sends the request; the row itself changes when showVipChange gets a new flag.
        if (auto* claim = buttons ? engine::seekChild<Widget>(buttons, "btn_lq") : nullptr)
            claim->addClickEventListener([idx](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                JsonMsg_postToGameServer(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_GET_REWARD, {{"idx", idx}});
            });
        if (auto* go = buttons ? engine::seekChild<Widget>(buttons, "btn_qw") : nullptr)
            go->addClickEventListener([](engine::Ref*) { goRecharge(); });
        // Pushed even when the panel is null, so that entry k still belongs to row k;
        // showVipChange skips the nulls.
        node_vipLv.push_back(buttons);
        const json& awards = listOf(pack, "awards");
        auto* itemName = engine::seekChild<engine::ui::Text>(row, "text_itemName_1");
        // Slots are named from 1 and awards are indexed from 0, so node_1 takes awards[0]. With
        // six awards the first four are drawn.
        for (int j = 1; j <= kSlotsMax && j <= static_cast<int>(awards.size()); ++j) {
            if (Node* slot = engine::seekChild(row, "node_" + std::to_string(j))) {
                slot->setVisible(true);
                addRewardSlot(slot, awards[j - 1], true);
            }
            if (const auto* record = itemOf(JsonMsg_int(awards[j - 1], "id").value_or(0)); record && itemName) {
                itemName->setString(record->getName());
                // The colour table is asked for quality + 1, so quality 2 takes entry 3. When it
                // has no such entry the label keeps its colour.
                if (auto colour = EquipColor::at(record->getQuality() + 1)) itemName->setTextColor(*colour);
            }
        }
    }
    list->refreshView();
}

// Pairs flags with rows by position and ignores idx, unlike the event tabs.
void AmazingRewardView::showVipChange(const json& change)
{
    // The label and row pointers belong to the tab's content, so they may be touched only once
    // that content exists.
    if (!contentOf(MODULE_ID_VIP)) return;
    if (text_curRecharge) text_curRecharge->setString(shownAsItComes(change, "total") + "元");
    const json& flags = listOf(change, "flags");
    // Stops at the shorter of the two: 12 flags for 10 rows set 10 rows, and 8 flags leave the
    // last two as they were.
    for (std::size_t k = 0; k < flags.size() && k < node_vipLv.size(); ++k) {
        Node* buttons = node_vipLv[k];
        if (!buttons) continue;
        // Hiding all three first means at most one shows afterwards, and a flag outside the three
        // known states shows none.
        for (const char* name : {"btn_lq", "btn_qw", "btn_ylq"})
            if (Node* b = engine::seekChild(buttons, name)) b->setVisible(false);
        const long long flag = JsonMsg_int(flags[k], "flag").value_or(-1);
        const char* shown = flag == BtnState::STATUS_NOT_DRAW   ? "btn_qw"
                            : flag == BtnState::STATUS_CAN_DRAW ? "btn_lq"
                            : flag == BtnState::STATUS_HAVE_DRAW ? "btn_ylq"
                                                                 : nullptr;
        if (Node* b = shown ? engine::seekChild(buttons, shown) : nullptr) b->setVisible(true);
    }
}

// Builds any of the four event tabs from one layout; the module picks the texts and the entry of
// eventRows_ that showEventChange will look up later.
void AmazingRewardView::showEventView(const json& base, int moduleID)
{
    const EventTab* tab = eventTabOf(moduleID);
    Node* content = tab ? addContent(kEventLayout, moduleID) : nullptr;
    if (!content) return;
    shownModule_ = moduleID;
    // Creates the entry on the first build and reuses it after that, so the old button pointers
    // have to go before new rows are added. A reference into a std::map stays valid when other
    // entries are added.
    EventRows& table = eventRows_[moduleID];
    table.buttons.clear();
    if (auto* desc = engine::seekChild<engine::ui::Text>(content, "text_desc")) desc->setString(JsonMsg_text(base, "ruleDesc"));
    if (auto* time = engine::seekChild<engine::ui::Text>(content, "text_time")) time->setString(JsonMsg_text(base, "timeDesc"));
    auto* caption = engine::seekChild<engine::ui::Text>(content, "Text_3");
    table.value = engine::seekChild<engine::ui::Text>(content, "text_num");
    if (caption) {
        // The text is set before the width is read, since the value label is placed by where this
        // caption ends.
        caption->setString(tab->caption);
        if (table.value) {
            // The right edge of the caption, whatever its anchor: at x 100, width 120 and anchor
            // 0.5 it is 100 + 60 = 160, so the value starts at 165. Its own anchor of 0 makes
            // longer numbers grow to the right, away from the caption.
            const float end = caption->getPositionX() + caption->getContentSize().width * (1 - caption->getAnchorPoint().x);
            table.value->setAnchorPoint({0, caption->getAnchorPoint().y});
            table.value->setPosition(end + 5, caption->getPositionY());
        }
    }
    auto* list = engine::seekChild<engine::ui::ListView>(content, "list");
    // Without a list or a row template the tab still shows its descriptions, and its value still
    // follows the change records.
    if (!list || !eventRowTemplate_) return;
    list->setScrollBarEnabled(false);
    const json& entries = listOf(base, "entryList");
    for (std::size_t k = 0; k < entries.size() && k < kRowsMax; ++k) {
        const json& entry = entries[k];
        RefPtr<Node> made = eventRowTemplate_->clone();
        auto* row = dynamic_cast<Widget*>(made.get());
        if (!row) continue;
        list->pushBackCustomItem(row);
        if (auto* tip = engine::seekChild<engine::ui::Text>(row, "Text_1")) tip->setString(JsonMsg_text(entry, "tipInfo"));
        const long long idx = JsonMsg_int(entry, "idx").value_or(0);
        // Rows are keyed by the server's idx, not by position. If two entries carry the same idx,
        // the later row takes the place of the earlier one and alone follows the changes.
        auto& buttons = table.buttons[idx];
        // This order is a contract with showEventChange, where btnflag 1, 2 and 3 select these
        // three in turn. Until then they look as the template has them.
        buttons = {engine::seekChild(row, "btn_qwcz"), engine::seekChild(row, "btn_lq"), engine::seekChild(row, "btn_ylq")};
        if (auto* go = dynamic_cast<Widget*>(buttons[0])) go->addClickEventListener([](engine::Ref*) { goRecharge(); });
        if (auto* claim = dynamic_cast<Widget*>(buttons[1]))
            claim->addClickEventListener([moduleID, idx](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                JsonMsg_postToGameServer(moduleID, RECHARGE_ACTIVITY_FUNCID::RECHARGE_GETREWARD, {{"entryidx", idx}});
            });
        // Counts the awards drawn, not those read, so unknown items leave no gap: known, unknown,
        // known fills icon_1 and icon_2.
        int j = 0;
        for (const json& award : listOf(entry, "award")) {
            const long long id = JsonMsg_int(award, "id").value_or(0);
            const auto* record = itemOf(id);
            if (!record) continue; // an item the table lacks is left out
            if (++j > kSlotsMax) break;
            auto* frame = engine::seekChild<engine::ui::ImageView>(row, "icon_" + std::to_string(j));
            auto* icon = engine::seekChild<engine::ui::ImageView>(row, "item_" + std::to_string(j));
            if (frame) {
                frame->loadTexture(Widget_ItemIcon::getEquipQualityTexturePath(record->getQuality()), engine::ui::TextureResType::Plist);
                frame->setVisible(true);
                frame->setTouchEnabled(true);
                // The tap belongs to the frame, not to the icon; the id is copied since the award
                // record may be gone by then.
                frame->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
            }
            if (icon) {
                icon->loadTexture(Widget_ItemIcon::getEquipIconTexturePath(record->getPicID()), engine::ui::TextureResType::Plist);
                icon->setVisible(true);
                const long long num = JsonMsg_int(award, "num").value_or(1);
                // A missing num counts as 1 and gets no label, while 0 is shown.
                if (num != 1) {
                    auto count = engine::ui::Label::createWithTTF(game_convertCount(num), "fonts/msyh.ttf", 18);
                    // Anchored at its lower right corner, so a longer count grows to the left and
                    // keeps its right edge at x 96.
                    count->setAnchorPoint({1, 0});
                    count->setPosition(96, 20);
                    icon->addChild(count.get());
                }
            }
        }
    }
    list->refreshView();
}

// Updates the value and the buttons of one event, finding each row by idx, so the flags may come
// in any order or cover only some rows.
void AmazingRewardView::showEventChange(const json& change, int moduleID)
{
    const EventTab* tab = eventTabOf(moduleID);
    // Uses find rather than [], so a change that comes before the build adds no empty entry.
    auto it = eventRows_.find(moduleID);
    if (!tab || it == eventRows_.end() || !contentOf(moduleID)) return;
    if (it->second.value) it->second.value->setString(shownAsItComes(change, "value") + tab->unit);
    for (const json& entry : listOf(change, "btnflags")) {
        // An entry without idx must match no row. The default of 0 would not do, because
        // showEventView files rows without an idx under 0.
        auto row = it->second.buttons.find(JsonMsg_int(entry, "idx").value_or(LLONG_MIN));
        if (row == it->second.buttons.end()) continue;
        for (Node* b : row->second)
            if (b) b->setVisible(false);
        // Flags 1 to 3 map to array places 0 to 2, so 2 shows the claim button. A missing flag
        // becomes 0 and leaves all three hidden.
        const long long flag = JsonMsg_int(entry, "btnflag").value_or(0);
        if (flag >= 1 && flag <= 3 && row->second[flag - 1]) row->second[flag - 1]->setVisible(true);
    }
}
