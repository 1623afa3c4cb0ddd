/*
 * Lists the VIP levels and shows the privileges and welfare pack of one level at a time. The level
 * rows come from the config cache or the server and fill the list, the markers and the run state;
 * the change record then brings the player's level, recharge total and pack states. The rows must
 * come first, since a change record is ignored while there are no markers. The first record of an
 * opening selects the next level and scrolls towards it, and from then on taps decide through
 * select.
 */
#include "src/app/views/recharge/VipView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/recharge/ItemSlot.h"
#include "src/app/views/recharge/VipDigits.h"

#include <algorithm>
#include <map>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/recharge/VipView", [] {});

// Kept for the whole run, across openings.
struct RunState {
    // Merged from each change record, so a level that the latest record leaves out keeps its
    // earlier state.
    std::map<int, int> packStates;          // level -> BtnState
    std::map<int, long long> requiredRecharge; // level -> yuan
    std::map<int, long long> packPrice;      // level -> ingots
};
RunState& run()
{
    static RunState state;
    return state;
}

// Reset at every closing.
struct OpenState {
    // Stands in until showRows replaces it with the number of rows.
    int topLevel = recharge::kTopVipLevel;
    int selected = 1;
    // While true, the next usable change record may choose the level and scroll the list; later
    // ones leave the player's choice alone.
    bool awaitingFirstRecord = true;
};
OpenState& opened()
{
    // The state is static and outlives the view, which is why onExit has to reset it.
    static OpenState state;
    return state;
}

// The cache key of one level's awards, written by showRows and read by showPack; level 3 gives
// "vip_level_3".
std::string levelKey(int level)
{
    return "vip_level_" + std::to_string(level);
}
} // namespace

RefPtr<VipView> VipView::create()
{
    return engine::createNode<VipView>();
}

bool VipView::init()
{
    if (!Layer::init()) return false;
    setName("VipView");
    return true;
}

int VipView::selectedLevel() const
{
    return opened().selected;
}

int VipView::topLevel() const
{
    return opened().topLevel;
}

// With currentY at -400 and rows of 56, level 5 gives -400 + 2 * 56 = -288. Level 12, the last one
// moved by rows, goes up 9 rows, or 504.
float VipView::scrolledY(int selected, float currentY, float rowHeight)
{
    if (selected <= 3) return currentY;
    if (selected <= 12) return currentY + (selected - 3) * rowHeight;
    return 0;
}

void VipView::onEnter()
{
    Layer::onEnter();
    if (!enterPanel(ModuleID::MODULE_ID_VIP)) return;
    // Entering again with the same node neither builds the layout twice nor repeats the requests.
    if (!built_) {
        build();
        if (GameConfCache_isExist(kBaseCacheKey))
            showRows(g_gameConfCache[kBaseCacheKey]);
        else
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_VIP, VIP_FUNCID::VIP_BASE_INFO);
        // Sent after the rows have been shown or asked for, because showChangeRecord needs the
        // markers that showRows creates.
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_VIP, VIP_FUNCID::VIP_CHANGE_INFO);
    }
}

void VipView::onExit()
{
    exitPanel();
    // Without this the next opening would take its first record for a later one and would not
    // select the player's next level.
    opened() = OpenState{};
    Layer::onExit();
}

void VipView::build()
{
    built_ = true;
    layout_ = loadPanelLayout(kLayout);
    if (!layout_) return;
    // The panel node is stretched to the visible area, whatever size the layout gives it.
    if (Node* panel = engine::childOf(layout_, "panel"))
        panel->setContentSize(engine::Director::getInstance()->getVisibleSize());
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(layout_, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    if (auto* recharge = engine::seekChild<engine::ui::Widget>(layout_, "btn_ljcz"))
        recharge->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                          {{"isCloseOtherDlg", true}, {"panelID", PanelID::RechargePanel}});
        });
    buy_ = engine::seekChild<engine::ui::Button>(layout_, "btn_lqjl");
    if (buy_) buy_->addClickEventListener([this](engine::Ref*) { buyPack(); });
    bar_ = engine::seekChild<engine::ui::LoadingBar>(layout_, "LoadingBar_1");
    // The list, the privileges area and the pack all sit inside Node_3. Without it the three
    // pointers stay null, and the methods that use them check for that.
    if (Node* block = engine::seekChild(layout_, "Node_3")) {
        list_ = engine::seekChild<engine::ui::ListView>(block, "list_vip");
        area_ = engine::seekChild(block, "layout");
        pack_ = block;
    }
    if (list_) {
        list_->setScrollBarEnabled(false);
        list_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            if (type != engine::ui::ListView::EventType::OnSelectedItemEnd) return;
            // The level is read from the row's tag, not its index: the two differ as soon as
            // showRows skips a row.
            engine::ui::Widget* item = list_->getItem(list_->getCurSelectedIndex());
            if (item) select(item->getTag());
        });
    }
}

