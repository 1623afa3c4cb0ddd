/*
 * Enters the game and checks how the UI root turns server messages and local events into child
 * views, and how those views answer. The helpers push a message, the root adds a view on a layer,
 * and the test finds it among the root's children. Transactions are the main case: SM_AddTran
 * opens a box, dialogue or result screen under an id, the player's choice sends CM_TRAN_COMMIT
 * with that id, and SM_DelTran withdraws it without an answer. commits() hands over what was sent
 * since its last call, so a check covers the steps just before it.
 */
#include "MainSceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Activity/ActivityFinishView.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Arena/ArenaFinishView.h"
#include "src/app/views/CombatScoreIncreaseView.h"
#include "src/app/views/DramaTalkView.h"
#include "src/app/views/Hero/HeroUpgradeResultView.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/tips/MarqueeTipsView.h"
#include "src/app/views/tips/TipsView.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"

namespace mainscenetest {
namespace {

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// Looks at direct children only and keeps their order, so back() is the last child of that type;
// subclasses of T match as well.
template <class T> std::vector<T*> childrenOf(Node* parent)
{
    std::vector<T*> out;
    for (auto& c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

class UIRootTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        showMain();
        showLoading();
        enterGame();
        advanceSeconds(1.1f); // the loading screen closes and stops taking touches
        ui = UIRootView::getInstance();
        ASSERT_NE(ui, nullptr);
        // Drops whatever entering the game sent, so take() and commits() start from nothing.
        server->clearReceived();
    }

    void textMessage(int type, const std::string& content)
    {
        auto msg = tolv::SM_TextMessage::create();
        msg->setType(type);
        msg->setMsgContent(content);
        push(*msg);
    }

    // The flag picks the kind of box, and `captions` holds the button texts split by '|'. What
    // `hint` carries depends on the rest: the pages for flag 2, JSON for the result screens, the
    // prompt for the input box.
    void addTran(long long id, int flag, const std::string& captions, int kind = 0,
                 const std::string& hint = "提示")
    {
        auto tran = tolv::SM_AddTran::create();
        tran->setTranID(id);
        tran->setFlag(flag);
        tran->setButtonContent(captions);
        tran->setTranType(kind);
        tran->setHint(hint);
        push(*tran);
    }
    void delTran(long long id)
    {
        auto del = tolv::SM_DelTran::create();
        del->setTranID(id);
        push(*del);
    }
    MessageBoxView* lastBox()
    {
        auto boxes = childrenOf<MessageBoxView>(ui);
        return boxes.empty() ? nullptr : boxes.back();
    }

    UIRootView* ui = nullptr;
};

TEST_F(UIRootTest, EnterBuildsTheChildrenOnTheirLayersWithTheirTags)
{
    struct Expect {
        int tag, z;
        const char* type;
    };
    for (const Expect& e : {Expect{UIRootChildTag::guideViewTag, 500, "View_Guide"},
                            Expect{UIRootChildTag::messageBoxContainerTag, 120, "MessageBoxContainer"},
                            Expect{UIRootChildTag::mainUIViewTag, 0, "MainUIView"},
                            Expect{UIRootChildTag::marqueeTipsViewTag, 200, "MarqueeTipsView"},
                            Expect{UIRootChildTag::tipsViewTag, 200, "TipsView"}}) {
        Node* c = ui->getChildByTag(e.tag);
        ASSERT_NE(c, nullptr) << e.type;
        EXPECT_EQ(c->getLocalZOrder(), e.z) << e.type;
        EXPECT_EQ(c->typeName(), e.type);
    }
    EXPECT_EQ(childrenOf<Model_Wing_upgrade>(ui).size(), 1u);
    EXPECT_EQ(ui->getMainUIView(), ui->getChildByTag(UIRootChildTag::mainUIViewTag));
    // Counts the message subscriptions of the root; adding or dropping one there means changing
    // this number.
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(ui), 9u);
    EXPECT_EQ(ui->getParent(), root());
}

TEST_F(UIRootTest, SlotsAddBesideAndFindTheFirst)
{
    // Adding does not replace: both layers stay children, and the getter returns the one added
    // first.
    auto first = engine::Layer::create(), second = engine::Layer::create();
    ui->addShopView(first.get());
    ui->addShopView(second.get());
    EXPECT_EQ(ui->getShopView(), first.get());
    EXPECT_EQ(second->getParent(), ui);
    EXPECT_EQ(second->getLocalZOrder(), UIRootZOrder::middleViewZOrder);

    auto board = engine::Layer::create(), rank = engine::Layer::create();
    // These two share a tag, so a lookup by it cannot tell them apart. In the same way the
    // reward-or-talk getter below returns the task state view.
    ui->addRankImperialView(rank.get());
    ui->addLeaderBoardView(board.get());
    EXPECT_EQ(rank->getTag(), board->getTag());
    auto state = engine::Layer::create();
    ui->addTaskStateView(state.get());
    EXPECT_EQ(ui->getTaskRewardOrTalkView(), state.get());

    auto menu = engine::Layer::create();
    ui->addMessageBoxView(menu.get());
    EXPECT_EQ(menu->getTag(), Node::kInvalidTag);
    EXPECT_EQ(menu->getLocalZOrder(), UIRootZOrder::topViewZOrder);
}

TEST_F(UIRootTest, NoUIRootOutsideTheGame)
{
    // `ui` keeps its old address after this, so getInstance is the one to ask; it gives null
    // outside the game.
    post(LocalMsgID::LM_EXIT_GAME);
    EXPECT_EQ(UIRootView::getInstance(), nullptr);
}

TEST_F(UIRootTest, LowHPWarningFollowsTheRatioAndNeverDividesByZero)
{
    auto* player = tolv::MainPlayerModel::getInstance();
    ASSERT_NE(player, nullptr);
    player->setMaxHP(100);
    player->setHP(5);
    // The overlay need not change in the frame the HP does, so each step waits just over a second.
    // 5 of 100 shows it, 6 of 100 takes it away again.
    advanceSeconds(1.05f);
    Node* overlay = ui->getLowHPWarningAnimation();
    ASSERT_NE(overlay, nullptr) << "exactly 5 % shows the warning";
    EXPECT_EQ(overlay->getLocalZOrder(), UIRootZOrder::bottomViewZOrder);
    advanceSeconds(1.05f);
    EXPECT_EQ(ui->getLowHPWarningAnimation(), overlay) << "never a second one";

    player->setHP(6);
    advanceSeconds(1.05f);
    EXPECT_EQ(ui->getLowHPWarningAnimation(), nullptr);

    // Both values are set before time moves on, so the check meets 0 of 0, where no ratio exists,
    // and has to leave the overlay out.
    player->setHP(0);
    player->setMaxHP(0);
    advanceSeconds(2.1f);
    EXPECT_EQ(ui->getLowHPWarningAnimation(), nullptr);
}

TEST_F(UIRootTest, FeedbackReachesTipsMarqueeAndPopups)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText("获得经验");
    post(LocalMsgID::LM_TIP_NORMAL, tip.get());
    textMessage(TextMessageType::MSGTYPE_HINT, "hint");
    textMessage(TextMessageType::MSGTYPE_CENTERTIP, "center");
    textMessage(TextMessageType::MSGTYPE_ROLL, "roll");
    textMessage(40, "chat line");
    // Read from the queue, the texts show their order without waiting for each to be drawn; get_if
    // passes over item tips. The roll message goes to the marquee and type 40 to neither.
    std::vector<std::string> queued;
    for (const auto& t : ui->getTipsView()->getQueue())
        if (auto* text = std::get_if<std::string>(&t)) queued.push_back(*text);
    EXPECT_EQ(queued, (std::vector<std::string>{"获得经验", "hint", "center"}));
    EXPECT_EQ(ui->getMarqueeTipsView()->getMessages().size(), 1u);

