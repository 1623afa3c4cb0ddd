/*
 * Runs the shop window whose offers change with a countdown. One JSON record drives it: it comes
 * from the player model's cache or from a FUNC_SHOP_INFO reply, and commodityInfo rebuilds refresh
 * cost, countdown, grid and detail from it. A click on a cell hands its offer to
 * showSeledShopItemInfo, which also replaces the buy_ closure that the one buy button runs. The
 * record stays in info_ so that a change of ingots or of certain items can redraw with the seconds
 * left in countdown_. onExit clears this state but keeps the built layout for the next onEnter.
 */
#include "src/app/views/shop/MysteryShop.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/shop/ShopWidgets.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::TextureResType;
using engine::ui::Widget;
using nlohmann::json;
using shopui::child;
using shopui::setPicture;
using shopui::setShown;
using shopui::setText;

namespace {
const ModuleRegistry::Registrar kModule("app/views/shop/MysteryShop", [] {});

// Scheduling and unscheduling use this one key, so a rebuild replaces the running countdown
// instead of adding a second.
constexpr const char* kCountdownKey = "mysteryCountdown";
constexpr float kIconScale = 0.65f;
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kCostRed{255, 0, 0, 255};
constexpr engine::Color4B kPriceRed{255, 35, 35, 255};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

const tolv::ItemStaticInfo* itemRecord(long long itemID)
{
    // Ids come from JSON as 64-bit values; the range test has to precede the cast, which could
    // turn a large id into that of another item.
    return itemID > 0 && itemID <= INT_MAX
               ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
               : nullptr;
}

// "ui_itm" and the item's picture id in four digits; "" for an item the table does not know.
std::string smallPicture(long long itemID)
{
    const auto* record = itemRecord(itemID);
    if (!record) return "";
    char name[32];
    std::snprintf(name, sizeof name, "ui_itm%04d.png", record->getPicID());
    return name;
}

std::string picture(long long itemID)
{
    const auto* record = itemRecord(itemID);
    return record ? Widget_ItemIcon::getEquipIconTexturePath(record->getPicID()) : "";
}

long long field(const json& record, const char* key)
{
    // A missing field reads as 0, which callers rely on: id 0 is no item, and a record without
    // "lefttimes" counts as having no refreshes left.
    return JsonMsg_int(record, key).value_or(0);
}

// A true or false field; a number stands for it as servers send either.
bool flag(const json& record, const char* key)
{
    // A missing key or a record that is no object ends as null and so as false: an offer without
    // "canbuy" cannot be bought.
    const json v = record.is_object() ? record.value(key, json()) : json();
    if (v.is_boolean()) return v.get<bool>();
    return v.is_number_integer() && v.get<long long>() != 0;
}

// Quality frame, icon, name in its quality colour and the pieces per purchase of an offer.
void showOfferItem(Node* root, const json& offer)
{
    // Grid cells and the detail panel use the same child names, so one routine fills both. An
    // unknown item falls back to quality 0, with an empty name.
    const long long id = field(offer, "id");
    const auto* record = itemRecord(id);
    const int quality = record ? record->getQuality() : 0;
    setPicture(root, "itemQ", Widget_ItemIcon::getEquipQualityTexturePath(quality));
    setPicture(root, "item_icon", picture(id));
    if (auto* name = child<Text>(root, "text_name")) {
        name->setString(record ? record->getName() : "");
        if (auto colour = EquipColor::at(quality + 1)) name->setTextColor(*colour);
    }
    const long long num = field(offer, "num");
    setText(root, "text_num", std::to_string(num));
    setShown(root, "text_num", num != 1);
}

void openPanel(int panelID)
{
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", panelID}, {"isCloseOtherDlg", true}});
}
} // namespace

// --- the rules

long long MysteryShop::costHolding(const tolv::MainPlayerModel* player, int itemID)
{
    // Both ingot ids lead to the one count read with the negated CI_ID_YB, the same that
    // fillAmounts puts in text_yb, so a price in either is compared with the same holding.
    if (itemID == CommonItemID::CI_ID_YB || itemID == CommonItemID::CI_ID_BindYB)
        return player_getResCount(player, -CommonItemID::CI_ID_YB);
    return player_getResCount(player, itemID);
}

