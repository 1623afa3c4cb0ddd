/*
 * Drives the notice board against a fake HTTP server: a test sets the answer for the notice
 * address, shows the board on a layer of its own and lets the request finish. The board opens at
 * once with a waiting mark and then either shows the decoded text or closes by itself. A global
 * flag allows one board per run, so a test that needs several has to reset it between them.
 */
#include "../Login/LoginFixture.h"
#include "core/ui/HTMLLabel.h"
#include "engine/ui/ScrollView.h"

using namespace logintest;

class BillboardTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        g_packageID = 321;
    }
    // With never set the request stays open without an answer, which the time-out test depends on.
    void answerNotice(const std::string& body, int status = 200, bool never = false)
    {
        http->route("GET", "http://orders.test/game/getpackmessage", {status, body, 1, 1, never});
    }
    // Wraps a text in the form of a successful reply. The content has to be passed in already
    // URL-encoded where it holds signs that decoding would change.
    static std::string notice(const std::string& content)
    {
        return nlohmann::json{{"ret", 1}, {"content", content}, {"msg", ""}}.dump();
    }
    BillboardView* board() { return find<BillboardView>("BillboardView"); }
    // Made on first use, so a test that never shows a board adds no layer; the member keeps it
    // alive apart from the scene.
    engine::Node* parent()
    {
        if (!parent_) {
            parent_ = engine::Layer::create();
            scene()->addChild(parent_.get());
        }
        return parent_.get();
    }
    engine::RefPtr<engine::Node> parent_;
};

TEST_F(BillboardTest, ShowsTheDecodedNoticeOncePerRun)
{
    // "+" stands for a space, %2B for a plus sign.
    answerNotice(notice(engine::urlEncode("&lt;font color='0xFFFF0000FF'&gt;欢迎\\n&lt;/font&gt; &amp; 1") +
                        "+1%2B1"));
    // The content is URL-decoded first and then its &lt; and &gt; become brackets. The backslash
    // before n is dropped, leaving a plain "n", and &amp; stays as it is for the label to deal
    // with.
    BillboardView::showBillboard(parent(), 100, 0);
    ASSERT_NE(board(), nullptr);
    EXPECT_NE(find(kWaitingName, board()), nullptr);
    settle();
    auto requests = http->requestsTo("http://orders.test/game/getpackmessage");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "http://orders.test/game/getpackmessage?pack_id=321");
    EXPECT_EQ(find(kWaitingName, board()), nullptr);
    auto* scroll = find<engine::ui::ScrollView>("ScrollView_Info", board());
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->getChildrenCount(), 1u);
    auto* html = dynamic_cast<tolv::HTMLLabel*>(scroll->getChildren()[0].get());
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->getString(), "<font color='0xFFFF0000FF'>欢迎n</font> &amp; 1 1+1");
    // A short notice does not scroll: the area keeps the view's size, text at its top.
    EXPECT_EQ(scroll->getInnerContainerSize().height, scroll->getContentSize().height);
    EXPECT_FLOAT_EQ(html->getPositionY(), scroll->getContentSize().height);

    tap("Button_OK");
    EXPECT_EQ(board(), nullptr);
    BillboardView::showBillboard(parent(), 100, 0); // a later list in the same run
    EXPECT_EQ(board(), nullptr);
}

// Sixty lines are taller than the view, so the scroll area takes the text's height, where a short
// notice leaves it at the view's own.
TEST_F(BillboardTest, ALongNoticeGetsItsOwnHeight)
{
    std::string text;
    for (int i = 0; i < 60; ++i) text += "第" + std::to_string(i) + "行&lt;/br&gt;";
    answerNotice(notice(engine::urlEncode(text)));
    BillboardView::showBillboard(parent(), 100, 0);
    settle();
    auto* scroll = find<engine::ui::ScrollView>("ScrollView_Info", board());
    ASSERT_NE(scroll, nullptr);
    auto* html = dynamic_cast<tolv::HTMLLabel*>(scroll->getChildren()[0].get());
    EXPECT_GT(scroll->getInnerContainerSize().height, scroll->getContentSize().height);
    EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().height, html->getRealContentSize().height);
}

