/*
 * Loads the hero lottery panel's layout, fills it from two server records and turns taps into draw
 * requests. The base record holds the prices and is cached between openings; the change record
 * holds discounts, the guarantee counter and the free draws, and is requested on every entry.
 * Prices must be known before a change record can be drawn, so an early one waits in
 * pendingChange_. Replies with drawn items open the result view that fits their count. Countdowns
 * and button locks are keyed schedules on the panel, stopped in onExit.
 */
#include "src/app/views/lottery/LotteryHeroView.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;
namespace F = LOTTERY_HERO_FUNCID;

namespace {
const ModuleRegistry::Registrar kModule("app/views/lottery/LotteryHeroView", [] {});

// Each currency has its own schedule key, so one countdown can start or stop without touching the
// other.
constexpr const char* kGoldCountdownKey = "LotteryHeroView.goldCountdown";
constexpr const char* kYBCountdownKey = "LotteryHeroView.ybCountdown";
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 255, 36, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

// Nodes looked up by name may be absent from the layout, so null is accepted and ignored.
void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

// A balance equal to the price is enough: at a price of 100, a balance of 100 shows white and 99
// shows red.
void showPrice(engine::ui::Text* label, long long price, long long balance)
{
    if (!label) return;
    label->setString(std::to_string(price));
    label->setTextColor(balance < price ? kRed : kWhite);
}

void showFree(engine::ui::Text* label)
{
    if (!label) return;
    label->setString(LotteryHeroView::kFree);
    label->setTextColor(kGreen);
}

// The lock timers are told apart by button name, so two buttons lock independently only while
// their names differ.
std::string lockKey(const engine::ui::Widget* button)
{
    return "LotteryHeroView.lock." + button->getName();
}
} // namespace

// Being static, both flags carry over to the next opening and start true. A change record that
// gets drawn sets them afresh, and a running countdown holds its flag false until it reaches zero.
bool LotteryHeroView::goldFreeReady_ = true;
bool LotteryHeroView::ybFreeReady_ = true;

std::string LotteryHeroView::baseCacheKey()
{
    return "lottery_configInfo_" + std::to_string(ModuleID::MODULE_ID_LUCK_DRAW);
}

RefPtr<LotteryHeroView> LotteryHeroView::create()
{
    return engine::createNode<LotteryHeroView>();
}

bool LotteryHeroView::init()
{
    if (!Layer::init()) return false;
    setName("LotteryHeroView");
    return true;
}

void LotteryHeroView::onEnter()
{
    Layer::onEnter();
    // The layout is built once and kept; building again on a later entry would stack a second copy
    // with its own click listeners.
    if (!layout_) build();
    // A cached base record is drawn at once and saves the request, so the prices are already in
    // place when the change record arrives.
    if (GameConfCache_isExist(baseCacheKey()))
        LotteryHeroBaseInfo(g_gameConfCache[baseCacheKey()]);
    else
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_LUCK_DRAW, F::Require_BaseConfig);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_LUCK_DRAW, F::Return_ChangeData);
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (!View_Guide::canOpenGamePanel(kGuide)) close();
}