// Entries are tried in the server's order and the first one the player can pay wins. With one
// piece of an item or 50 bound ingots asked, a player with none of the item but 80 ingots gets
// {CI_ID_BindYB, 50, true}; with 20 ingots the loop runs out and the last known entry is returned
// as not payable. No array, or no known item in it, gives none, and commodityInfo then leaves the
// cost on show as it was.
std::optional<MysteryShop::RefreshCost> MysteryShop::refreshCost(const json& needitems,
                                                                 const tolv::MainPlayerModel* player)
{
    if (!needitems.is_array()) return std::nullopt;
    std::optional<RefreshCost> cost;
    for (const json& entry : needitems) {
        const long long id = field(entry, "id");
        if (!itemRecord(id)) continue;
        const long long num = field(entry, "num");
        if (costHolding(player, static_cast<int>(id)) >= num) {
            const bool ingot = id == CommonItemID::CI_ID_YB || id == CommonItemID::CI_ID_BindYB;
            return RefreshCost{ingot ? CommonItemID::CI_ID_BindYB : static_cast<int>(id), num, true};
        }
        cost = RefreshCost{CommonItemID::CI_ID_BindYB, num, false};
    }
    return cost;
}

// --- the panel

RefPtr<MysteryShop> MysteryShop::create()
{
    return engine::createNode<MysteryShop>();
}

bool MysteryShop::init()
{
    if (!Layer::init()) return false;
    setName("MysteryShop");
    return true;
}

void MysteryShop::onEnter()
{
    Layer::onEnter();
    // The layout is built on the first entry only and survives onExit. Listeners are added after
    // it, since their handlers write into its labels, and before the request below, so its reply
    // finds them in place.
    if (!built_) build();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    center->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              [this](int id, tolv::MsgObject* msg) { intValueChanged(id, msg); });
    for (int id : {LocalMsgID::LM_ADD_BAGITEM, LocalMsgID::LM_BAGITEM_UPDATE})
        center->addLocalMsgListener(id, this,
                                    [this](int id, tolv::MsgObject* msg) { itemInfoChange(id, msg); });
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const json&) {
            RefPtr<Node> keep(this); // leaving drops the hub's reference while this runs
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);

    const auto* ex = MainPlayerModelEx::getInstance();
    const json& cached = ex ? ex->getMysteryConfigInfo() : json();
    // A null model yields a null record, so ex is set whenever this branch runs. The countdown
    // starts from the model's remaining time, not from the "leftsecond" stored in the record.
    if (cached.is_object()) {
        info_ = cached;
        commodityInfo(info_, ex->getMysteryLeftTime());
    } else {
        sendRequest(RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO);
    }
}

void MysteryShop::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    sendRequest(RANDOM_SHOP_FUNCID::FUNC_CLOSE_WIN);
    center->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this);
    for (int id : {LocalMsgID::LM_ADD_BAGITEM, LocalMsgID::LM_BAGITEM_UPDATE})
        center->removeLocalMsgListener(id, this);
    NotifyCenter::getInstance()->removeObserver(this);
    unschedule(kCountdownKey);
    // A null info_ marks that there is no record, which intValueChanged and itemInfoChange test
    // before redrawing. Selection goes back to the first offer for the next entry.
    info_ = nullptr;
    buy_ = nullptr;
    selected_ = 1;
    resetSelection_ = true;
    Layer::onExit();
}

void MysteryShop::sendRequest(int funcID, const json& data)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_RANDOM_SHOP, funcID, data);
}

