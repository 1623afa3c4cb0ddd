/*
 * Keeps the in-game root layer and turns local and server messages into things on screen: tips, a
 * marquee, result views, message boxes and a low-HP overlay. Entering the scene builds the fixed
 * children, then subscribes the handlers and starts a timed HP check; leaving undoes the
 * subscriptions and the timer and closes the transaction boxes. A server transaction becomes a
 * view chosen by its type and flag. For the message boxes, a click sends the result back by
 * transaction id and then forgets the entry, and the server can also withdraw one. Boxes raised by
 * the server share one queue with an upper limit, where the oldest gives way to the newest.
 */
#include "src/app/views/UIRootView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Activity/ActivityFinishView.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Arena/ArenaFinishView.h"
#include "src/app/views/CombatScoreIncreaseView.h"
#include "src/app/views/DramaTalkView.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Hero/HeroUpgradeResultView.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/tips/MarqueeTipsView.h"
#include "src/app/views/tips/TipsView.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/common/ViewHosts.h"

// The shared widgets find the roots by these.
static_assert(ViewHosts::kTopViewZOrder == UIRootZOrder::topViewZOrder);
static_assert(ViewHosts::kMessageBoxContainerZOrder == UIRootZOrder::messageBoxContainerZOrder);
static_assert(ViewHosts::kMessageBoxContainerTag == UIRootChildTag::messageBoxContainerTag);
static_assert(ViewHosts::kDialogTag == UIRootChildTag::dialogTag);

using engine::Node;
using engine::RefPtr;

namespace {
constexpr const char* kCloseSound = "sound/113.mp3";

// The visible area may not start at 0,0, so the origin is added. With origin (0, 20) and a visible
// size of 960 by 600 the node's middle lands on (480, 320).
void centreOnScreen(Node* node)
{
    auto* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
}

// The local and server messages the UI root hears while it is in the scene.
struct Listener {
    // Chooses which remove call of the message center fits the id: true for server messages, false
    // for local ones.
    bool net;
    int id;
};
// Used for unsubscribing, so it has to name the same ids, with the same net flag, as addListeners.
// An id added there but not here would stay subscribed after this view has left the scene.
constexpr Listener kListeners[] = {
    {false, LocalMsgID::LM_TIP_NORMAL},
    {false, LocalMsgID::LM_TIP_ITEM},
    {true, NetMsgID::SM_TEXTMESSAGE},
    {true, NetMsgID::SM_FRIEND_OP_RESULT},
    {true, NetMsgID::SM_ADD_TRAN},
    {true, NetMsgID::SM_DEL_TRAN},
    {false, LocalMsgID::LM_OPEN_ACTIVITY_VIEW},
    {true, NetMsgID::SM_HERO_ACK_UPGRADE},
    {false, LocalMsgID::LM_COMBAT_SCORE_CHANGED},
};
} // namespace

// Looks the view up by tag under the main view on each call instead of keeping a pointer. Gives
// null when there is no main view, when no child has the tag, or when that child is of another
// type, so callers must check.
UIRootView* UIRootView::getInstance()
{
    engine::Node* root = SceneRootHooks::mainView();
    return root ? dynamic_cast<UIRootView*>(root->getChildByTag(ViewTag::UIRootViewTag)) : nullptr;
}

RefPtr<UIRootView> UIRootView::create()
{
    return engine::createNode<UIRootView>();
}

bool UIRootView::init()
{
    if (!Layer::init()) return false;
    setName("UIRootView");
    return true;
}

namespace {
// Shared by the whole program rather than held per view, so one installation serves later root
// views too.
UIRootView::InGameScreen g_inGameScreen;
} // namespace

// Has to run before the root view enters the scene, because onEnter reads the screen once.
// Installing it later does not add the main UI to a view that has already entered.
void UIRootView::installInGameScreen(const InGameScreen& screen)
{
    g_inGameScreen = screen;
}

// The installed cast function does the conversion from the tagged child. Null when the child is
// absent or no cast is installed.
MainUIView* UIRootView::getMainUIView() const
{
    Node* node = getChildByTag(UIRootChildTag::mainUIViewTag);
    return node && g_inGameScreen.cast ? g_inGameScreen.cast(node) : nullptr;
}

