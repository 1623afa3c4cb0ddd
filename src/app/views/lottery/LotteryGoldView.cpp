/*
 * Runs a gold draw panel with two ways to draw, one free and one paid in ingots. The buttons only
 * send requests; the counts, the price and the waiting time on screen come from the change record,
 * which LotteryGoldChangeInfo writes into the widgets and into the members that onIngotDraw and
 * the countdown read later. A draw reply plays effects on its button and changes no count. The
 * one-second countdown is started only by a change record and is stopped by the next one, by its
 * own last tick or by onExit.
 */
#include "src/app/views/lottery/LotteryGoldView.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/lottery/LotteryGoldView", [] {});

constexpr const char* kCountdownKey = "LotteryGoldView.countdown";
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 255, 36, 255};

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

// Disabled but with the bright look: the button waits rather than being unavailable.
void setWaiting(engine::ui::Widget* button, bool waiting)
{
    // setBright comes after setEnabled so that the bright look holds whatever enabling or
    // disabling does to it.
    if (!button) return;
    button->setEnabled(!waiting);
    button->setBright(true);
}

// Adds both ingot balances, since either counts towards the price of a draw. The first is widened
// before the sum, so the addition is done in long long. Without a player the result is 0.
long long playerIngots()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? static_cast<long long>(player->getYBNum()) + player->getBindYBNum() : 0;
}
} // namespace

RefPtr<LotteryGoldView> LotteryGoldView::create()
{
    return engine::createNode<LotteryGoldView>();
}

bool LotteryGoldView::init()
{
    if (!Layer::init()) return false;
    setName("LotteryGoldView");
    return true;
}

void LotteryGoldView::onEnter()
{
    Layer::onEnter();
    // Built before the requests are sent, because the reply handlers write straight into the
    // widgets found there.
    if (!layout_) build();
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_DRAW_GOLD, LOTTERY_GOLD_FUNCID::Require_BaseConfig);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_DRAW_GOLD, LOTTERY_GOLD_FUNCID::Return_ChangeData);
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) close();
}

void LotteryGoldView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    // The countdown callback captures a bare this, as the message listener and the observer do, so
    // all three end here.
    removeTimeUpdate();
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void LotteryGoldView::close()
{
    // Holds the view until the function returns, as the parent may own the last reference.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void LotteryGoldView::build()
{
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("LotteryGoldView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    Node* root = layout_.get();
    auto button = [root](const char* name) { return engine::seekChild<engine::ui::Widget>(root, name); };
    auto text = [root](const char* name) { return engine::seekChild<engine::ui::Text>(root, name); };
    // These pointers are looked up once and owned by the layout. One that is not found stays null,
    // which is why later uses test it.
    free_btn = button("free_btn");
    yb_btn = button("yb_btn");
    free_times = text("free_times");
    time = text("time");
    yb_num = text("yb_num");
    yb_times = text("yb_times");
    // The layout's own colour is kept because the price turns red when the player is short of
    // ingots and must be able to turn back.
    if (yb_num) ybNumColour_ = yb_num->getTextColor();

    if (auto* b = button("btn_close"))
        b->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    if (auto* b = button("recharge_btn"))
        b->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                          {{"isCloseOtherDlg", true}, {"panelID", PanelID::RechargePanel}});
        });
    if (free_btn)
        free_btn->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_DRAW_GOLD, LOTTERY_GOLD_FUNCID::Free_Lottery_Gold);
        });
    if (yb_btn)
        yb_btn->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            onIngotDraw();
        });

    if (Node* holder = engine::seekChild(root, "Node_5"))
        if (RefPtr<Node> loop = createTimeline_repeatePlay(kDecoration)) holder->addChild(loop.get());
    // Hidden until the replies decide: the base configuration picks between Node_1 and Node_2, the
    // change record between Node_3 and Node_4.
    for (const char* name : {"Node_1", "Node_2", "Node_3", "Node_4"}) setShown(engine::seekChild(root, name), false);
}