// The net listener, the schedules and the observer all hold this panel, so they are taken down
// before the base class finishes the exit.
void LotteryHeroView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    removeTimeCountDown();
    removeBtnProtect();
    // The result view goes with the panel; only its timers stop here.
    stopResultTimers();
    View_Guide::unregisterGuideWidget(kGuide, "btn_close");
    View_Guide::unregisterGuideWidget(kGuide, "btn_buy_yb");
    // This widget is registered by the single result view, but its registration ends here with the
    // panel's own.
    View_Guide::unregisterGuideWidget(kGuide, "btn_closeResult");
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void LotteryHeroView::close()
{
    // Leaving the parent may drop the last reference while this method still runs, so a local one
    // holds the panel until it returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void LotteryHeroView::build()
{
    layout_ = engine::LayoutLoader::createNode(kLayout);
    // Without a layout the widget pointers stay null and layout_ stays empty, which makes
    // LotteryHeroChangeInfo return early.
    if (!layout_) {
        engine::logError("LotteryHeroView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    Node* root = layout_.get();
    auto button = [root](const char* name) { return engine::seekChild<engine::ui::Widget>(root, name); };
    auto text = [root](const char* name) { return engine::seekChild<engine::ui::Text>(root, name); };
    // These pointers are borrowed from the tree that layout_ keeps alive. A name the layout lacks
    // leaves its pointer null, which is why later uses check first.
    free_btn = button("free_btn");
    goldTen_btn = button("goldTen_btn");
    ybOne_btn = button("ybOne_btn");
    ybTen_btn = button("ybTen_btn");
    text_goldOne = text("text_goldOne");
    text_goldTen = text("text_goldTen");
    text_ybOne = text("text_ybOne");
    text_ybTen = text("text_ybTen");
    free_times = text("free_times");
    gold_freeTimes = text("gold_freeTimes");
    yb_freeTime = text("yb_freeTime");
    layout_rule = engine::seekChild(root, "layout_rule");

    if (auto* b = button("btn_close")) {
        b->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
        View_Guide::registerGuideWidget_click(b, kGuide, "btn_close");
    }
    if (ybOne_btn) View_Guide::registerGuideWidget_click(ybOne_btn, kGuide, "btn_buy_yb");
    const std::pair<engine::ui::Widget*, Draw> draws[] = {
        {free_btn, Draw::oneGold}, {goldTen_btn, Draw::tenGold}, {ybOne_btn, Draw::oneYB}, {ybTen_btn, Draw::tenYB}};
    // The init captures copy the pair's members into each listener; they must not refer to the
    // local array, which is gone once build returns.
    for (const auto& [b, draw] : draws)
        if (b)
            b->addClickEventListener([this, b = b, draw = draw](engine::Ref*) {
                playSound("sound/104.mp3");
                onDrawTap(b, draw);
            });
    // The guarantee marks and both waiting-time labels stay hidden until a change record says
    // which of them apply.
    for (const char* name : {"hero_times", "bide"}) setShown(engine::seekChild(root, name), false);
    setShown(gold_freeTimes, false);
    setShown(yb_freeTime, false);
}

void LotteryHeroView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // The listener receives JSON replies of other modules too, so the module id is checked before
    // the function id means anything.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_LUCK_DRAW) return;
    const int func = reply->getFuncID();
    // A ten draw is answered under the single-draw id of its currency.
    if (func != F::Require_BaseConfig && func != F::Return_ChangeData && func != F::Single_Gold_Lottery &&
        func != F::Single_YB_Lottery)
        return;
    const json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("LotteryHeroView: reply of function ", func, " is not a record");
        return;
    }
    // Keeps the panel alive to the end of the handler, whatever the drawing below sets off.
    RefPtr<Node> keep(this);
    if (func == F::Require_BaseConfig) {
        // Storing the record lets the next onEnter draw the prices without asking the server.
        g_gameConfCache[baseCacheKey()] = data;
        LotteryHeroBaseInfo(data);
        return;
    }
    if (func == F::Return_ChangeData) {
        LotteryHeroChangeInfo(data);
        return;
    }
    const auto it = data.find("drawitems");
    // The number of entries picks the view, since the function id cannot tell one draw from ten.
    // Ten entries under Single_Gold_Lottery open the ten view; a missing or non-array drawitems
    // counts as 0 and is only logged.
    const std::size_t n = it != data.end() && it->is_array() ? it->size() : 0;
    if (n == 1)
        showSingleLotteryReward(*it, func);
    else if (n == 10)
        showTenLotteryReward(*it, func);
    else
        engine::logWarn("LotteryHeroView: a draw result of ", n, " entries is not shown");
}

// Stores the four prices and writes them on the buttons, then draws a change record that was
// waiting for them. A missing group or key counts as a price of 0.
void LotteryHeroView::LotteryHeroBaseInfo(const json& info)
{
    auto field = [&info](const char* group, const char* key) {
        const auto it = info.find(group);
        return it != info.end() ? JsonMsg_int(*it, key).value_or(0) : 0;
    };
    prices_ = Prices{field("golddraw", "OneNeedGold"), field("golddraw", "TenNeedGold"), field("ybdraw", "OneNeedYB"),
                     field("ybdraw", "TenNeedYB")};
    const std::pair<engine::ui::Text*, long long> texts[] = {{text_goldOne, prices_->oneGold},
                                                             {text_goldTen, prices_->tenGold},
                                                             {text_ybOne, prices_->oneYB},
                                                             {text_ybTen, prices_->tenYB}};
    for (const auto& [label, price] : texts)
        if (label) label->setString(std::to_string(price));
    // The label may still carry the green of a free draw, so its colour is reset along with the
    // number.
    if (text_goldOne) text_goldOne->setTextColor(kWhite);
    if (pendingChange_) {
        // The record is moved into a local first, because the call takes a reference and the
        // stored copy is cleared before it runs.
        const json change = std::move(*pendingChange_);
        pendingChange_.reset();
        LotteryHeroChangeInfo(change);
    }
}

// Redraws everything that depends on the change record: guarantee, discounts, offer text and both
// free draws. It needs the layout and the prices.
void LotteryHeroView::LotteryHeroChangeInfo(const json& info)
{
    // Old countdowns stop before anything else, or a late tick would overwrite the labels and
    // flags set from the new record.
    removeTimeCountDown();
    if (!layout_) return;
    if (!prices_) {
        // Only the newest early record is kept; LotteryHeroBaseInfo calls back here with it once
        // the prices are set.
        pendingChange_ = info;
        return;
    }
    change_ = Change{JsonMsg_int(info, "ybmustleft").value_or(0), JsonMsg_int(info, "onediscountyb").value_or(0),
                     JsonMsg_int(info, "tendiscountyb").value_or(0)};
    showGuarantee(layout_.get());

    const long long gold = GoldOrYBIsLess(true);
    const long long yb = GoldOrYBIsLess(false);
    if (text_goldTen) text_goldTen->setTextColor(gold < prices_->tenGold ? kRed : kWhite);
    updateDiscountPrice(text_ybTen, prices_->tenYB, change_->tendiscountyb, yb);

    if (layout_rule) {
        // The previous offer is removed even when the new text is empty, so an expired offer does
        // not linger or pile up.
        layout_rule->removeAllChildren();
        const std::string offer = JsonMsg_text(info, "discountinfo");
        if (!offer.empty()) {
            const engine::Size area = layout_rule->getContentSize();
            auto label = tolv::HTMLLabel::create(offer, {area.width, 0}, 16);
            // The label's top-left corner is pinned to the top-left corner of the area, so the
            // text starts at the top whatever its height.
            label->setAnchorPoint({0, 1});
            label->setPosition(0, area.height);
            layout_rule->addChild(label.get());
        }
    }

    const long long goldTimes = JsonMsg_int(info, "goldfreetimes").value_or(0);
    // A missing time becomes -1, which is neither ready (0) nor waiting (above 0), so the price is
    // shown and no countdown starts.
    const long long goldSec = JsonMsg_int(info, "goldfreesec").value_or(-1);
    if (free_times) {
        free_times->setString(std::to_string(goldTimes));
        free_times->setTextColor(goldTimes != 0 ? kGreen : kRed);
    }
    // Free needs both a remaining draw and no waiting time. With 2 draws and 0 seconds the button
    // shows free; with 2 draws and 90 seconds it shows the price and counts down from 90; with 0
    // draws it shows the price only.
    goldFreeReady_ = goldTimes != 0 && goldSec == 0;
    setShown(gold_freeTimes, false);
    if (goldFreeReady_)
        showFree(text_goldOne);
    else
        showPrice(text_goldOne, prices_->oneGold, gold);
    if (goldTimes != 0 && goldSec > 0) startCountdown(true, goldSec);

    const long long ybTimes = JsonMsg_int(info, "ybfreetimes").value_or(0);
    const long long ybSec = JsonMsg_int(info, "ybfreesec").value_or(-1);
    ybFreeReady_ = ybTimes != 0 && ybSec == 0;
    setShown(yb_freeTime, false);
    if (ybFreeReady_) {
        updateDiscountPrice(text_ybOne, prices_->oneYB, 0, yb); // removes the discount marks
        showFree(text_ybOne);
    } else {
        // The discount goes in only while the single draw costs ingots; a free draw clears it
        // above instead.
        updateDiscountPrice(text_ybOne, prices_->oneYB, change_->onediscountyb, yb);
    }
    if (ybTimes != 0 && ybSec > 0) startCountdown(false, ybSec);
}

// Serves both the panel and the result view, which pass the node that holds their own marks. A
// counter of 0 shows "bide" alone; a counter of 3 hides it and shows "3" in "hero_times".
void LotteryHeroView::showGuarantee(Node* parent) const
{
    if (!change_) return;
    auto* times = engine::seekChild<engine::ui::Text>(parent, "hero_times");
    const bool sure = change_->ybmustleft == 0;
    setShown(engine::seekChild(parent, "bide"), sure);
    setShown(times, !sure);
    if (times && !sure) times->setString(std::to_string(change_->ybmustleft));
}

// Shows the full waiting time at once, since the first tick comes a second later. The seconds must
// be above 0, as both callers check.
void LotteryHeroView::startCountdown(bool gold, long long seconds)
{
    engine::ui::Text* label = gold ? gold_freeTimes : yb_freeTime;
    (gold ? goldLeft_ : ybLeft_) = seconds;
    (gold ? goldCounting_ : ybCounting_) = true;
    setShown(label, true);
    if (label) label->setString(Time_sencondToHHMMSS(seconds) + kCountdownSuffix);
    if (gold)
        schedule([this](float) { GoldFreeTimeCountDown(); }, 1.0f, kGoldCountdownKey);
    else
        schedule([this](float) { YBFreeTimeCountDown(); }, 1.0f, kYBCountdownKey);
}

void LotteryHeroView::GoldFreeTimeCountDown()
{
    countdownTick(true);
}

void LotteryHeroView::YBFreeTimeCountDown()
{
    countdownTick(false);
}

// One second of either countdown. Starting from 3, the ticks leave 2, then 1, and the third
// reaches 0, frees the draw and ends the schedule.
void LotteryHeroView::countdownTick(bool gold)
{
    long long& left = gold ? goldLeft_ : ybLeft_;
    bool& ready = gold ? goldFreeReady_ : ybFreeReady_;
    engine::ui::Text* label = gold ? gold_freeTimes : yb_freeTime;
    --left;
    if (left > 0) {
        ready = false;
        if (label) label->setString(Time_sencondToHHMMSS(left) + kCountdownSuffix);
        return;
    }
    setShown(label, false);
    // "免费" stands without the discount marks.
    if (!gold && prices_) updateDiscountPrice(text_ybOne, prices_->oneYB, 0, GoldOrYBIsLess(false));
    // The free text is written after the discount update, so it is what the label finally shows.
    showFree(gold ? text_goldOne : text_ybOne);
    ready = true;
    (gold ? goldCounting_ : ybCounting_) = false;
    unschedule(gold ? kGoldCountdownKey : kYBCountdownKey);
}

// Stops whichever countdowns run. The flags record which schedules exist, so calling it with none
// running does nothing.
void LotteryHeroView::removeTimeCountDown()
{
    if (goldCounting_) unschedule(kGoldCountdownKey);
    if (ybCounting_) unschedule(kYBCountdownKey);
    goldCounting_ = ybCounting_ = false;
}

// Despite its name it returns a balance and compares nothing. Without a player the balance is 0.
long long LotteryHeroView::GoldOrYBIsLess(bool gold)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return 0;
    // The first amount is widened before the sum, so the addition is done in 64 bits.
    return gold ? static_cast<long long>(player->getGoldNum()) + player->getBindGoldNum()
                : static_cast<long long>(player->getYBNum()) + player->getBindYBNum();
}