void UIRootView::onEnter()
{
    Layer::onEnter();
    addChild(View_Guide::create().get(), UIRootZOrder::guideViewZOrder, UIRootChildTag::guideViewTag);
    addMessageBoxContainer(MessageBoxContainer::create().get());
    engine::logInfo("UIRootView onEnter.");
    if (g_inGameScreen.create) {
        add(g_inGameScreen.create().get(), UIRootZOrder::mainUIViewZOrder, UIRootChildTag::mainUIViewTag);
        engine::logInfo("MainUIView be loaded");
    } else {
        engine::logWarn("UIRootView: no in-game screen installed");
    }
    // The local reference ends with this function. The member keeps a plain pointer for the
    // message handlers, which is why onExit sets it back to null.
    auto marquee = MarqueeTipsView::create();
    add(marquee.get(), UIRootZOrder::topMostViewZOrder, UIRootChildTag::marqueeTipsViewTag);
    marqueeTipsView = marquee.get();
    engine::logInfo("marqueeTipsView be loaded");
    auto tips = TipsView::create();
    addTipsView(tips.get());
    tipsView = tips.get();
    addChild(Model_Wing_upgrade::create().get());
    // Comes after the tips and marquee views are stored, so a message arriving right after
    // subscription already finds them.
    addListeners();
    // The returned id is kept because onExit needs it to stop the check.
    lowHPWarningUpdateScriptEntryID = schedule([this](float) { lowHPWarningUpdate(); }, kLowHPCheckSeconds);
}

void UIRootView::onExit()
{
    engine::logInfo("UIRootView onExit.");
    // Unsubscribes first, so no message can open a new box or tip while the rest is being taken
    // down.
    removeListeners();
    if (lowHPWarningUpdateScriptEntryID) unschedule(lowHPWarningUpdateScriptEntryID);
    lowHPWarningUpdateScriptEntryID = 0;
    dropTransactions();
    marqueeTipsView = nullptr;
    tipsView = nullptr;
    Layer::onExit();
}

void UIRootView::addListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    // Wraps a member function in the callback form the center takes and leaves out the message id,
    // which the handlers don't use. The wrapper holds a bare this, so it must be removed before
    // the view goes away.
    auto bind = [this](void (UIRootView::*handler)(tolv::MsgObject*)) {
        return [this, handler](int, tolv::MsgObject* msg) { (this->*handler)(msg); };
    };
    center->addLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, this, bind(&UIRootView::showNormalTipsView));
    center->addLocalMsgListener(LocalMsgID::LM_TIP_ITEM, this, bind(&UIRootView::showGetItemTipsView));
    center->addNetMsgListener(NetMsgID::SM_TEXTMESSAGE, this, bind(&UIRootView::showMsgTipsView));
    center->addNetMsgListener(NetMsgID::SM_FRIEND_OP_RESULT, this, bind(&UIRootView::showApplyFriendInfo));
    center->addNetMsgListener(NetMsgID::SM_ADD_TRAN, this, bind(&UIRootView::onRecvMsg_Add_Tran));
    center->addNetMsgListener(NetMsgID::SM_DEL_TRAN, this, bind(&UIRootView::onRecvMsg_Remove_Tran));
    center->addLocalMsgListener(LocalMsgID::LM_OPEN_ACTIVITY_VIEW, this,
                                [this](int, tolv::MsgObject*) { onShowActivityInfoView(); });
    center->addNetMsgListener(NetMsgID::SM_HERO_ACK_UPGRADE, this, bind(&UIRootView::onHeroUpgradeACK));
    center->addLocalMsgListener(LocalMsgID::LM_COMBAT_SCORE_CHANGED, this,
                                bind(&UIRootView::onCombatScoreChanged));
}

void UIRootView::removeListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    for (const Listener& l : kListeners) {
        if (l.net)
            center->removeNetMsgListener(l.id, this);
        else
            center->removeLocalMsgListener(l.id, this);
    }
}

// --- feedback

void UIRootView::showNormalTipsView(tolv::MsgObject* msg)
{
    auto* tip = tolv::msgCast<tolv::LM_TipInfo>(msg);
    if (!tip) return;
    engine::logInfo("gone word tips view is ", tipsView ? "present" : "absent");
    engine::logInfo("the text is ", tip->getText());
    if (tipsView) tipsView->goneWordTipsView(tip->getText());
}

void UIRootView::showGetItemTipsView(tolv::MsgObject* msg)
{
    auto* tip = tolv::msgCast<tolv::LM_TipItem>(msg);
    if (!tip) return;
    // An item id without static data shows no tip, since picture, quality and name all come from
    // that record.
    const tolv::ItemStaticInfo* item =
        tolv::LocalDataManager::getInstance()->lookupItemInfo(tip->getItemID());
    if (!item) return;
    if (tipsView)
        tipsView->getItemTipsView(item->getPicID(), tip->getCount(), item->getQuality(), item->getName());
}

