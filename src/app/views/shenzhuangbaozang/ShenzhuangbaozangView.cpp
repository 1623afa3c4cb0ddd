/*
 * Shows the prizes, prices and draw history, and runs a draw from the tap to the last revealed
 * result. A tap disables both draw buttons and plays an opening animation, whose end sends the
 * request. The reply puts its items into lotteryResultQueue, and update() reveals them one by one,
 * each going from wait through excuting to finished. The buttons come back when the queue has run
 * empty, when a reply brings no items, or when no reply comes in time. Prices are read from the
 * model's base and change records at each refresh and again at each tap.
 */
#include "src/app/views/shenzhuangbaozang/ShenzhuangbaozangView.h"

#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Action.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/PanelID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/shenzhuangbaozang/Shenzhuangbaozang2View.h"
#include "src/app/views/shenzhuangbaozang/TreasureCommon.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;
namespace luck = EQUIP_LUCK_DRAW_FUNCID;

namespace {
const ModuleRegistry::Registrar kModule("app/views/shenzhuangbaozang/ShenzhuangbaozangView", [] {});

// The name under which startLottery() sets the reply timer, so that a draw reply or onExit() can
// cancel it.
constexpr const char* kReplyWaitKey = "ShenzhuangbaozangView.replyWait";
constexpr const char* kDiscountNote = "discountNote";
constexpr int kRevealTag = 3801;
const engine::Size kHistoryRow{250, 42};
const treasure::HistoryStyle kHistoryStyle{":寻得", 14, false};

using treasure::playSound;
using treasure::setText;

const json& baseRecord()
{
    return treasure::cachedRecord(&MainPlayerModelEx::getShenzhuangbaozangConfigInfo);
}

const json& changeRecord()
{
    return treasure::cachedRecord(&MainPlayerModelEx::getShenzhuangbaozangChangeInfo);
}

// Where a child's middle is in its parent.
engine::Vec2 centreOf(const Node* node)
{
    // The position names the anchor point, so the middle lies (0.5 - anchor) of the size away from
    // it. With x = 20, a width of 100 and an anchor of 0 that gives 20 + 50 = 70; with an anchor
    // of 0.5 it is the position itself. Scale is not counted in.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    return {node->getPositionX() + (0.5f - anchor.x) * size.width,
            node->getPositionY() + (0.5f - anchor.y) * size.height};
}

// One item in a slot's icon and quality frame; an unknown item leaves both empty.
void showItem(Node* slot, const json& itemID, const char* pictureFormat)
{
    treasure::setFrame(engine::seekChild<engine::ui::ImageView>(slot, "Image_ItemIcon"),
                       treasure::pictureFrame(itemID, pictureFormat));
    treasure::setFrame(engine::seekChild<engine::ui::ImageView>(slot, "Image_Quality"),
                       treasure::qualityFrame(itemID));
}
} // namespace

bool ShenzhuangbaozangView::hasNew()
{
    // One ticket is enough, whatever a draw costs, so this needs no base record.
    return treasure::playerTickets() > 0;
}

RefPtr<ShenzhuangbaozangView> ShenzhuangbaozangView::create()
{
    return engine::createNode<ShenzhuangbaozangView>();
}

bool ShenzhuangbaozangView::init()
{
    if (!Layer::init()) return false;
    setName("ShenzhuangbaozangView");
    return true;
}

Node* ShenzhuangbaozangView::seek(const char* name) const
{
    return layout_ ? engine::seekChild(layout_.get(), name) : nullptr;
}

void ShenzhuangbaozangView::onEnter()
{
    Layer::onEnter();
    // Asked for only while no base record is cached, unlike the requests below.
    if (!baseRecord().is_object()) treasure::post(luck::FUN_BASE_INFO);
    // onRecvJsonMsg() has no case for this reply: the shop window opened from here reads the shop
    // record from the model.
    treasure::post(luck::FUN_SHOW_SCORE_SHOP);
    treasure::post(luck::FUN_CHG_INFO);
    treasure::post(luck::FUN_DRAW_HISTORY);
    // Has to come before the updates, since the config and change updates do nothing without a
    // layout.
    if (!layout_) build();
    updateConfigInfo(baseRecord());
    updateChangeInfo(changeRecord());
    updateHistoryInfo(treasure::cachedRecord(&MainPlayerModelEx::getShenzhuangbaozangLotteryHistoryInfo));

    treasure::addWindowListeners(this, [this](const treasure::Reply& reply) { onRecvJsonMsg(reply); });
    treasure::addAmountListeners(
        this,
        [this](long long ingots) {
            setText(seek("Text_YBNum"), game_convertCount(ingots));
            refreshDrawButtons();
        },
        [this] {
            setText(seek("Text_BZDTNum"), game_convertCount(treasure::playerTickets()));
            refreshDrawButtons();
        });
    // Starts the calls of update(), without which queued results would never be revealed.
    scheduleUpdate();
    // During the guide the window is closed again as the last step of entering, after everything
    // that onExit() undoes has been set up.
    if (View_Guide::isGuide()) treasure::closeWindow(this);
}