    auto item = tolv::LM_TipItem::create();
    item->setItemID(987654);
    post(LocalMsgID::LM_TIP_ITEM, item.get()); // an id the table lacks is dropped

    // Only a rise opens a pop-up: 0 and -3 give none, 7 and 2 give one each.
    for (int change : {0, -3, 7, 2}) {
        auto score = tolv::LM_CombatScoreChanged::create();
        score->setChange(change);
        post(LocalMsgID::LM_COMBAT_SCORE_CHANGED, score.get());
    }
    auto popups = childrenOf<CombatScoreIncreaseView>(ui);
    ASSERT_EQ(popups.size(), 2u) << "pop-ups that follow each other stack";
    EXPECT_EQ(popups[0]->getLocalZOrder(), UIRootZOrder::combatScoreZOrder);

    post(LocalMsgID::LM_OPEN_ACTIVITY_VIEW);
    ASSERT_EQ(childrenOf<ActivityInfoView>(ui).size(), 1u);
    EXPECT_EQ(childrenOf<ActivityInfoView>(ui)[0]->getLocalZOrder(), UIRootZOrder::middleViewZOrder);

    auto upgrade = tolv::SM_HeroAckUpgrade::create();
    push(*upgrade);
    auto results = childrenOf<HeroUpgradeResultView>(ui);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0]->getHeroUpgradeResultInfo(), nullptr);
}