void UIRootView::showMsgTipsView(tolv::MsgObject* msg)
{
    auto* text = tolv::msgCast<tolv::SM_TextMessage>(msg);
    if (!text) return;
    // Message types other than the three tested here are ignored.
    if (text->getType() == TextMessageType::MSGTYPE_ROLL) {
        if (marqueeTipsView)
            marqueeTipsView->showMarqueeTipsView(text->getMsgContent(), text->getIsRichText(),
                                                 static_cast<int>(text->getColor()));
    } else if (text->getType() == TextMessageType::MSGTYPE_HINT ||
               text->getType() == TextMessageType::MSGTYPE_CENTERTIP) {
        // Plain text: the rich-text flag and the colour are the marquee's.
        if (tipsView) tipsView->goneWordTipsView(text->getMsgContent());
    }
}

void UIRootView::showApplyFriendInfo(tolv::MsgObject* msg)
{
    auto* result = tolv::msgCast<tolv::SM_FriendOpResult>(msg);
    // The handler reacts to an incoming request to be added; results of other friend operations
    // are ignored.
    if (!result || result->getOpID() != FriendOpCode::FOP_REQ_ADD) return;
    std::string name = result->getTargName();
    // Builds the click handler for one reply code. The name is copied into it because the click
    // comes long after this function has returned.
    auto answer = [name](int op) {
        return [name, op](const MessageBoxReply&) {
            auto friendOp = tolv::CM_FriendOp::create();
            friendOp->setOpID(op);
            friendOp->setOpName(name);
            tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_FRIEND_OP, friendOp.get());
        };
    };
    messageBoxInfo info;
    info.style = 1;
    info.isRichText = true;
    // The name is the player's own text: escaped so that it cannot change the markup.
    info.text = "<font color='28'>" + escapeRichText(name) + "</font>" + "想加你为好友";
    info.buttonsInfo = {{"拒绝", answer(FriendOpCode::FOP_IGNORE_ADD)},
                        {"同意", answer(FriendOpCode::FOP_ADD_FRIEND)}};
    // Kept without a transaction key: the box counts towards the limit on server boxes, but a
    // withdrawn transaction cannot close it.
    keepServerBox(MessageBoxView::showMessageBoxView(std::move(info), this, UIRootZOrder::topViewZOrder).get());
}

void UIRootView::onShowActivityInfoView()
{
    addGeneralView(ActivityInfoView::create().get());
}

void UIRootView::onHeroUpgradeACK(tolv::MsgObject* msg)
{
    auto* upgrade = tolv::msgCast<tolv::SM_HeroAckUpgrade>(msg);
    if (!upgrade) return;
    auto view = HeroUpgradeResultView::create();
    // The result is filled in before the view joins the scene, so it has its data when it enters.
    view->setHeroUpgradeResultInfo(upgrade);
    addChild(view.get(), UIRootZOrder::middleViewZOrder);
}

void UIRootView::onCombatScoreChanged(tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::LM_CombatScoreChanged>(msg);
    // A falling or unchanged score shows nothing.
    if (!change || change->getChange() <= 0) return;
    addChild(CombatScoreIncreaseView::create(change->getCurScore(), change->getChange()).get(),
             UIRootZOrder::combatScoreZOrder);
}

// Runs on the timer and compares the wanted state with the overlay held in lowHPWarningAnimation.
// HP exactly at the ratio already counts as low.
void UIRootView::lowHPWarningUpdate()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // A maximum of 0 (no values yet) is never low.
    bool low = player && player->getMaxHP() > 0 &&
               static_cast<double>(player->getHP()) <= kLowHPRatio * static_cast<double>(player->getMaxHP());
    if (!low) {
        if (lowHPWarningAnimation) lowHPWarningAnimation->removeFromParent();
        lowHPWarningAnimation.reset();
        return;
    }
    // The overlay is already showing; without this return each tick would stack another one on
    // top.
    if (lowHPWarningAnimation) return;
    RefPtr<Node> overlay = engine::LayoutLoader::createNode(kLowHPWarningLayout);
    // When the layout cannot be loaded the member stays empty, so the next tick tries again.
    if (!overlay) return;
    overlay->setContentSize(engine::Director::getInstance()->getVisibleSize());
    // Follows the size change so that the children are laid out again for the visible area.
    engine::relayout(overlay.get());
    if (auto timeline = engine::LayoutLoader::createTimeline(kLowHPWarningLayout)) {
        overlay->runAction(timeline.get());
        timeline->play("default", true);
    }
    addChild(overlay.get(), UIRootZOrder::bottomViewZOrder);
    lowHPWarningAnimation = overlay;
}

// --- transactions