void MysteryShop::build()
{
    built_ = true;
    layout_ = loadCentredLayout(this, kLayout);
    if (!layout_) return;
    layout_->setPosition(screenCentre());
    if (Node* panel = engine::childOf(layout_.get(), "panel")) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        panel->setContentSize(visible);
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(layout_->getContentSize().width / 2, layout_->getContentSize().height / 2);
    }
    grid_ = child(layout_.get(), "panel_1");
    detail_ = child(layout_.get(), "panel_1_0");
    refreshButton_ = child<Widget>(layout_.get(), "btn_refresh");
    // The layout's own colour is kept because commodityInfo turns the label red at 0 refreshes and
    // needs something to return to.
    if (auto* times = child<Text>(layout_.get(), "times")) timesColour_ = times->getTextColor();
    // The cell layout is loaded once and its "layout" widget detached, to be cloned for each
    // offer. root is released at the end of this block, so cellTemplate_ has to hold a reference
    // of its own.
    if (RefPtr<Node> root = engine::LayoutLoader::createNode(kCellLayout)) {
        cellTemplate_ = engine::childOf<Widget>(root.get(), "layout");
        if (cellTemplate_) cellTemplate_->removeFromParent();
    }

    if (auto* b = child<Widget>(layout_.get(), "btn_close"))
        b->addClickEventListener([this](engine::Ref*) { close(); });
    if (auto* b = child<Widget>(detail_, "btn_buy"))
        b->addClickEventListener([this](engine::Ref*) {
            // Cleared so that a rebuild after the purchase keeps the chosen offer selected; a
            // refresh, by button or countdown, sets it again.
            resetSelection_ = false;
            playSound("sound/104.mp3");
            if (buy_) buy_();
        });
    if (refreshButton_)
        refreshButton_->addClickEventListener([this](engine::Ref*) {
            // Locked against repeated presses until kRefreshLock seconds pass or a FUNC_SHOP_INFO
            // reply arrives, whichever is first; the delay covers a request that gets no answer.
            refreshButton_->setTouchEnabled(false);
            playSound("sound/104.mp3");
            resetSelection_ = true;
            sendRequest(RANDOM_SHOP_FUNCID::FUNC_REFRESH_SHOP);
            refreshButton_->runAction(engine::Sequence::create(
                engine::DelayTime::create(kRefreshLock),
                engine::CallFunc::create([button = refreshButton_] { button->setTouchEnabled(true); })));
        });
    setPicture(layout_.get(), "item_by", smallPicture(CommonItemID::CI_ID_BindYB), kIconScale);
    setPicture(layout_.get(), "item_sxl", picture(CommonItemID::CI_ID_SHUAXINGLIN), kIconScale);
    setPicture(layout_.get(), "item_jh", picture(CommonItemID::CI_ID_JIANGHUN), kIconScale);
    fillAmounts();
}

void MysteryShop::close()
{
    playSound("sound/113.mp3");
    RefPtr<Node> keep(this);
    removeFromParent();
}

void MysteryShop::fillAmounts()
{
    const tolv::MainPlayerModel* player = mainPlayer();
    setText(layout_.get(), "text_yb", game_convertCount(player_getResCount(player, -CommonItemID::CI_ID_YB)));
    // Go by the ids here, not by the label names: text_by shows CI_ID_SHUAXINGLIN and text_jb
    // shows CI_ID_JIANGHUN.
    setText(layout_.get(), "text_by",
            game_convertCount(player_getResCount(player, CommonItemID::CI_ID_SHUAXINGLIN)));
    setText(layout_.get(), "text_jb",
            game_convertCount(player_getResCount(player, CommonItemID::CI_ID_JIANGHUN)));
}