// Requires prices_ to be set, which the callers check first. A discount of 0 means no offer: with
// a ten price of 2000 and a discount of 1800 the answer is 1800, with a discount of 0 it is 2000.
// Gold has no discount.
long long LotteryHeroView::priceOf(Draw draw) const
{
    const long long one = change_ ? change_->onediscountyb : 0;
    const long long ten = change_ ? change_->tendiscountyb : 0;
    switch (draw) {
    case Draw::oneGold: return prices_->oneGold;
    case Draw::tenGold: return prices_->tenGold;
    case Draw::oneYB: return one != 0 ? one : prices_->oneYB;
    case Draw::tenYB: return ten != 0 ? ten : prices_->tenYB;
    }
    return 0;
}

bool LotteryHeroView::sendOrShortage(Draw draw, long long balance)
{
    const bool gold = draw == Draw::oneGold || draw == Draw::tenGold;
    // A ready free draw of one needs no money.
    const bool free = (draw == Draw::oneGold && goldFreeReady_) || (draw == Draw::oneYB && ybFreeReady_);
    // A ready free draw skips the balance check altogether; draws of ten are never free and always
    // go through it.
    if (!free && balance < priceOf(draw)) {
        showShortage(gold);
        return false;
    }
    // Indexed by the Draw value, so the entries must keep the enum's order: oneGold, tenGold,
    // oneYB, tenYB.
    static constexpr int kFuncs[] = {F::Single_Gold_Lottery, F::Ten_Gold_Lottery, F::Single_YB_Lottery,
                                     F::Ten_YB_Lottery};
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_LUCK_DRAW, kFuncs[static_cast<int>(draw)]);
    return true;
}