void UIRootView::onRecvMsg_Add_Tran(tolv::MsgObject* msg)
{
    auto* tran = tolv::msgCast<tolv::SM_AddTran>(msg);
    // While a guide is running the transaction is dropped here: no view opens and no answer is
    // sent.
    if (!tran || View_Guide::isGuide()) return;
    int kind = static_cast<int>(tran->getTranType());
    if (kind == TranType::tranSingleFubenEnding || kind == TranType::tranScriptUse1) {
        // Generic over the view type because the two finish views are set up by the same calls. Id
        // and hint go in before addChild, so the view has both when it enters.
        auto setUp = [&](auto view) {
            view->setTransID(tran->getTranID());
            view->setInfoJsonStr(tran->getHint());
            addChild(view.get(), UIRootZOrder::middleViewZOrder);
        };
        if (kind == TranType::tranSingleFubenEnding)
            setUp(ActivityFinishView::create());
        else
            setUp(ArenaFinishView::create());
        return;
    }
    if (kind == TranType::tranScriptInputBox) {
        showScriptInputBox(tran);
        return;
    }
    // Types not handled above are shown by flag: 0, 1 and 3 give a message box, 2 gives a drama
    // talk, and other values are ignored.
    switch (tran->getFlag()) {
    case 0:
    case 1:
    case 3:
        showTransactionBox(tran);
        break;
    case 2:
        if (auto drama = DramaTalkView::create(tran->getTranID(), tran->getHint())) {
            addChild(drama.get(), UIRootZOrder::topMostViewZOrder);
            // No key is given, so the talk is in the limited queue but not in the transaction
            // tables.
            keepServerBox(drama.get());
        }
        break;
    default:
        break;
    }
}

void UIRootView::showTransactionBox(tolv::SM_AddTran* tran)
{
    const long long id = tran->getTranID();
    const std::string key = std::to_string(id);
    const int flag = static_cast<int>(tran->getFlag());
    // Created with the first transaction box. Until then a withdrawal message has nothing to look
    // up and returns early.
    if (!transactionInfoTable) transactionInfoTable.emplace();
    (*transactionInfoTable)[key] = tran;

    // An empty caption text is one empty caption.
    std::vector<std::string> captions = stringSplit(tran->getButtonContent(), "|");
    if (captions.empty()) captions.emplace_back();
    // Makes a click handler that sends a fixed result number. The id comes from the reply, and a
    // reply without one sends nothing.
    auto answering = [this](int result) {
        return [this, result](const MessageBoxReply& reply) {
            if (reply.transactionID) onTransButtonClicked(*reply.transactionID, result);
        };
    };
    std::vector<MessageBoxButtonInfo> buttons;
    // Flag 3 has an extra button without a caption in front, which answers 0.
    if (flag == 3) buttons.push_back({"", answering(0)});
    if (captions.size() == 1) {
        buttons.push_back({captions[0], answering(1)});
    } else if (captions.size() == 2) {
        // The captions' results start after the extra button. For captions A and B, flag 3 gives A
        // = 1 and B = 2, while flags 0 and 1 give A = 0 and B = 1. A single caption answers 1
        // under each flag.
        int first = flag == 3 ? 1 : 0;
        buttons.push_back({captions[0], answering(first)});
        buttons.push_back({captions[1], answering(first + 1)});
    }

    messageBoxInfo info;
    info.style = flag;
    info.text = tran->getHint();
    info.isRichText = true;
    info.transactionID = id;
    info.buttonsInfo = std::move(buttons);
    // For flags 0 and 1 the end of the box's animation answers 0 by itself; a flag 3 box gets no
    // such callback.
    if (flag != 3)
        info.animationEndCallback = [this](std::optional<long long> tranID) {
            if (tranID) onTransButtonClicked(*tranID, 0);
        };
    if (MessageBoxView* box =
            MessageBoxView::showMessageBoxView(std::move(info), this, UIRootZOrder::topViewZOrder)) {
        // A second transaction with the same id takes over this entry. The earlier box stays in
        // the server queue, which keepServerBox allows for.
        transactionViewTable[key] = box;
        keepServerBox(box, key);
    }
}