// Rebuilds the panel from a record: called for a new one with its time, and for the kept info_
// with countdown_, so that a redraw goes on from the second reached.
void MysteryShop::commodityInfo(const json& info, long long startSeconds)
{
    if (!layout_) return;
    unschedule(kCountdownKey);

    const long long left = field(info, "lefttimes");
    setText(layout_.get(), "times", std::to_string(left) + "/" + std::to_string(kRefreshesADay),
            left == 0 ? std::optional(kCostRed) : timesColour_);

    countdown_ = startSeconds;
    setText(layout_.get(), "text_time", Time_sencondToHHMMSS(countdown_));
    schedule([this](float) { tick(); }, 1.0f, kCountdownKey);

    fillAmounts();
    const json needitems = info.is_object() ? info.value("needitems", json()) : json();
    if (auto cost = refreshCost(needitems, mainPlayer())) {
        if (Node* pos = child(layout_.get(), "pos")) {
            pos->removeAllChildren();
            const std::string frame = smallPicture(cost->pictureItemID);
            if (!frame.empty()) {
                auto icon = ImageView::create(frame, TextureResType::Plist);
                icon->setScale(kIconScale);
                pos->addChild(icon.get());
            }
        }
        setText(layout_.get(), "num", "X" + std::to_string(cost->amount), cost->payable ? kWhite : kCostRed);
    }

    // The grid: the first six offers, two to a row from the top of the container.
    for (auto& cell : cells_) cell->removeFromParent();
    cells_.clear();
    const json items = info.is_object() ? info.value("items", json()) : json();
    std::vector<json> shown;
    if (items.is_array())
        for (const json& offer : items)
            if (offer.is_object() && static_cast<int>(shown.size()) < kShownOffers) shown.push_back(offer);
    const float top = grid_ ? grid_->getContentSize().height : 0;
    for (size_t i = 0; i < shown.size() && grid_ && cellTemplate_; ++i) {
        const int k = static_cast<int>(i) + 1;
        RefPtr<Node> cell = cellTemplate_->clone();
        cell->setName("cell_" + std::to_string(k));
        // Anchored by the top left corner, as y grows upwards: the fourth offer (i = 3) lands in
        // column 3 % 2 = 1, row 3 / 2 = 1, at x = kCellPitchX, y = top - kCellPitchY.
        cell->setAnchorPoint({0, 1});
        cell->setPosition(kCellPitchX * static_cast<float>(i % 2),
                          top - kCellPitchY * static_cast<float>(i / 2));
        grid_->addChild(cell.get());
        cells_.push_back(cell);
        showCommodity(shown[i], cell.get());
        setShown(cell.get(), "Image_6", false);
        if (auto* w = dynamic_cast<Widget*>(cell.get())) {
            w->setTouchEnabled(true);
            // The offer is copied into the closure because shown ends with this function. k counts
            // from 1 as selected_ does, hence the - 1 at each use of cells_; the mark leaves the
            // old cell before selected_ moves.
            w->addClickEventListener([this, k, offer = shown[i]](engine::Ref*) {
                if (selected_ >= 1 && selected_ <= static_cast<int>(cells_.size()))
                    setShown(cells_[selected_ - 1].get(), "Image_6", false);
                selected_ = k;
                setShown(cells_[k - 1].get(), "Image_6", true);
                showSeledShopItemInfo(offer);
            });
        }
    }

    // A kept selection may point past a shorter list: with offer 5 selected and 4 left, it falls
    // back to 1.
    if (resetSelection_ || selected_ > static_cast<int>(shown.size())) selected_ = 1;
    if (shown.empty()) {
        buy_ = nullptr;
        for (const char* name : {"text_name", "text_des", "text_needNum"}) setText(detail_, name, "");
        setShown(detail_, "text_num", false);
        return;
    }
    setShown(cells_[selected_ - 1].get(), "Image_6", true);
    showSeledShopItemInfo(shown[selected_ - 1]);
}

void MysteryShop::tick()
{
    // From 2 the ticks show 1, then 0, and the third one sends the request, a full second after 0
    // appeared. The timer then stops itself, so its later ticks cannot repeat the request; the
    // next commodityInfo starts it again.
    if (countdown_ > 0) {
        --countdown_;
        setText(layout_.get(), "text_time", Time_sencondToHHMMSS(countdown_));
        return;
    }
    setText(layout_.get(), "text_time", Time_sencondToHHMMSS(countdown_));
    sendRequest(RANDOM_SHOP_FUNCID::FUNC_REFRESH_SHOP);
    resetSelection_ = true;
    unschedule(kCountdownKey);
}

