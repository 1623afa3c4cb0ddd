/*
 * Shows the products in a two-column scrolling grid, with the VIP level and the progress to the
 * next one, and starts a purchase when a cell is tapped. Two inputs feed it, from the cache or
 * from replies: the product list, which builds cells_, and the change record, which brings the
 * purchase flags and the recharge still needed. They may arrive in either order, so the flags are
 * kept in flags_ and applied again after the list is rebuilt. Cells and flags are matched by index
 * alone, and that order must hold in both. A tap goes through onCellTap, which checks the flag, to
 * buy.
 */
#include "src/app/views/recharge/RechargeView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/ServerParametor.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/models/IAPManagerModel.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainView_IAP.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/recharge/VipDigits.h"

#include <cmath>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/recharge/RechargeView", [] {});

// Read afresh from the player model at each call; 0 while there is no player.
int vipLevel()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getVipLevel() : 0;
}

// A number field as the record gives it (a whole number or a decimal); none otherwise.
std::optional<double> numberOf(const json& record, const char* key)
{
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    // A number sent as a string counts as missing here.
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Yuan as the record has them: "6", "6.5".
std::string yuanText(const json& record, const char* key)
{
    auto value = numberOf(record, key);
    if (!value) return "0";
    // A whole value is turned into an integer first, because 6.0 would be dumped as "6.0" rather
    // than "6"; 6.5 goes through as it is.
    json shown = *value == std::floor(*value) ? json(static_cast<long long>(*value)) : json(*value);
    return shown.dump();
}
} // namespace

RefPtr<RechargeView> RechargeView::create()
{
    return engine::createNode<RechargeView>();
}

bool RechargeView::init()
{
    if (!Layer::init()) return false;
    setName("RechargeView");
    return true;
}

void RechargeView::onEnter()
{
    Layer::onEnter();
    // The listeners are needed at every entry, the building and the requests only at the first,
    // hence enterPanel before the built_ test.
    if (!enterPanel(ModuleID::MODULE_ID_RECHARGE) || built_) return;
    build();
    const MainPlayerModelEx* cache = MainPlayerModelEx::getInstance();
    if (cache && !cache->getRechargeConfigInfo().is_null())
        showRechargeList(cache->getRechargeConfigInfo());
    else
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CONFIG);
    // Shown after the list, so that the cells its flags apply to are there if the list was cached.
    // The cached record only fills the wait: a fresh one is requested in either case.
    if (cache && !cache->getRechargeChangeInfo().is_null()) showChangeRecord(cache->getRechargeChangeInfo());
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_RECHARGE, RECHARGE_FUNCID::RECHARGE_CHANGE);
}

void RechargeView::onExit()
{
    exitPanel();
    Layer::onExit();
}

void RechargeView::build()
{
    // Set even if the layout then fails to load, so a later entry does not build again; grid_ and
    // the other pointers keep their initial values in that case.
    built_ = true;
    layout_ = loadPanelLayout(kLayout);
    if (!layout_) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (Node* panel = engine::childOf(layout_, "panel"))
        panel->setContentSize({visible.width + 200, visible.height + 200});

    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(layout_, "Button_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    if (auto* privileges = engine::seekChild<engine::ui::Widget>(layout_, "Button_ck"))
        privileges->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::VIPPanel}});
            // Comes last, since the panel may be destroyed once close() returns.
            close();
        });
    grid_ = engine::seekChild<engine::ui::ScrollView>(layout_, "ScrollView_1");
    if (grid_) grid_->setScrollBarEnabled(false);
    bar_ = engine::seekChild<engine::ui::LoadingBar>(layout_, "LoadingBar_1");
    vipNow_ = engine::seekChild(layout_, "Node_1");
    vipNext_ = engine::seekChild(layout_, "Node_2");
    needBlock_ = engine::seekChild(layout_, "Node_9");
    // Looked up inside Node_9, so these two are hidden along with it at the top level.
    vipTo_ = needBlock_ ? engine::seekChild(needBlock_, "Node_10") : nullptr;
    needText_ = needBlock_ ? engine::seekChild<engine::ui::Text>(needBlock_, "text_needRecharge") : nullptr;
    // A stand-by amount until a change record brings the player's own needrecharge.
    if (needText_) needText_->setString("再充值" + std::to_string(kFixedNeed) + "元可成为");
    if (bar_) bar_->setPercent(0);
    showVipBlock(vipLevel());
}