TEST_F(UIRootTest, FriendRequestNoticeEscapesTheNameAndAnswersWithItsButtons)
{
    auto request = tolv::SM_FriendOpResult::create();
    request->setOpID(FriendOpCode::FOP_REQ_ADD);
    // The box text is markup, so the name is escaped for display. The answer must carry the raw
    // name, or it would name a different player.
    request->setTargName("<b>坏人</b>");
    push(*request);
    MessageBoxView* box = lastBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), UIRootZOrder::topViewZOrder);
    EXPECT_EQ(box->getInfo().style.value_or(-1), 1);
    EXPECT_EQ(box->getInfo().text, "<font color='28'>&lt;b&gt;坏人&lt;/b&gt;</font>想加你为好友");
    ASSERT_EQ(box->getInfo().buttonsInfo.size(), 2u);
    EXPECT_EQ(box->getInfo().buttonsInfo[0].buttonText, "拒绝");
    // Runs the callback without a tap, so the closing of the box plays no part here. Entry 0
    // refuses, entry 1 accepts.
    box->getInfo().buttonsInfo[1].buttonCallback({});
    auto sent = take(NetMsgID::CM_FRIEND_OP);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(tolv::CM_FriendOp::fromWire(sent[0])->getOpID(), FriendOpCode::FOP_ADD_FRIEND);
    EXPECT_EQ(tolv::CM_FriendOp::fromWire(sent[0])->getOpName(), "<b>坏人</b>");
}

TEST_F(UIRootTest, ThePanelRouterRunsItsHandlersAndOpensTheMissingResourceDialogs)
{
    auto observer = engine::makeRef<engine::Layer>();
    int closes = 0;
    NotifyCenter::getInstance()->addObserver(
        observer.get(), [&](const json&) { ++closes; }, NotifyTag::GOTO_MAINSCENE);
    // The starting text tells "handler not called" from "called without a frameID", where the
    // handler gets null.
    json frame = "unset";
    ui->getMainUIView()->registerGotoViewHandler(PanelID::ShopPanel, [&](const json& f) { frame = f; });

    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", "8"}}); // not a number: ignored
    EXPECT_EQ(frame, "unset");
    // The close flag sends GOTO_MAINSCENE besides running the handler; the later call without it
    // leaves the count at 1.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                  {{"panelID", PanelID::ShopPanel}, {"frameID", 3}, {"isCloseOtherDlg", true}});
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(closes, 1);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::ShopPanel}});
    EXPECT_TRUE(frame.is_null());
    EXPECT_EQ(closes, 1);

    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LessMoneyDialog}});
    ASSERT_NE(lastBox(), nullptr);
    EXPECT_EQ(lastBox()->getInfo().text, "当前所持有金币数量不足，是否前往获取？");
    // The callback writes to a local variable by reference, so it must be gone before the test
    // returns.
    NotifyCenter::getInstance()->removeObserver(observer.get());
}

// --- transactions

struct BoxCase {
    int flag;
    std::string captions;
    std::vector<int> answers; // the answer of each button entry, in order
};

TEST_F(UIRootTest, MessageBoxTransactionsBuildTheirAnswerButtons)
{
    // Flag 0 with two captions answers 0 and 1 by position; with a single one, even an empty one,
    // it answers 1. Flag 3 puts an extra entry answering 0 in front, so "甲|乙" gives 0, 1, 2. Three
    // captions yield no caption buttons: flag 0 then has none at all and flag 3 keeps just the
    // extra entry.
    const BoxCase cases[] = {
        {0, "好", {1}},          {1, "好", {1}},   {0, "否|是", {0, 1}}, {3, "甲", {0, 1}},
        {3, "甲|乙", {0, 1, 2}}, {0, "a|b|c", {}}, {3, "a|b|c", {0}},    {0, "", {1}},
    };
    long long id = 100;
    for (const BoxCase& c : cases) {
        addTran(++id, c.flag, c.captions);
        MessageBoxView* box = lastBox();
        ASSERT_NE(box, nullptr) << c.captions;
        const auto& buttons = box->getInfo().buttonsInfo;
        ASSERT_EQ(buttons.size(), c.answers.size()) << c.flag << " " << c.captions;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // A callback sends its commit without asking whether the transaction was answered
            // before, so one box can be tried button by button.
            buttons[i].buttonCallback({nullptr, id});
            EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{id, c.answers[i]}}))
                << c.flag << " '" << c.captions << "' button " << i;
        }
        EXPECT_EQ(box->getInfo().transactionID.value_or(0), id);
        // The box goes so that lastBox finds the next one; `buttons` refers into it and must not
        // be used past this point. Leaving this way sends no answer, or the next commits() would
        // hold one pair too many.
        box->removeFromParent();
    }
}