void ShenzhuangbaozangView::onExit()
{
    treasure::removeWindowListeners(this);
    treasure::removeAmountListeners(this);
    unscheduleUpdate();
    // The timer's callback uses this window, so it must not fire once the window has left.
    unschedule(kReplyWaitKey);
    Layer::onExit();
}

void ShenzhuangbaozangView::build()
{
    layout_ = treasure::loadWindow(this, kLayout, "Panel_bg");
    if (!layout_) return;
    treasure::wireAmountsAndClose(this, layout_.get());
    // Gives null for a name that is missing or is no widget, hence the test before each use.
    auto button = [this](const char* name) { return dynamic_cast<engine::ui::Widget*>(seek(name)); };
    if (auto* b = button("Button_Recharge"))
        b->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                          {{"isCloseOtherDlg", true}, {"panelID", PanelID::RechargePanel}});
        });
    if (auto* b = button("Button_ExchangeWithPoint"))
        b->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            // The score shop opens above this window, which stays.
            if (UIRootView* ui = UIRootView::getInstance()) ui->addGeneralView(Shenzhuangbaozang2View::create().get());
        });
    oneButton_ = button("Button_OneLottery");
    tenButton_ = button("Button_TenLottery");
    if (oneButton_) oneButton_->addClickEventListener([this](engine::Ref*) { onClickOneLotteryButton(); });
    if (tenButton_) tenButton_->addClickEventListener([this](engine::Ref*) { onClickTenLotteryButton(); });

    Node* lottery = seek("Node_Lottery");
    for (int k = 1; k <= kSlots; ++k) {
        Node* slot = lottery ? engine::seekChild(lottery, "Panel_Item" + std::to_string(k)) : nullptr;
        // A missing slot is stored as null and not left out, so that index k - 1 goes on meaning
        // Panel_Item k.
        itemInfoPanelVec.push_back(slot);
        if (auto* frame = slot ? engine::seekChild<engine::ui::Widget>(slot, "Image_Quality") : nullptr)
            frame->addClickEventListener([this, k](engine::Ref*) {
                // Read at tap time, so the tap follows the latest config. A slot without a known
                // item holds null and ignores the tap.
                const json& item = slotItems_[static_cast<std::size_t>(k - 1)];
                if (!item.is_null()) ServerItemInfoView::showServerItemInfoView(item, true);
            });
    }
    slotItems_.assign(kSlots, json());
    resultSlot_ = seek("Panel_Item_LotteryResult");
    if (resultSlot_) {
        // Hidden until the first result is revealed.
        resultSlot_->setVisible(false);
        for (const char* name : {"Image_ItemIcon", "Image_Quality"})
            if (auto* image = engine::seekChild<engine::ui::ImageView>(resultSlot_, name))
                image->ignoreContentAdaptWithSize(true);
    }

    historyTable_ = treasure::replaceByTable(
        seek("ListView_LotteryRecord"), engine::ui::TableView::VerticalFillOrder::BottomUp,
        {[this](engine::ui::TableView*) { return historyInfo.is_array() ? static_cast<int>(historyInfo.size()) : 0; },
         [](engine::ui::TableView*, int) { return kHistoryRow; },
         [this](engine::ui::TableView* table, int index) {
             return treasure::historyCell(table, historyInfo.at(static_cast<std::size_t>(index)), kHistoryStyle);
         }});
}