// The flag may only be set once a board really opens; set earlier, a call without a parent would
// use up the one showing of the run.
TEST_F(BillboardTest, WithoutParentNothingIsShownAndALaterCallStillCan)
{
    answerNotice(notice("x"));
    BillboardView::showBillboard(nullptr, 100, 0);
    EXPECT_FALSE(g_billboardOpened);
    BillboardView::showBillboard(parent(), 100, 0);
    EXPECT_TRUE(g_billboardOpened);
}

// Each case has the board open first and gone once the answer is in. Besides a wrong status, a ret
// of 0, an empty or absent content and a body that is no JSON all count as failures.
TEST_F(BillboardTest, FailuresCloseTheBoardSilently)
{
    struct Case {
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {207, notice("x")},
        {404, notice("x")},
        {200, R"({"ret":0,"msg":"no such package"})"},
        {200, R"({"ret":1,"content":""})"},
        {200, R"({"ret":1})"},
        {200, "not json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Without the reset the second case would open no board at all, and the old route has to
        // go as well so that the new answer is the one served.
        g_billboardOpened = false;
        http->clearRoutes();
        answerNotice(c.body, c.status);
        BillboardView::showBillboard(parent(), 100, 0);
        ASSERT_NE(board(), nullptr);
        settle();
        EXPECT_EQ(board(), nullptr);
    }
    g_billboardOpened = false;
    http->clearRoutes();
    // Success is not just 200: 206 still shows the notice, while 207 above closes the board.
    answerNotice(notice("206 is fine"), 206);
    BillboardView::showBillboard(parent(), 100, 0);
    settle();
    EXPECT_NE(find("ScrollView_Info", board()), nullptr);
}

// The tap on a button under the board is swallowed while the board waits. At about 9.5 seconds it
// is still there, at about 10.5 it has closed, the request is no longer pending and the same tap
// gets through.
TEST_F(BillboardTest, TimesOutAfterTenSecondsAndBlocksTouchesUntilThen)
{
    answerNotice(notice("late"), 200, true);
    bool tapped = false;
    auto button = engine::ui::Widget::create();
    button->setName("Button_Below");
    button->setContentSize({100, 100});
    button->setPosition(480, 320);
    button->setTouchEnabled(true);
    button->addClickEventListener([&](engine::Ref*) { tapped = true; });
    parent()->addChild(button.get());
    BillboardView::showBillboard(parent(), 100, 0);
    advanceFrames(1);
    tap("Button_Below");
    EXPECT_FALSE(tapped);
    advanceSeconds(9.5f);
    EXPECT_NE(board(), nullptr);
    advanceSeconds(1);
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(http->pendingCount(), 0u);
    tap("Button_Below");
    EXPECT_TRUE(tapped);
}

// Runs on the plain login fixture, since here the login flow opens the board and not the test. The
// notice is never answered, so the board is still waiting when it is looked up. After the relogin
// a second server list arrives in the same run, and the flag keeps the board from opening again.
TEST_F(LoginTest, TheFirstServerListOfTheRunShowsTheBoardOverTheLoginScreen)
{
    http->route("GET", "http://orders.test/game/getpackmessage",
                {200, R"({"ret":1,"content":"hi"})", 1, 1, true});
    answer(AccountService::kLoginPath, granted("t", "g"));
    showMain();
    tap("Button_QuickLogin");
    settle();
    pushServerList({});
    auto* board = find<BillboardView>("BillboardView");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), loginView());
    EXPECT_EQ(board->getLocalZOrder(), 100);
    post(LocalMsgID::LM_RELOGIN);
    advanceFrames(1);
    tap("Button_QuickLogin");
    settle();
    pushServerList({});
    EXPECT_EQ(find<BillboardView>("BillboardView"), nullptr);
}