void VipView::onModuleReply(int funcId, const json& data)
{
    if (funcId == VIP_FUNCID::VIP_BASE_INFO) {
        if (!data.is_array()) return;
        // Cached before the rows are shown, because showPrivileges looks its row up in the cache
        // and is not handed the data.
        g_gameConfCache[kBaseCacheKey] = data;
        showRows(data);
    } else if (funcId == VIP_FUNCID::VIP_CHANGE_INFO) {
        showChangeRecord(data);
    }
}

void VipView::showRows(const json& rows)
{
    if (!list_ || !rows.is_array()) return;
    list_->removeAllItems();
    // The markers are raw pointers into the rows just removed, so they have to go at the same
    // time.
    markers_.clear();
    // cellRoot owns the template and must live until the loop has made its last clone.
    RefPtr<Node> cellRoot = engine::LayoutLoader::createNode(kCellLayout);
    Node* templ = cellRoot ? engine::childOf(cellRoot.get(), "layout") : nullptr;
    // The top level is the row count, which assumes levels that run from 1 without gaps.
    opened().topLevel = static_cast<int>(rows.size());
    for (const json& row : rows) {
        const auto level = JsonMsg_int(row, "viplv");
        // The level becomes an index into markers_ and is drawn with at most two digits, hence the
        // range of 1 to 99.
        if (!level || *level < 1 || *level > 99) {
            engine::logWarn("VipView: a VIP row without a usable level; skipped");
            continue;
        }
        const int lv = static_cast<int>(*level);
        // Awards, required recharge and price are stored before the cell is cloned, so the pack
        // and the progress have their data even when no cell can be made.
        g_gameConfCache[levelKey(lv)] = row.value("awards", json::array());
        run().requiredRecharge[lv] = JsonMsg_int(row, "recharge").value_or(0);
        run().packPrice[lv] = JsonMsg_int(row, "needyb").value_or(0);
        RefPtr<Node> copy = templ ? templ->clone() : nullptr;
        auto* cell = dynamic_cast<engine::ui::Widget*>(copy.get());
        if (!cell) continue;
        cell->setTag(lv);
        if (auto* label = engine::seekChild<engine::ui::Text>(cell, "text_vipLv"))
            label->setString("VIP " + std::to_string(lv));
        Node* marker = engine::seekChild(cell, "img_2");
        if (marker) marker->setVisible(false);
        // Rows may come in any order: if level 5 is first, the vector grows to five entries and
        // levels 1 to 4 stay null until their rows arrive.
        if (static_cast<int>(markers_.size()) < lv) markers_.resize(lv, nullptr);
        markers_[lv - 1] = marker;
        list_->pushBackCustomItem(cell);
    }
    list_->refreshView();
    list_->setScrollBarEnabled(false);
}

// Applies a change record in two stages. The pack states, the amount still needed and the current
// level's digits are updated each time; the selection, bar and scroll are set only by the first
// record of an opening.
void VipView::showChangeRecord(const json& record)
{
    if (!record.is_object() || markers_.empty()) return;
    const json flags = record.value("btnflags", json());
    if (flags.is_array())
        for (const json& f : flags) {
            const auto id = JsonMsg_int(f, "id");
            const auto flag = JsonMsg_int(f, "btnflag");
            // An entry counts only when it has both an id and a flag; otherwise the stored state
            // stands.
            if (id && flag) run().packStates[tolv::clampInt(*id)] = tolv::clampInt(*flag);
        }
    const int level = tolv::clampInt(JsonMsg_int(record, "viplv").value_or(0));
    const long long total = JsonMsg_int(record, "totalrecharge").value_or(0);
    const int top = opened().topLevel;
    Node* progress = layout_ ? engine::seekChild(layout_, "Node_2") : nullptr;
    Node* needBlock = layout_ ? engine::seekChild(layout_, "Node_4") : nullptr;
    // With a total of 300 and 500 required for the next level, the text asks for 200 more. At the
    // top level there is no next requirement to look up.
    if (level < top && needBlock)
        if (auto* label = engine::seekChild<engine::ui::Text>(needBlock, "Text_1"))
            label->setString("再充值" + std::to_string(run().requiredRecharge[level + 1] - total) + "元即可成为  ");
    if (progress) recharge::showVipDigits(engine::childOf(progress, "Node_1"), level);
    // A later record, such as one after a purchase, redraws the shown pack so that its button
    // follows the new state.
    if (!opened().awaitingFirstRecord) {
        if (packLevel_) showPack(packLevel_);
        return;
    }
    opened().awaitingFirstRecord = false;
    // A player at level 4 of 15 gets level 5 selected; one at 15 stays on 15, and the block with
    // the needed amount is hidden.
    const int next = level >= top ? top : level + 1;
    if (level >= top && needBlock) needBlock->setVisible(false);
    opened().selected = next;
    for (std::size_t k = 0; k < markers_.size(); ++k)
        if (markers_[k]) markers_[k]->setVisible(static_cast<int>(k) + 1 == next);
    // The bar measures the whole recharge total against the next requirement, not the part since
    // the current level: 300 of 500 fills 60 percent.
    if (bar_) bar_->setPercent(recharge::progressPercent(static_cast<double>(total),
                                                         static_cast<double>(run().requiredRecharge[next])));
    showPack(next);
    if (progress) recharge::showVipDigits(engine::childOf(progress, "Node_2"), next);
    recharge::showVipDigits(needBlock, next);
    showPrivileges(next);
    if (list_) {
        list_->refreshView();
        // Only y is moved; x goes back as it was read.
        const engine::Vec2 at = list_->getInnerContainerPosition();
        list_->setInnerContainerPosition({at.x, scrolledY(next, at.y)});
    }
}

