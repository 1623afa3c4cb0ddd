// The payment answers that come late, on the real client against the real backend, as
// an iPhone buying at the app store: the backend holds the order service's reply or
// the game server's answer to a receipt until the test lets it go, and the client's
// time-outs run on the virtual clock. Nothing paid is lost and nothing is paid twice.
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/game/IAPManager.h"
#include "devserver/Backend.h"
#include "devserver/PaymentHold.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "scenario/PaymentScenario.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/IAPManagerModel.h"

#include <nlohmann/json.hpp>
#include <set>

namespace {

class PaymentAnswers : public testsupport::PaymentScenario {
protected:
    void SetUp() override
    {
        backendPayType = 3;
        PaymentScenario::SetUp();
        tipTarget_ = engine::createNode<engine::Node>();
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_TIP_NORMAL, tipTarget_.get(), [this](int, tolv::MsgObject* msg) {
                if (auto* tip = tolv::msgCast<tolv::LM_TipInfo>(msg)) tips.push_back(tip->getText());
            });
    }
    void TearDown() override
    {
        tolv::MsgCenter::getInstance()->removeAllListeners(tipTarget_.get());
        PaymentScenario::TearDown();
    }

    devserver::PaymentHold& hold() { return backend().world()->shared<devserver::PaymentHold>(); }
    std::size_t release(const std::string& orderNo = "") { return hold().release(*backend().world(), orderNo); }
    IAPManagerModel& model() { return *IAPManagerModel::getInstance(); }

    // In the game as an iPhone: the ingots.
    long long enterAsIphone()
    {
        enterGame();
        engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
        return player() ? player()->getYBNum() : 0;
    }

    // The character's orders but those named, as the order service keeps them.
    std::vector<std::string> ordersBut(const std::set<std::string>& known = {})
    {
        std::vector<std::string> found;
        for (auto& row : rows("SELECT order_no FROM recharge_orders WHERE character_id = ?1", {characterId()}))
            if (!known.count(row[0])) found.push_back(row[0]);
        return found;
    }
    std::string stateOf(const std::string& orderNo)
    {
        auto found = rows("SELECT state FROM recharge_orders WHERE order_no = ?1", {orderNo});
        return found.empty() ? "" : found[0][0];
    }
    // The order numbers of the device's stored record of pending receipts.
    std::set<std::string> storedPending()
    {
        const auto record = nlohmann::json::parse(
            engine::UserDefault::getInstance().getStringForKey(IAPManagerModel::kPendingRecordKey, "{}"), nullptr,
            false);
        std::set<std::string> orders;
        if (record.is_object())
            for (const auto& [orderNo, receipt] : record.items()) orders.insert(orderNo);
        return orders;
    }
    // Bought the first product at the store; its receipt's verification is held: its order.
    std::string boughtHeld(const std::set<std::string>& earlier = {})
    {
        const std::size_t before = hold().parked();
        buyFirstProduct();
        if (HasFatalFailure()) return "";
        EXPECT_TRUE(waitFor([&] { return hold().parked() == before + 1; })) << tree();
        auto fresh = ordersBut(earlier);
        EXPECT_EQ(fresh.size(), 1u);
        return fresh.empty() ? "" : fresh[0];
    }
    bool ingotsReach(long long ingots)
    {
        return waitFor([&] { return player()->getYBNum() == ingots; });
    }

    std::vector<std::string> tips;

private:
    engine::RefPtr<engine::Node> tipTarget_;
};

TEST_F(PaymentAnswers, AnAnswerAfterTheVerificationTimeOutCreditsOnceAndEndsThePendingReceipt)
{
    const long long ingots = enterAsIphone();
    ASSERT_FALSE(HasFatalFailure());
    hold().holdVerifications(true);
    const std::string order = boughtHeld();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(masked());
    EXPECT_EQ(storedPending(), std::set<std::string>{order});

    // No answer in 180 s: the mask comes down without a word and the receipt is asked again.
    tips.clear();
    advance(iap::kVerifyTimeoutSeconds + 1);
    EXPECT_FALSE(masked()) << tree();
    EXPECT_TRUE(tips.empty()) << tips.front();
    ASSERT_TRUE(waitFor([&] { return hold().parked(order) == 2; }));
    EXPECT_EQ(model().pendingReceipts().count(order), 1u);
    EXPECT_EQ(stateOf(order), "open");
    EXPECT_EQ(player()->getYBNum(), ingots);

    // Both answers arrive late: the first credits the order, the second finds it credited.
    EXPECT_EQ(release(), 2u);
    ASSERT_TRUE(ingotsReach(ingots + 60)) << player()->getYBNum();
    EXPECT_TRUE(waitFor([&] { return model().pendingReceipts().empty(); }));
    EXPECT_TRUE(storedPending().empty());
    EXPECT_TRUE(waitFor([&] { return player()->getVipLevel() == 1; }));
    EXPECT_TRUE(waitFor([&] { return textOf("RechargeView", "text_needRecharge") == "再充值54元可成为"; }))
        << textOf("RechargeView", "text_needRecharge");
    EXPECT_FALSE(masked());

    // The next pass finds nothing pending and asks nothing.
    advance(iap::kVerifyTimeoutSeconds + 1);
    advance(1);
    EXPECT_EQ(hold().parked(), 0u);
    EXPECT_EQ(player()->getYBNum(), ingots + 60);
    EXPECT_EQ(creditedOrders(), "1");
    EXPECT_EQ(rows("SELECT count(*) FROM store_transactions")[0][0], "1");
    EXPECT_TRUE(tips.empty()) << tips.front();
}