void MysteryShop::showCommodity(const json& offer, Node* cell)
{
    showOfferItem(cell, offer);
    const long long id = field(offer, "id");
    if (auto* frame = child<Widget>(cell, "itemQ")) {
        frame->setTouchEnabled(true);
        frame->addClickEventListener(
            [id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
    }
    Node* priceBox = child(cell, "panel_buy");
    const long long needid = field(offer, "needid"), neednum = field(offer, "neednum");
    if (Node* pos = child(priceBox, "itemPos")) {
        pos->removeAllChildren();
        const std::string frame = smallPicture(needid);
        if (!frame.empty()) {
            auto icon = ImageView::create(frame, TextureResType::Plist);
            icon->setScale(kIconScale);
            pos->addChild(icon.get());
        }
    }
    const bool short_ = costHolding(mainPlayer(), static_cast<int>(needid)) < neednum;
    setText(priceBox, "needNum", std::to_string(neednum), short_ ? kPriceRed : kWhite);
    const bool canbuy = flag(offer, "canbuy");
    if (priceBox) priceBox->setVisible(canbuy);
    setShown(cell, "text_yjm", !canbuy);
}

void MysteryShop::showSeledShopItemInfo(const json& offer)
{
    if (!detail_) return;
    showOfferItem(detail_, offer);
    const long long id = field(offer, "id"), needid = field(offer, "needid"),
                    neednum = field(offer, "neednum");
    const auto* record = itemRecord(id);
    setText(detail_, "text_des", record ? record->getDesEx() : "");
    setPicture(detail_, "need_icon", smallPicture(needid));
    const bool canbuy = flag(offer, "canbuy");
    if (auto* buy = child<Widget>(detail_, "btn_buy")) {
        buy->setEnabled(canbuy);
        buy->setBright(canbuy);
    }
    const long long held = player_getResCount(mainPlayer(), static_cast<int>(needid));
    setText(detail_, "text_needNum", std::to_string(neednum), held < neednum ? kPriceRed : kWhite);
    const long long idx = field(offer, "idx");
    // held is the count read when the offer was shown; a redraw, as after an ingot change, renews
    // this closure with a fresh one. A count short of the price sends nothing and opens the
    // message box instead. The request names the offer by its idx, not by item id or cell.
    buy_ = [this, held, neednum, needid, idx] {
        if (held < neednum) {
            setText(detail_, "text_needNum", std::to_string(neednum), kPriceRed);
            currencyNotEnouth(static_cast<int>(needid));
            return;
        }
        sendRequest(RANDOM_SHOP_FUNCID::FUNC_BUY_ITEM, json{{"idx", idx}});
    };
}

void MysteryShop::currencyNotEnouth(int priceItemID)
{
    // By the price item: bound ingots are recharged, general souls got from the bag,
    // anything else bought in the store.
    std::string text = "该物品数量不足";
    int panel = PanelID::ShopPanel;
    if (priceItemID == CommonItemID::CI_ID_BindYB) {
        text = "当前拥有元宝数量不足，是否前往充值？";
        panel = PanelID::RechargePanel;
    } else if (priceItemID == CommonItemID::CI_ID_JIANGHUN) {
        text = "兑换所需将魂数量不足！\n（将魂可通过分解包裹中英雄魂石获得）是否前往包裹获取？";
        panel = PanelID::MainPlayerBagPanel;
    }
    messageBoxInfo box;
    box.text = text;
    box.buttonsInfo = {{"取  消", nullptr},
                       {"确  定", [panel](const MessageBoxReply&) { openPanel(panel); }}};
    MessageBoxView::showMessageBoxView(std::move(box));
}

void MysteryShop::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckJsonFunction*>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_RANDOM_SHOP ||
        reply->getFuncID() != RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO)
        return;
    // The button is given back before the data is looked at, so a reply that does not decode does
    // not keep it locked.
    if (refreshButton_) refreshButton_->setTouchEnabled(true);
    json data = JsonMsg_replyData(reply->getJsonData());
    if (!data.is_object()) return;
    // The order matters: info_ takes the data by move, after which data no longer holds the record
    // to draw.
    commodityInfo(data, field(data, "leftsecond"));
    info_ = std::move(data);
}

void MysteryShop::intValueChanged(int, tolv::MsgObject* msg)
{
    auto* change = dynamic_cast<tolv::SM_IntValueChanged*>(msg);
    // The cost colours and the buy_ closure depend on the holdings, so a change of ingots redraws
    // the whole panel; before the first record there is nothing to draw.
    if (!change || info_.is_null()) return;
    if (change->getType() == IntValueType::INTVALUE_GAMEGOLD ||
        change->getType() == IntValueType::INTVALUE_BINDGAMEGOLD)
        commodityInfo(info_, countdown_);
}

void MysteryShop::itemInfoChange(int, tolv::MsgObject* msg)
{
    auto* at = tolv::msgCast<tolv::LM_ItemPos>(msg);
    const tolv::MainPlayerModel* player = mainPlayer();
    // The item is looked up by its bag position; one other than the two whose amounts are on show
    // leaves the panel as it is.
    const tolv::ItemInfo* item = at && player ? player->getBagItemInfoWithPos(at->getPos()) : nullptr;
    if (!item) return;
    if (item->getItemID() != CommonItemID::CI_ID_SHUAXINGLIN &&
        item->getItemID() != CommonItemID::CI_ID_JIANGHUN)
        return;
    fillAmounts();
    if (!info_.is_null()) commodityInfo(info_, countdown_);
}