void RechargeView::showVipBlock(int level)
{
    recharge::showVipDigits(vipNow_, level);
    // At the top level there is no next one: the block with the missing amount is hidden and the
    // second number repeats the top level. Below it, level 3 for instance, both target numbers
    // show 4.
    const bool top = level >= recharge::kTopVipLevel;
    if (needBlock_) needBlock_->setVisible(!top);
    if (top) {
        recharge::showVipDigits(vipNext_, recharge::kTopVipLevel);
        return;
    }
    recharge::showVipDigits(vipTo_, level + 1);
    recharge::showVipDigits(vipNext_, level + 1);
}

void RechargeView::onModuleReply(int funcId, const json& data)
{
    if (funcId == RECHARGE_FUNCID::RECHARGE_CONFIG)
        showRechargeList(data);
    else if (funcId == RECHARGE_FUNCID::RECHARGE_CHANGE)
        showChangeRecord(data);
}

void RechargeView::showRechargeList(const json& list)
{
    if (!grid_) return;
    // Anything but a list leaves the cells already shown in place.
    if (!list.is_array()) {
        engine::logWarn("RechargeView: the recharge list is not a list");
        return;
    }
    grid_->removeAllChildren();
    // cells_ refers to nodes just removed from the grid, so the two are emptied together. If the
    // cell layout is missing, both stay empty and change records find no cell to mark.
    cells_.clear();
    RefPtr<Node> cellRoot = engine::LayoutLoader::createNode(kCellLayout);
    Node* templ = cellRoot ? engine::childOf(cellRoot.get(), "panel") : nullptr;
    if (!templ) return;
    const int n = static_cast<int>(list.size());
    // The inner container is never lower than the view, so short lists stand at its top.
    const float innerHeight = std::max(grid_->getContentSize().height, ((n + 1) / 2) * kCellHeight);
    // Two products share a row and an odd one takes a row of its own: 5 products give (5 + 1) / 2
    // = 3 rows.
    grid_->setInnerContainerSize({grid_->getContentSize().width, innerHeight});
    auto* frames = engine::ui::SpriteFrameCache::getInstance();
    for (int k = 1; k <= n; ++k) {
        const json& record = list[k - 1];
        if (!record.is_object()) {
            engine::logWarn("RechargeView: product ", k, " is not a record; skipped");
            // An empty entry holds the place, so that later products keep the index of their flag.
            // The grid leaves a gap there too, because k still counts it.
            cells_.push_back({});
            continue;
        }
        RefPtr<Node> cell = templ->clone();
        // Odd k stands left, even k right, and y is measured down from the top of the inner
        // container: k = 5 is in row (5 + 1) / 2 = 3, on the left, three cell heights below the
        // top.
        cell->setPosition(k % 2 == 1 ? kLeftX : kRightX, innerHeight - ((k + 1) / 2) * kCellHeight);
        grid_->addChild(cell.get());
        if (auto* icon = engine::seekChild<engine::ui::ImageView>(cell.get(), "yb_icon")) {
            const std::string frame = "icon_" + std::to_string(JsonMsg_int(record, "idx").value_or(0)) + ".png";
            // An idx with no frame of its own in the cache falls back to icon_8.png.
            icon->loadTexture(frames->isSpriteFrameExist(frame) ? frame : "icon_8.png",
                              engine::ui::TextureResType::Plist);
            const int itemId = tolv::clampInt(JsonMsg_int(record, "itemid").value_or(0));
            if (const auto* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemId)) {
                // For an item in the table the quality frame and then the picture are laid over
                // the icon. They are children of the cell, so they take the icon's position.
                for (const std::string& picture : {Widget_ItemIcon::getEquipQualityTexturePath(item->getQuality()),
                                                   Widget_ItemIcon::getEquipIconTexturePath(item->getPicID())}) {
                    auto over = engine::ui::ImageView::create(picture);
                    over->setPosition(icon->getPosition());
                    cell->addChild(over.get());
                }
            }
        }
        if (auto* money = engine::seekChild<engine::ui::Text>(cell.get(), "text_money"))
            money->setString(yuanText(record, "needrmb") + "元");
        if (auto* name = engine::seekChild<engine::ui::Text>(cell.get(), "text_ybNum"))
            name->setString(JsonMsg_text(record, "name"));
        Cell kept{cell.get(), engine::seekChild(cell.get(), "node"),
                  engine::seekChild<engine::ui::Text>(cell.get(), "text_des"), record};
        if (kept.des) kept.des->setString(JsonMsg_text(record, "desp"));
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(cell.get())) {
            // The index the entry is about to get, taken before the push_back below; the handler
            // finds the record through it.
            const std::size_t index = cells_.size();
            widget->addClickEventListener([this, index](engine::Ref*) { onCellTap(index); });
        }
        cells_.push_back(kept);
    }
    // Flags that came before this list, or belonged to the replaced cells, are applied to the new
    // ones. The record made here has no recharge amounts, so the VIP block and the bar stay
    // untouched.
    if (flags_.is_array()) showChangeRecord({{"flags", flags_}});
}