void UIRootView::showScriptInputBox(tolv::SM_AddTran* tran)
{
    engine::logInfo("脚本输入框");
    engine::logInfo("提示文字是：", tran->getHint());
    RefPtr<Node> box = engine::LayoutLoader::createNode(kScriptInputLayout);
    if (!box) return;
    centreOnScreen(box.get());
    addChild(box.get(), UIRootZOrder::topViewZOrder);
    // Queued without a key, and the id is not entered in the transaction tables, so SM_DEL_TRAN
    // does not close this box.
    keepServerBox(box.get());
    // The hint is cut to the same length limit as message box text, at a character boundary.
    if (auto* label = engine::seekChild<engine::ui::Text>(box.get(), "Text_1"))
        label->setString(engine::ui::utf8Prefix(tran->getHint(), MessageBoxView::kMaxTextChars));
    auto* field = engine::seekChild<engine::ui::TextField>(box.get(), "TextField_1");
    auto* confirm = engine::seekChild<engine::ui::Button>(box.get(), "Button_Comfirm");
    auto* close = engine::seekChild<engine::ui::Button>(box.get(), "btn_close");
    const long long id = tran->getTranID();
    Node* boxNode = box.get();
    // Reads the field at click time, not now, so the answer holds what the player has typed. A
    // layout without the field gives an empty string.
    auto typed = [field] { return field ? field->getString() : std::string(); };
    if (confirm)
        confirm->addClickEventListener([id, boxNode, typed](engine::Ref*) {
            // Sent before the box is removed, because the text is read from a field inside that
            // box.
            sendTranCommit(id, 1, typed());
            boxNode->removeFromParent();
        });
    if (close)
        close->addClickEventListener([id, boxNode, typed](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect(kCloseSound);
            // Closing also answers, with result 0, and still passes on the typed text.
            sendTranCommit(id, 0, typed());
            boxNode->removeFromParent();
        });
    engine::logInfo("Button :", confirm ? confirm->getTitleText() : "", " ",
                    close ? close->getTitleText() : "");
}

void UIRootView::onTransButtonClicked(long long tranID, int result)
{
    sendTranCommit(tranID, result);
    // The box closes itself after this callback.
    forgetTransaction(std::to_string(tranID), false);
}

void UIRootView::onRecvMsg_Remove_Tran(tolv::MsgObject* msg)
{
    auto* del = tolv::msgCast<tolv::SM_DelTran>(msg);
    if (!del || !transactionInfoTable) return;
    // Closes the box from outside without sending an answer, as the server itself withdrew the
    // transaction.
    forgetTransaction(std::to_string(del->getTranID()), true);
}

// Drops the id from both tables, and with closeBox also takes the box off the screen. An unknown
// key does nothing, so a withdrawal that arrives after the player's click is harmless.
void UIRootView::forgetTransaction(const std::string& key, bool closeBox)
{
    if (transactionInfoTable) transactionInfoTable->erase(key);
    auto it = transactionViewTable.find(key);
    if (it == transactionViewTable.end()) return;
    // Copied out because the erase below ends the iterator and the table's hold on the box, which
    // is still needed for the removal.
    RefPtr<Node> box = it->second;
    transactionViewTable.erase(it);
    if (closeBox && box->getParent()) box->removeFromParent();
}

// Makes room before adding, so the queue never goes past kMaxServerBoxes. At the limit, the front
// box is closed and the new one takes the free place at the back.
void UIRootView::keepServerBox(Node* box, const std::string& transactionKey)
{
    if (!box) return;
    while (openServerBoxCount() >= kMaxServerBoxes) {
        // The warning is logged for the first dropped box only, so a flood of boxes does not flood
        // the log.
        if (!droppedServerBox_)
            engine::logWarn("UIRootView: more than ", kMaxServerBoxes, " boxes from the server, the oldest closed");
        droppedServerBox_ = true;
        ServerBox oldest = std::move(serverBoxes_.front());
        serverBoxes_.pop_front();
        auto shown = transactionViewTable.find(oldest.transactionKey);
        // The key may by now belong to a newer box with the same id. The tables are cleared only
        // if they still point to the box being closed; otherwise the newer transaction would lose
        // its entry.
        if (shown != transactionViewTable.end() && shown->second == oldest.box)
            forgetTransaction(oldest.transactionKey, false);
        oldest.box->removeFromParent();
    }
    serverBoxes_.push_back({transactionKey, box});
}

// Counting also tidies up: boxes that have lost their parent, by a click or a withdrawal, leave
// the queue here. Nothing else has to report a closed box.
std::size_t UIRootView::openServerBoxCount()
{
    std::erase_if(serverBoxes_, [](const ServerBox& b) { return !b.box->getParent(); });
    return serverBoxes_.size();
}

void UIRootView::dropTransactions()
{
    // The table is moved out and emptied before boxes are removed, so a change to the member
    // during a removal cannot disturb this loop.
    auto boxes = std::move(transactionViewTable);
    transactionViewTable.clear();
    for (auto& [key, box] : boxes)
        if (box->getParent()) box->removeFromParent();
    // Back to the state before the first transaction, so later withdrawals return early again. No
    // answers are sent for the boxes dropped here.
    transactionInfoTable.reset();
}