TEST_F(UIRootTest, ATransactionIsAnsweredOnceAndAWithdrawalSendsNothing)
{
    addTran(7, 0, "确定");
    MessageBoxView* box = lastBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui->openTransactionCount(), 1u);
    ASSERT_NE(box->button1, nullptr);
    tap(box->button1);
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{7, 1}}));
    EXPECT_EQ(lastBox(), nullptr) << "the box closes after its callback";
    EXPECT_EQ(ui->openTransactionCount(), 0u);
    // The answer has already closed this id, so a late withdrawal finds nothing to do.
    delTran(7);
    EXPECT_TRUE(commits().empty());

    addTran(8, 3, "甲|乙");
    ASSERT_NE(lastBox(), nullptr);
    delTran(99); // not recorded: nothing changes
    EXPECT_NE(lastBox(), nullptr);
    delTran(8);
    EXPECT_EQ(lastBox(), nullptr);
    EXPECT_EQ(ui->openTransactionCount(), 0u);
    EXPECT_TRUE(commits().empty());
}

TEST_F(UIRootTest, AnUnansweredNoticeAnswersZeroWhenItPlaysOut)
{
    addTran(9, 1, "知道了");
    ASSERT_NE(lastBox(), nullptr);
    // The button of such a notice answers 1, so 0 tells the server that nobody pressed it.
    advanceSeconds(10);
    EXPECT_EQ(lastBox(), nullptr);
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{9, 0}}));
}

TEST_F(UIRootTest, NothingOpensDuringAForcedGuideOrForAnUnknownFlag)
{
    // Comes before the guide is set, so the unknown flag alone explains the missing box.
    addTran(11, 5, "a");
    EXPECT_EQ(lastBox(), nullptr);
    View_Guide::getInstance()->setForcedGuideShown(true);
    addTran(12, 0, "a");
    addTran(13, 2, "甲:1:你好");
    EXPECT_EQ(lastBox(), nullptr);
    EXPECT_TRUE(childrenOf<DramaTalkView>(ui).empty());
    EXPECT_EQ(ui->openTransactionCount(), 0u);
    EXPECT_TRUE(commits().empty());
}

TEST_F(UIRootTest, ExitDropsOpenTransactionsWithoutAnswers)
{
    addTran(21, 0, "a");
    addTran(22, 3, "a|b");
    // Holds the box past the exit, which takes it out of the tree; a plain pointer could dangle
    // when getParent is read.
    RefPtr<MessageBoxView> box(lastBox());
    post(LocalMsgID::LM_EXIT_GAME);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(commits().empty());
}