void LotteryGoldView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_DRAW_GOLD) return;
    const int func = reply->getFuncID();
    // Other functions of the module are dropped before their data is decoded. Of the four let
    // through, the two draws share the last branch below.
    if (func != LOTTERY_GOLD_FUNCID::Require_BaseConfig && func != LOTTERY_GOLD_FUNCID::Return_ChangeData &&
        func != LOTTERY_GOLD_FUNCID::Free_Lottery_Gold && func != LOTTERY_GOLD_FUNCID::YB_Lottery_Gold)
        return;
    const json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("LotteryGoldView: reply of function ", func, " is not a record");
        return;
    }
    // Keeps the view alive while a handler runs, even if it gets removed on the way.
    RefPtr<Node> keep(this);
    if (func == LOTTERY_GOLD_FUNCID::Require_BaseConfig)
        LotteryGoldConfigInfo(data);
    else if (func == LOTTERY_GOLD_FUNCID::Return_ChangeData)
        LotteryGoldChangeInfo(data);
    else
        runGetGoldAction(func, JsonMsg_int(data, "iscrit").value_or(0));
}

void LotteryGoldView::LotteryGoldConfigInfo(const json& info)
{
    if (!layout_) return;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    const long long vip = player ? player->getVipLevel() : 0;
    // With a MinVip of 3, level 2 shows Node_2 and level 3 shows Node_1. A missing MinVip counts
    // as 0, and so does the level when there is no player.
    const bool belowMin = vip < JsonMsg_int(info, "MinVip").value_or(0);
    setShown(engine::seekChild(layout_.get(), "Node_1"), !belowMin);
    setShown(engine::seekChild(layout_.get(), "Node_2"), belowMin);
}

void LotteryGoldView::LotteryGoldChangeInfo(const json& info)
{
    // Stops the old countdown before anything else, so that at most one runs and the early returns
    // below leave none behind.
    removeTimeUpdate();
    if (!layout_) return;
    Node* root = layout_.get();
    // A missing value becomes -1, which hides both nodes; 0 shows Node_3, and 4 shows Node_4 with
    // "4" in its text.
    const long long critleft = JsonMsg_int(info, "critleft").value_or(-1);
    setShown(engine::seekChild(root, "Node_3"), critleft == 0);
    Node* untilCrit = engine::seekChild(root, "Node_4");
    setShown(untilCrit, critleft > 0);
    if (critleft > 0 && untilCrit)
        if (auto* n = engine::seekChild<engine::ui::Text>(untilCrit, "text_1")) n->setString(std::to_string(critleft));

    const long long freetimes = JsonMsg_int(info, "freetimes").value_or(0);
    if (free_times) free_times->setString(std::to_string(freetimes));

    ybtimes_ = JsonMsg_int(info, "ybtimes").value_or(0);
    if (yb_times) {
        yb_times->setString(std::to_string(*ybtimes_));
        yb_times->setTextColor(*ybtimes_ == 0 ? kRed : kGreen);
    }
    needyb_ = JsonMsg_int(info, "needyb").value_or(0);
    if (yb_num) {
        yb_num->setString(std::to_string(*needyb_));
        yb_num->setTextColor(playerIngots() < *needyb_ ? kRed : ybNumColour_);
    }

    leftSeconds_ = JsonMsg_int(info, "freesec").value_or(0);
    // No free draws left: the button waits without a countdown, because passing time alone does
    // not bring one back.
    if (freetimes == 0) {
        if (free_times) free_times->setTextColor(kRed);
        setWaiting(free_btn, true);
        return;
    }
    if (free_times) free_times->setTextColor(kGreen);
    if (leftSeconds_ <= 0) {
        setShown(time, false);
        setWaiting(free_btn, false);
        return;
    }
    // Draws are left but the wait is not over. With freetimes 2 and freesec 90 the count is green,
    // the button waits, and the 90th tick enables it.
    setWaiting(free_btn, true);
    setShown(time, true);
    if (time) time->setString(Time_sencondToHHMMSS(leftSeconds_) + kCountdownSuffix);
    counting_ = true;
    schedule([this](float) { TimeCountDown(); }, 1.0f, kCountdownKey);
}