void ShenzhuangbaozangView::onRecvJsonMsg(const treasure::Reply& reply)
{
    switch (reply.funcID) {
    case luck::FUN_BASE_INFO:
        updateConfigInfo(reply.data);
        break;
    case luck::FUN_CHG_INFO:
        updateChangeInfo(reply.data);
        break;
    case luck::FUN_DRAW_HISTORY:
        updateHistoryInfo(reply.data);
        break;
    // A ticket draw, a single ingot draw and a ten draw are answered alike; the number of items
    // alone tells how many reveals follow.
    case luck::FUN_ITEM_DRAW:
    case luck::FUN_YB_DRAW:
    case luck::FUN_YB_TENDRAW:
        engine::logDebug("ShenzhuangbaozangView: draw reply ", reply.data.dump());
        showLotteryResult(reply.data);
        break;
    default:
        break;
    }
}

void ShenzhuangbaozangView::updateConfigInfo(const json& info)
{
    if (!layout_ || !info.is_object()) return;
    const json items = info.value("ShowItems", json());
    if (items.is_array()) {
        // Items beyond the slots are dropped, and slots beyond the items keep what they had: with
        // 3 items sent, slot 4 onwards is untouched.
        for (std::size_t k = 0; k < items.size() && k < itemInfoPanelVec.size(); ++k) {
            const json id = items[k].is_object() ? items[k].value("id", json()) : json();
            // An id without an item row is stored as null, which turns the slot's tap off, while
            // showItem() still gets the id and clears the pictures.
            slotItems_[k] = treasure::itemRow(id) ? id : json();
            if (Node* slot = itemInfoPanelVec[k]) showItem(slot, id, "ui_itm%04d.png");
        }
    }
    // The buttons take their prices from the model's records and not from info.
    refreshDrawButtons();
}

void ShenzhuangbaozangView::updateChangeInfo(const json& info)
{
    if (!layout_ || !info.is_object()) return;
    // The discounts belong to the change record, so a new one can alter both prices.
    refreshDrawButtons();
    setText(seek("Text_BZJFNum"), game_convertCount(info.value("drawscore", json(0))));
}

void ShenzhuangbaozangView::updateHistoryInfo(const json& info)
{
    if (!info.is_array()) return;
    historyInfo = info;
    treasure::reloadFromTop(historyTable_.get());
}

void ShenzhuangbaozangView::refreshDrawButtons()
{
    updateOneLotteryButton();
    updateTenLotteryButton();
}

long long ShenzhuangbaozangView::priceOf(const json& listPrice, const char* discountKey)
{
    // A discount above 0 is the full price to pay, not an amount taken off. With a list price of
    // 100, a discount value of 80 gives 80, and 0 or a missing one gives 100. A list price that is
    // no number counts as 0.
    const long long discount = JsonMsg_int(changeRecord(), discountKey).value_or(0);
    if (discount > 0) return discount;
    return listPrice.is_number() ? listPrice.get<long long>() : 0;
}

void ShenzhuangbaozangView::updateOneLotteryButton()
{
    const json& base = baseRecord();
    if (!base.is_object() || !oneButton_) return;
    auto* icon = engine::seekChild<engine::ui::ImageView>(oneButton_, "Sprite_NeedItemIcon");
    auto* price = engine::seekChild<engine::ui::Text>(oneButton_, "Text_NeedItemNum");
    const long long tickets = treasure::playerTickets();
    const long long needTickets = JsonMsg_int(base, "OneNeedItemNum").value_or(0);
    // The same test as in onClickOneLotteryButton(), so the button shows the currency that a tap
    // will spend. The two have to change together.
    if (tickets >= needTickets) {
        treasure::setFrame(icon, treasure::pictureFrame(CommonItemID::CI_ID_BZDT, "ui_itm%04d.png"));
        // No discount mark on a ticket price.
        if (price) updateDiscountPrice(price, needTickets, 0, needTickets);
        return;
    }
    treasure::setFrame(icon, "bag_gold1.png");
    const json discount = JsonMsg_int(changeRecord(), "onediscountyb").value_or(0);
    if (price) updateDiscountPrice(price, base.value("SrcOneNeedYB", json(0)), discount, treasure::playerIngots());
}