TEST_F(UIRootTest, ResultScreensAndTheInputBoxAnswerForThemselves)
{
    // With flag 0 and no captions a plain box with one button would open; the kind takes
    // precedence, and the hint then holds JSON.
    addTran(31, 0, "", TranType::tranScriptUse1, R"({"IsSuccess": 1, "LeftTimes": 2})");
    addTran(32, 0, "", TranType::tranSingleFubenEnding, R"({"Status": 1, "QuickFinish": true})");
    ASSERT_EQ(childrenOf<ArenaFinishView>(ui).size(), 1u);
    ASSERT_EQ(childrenOf<ActivityFinishView>(ui).size(), 1u);
    EXPECT_EQ(childrenOf<ArenaFinishView>(ui)[0]->getLocalZOrder(), UIRootZOrder::middleViewZOrder);
    // Left untouched, both screens answer 2 by themselves within this time.
    advanceSeconds(5.1f);
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{31, 2}, {32, 2}})) << "the sweep leaves too";
    EXPECT_TRUE(childrenOf<ArenaFinishView>(ui).empty());
    EXPECT_EQ(ui->openTransactionCount(), 0u);

    addTran(33, 0, "", TranType::tranScriptInputBox, "输入口令");
    Node* box = find("ScriptInputView", ui);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), UIRootZOrder::topViewZOrder);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", box)->getString(), "输入口令");
    find<engine::ui::TextField>("TextField_1", box)->setString("芝麻开门");
    tap(find("Button_Comfirm", box));
    // commits() gives id and result alone, so the message is decoded here to reach the typed text.
    auto sent = take(NetMsgID::CM_TRAN_COMMIT);
    ASSERT_EQ(sent.size(), 1u);
    auto commit = tolv::CM_TranCommit::fromWire(sent[0]);
    EXPECT_EQ(commit->getTranID(), 33);
    EXPECT_EQ(commit->getResult(), 1);
    EXPECT_EQ(commit->getMsg(), "芝麻开门");
    EXPECT_EQ(find("ScriptInputView", ui), nullptr);

    addTran(34, 0, "", TranType::tranScriptInputBox, "x");
    tap(find("btn_close", find("ScriptInputView", ui)));
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{34, 0}}));
    delTran(34);
    EXPECT_TRUE(commits().empty());
}

// --- drama dialogue

TEST(DramaPages, OnlyThreeFieldPiecesArePages)
{
    // Pieces part at '|' and fields at ':'. The piece with four fields and the one with two are
    // dropped; "丙:x:无图" stays, with no icon because x is not a number. Three of five remain.
    auto pages = DramaTalkView::parsePages("甲:3:你好|乙:0:再见|坏:1:带:冒号|缺:2|丙:x:无图");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].talkerName, "甲");
    EXPECT_EQ(pages[0].talkerIconID.value_or(-1), 3);
    EXPECT_EQ(pages[1].talkText, "再见");
    EXPECT_FALSE(pages[2].talkerIconID.has_value());
    EXPECT_TRUE(DramaTalkView::parsePages("没有页").empty());
}

TEST_F(UIRootTest, DramaPagesForwardAndAnswerOnceAtTheEnd)
{
    auto* player = tolv::MainPlayerModel::getInstance();
    player->setName("主角");
    player->setSex(2);
    player->setCareer(3);
    // Name 0 and icon 0 stand for the player, so his data is set first: sex 2 and career 3 give
    // the portrait 2_3.png, whereas icon 12 gives 12.png.
    addTran(41, 2, "", 0, "0:0:我来了|老人:12:欢迎");
    auto dramas = childrenOf<DramaTalkView>(ui);
    ASSERT_EQ(dramas.size(), 1u);
    DramaTalkView* drama = dramas[0];
    EXPECT_EQ(drama->getLocalZOrder(), UIRootZOrder::topMostViewZOrder);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", drama)->getString(), "主角");
    auto* portrait = find<engine::ui::Sprite>("portrait", drama);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getResourceName(), "image/ui/NpcIcon/2_3.png");

    tapAt({480, 500}); // outside the buttons: next
    // Counts the pages shown so far rather than a zero-based position: 2 while the second page is
    // up.
    EXPECT_EQ(drama->getCurTalkIndex(), 2);
    EXPECT_EQ(find<engine::ui::Text>("Text_1", drama)->getString(), "老人");
    EXPECT_EQ(find<engine::ui::Sprite>("portrait", drama)->getResourceName(), "image/ui/NpcIcon/12.png");
    delTran(41); // a withdrawal does not close it
    EXPECT_EQ(childrenOf<DramaTalkView>(ui).size(), 1u);
    tapAt({480, 500});
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{41, 1}}));
    EXPECT_TRUE(childrenOf<DramaTalkView>(ui).empty());

    // No piece of this hint is a page, so the first tap already ends the dialogue, with the same 1
    // as one read to its end.
    addTran(42, 2, "", 0, "没有页");
    tapAt({480, 500});
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{42, 1}}))
        << "a bare dialogue answers at once";

    addTran(43, 2, "", 0, "甲:1:一|乙:2:二");
    tap(find("Button_1", childrenOf<DramaTalkView>(ui)[0]));
    EXPECT_EQ(commits(), (std::vector<std::pair<long long, long long>>{{43, 1}}))
        << "skip answers like the end";
}

} // namespace
} // namespace mainscenetest