void LotteryGoldView::TimeCountDown()
{
    // Counts on the client alone: the tick that reaches 0 enables the button without a new record
    // from the server.
    --leftSeconds_;
    if (leftSeconds_ <= 0) {
        setWaiting(free_btn, false);
        setShown(time, false);
        removeTimeUpdate();
        return;
    }
    if (time) time->setString(Time_sencondToHHMMSS(leftSeconds_) + kCountdownSuffix);
}

void LotteryGoldView::removeTimeUpdate()
{
    // The flag lets callers stop the countdown at any time, whether or not one is running.
    if (!counting_) return;
    counting_ = false;
    unschedule(kCountdownKey);
}

void LotteryGoldView::onIngotDraw()
{
    // Empty means that no record has come, which differs from 0, where the player has no paid
    // draws left and gets the VIP prompt.
    if (!ybtimes_ || !needyb_) return; // no change record yet
    if (*ybtimes_ == 0) {
        showLessTimesMessageBoxView();
    } else if (*ybtimes_ > 0) {
        // The balance is read at the moment of the tap, while the colour of the price dates from
        // the last change record. Having exactly the price is enough: 20 ingots pay for a draw
        // that costs 20.
        if (playerIngots() < *needyb_)
            showLessResDialog(LessResErrorCode::Less_YuanBao);
        else
            JsonMsg_postToGameServer(ModuleID::MODULE_ID_DRAW_GOLD, LOTTERY_GOLD_FUNCID::YB_Lottery_Gold);
    }
}

void LotteryGoldView::showLessTimesMessageBoxView()
{
    messageBoxInfo info;
    info.text = kVipPrompt;
    // The button callback holds a reference, so the view still exists when the player answers,
    // even if the panel was closed meanwhile.
    RefPtr<Node> self(this);
    info.buttonsInfo = {
        {"取  消", nullptr},
        {"确  定",
         [self](const MessageBoxReply&) {
             // The VIP panel takes this panel's place.
             self->removeFromParent();
             postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::VIPPanel}});
         }},
    };
    MessageBoxView::showMessageBoxView(std::move(info));
}

void LotteryGoldView::runGetGoldAction(int funcID, long long iscrit)
{
    engine::ui::Widget* button = funcID == LOTTERY_GOLD_FUNCID::Free_Lottery_Gold ? free_btn : yb_btn;
    playEffect(button, funcID == LOTTERY_GOLD_FUNCID::Free_Lottery_Gold ? kFreeEffect : kIngotEffect);
    // A critical draw adds a second effect on the same button, on top of the normal one.
    if (iscrit == 1) playEffect(button, kCritEffect);
}

void LotteryGoldView::playEffect(engine::ui::Widget* button, const char* layout)
{
    if (!button) return;
    RefPtr<Node> effect = engine::LayoutLoader::createNode(layout);
    RefPtr<engine::Timeline> timeline = effect ? engine::LayoutLoader::createTimeline(layout) : nullptr;
    if (!effect) return;
    const engine::Size size = button->getContentSize();
    // Positions are relative to the button, so half its size is the centre: a 200 by 80 button
    // puts the effect at (100, 40).
    effect->setPosition(size.width / 2, size.height / 2);
    button->addChild(effect.get());
    if (!timeline) return;
    Node* node = effect.get();
    // The effect runs the timeline and the timeline holds this callback, so a counted reference
    // here would form a cycle that keeps the effect alive. The bare pointer avoids that, and the
    // effect removes itself at the lastFrameAction event.
    timeline->setFrameEventCallFunc([node](const std::string& event, int) {
        if (event == "lastFrameAction") node->removeFromParent();
    });
    node->runAction(timeline.get());
    // Played once without looping, so that each draw leaves no effect behind after its last frame.
    timeline->play("animation0", false);
}