// Runs when a row is tapped. A tap on the selected level ends at once, without sound or redrawing.
void VipView::select(int level)
{
    if (level == opened().selected) return;
    playSound("sound/112.mp3");
    const int old = opened().selected;
    // The bounds are checked because the selection starts at 1 even with no rows, and an entry is
    // null for a level without a cell.
    if (old >= 1 && old <= static_cast<int>(markers_.size()) && markers_[old - 1]) markers_[old - 1]->setVisible(false);
    opened().selected = level;
    showPrivileges(level);
    showPack(level);
    if (level >= 1 && level <= static_cast<int>(markers_.size()) && markers_[level - 1])
        markers_[level - 1]->setVisible(true);
}

// Replaces the picture and the description with those of the given level, both looked up in the
// cached rows. An unknown level leaves the picture holder empty and the description blank.
void VipView::showPrivileges(int level)
{
    if (!area_) return;
    if (Node* picture = engine::childOf(area_, "Node_1")) {
        picture->removeAllChildren();
        const json rows = g_gameConfCache.value(kBaseCacheKey, json::array());
        for (const json& row : rows)
            if (JsonMsg_int(row, "viplv") == level)
                if (auto idx = JsonMsg_int(row, "picidx"))
                    if (auto image = engine::ui::Sprite::create("image/ui/Vip/vip_" + std::to_string(*idx) + ".png"))
                        picture->addChild(image.get());
    }
    // The label is found by its tag, so the area's other children, Node_1 among them, survive the
    // change.
    area_->removeChildByTag(kPrivilegeLabelTag);
    std::string desc;
    for (const json& row : g_gameConfCache.value(kBaseCacheKey, json::array()))
        if (JsonMsg_int(row, "viplv") == level) desc = JsonMsg_text(row, "Desc");
    const engine::Size size = area_->getContentSize();
    if (auto label = tolv::HTMLLabel::create(desc, {size.width - 20, size.height - 40}, 20)) {
        label->setTag(kPrivilegeLabelTag);
        label->setPosition(100, size.height - 60);
        area_->addChild(label.get());
    }
}

// Also records the level in packLevel_, which buyPack and later change records rely on.
void VipView::showPack(int level)
{
    packLevel_ = level;
    if (buy_) {
        // A level with no known state leaves the button as it was; find is used so that the lookup
        // adds no entry.
        auto state = run().packStates.find(level);
        if (state != run().packStates.end()) {
            const bool buyable = state->second == BtnState::STATUS_CAN_DRAW;
            buy_->setEnabled(buyable);
            buy_->setBright(true);
            buy_->setTitleText(buyable ? "可购买"
                               : state->second == BtnState::STATUS_HAVE_DRAW ? "已购买"
                                                                             : "不可购买");
        }
    }
    if (!pack_) return;
    if (auto* title = engine::seekChild<engine::ui::Text>(pack_, "text"))
        title->setString("VIP" + std::to_string(level) + "福利礼包");
    if (auto* price = engine::seekChild<engine::ui::Text>(pack_, "Text_2"))
        price->setString(std::to_string(run().packPrice[level]));
    const json awards = g_gameConfCache.value(levelKey(level), json::array());
    const recharge::SlotStyle style{{33, -36}, false, true};
    for (int k = 1; k <= kPackSlots; ++k) {
        Node* slot = engine::seekChild(pack_, "node_" + std::to_string(k));
        if (!slot) continue;
        slot->removeAllChildren();
        slot->setVisible(true);
        // Slots are emptied before this check, so nothing lingers from the previous level: with
        // three awards, node_4 and node_5 end up blank.
        if (!awards.is_array() || static_cast<std::size_t>(k) > awards.size()) continue;
        const json& award = awards[k - 1];
        recharge::fillItemSlot(slot, tolv::clampInt(JsonMsg_int(award, "id").value_or(0)),
                               JsonMsg_int(award, "num").value_or(1), false, style);
    }
}

void VipView::buyPack()
{
    if (!packLevel_) return;
    playSound("sound/104.mp3");
    // The level is copied for the callback, which therefore needs neither the view nor its current
    // selection when the player confirms. The price is only displayed; the request carries the
    // level alone.
    const int level = packLevel_;
    messageBoxInfo info;
    info.text = "是否花费" + std::to_string(run().packPrice[level]) + "元宝购买VIP福利礼包";
    info.buttonsInfo = {
        {"取  消", nullptr},
        {"确  定",
         [level](const MessageBoxReply&) {
             JsonMsg_postToGameServer(ModuleID::MODULE_ID_VIP, VIP_FUNCID::VIP_GET_REWARD, {{"id", level}});
         }},
    };
    MessageBoxView::showMessageBoxView(std::move(info));
}