void ShenzhuangbaozangView::updateTenLotteryButton()
{
    const json& base = baseRecord();
    if (!base.is_object() || !tenButton_) return;
    auto* price = engine::seekChild<engine::ui::Text>(tenButton_, "Text_NeedItemNum");
    Node* panel = seek("panel_des");
    // Removed before the early return below, so the note also goes away when the discount has
    // ended.
    if (panel) panel->removeChildByName(kDiscountNote);
    const long long discount = JsonMsg_int(changeRecord(), "tendiscountyb").value_or(0);
    // A negative discount is passed on as 0, which means none, as in priceOf().
    if (price)
        updateDiscountPrice(price, base.value("SrcTenNeedYB", json(0)), discount > 0 ? discount : 0,
                            treasure::playerIngots());
    if (discount <= 0 || !panel) return;
    const engine::Size size = panel->getContentSize();
    if (RefPtr<tolv::HTMLLabel> note =
            tolv::HTMLLabel::create(JsonMsg_text(changeRecord(), "discountinfo"), {size.width, 0}, 16)) {
        note->setAnchorPoint({0, 1});
        // The note starts 5 units below the panel's top edge and runs down from there.
        note->setPosition(0, size.height - 5);
        panel->addChild(note.get(), 0, kDiscountNote);
    }
}

void ShenzhuangbaozangView::onClickOneLotteryButton()
{
    const json& base = baseRecord();
    // Without a base record there is no price to check, so the tap does nothing.
    if (!base.is_object()) return;
    playSound("sound/104.mp3");
    const long long price = priceOf(base.value("SrcOneNeedYB", json()), "onediscountyb");
    // Tickets go first, then ingots, and the dialog appears only if neither is enough. Needing 1
    // ticket and having none, at a list price of 100 discounted to 80, a player with 85 ingots
    // draws for ingots; one with 70 gets the dialog.
    if (treasure::playerTickets() >= JsonMsg_int(base, "OneNeedItemNum").value_or(0))
        startLottery(luck::FUN_ITEM_DRAW);
    else if (price <= treasure::playerIngots())
        startLottery(luck::FUN_YB_DRAW);
    else
        showLessResDialog(LessResErrorCode::Less_YuanBao);
}

void ShenzhuangbaozangView::onClickTenLotteryButton()
{
    const json& base = baseRecord();
    if (!base.is_object()) return;
    playSound("sound/104.mp3");
    // Ten draws are paid in ingots only; tickets are not looked at.
    if (priceOf(base.value("SrcTenNeedYB", json()), "tendiscountyb") <= treasure::playerIngots())
        startLottery(luck::FUN_YB_TENDRAW);
    else
        showLessResDialog(LessResErrorCode::Less_YuanBao);
}

void ShenzhuangbaozangView::setDrawButtonsEnabled(bool enabled)
{
    for (engine::ui::Widget* b : {oneButton_, tenButton_})
        if (b) b->setEnabled(enabled);
}

bool ShenzhuangbaozangView::drawButtonsEnabled() const
{
    // False as well when either button is missing from the layout.
    return oneButton_ && tenButton_ && oneButton_->isEnabled() && tenButton_->isEnabled();
}

void ShenzhuangbaozangView::startLottery(int funcID)
{
    // Done before the animation and not at sending, so a second tap meanwhile cannot start another
    // draw.
    setDrawButtonsEnabled(false);
    auto send = [this, funcID] {
        treasure::post(funcID);
        if (resultSlot_) resultSlot_->setVisible(false);
        // The wait is counted from the sending and not from the tap, so the opening animation does
        // not use it up.
        scheduleOnce(
            [this](float) {
                engine::logWarn("ShenzhuangbaozangView: no draw reply within ", kReplyWaitSeconds, " s");
                // With results still queued the buttons stay off, and update() gives them back
                // after the last one.
                if (lotteryResultQueue.empty()) setDrawButtonsEnabled(true);
            },
            kReplyWaitSeconds, kReplyWaitKey);
    };
    Node* parent = resultSlot_ ? resultSlot_->getParent() : nullptr;
    RefPtr<Node> left = parent ? createTimeline_autoRmoveSelf(kOpening) : nullptr;
    // Only this animation carries send; on both, the request would go out twice.
    RefPtr<Node> right = parent ? createTimeline_autoRmoveSelf(kOpening, send) : nullptr;
    // If either half is missing, neither is added to the scene and the request goes out directly,
    // so the draw still happens, once.
    if (!left || !right) {
        engine::logWarn("ShenzhuangbaozangView: no opening animation ", kOpening);
        send();
        return;
    }
    const engine::Vec2 at = centreOf(resultSlot_);
    left->setPosition(at);
    right->setPosition(at);
    // The same animation turned over left to right makes the other half.
    right->setScaleX(-right->getScaleX());
    parent->addChild(left.get());
    parent->addChild(right.get());
}