void RechargeView::showChangeRecord(const json& record)
{
    if (!record.is_object()) return;
    // A record may carry only some of the fields; what it lacks keeps its present display.
    if (needText_ && record.contains("needrecharge"))
        needText_->setString("再充值" + yuanText(record, "needrecharge") + "元可成为");
    const json flags = record.value("flags", json());
    if (flags.is_array()) {
        // Kept for onCellTap and for the next rebuild of the list, even if there are no cells yet.
        flags_ = flags;
        // The list and the flags come from separate replies and may differ in length; only indices
        // present in both are marked.
        for (std::size_t k = 0; k < flags.size() && k < cells_.size(); ++k) {
            Cell& cell = cells_[k];
            if (!cell.node) continue;
            const auto flag = JsonMsg_int(flags[k], "flag");
            // Flag 1 shows the marker and replaces the description with the one-time bonus offer,
            // built from present and presentid; a bonus item missing from the table is named by a
            // general word.
            if (flag == 1) {
                if (cell.marker) cell.marker->setVisible(true);
                const int bonusId = tolv::clampInt(JsonMsg_int(cell.record, "presentid").value_or(0));
                const auto* bonus = tolv::LocalDataManager::getInstance()->lookupItemInfo(bonusId);
                if (cell.des)
                    cell.des->setString("限购一次，可额外获得" + yuanText(cell.record, "present") +
                                        (bonus ? bonus->getName() : std::string("奖励")));
            } else if (flag == 0 || flag == 2) {
                // The product's own description is put back, because an earlier record may have
                // replaced it with the bonus offer. Other flag values leave the cell as it is.
                if (cell.marker) cell.marker->setVisible(false);
                if (cell.des) cell.des->setString(JsonMsg_text(cell.record, "desp"));
            }
        }
    }
    // A record with flags only ends here, so the bar is not reset by amounts it does not carry.
    if (!record.contains("needrecharge") && !record.contains("nextviprecharge")) return;
    // The level comes from the player model, not from the record.
    const int level = vipLevel();
    showVipBlock(level);
    if (!bar_) return;
    if (level >= recharge::kTopVipLevel) {
        bar_->setPercent(100);
        return;
    }
    const double next = numberOf(record, "nextviprecharge").value_or(0);
    const double need = numberOf(record, "needrecharge").value_or(0);
    // The bar shows what has been reached, not what is missing: next 100 with need 30 passes 70 of
    // 100.
    bar_->setPercent(recharge::progressPercent(next - need, next));
}

void RechargeView::onCellTap(std::size_t index)
{
    // Until a change record has brought flags, taps do nothing; nor do they for a product beyond
    // the end of the flags.
    if (index >= cells_.size() || !flags_.is_array() || index >= flags_.size()) return;
    const auto flag = JsonMsg_int(flags_[index], "flag");
    if (!flag) return;
    // Flag 2 stops at a tip saying the item is already bought; any other number goes on to the
    // purchase.
    if (*flag == 2) {
        auto tip = tolv::LM_TipInfo::create();
        tip->setText("该物品已购买");
        tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
        return;
    }
    buy(cells_[index].record);
}

void RechargeView::buy(const json& record)
{
    const long long itemId = JsonMsg_int(record, "itemid").value_or(0);
    // The product table is keyed by the item id as decimal text; an item with no entry or an empty
    // one cannot be bought, and the tap ends without a message.
    auto product = g_iapProductInfoTable.find(std::to_string(itemId));
    if (product == g_iapProductInfoTable.end() || product->second.empty()) return;
    const double price = numberOf(record, "needrmb").value_or(0);
    // On Windows the order goes to the game server as a JSON request with the item id alone; iOS
    // and Android hand the product and its price to the purchase model and differ only in the
    // client kind. Other platforms do nothing.
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case engine::Platform::Windows:
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_RECHARGE, kDesktopRechargeFunc, {{"itemid", itemId}});
        return;
    case engine::Platform::IOS:
        IAPManagerModel::getInstance()->purchaseProduct(product->second, price, 1, PAY_TYPE, ClientKind::IOS);
        return;
    case engine::Platform::Android:
        IAPManagerModel::getInstance()->purchaseProduct(product->second, price, 1, PAY_TYPE, ClientKind::Android);
        return;
    default:
        return;
    }
}