void LotteryHeroView::onDrawTap(engine::ui::Widget* button, Draw draw)
{
    const bool gold = draw == Draw::oneGold || draw == Draw::tenGold;
    // Gold draws need the prices, ingot draws the change record as well.
    if (!prices_ || (!gold && !change_)) return;
    // The lock comes before the check, so the button also rests for its half second when the
    // shortage box opens.
    lock(button);
    sendOrShortage(draw, GoldOrYBIsLess(gold));
}

void LotteryHeroView::showShortage(bool gold)
{
    if (gold)
        GoToRechargeView(kLessGold, PanelID::LotteryGoldPanel);
    else
        GoToRechargeView(kLessIngot, PanelID::RechargePanel);
}

// The confirm handler captures only the panel id, not this view, so it still works if the lottery
// panel has closed while the box was open.
void LotteryHeroView::GoToRechargeView(const std::string& text, int panelID)
{
    messageBoxInfo info;
    info.text = text;
    info.buttonsInfo = {
        {"取  消", nullptr},
        {"确  定",
         [panelID](const MessageBoxReply&) {
             postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"isCloseOtherDlg", true}, {"panelID", panelID}});
         }},
    };
    MessageBoxView::showMessageBoxView(std::move(info));
}

void LotteryHeroView::lock(engine::ui::Widget* button)
{
    if (!button) return;
    button->setTouchEnabled(false);
    // A button is listed once however often it is locked, so a single BtnIsProtect call is enough
    // to release it.
    if (std::find(locked_.begin(), locked_.end(), button) == locked_.end()) locked_.push_back(button);
    // Each tap gets its own time: a new tap of the same button starts it again.
    unschedule(lockKey(button));
    scheduleOnce([this, button](float) { BtnIsProtect(button); }, kLockSeconds, lockKey(button));
}

// Reached from the lock's timer or early from removeBtnProtect. A button that is not in the list
// is left alone, so a second call has no effect.
void LotteryHeroView::BtnIsProtect(engine::ui::Widget* button)
{
    const auto it = std::find(locked_.begin(), locked_.end(), button);
    if (it == locked_.end()) return;
    locked_.erase(it);
    unschedule(lockKey(button));
    button->setTouchEnabled(true);
}

// Each pass releases the last button and takes it out of the list, so the loop ends when the list
// is empty.
void LotteryHeroView::removeBtnProtect()
{
    while (!locked_.empty()) BtnIsProtect(locked_.back());
}