TEST_F(PaymentAnswers, AnOrderReplyAfterTheOrderTimeOutIsNeverHandledAndTheNextPurchaseGoesThrough)
{
    const long long ingots = enterAsIphone();
    ASSERT_FALSE(HasFatalFailure());
    hold().holdOrders(true);
    buyFirstProduct();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return hold().ordersWaiting() == 1; }));
    EXPECT_TRUE(masked());

    tips.clear();
    advance(iap::kOrderTimeoutSeconds + 1);
    EXPECT_EQ(tips, std::vector<std::string>{"请求支付订单超时"});
    EXPECT_FALSE(masked());
    EXPECT_FALSE(model().isOrdering());

    // The reply comes after all: no store purchase follows, and the order stays unpaid.
    hold().releaseOrders();
    ASSERT_TRUE(waitFor([&] { return hold().ordersWaiting() == 0; }));
    advance(2);
    const auto late = ordersBut();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(stateOf(late[0]), "open");
    EXPECT_TRUE(model().pendingReceipts().empty());
    EXPECT_EQ(tolv::IAPManager::getInstance()->undelivered(), 0u);
    EXPECT_EQ(tips.size(), 1u);

    // The player buys again: that order alone is paid.
    hold().holdOrders(false);
    buyFirstProduct();
    ASSERT_TRUE(ingotsReach(ingots + 60)) << tree();
    EXPECT_TRUE(waitFor([&] { return !masked(); }));
    EXPECT_EQ(stateOf(late[0]), "open");
    EXPECT_EQ(creditedOrders(), "1");
}

TEST_F(PaymentAnswers, TwoOrdersPaidBeforeEitherAnswerAreEachCreditedOnceAndOnlyTheCurrentOneLiftsTheMask)
{
    const long long ingots = enterAsIphone();
    ASSERT_FALSE(HasFatalFailure());
    hold().holdVerifications(true);
    const std::string first = boughtHeld();
    ASSERT_FALSE(HasFatalFailure());
    // The mask comes down after 180 s, and the player buys again.
    advance(iap::kVerifyTimeoutSeconds + 1);
    ASSERT_FALSE(masked());
    ASSERT_TRUE(waitFor([&] { return hold().parked(first) == 2; }));
    const std::string second = boughtHeld({first});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(masked());
    EXPECT_EQ(model().pendingReceipts().size(), 2u);
    EXPECT_EQ(storedPending(), (std::set<std::string>{first, second}));

    // The first order's answers: its receipt goes, the second purchase's mask stays.
    EXPECT_EQ(release(first), 2u);
    ASSERT_TRUE(ingotsReach(ingots + 60));
    EXPECT_TRUE(waitFor([&] { return model().pendingReceipts().size() == 1; }));
    advance(1);
    EXPECT_TRUE(masked());
    EXPECT_EQ(model().pendingReceipts().count(second), 1u);
    EXPECT_EQ(storedPending(), std::set<std::string>{second});

    // The second's answer lifts it.
    EXPECT_EQ(release(second), 1u);
    ASSERT_TRUE(ingotsReach(ingots + 120));
    EXPECT_TRUE(waitFor([&] { return !masked(); }));
    EXPECT_TRUE(model().pendingReceipts().empty());
    EXPECT_TRUE(storedPending().empty());
    advance(2);
    EXPECT_EQ(player()->getYBNum(), ingots + 120);
    EXPECT_EQ(creditedOrders(), "2");
    EXPECT_EQ(rows("SELECT count(*) FROM store_transactions")[0][0], "2");
}

TEST_F(PaymentAnswers, AReceiptPendingAtSignOutIsVerifiedAtTheNextEntryBeforeAnyPurchase)
{
    const long long ingots = enterAsIphone();
    ASSERT_FALSE(HasFatalFailure());
    hold().holdVerifications(true);
    const std::string order = boughtHeld();
    ASSERT_FALSE(HasFatalFailure());

    // The player leaves before the answer: the link's verification goes unanswered, the
    // receipt stays on the device.
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
    signOut();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([&] { return hold().parked() == 0; }));
    EXPECT_EQ(storedPending(), std::set<std::string>{order});
    EXPECT_EQ(stateOf(order), "open");

    hold().holdVerifications(false);
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ingotsReach(ingots + 60)) << player()->getYBNum();
    EXPECT_TRUE(waitFor([&] { return storedPending().empty(); }));
    EXPECT_TRUE(model().pendingReceipts().empty());
    EXPECT_FALSE(masked());
    EXPECT_EQ(player()->getVipLevel(), 1);
    EXPECT_EQ(stateOf(order), "credited");
    EXPECT_EQ(creditedOrders(), "1");
}

} // namespace