void ShenzhuangbaozangView::showLotteryResult(const json& info)
{
    // Any draw reply ends the wait, even one without items.
    unschedule(kReplyWaitKey);
    const json items = info.is_object() ? info.value("drawitems", json()) : json();
    if (!items.is_array() || items.empty()) {
        // A refused draw: nothing to reveal, the buttons come back.
        engine::logWarn("ShenzhuangbaozangView: a draw reply without items");
        // If earlier results are still being revealed, update() enables the buttons when they are
        // through.
        if (lotteryResultQueue.empty()) setDrawButtonsEnabled(true);
        return;
    }
    if (items.size() > kMaxResults)
        engine::logWarn("ShenzhuangbaozangView: ", items.size(), " results, the first ", kMaxResults, " shown");
    // A reply that comes after the wait gave the buttons back takes them again.
    setDrawButtonsEnabled(false);
    for (std::size_t i = 0; i < items.size() && i < kMaxResults; ++i) {
        const json& item = items[i];
        // An item without a num counts as 1. One that is no object is queued with a null id and
        // still takes its turn.
        lotteryResultQueue.push_back({wait, item.is_object() ? item.value("id", json()) : json(),
                                      item.is_object() ? item.value("num", json(1)) : json(1)});
    }
}

void ShenzhuangbaozangView::update(float)
{
    if (lotteryResultQueue.empty()) return;
    // Only the front entry is worked on, one step per call. While it is excuting neither branch
    // applies, and the queue waits for the reveal to mark it finished. The reference is dead after
    // pop_front(), so nothing may read it from there on.
    ResultEntry& first = lotteryResultQueue.front();
    if (first.status == wait) {
        playSingleResultAnimation(first);
    } else if (first.status == finished) {
        lotteryResultQueue.pop_front();
        if (lotteryResultQueue.empty()) setDrawButtonsEnabled(true);
    }
}

void ShenzhuangbaozangView::playSingleResultAnimation(ResultEntry& entry)
{
    // Set before anything is started, or the next update() would start the same entry again. It
    // also has to come before show(), which marks the entry finished at once when there is no
    // result slot; set later, it would overwrite that and the queue would stall.
    entry.status = excuting;
    // The queue's front is the entry being revealed until the pump removes it.
    auto finish = [this] {
        if (!lotteryResultQueue.empty()) lotteryResultQueue.front().status = finished;
    };
    // The id and number are copied because this normally runs after the reveal animation, when the
    // reference to the queue's entry should no longer be relied on.
    auto show = [this, finish, itemID = entry.itemID, num = entry.itemNum] {
        // With no slot to show it in, the entry is finished at once, so the queue still empties
        // and the buttons return.
        if (!resultSlot_) return finish();
        showItem(resultSlot_, itemID, "itm%04d.png");
        if (auto* count = engine::seekChild<engine::ui::Text>(resultSlot_, "Text_ItemCnt")) {
            count->setString(game_convertCount(num));
            // Shown only above 1; a num that is not a number hides it.
            count->setVisible(num.is_number() && num.get<double>() > 1);
        }
        resultSlot_->setVisible(true);
        // The result stays for kShownSeconds and is hidden before finish() lets update() go on to
        // the next entry.
        RefPtr<engine::Action> hide = engine::Sequence::create(engine::DelayTime::create(kShownSeconds),
                                                               engine::CallFunc::create([this, finish] {
                                                                   resultSlot_->setVisible(false);
                                                                   finish();
                                                               }));
        hide->setTag(kRevealTag);
        resultSlot_->runAction(hide.get());
    };
    Node* parent = resultSlot_ ? resultSlot_->getParent() : nullptr;
    RefPtr<Node> reveal = parent ? createTimeline_autoRmoveSelf(kReveal, show) : nullptr;
    // Without the animation the result appears directly, and the entry still reaches finished by
    // the same path.
    if (!reveal) return show();
    reveal->setPosition(centreOf(resultSlot_));
    parent->addChild(reveal.get());
}
