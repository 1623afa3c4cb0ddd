// The payment model: the order text, its signature and address, the road a created
// order takes, and the order exchange with its failures and time-out.
#include "src/app/models/IAPManagerModel.h"

#include "core/game/IAPManager.h"
#include "core/wire/Cipher.h"
#include "engine/platform/UserDefault.h"
#include "src/app/views/MainView_IAP.h"
#include "src/ServerParametor.h"
#include "src/app/views/MainSceneFixture.h"
#include "src/config.h"

#include <fstream>

namespace {

using nlohmann::json;

// A valid order to start from. Tests take a fresh copy and change one field, so a refusal can only
// come from that field.
iap::OrderFields sixYuanTimesThree()
{
    iap::OrderFields f;
    f.time = 1700000000;
    f.userID = "100001";
    f.payType = 1;
    f.clientKind = 2;
    // The amount covers the whole purchase: a unit price of 6 times 3 pieces comes out as Money=18
    // in the order text.
    f.moneyFen = iap::moneyFen(6, 3);
    f.count = 3;
    f.productNo = "dev.tolv.recharge.1";
    f.channelID = 2;
    f.roleName = "勇士";
    f.serverID = "1";
    return f;
}

TEST(OrderText, HoldsTheTwelveFieldsInOrderWithMoneyWrittenExactly)
{
    // Action and KindID appear in the text although the helper above never sets them. The order of
    // the fields is part of the contract, since the signature is taken over this exact text.
    EXPECT_EQ(iap::orderText(sixYuanTimesThree()),
              "Action=CreatedOrder&_time=1700000000&KindID=2&UserID=100001&PayType=1&ClientKind=2&Money=18&"
              "Num=3&ProductNo=dev.tolv.recharge.1&ChannelID=2&RoleName=勇士&ServerID=1");
    // The amounts go through whole numbers because 0.1 * 3 in a double is 0.30000000000000004,
    // while the text must read 0.3. Trailing zeros of the fraction are dropped (6.5, not 6.50),
    // but the zero that belongs to 3280 stays.
    const std::pair<std::int64_t, const char*> money[] = {
        {iap::moneyFen(0.1, 3), "0.3"}, {iap::moneyFen(6.5, 1), "6.5"}, {iap::moneyFen(6, 3), "18"},
        {iap::moneyFen(0.05, 1), "0.05"}, {iap::moneyFen(328, 10), "3280"}};
    for (auto [fen, text] : money) EXPECT_EQ(iap::moneyText(fen), text) << fen;
}

TEST(OrderText, AValueThatWouldChangeTheTextIsNotSent)
{
    // An & or = inside a value would read as another field or another pair once the text is split,
    // and a newline or 0x7f is a control character. Each is refused instead of being escaped.
    for (const char* name : {"勇&士", "勇=士", "勇\n士", "勇\x7f士"}) {
        iap::OrderFields f = sixYuanTimesThree();
        f.roleName = name;
        // The text comes back as something that tests false on refusal, and the name of the
        // offending field is written through the pointer.
        std::string refused;
        EXPECT_FALSE(iap::orderText(f, &refused)) << name;
        EXPECT_EQ(refused, "RoleName");
    }
}

TEST(OrderText, SignatureAndAddressAreWhatTheServiceChecks)
{
    const std::string text = "Action=CreatedOrder&Num=1";
    // The expected value is built step by step: hex MD5 of the text, the key appended to that hex,
    // then hex MD5 again. Appending the key before the first round would give another signature.
    EXPECT_EQ(iap::signCode(text, "fixture-key"),
              tolv::cipher::md5Hex(tolv::cipher::md5Hex(text) + "fixture-key"));
    // A "+" or "/" of the Base64 pack is percent-encoded, so the service reads it back.
    EXPECT_EQ(iap::orderURL("https://pay.example", "ab+c/d==", "0f"),
              "https://pay.example/index?pack=ab%2Bc%2Fd%3D%3D&SignCode=0f");
    // Plain http passes for the loopback address but not for a remote host, which needs https. The
    // first element spells out std::pair so that the type of the braced ones after it can be
    // deduced.
    for (auto [base, allowed] : {std::pair{"https://pay.example", true}, {"http://127.0.0.1:18080", true},
                                 {"http://pay.example", false}, {"ftp://127.0.0.1", false}, {"", false}})
        EXPECT_EQ(iap::isOrderServiceAllowed(base), allowed) << base;
}

TEST(OrderRoad, ByPlatformPayTypeAndWebPage)
{
    using engine::Platform;
    using iap::Road;
    // The rows show which input outranks which: a web page wins on every platform listed, even for
    // the app store type on iOS. Without one, iOS splits between the store and the host by pay
    // type, Android goes to the host even for the app store type, and Windows has no road.
    struct Case {
        Platform platform;
        int payType;
        bool web;
        Road road;
    } cases[] = {
        {Platform::IOS, PayType::AppStore, false, Road::Store},  {Platform::IOS, PayType::AliPay, false, Road::Host},
        {Platform::IOS, PayType::AppStore, true, Road::WebPage}, {Platform::Android, PayType::AppStore, false, Road::Host},
        {Platform::Android, PayType::WeChat, true, Road::WebPage}, {Platform::Windows, PayType::AliPay, false, Road::None},
        {Platform::Linux, PayType::AliPay, true, Road::WebPage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iap::roadFor(c.platform, c.payType, c.web), c.road)
            << static_cast<int>(c.platform) << " " << c.payType << " " << c.web;
}

TEST(PaymentPage, TheHookClosesStartsAppsOrLoads)
{
    using iap::PageAction;
    // The package an intent address has to name before Alipay is started. With the alipays scheme
    // and another package the address is refused, while an intent of some other scheme is simply
    // loaded.
    const std::string pkg = "dev.pay.alipay";
    // The action depends on address and pay type together: the same alipays address starts the app
    // for Huifubao but is loaded for AliPayH5. Only the tolv address closes the page for both pay
    // types tried.
    struct Case {
        const char* url;
        int payType;
        PageAction action;
    } cases[] = {
        {"tolv://paid", PayType::AliPay, PageAction::Close},
        {"tolv://paid", PayType::DomaryH5, PageAction::Close},
        {"alipays://platformapi/startapp", PayType::Huifubao, PageAction::StartAlipay},
        {"alipay://x", PayType::VeltrisH5, PageAction::StartAlipay},
        {"weixin://wap/pay?prepay=1", PayType::DomaryH5, PageAction::StartWeixin},
        {"intent://pay#Intent;scheme=alipays;package=dev.pay.alipay;end", PayType::Huifubao, PageAction::StartAlipay},
        {"intent://pay#Intent;scheme=alipays;package=other.alipay;end", PayType::Huifubao, PageAction::Refuse},
        {"intent://pay#Intent;scheme=other;end", PayType::Huifubao, PageAction::Load},
        // Other pay types load every address but the way back.
        {"alipays://platformapi/startapp", PayType::AliPayH5, PageAction::Load},
        {"weixin://wap/pay?prepay=1", PayType::AliPay, PageAction::Load},
        {"https://pay.example/next", PayType::Huifubao, PageAction::Load},
    };
    for (const Case& c : cases) EXPECT_EQ(iap::pageHook(c.url, c.payType, pkg), c.action) << c.url << " " << c.payType;
    const std::vector<std::string> hosts = {"127.0.0.1", "pay.example"};
    for (auto [url, allowed] : {std::pair{"https://pay.example/p", true}, {"http://127.0.0.1:9/p", true},
                                {"https://evil.example/p", false}, {"javascript:alert(1)", false},
                                {"https://pay.example.evil.example/p", false}})
        EXPECT_EQ(iap::isPageAllowed(url, hosts), allowed) << url;
}

// Runs the model in the main scene against a fake HTTP service and a fake host. A purchase posts
// to kOrders, the reply is deciphered, and its effects are read in three places: the mask over the
// scene, the tips collected from the message centre and the calls made to the host.
class PaymentModel : public mainscenetest::MainSceneTest {
protected:
    // SetUp gives this key to the model and created() enciphers with it, so the two agree. With
    // different keys a good reply would take the path of an undecodable one.
    static constexpr const char* kDesKey = "Ab3dEf7h";
    // Has to stay IAP_SERVER_URL from SetUp plus /index, because routes and request counts are
    // matched by the full address.
    static constexpr const char* kOrders = "http://127.0.0.1:9/index";

    void SetUp() override
    {
        MainSceneTest::SetUp();
        IAP_SERVER_URL = "http://127.0.0.1:9";
        CreateOrderDataDESKey = kDesKey;
        CreateOrderSignCodeMD5Key = "sign-key";
        DEBUG = 2;
        showMain();
        enterGame();
        // The callback captures this, and the message centre is reached through a singleton. The
        // listener is therefore registered under a node of the fixture, by which TearDown can take
        // it out again.
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_TIP_NORMAL, listener.get(), [this](int, tolv::MsgObject* msg) {
                if (auto* tip = tolv::msgCast<tolv::LM_TipInfo>(msg)) tips.push_back(tip->getText());
            });
    }
    void TearDown() override
    {
        // Removed before the scene is torn down, so a tip sent during that step can't reach the
        // fixture's callback.
        tolv::MsgCenter::getInstance()->removeAllListeners(listener.get());
        DEBUG = 0;
        MainSceneTest::TearDown();
    }

    IAPManagerModel* model() { return IAPManagerModel::getInstance(); }
    bool masked() { return child(ViewTag::MaskViewTag) != nullptr; }
    // An order reply of the service with the record enciphered.
    static std::string created(const json& record)
    {
        // Only the record is enciphered, first DES and then Base64, and it travels as a string
        // inside a plain outer object. Status 1 marks a created order; the failure cases use
        // status 0 for a refused one.
        return json{{"status", 1}, {"data", tolv::cipher::encodeWithDesAndBase64(record.dump(), kDesKey)}}.dump();
    }
    std::size_t payCalls() { return host->callsTo("recvGameMsg_script").size(); }

    std::vector<std::string> tips;
    engine::RefPtr<engine::Node> listener = engine::createNode<engine::Node>();
};

TEST_F(PaymentModel, AnUnknownPayTypeSellsNothing)
{
    // The purchase ends before anything visible happens: no mask, no request and no tip. The two
    // frames give a request that was merely queued time to show up.
    model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::Unknown, ClientKind::Android);
    advanceFrames(2);
    EXPECT_FALSE(masked());
    EXPECT_TRUE(http->requestsTo(kOrders).empty());
    EXPECT_TRUE(tips.empty());
}

TEST_F(PaymentModel, ACreatedOrderGoesToTheHostWholeAndTheMaskComesDown)
{
    // PayType comes as a string here and as a number in other tests, and both must work. The extra
    // devpay field shows that the host gets the record as received, not a selection of known
    // fields.
    const json record = {{"PayType", "1"}, {"OrderNo", "D1"}, {"Num", 1}, {"devpay", "http://127.0.0.1:9/x"}};
    http->route("POST", kOrders, {200, created(record)});
    model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AliPay, ClientKind::Android);
    // The mask is up within the call itself, before a frame has run, so the player can't tap twice
    // while the request is on its way.
    EXPECT_TRUE(masked());
    advanceFrames(3);
    ASSERT_EQ(http->requestsTo(kOrders).size(), 1u);
    EXPECT_EQ(http->requestsTo(kOrders)[0].method, "POST");
    ASSERT_EQ(payCalls(), 1u);
    json envelope = json::parse(host->callsTo("recvGameMsg_script")[0].arg, nullptr, false);
    EXPECT_EQ(envelope.value("func", ""), "pay");
    // The data field of the envelope is itself JSON text, which is why it takes a second parse
    // before the record can be compared.
    EXPECT_EQ(json::parse(envelope.value("data", ""), nullptr, false), record);
    EXPECT_FALSE(masked());
    EXPECT_FALSE(model()->isOrdering());
}

TEST_F(PaymentModel, FailuresBringTheMaskDownWithTheirTips)
{
    // Each reply breaks at a different stage: the HTTP status, no status at all, the outer JSON,
    // the service's own refusal and the deciphering. Only the refusal, status 0 with a message,
    // passes without the general failure tip.
    const std::pair<testsupport::FakeHttp::Reply, std::vector<std::string>> cases[] = {
        {{500, "oops"}, {"请求支付订单失败"}},
        {{0, ""}, {"请求支付订单失败"}},
        {{200, "not json"}, {"请求支付订单失败"}},
        {{200, json{{"status", 0}, {"msg", "money"}}.dump()}, {}},
        {{200, json{{"status", 1}, {"data", "undecodable"}}.dump()}, {"请求支付订单失败"}},
    };
    for (const auto& [reply, expected] : cases) {
        tips.clear();
        // Routes and tips are cleared in each round, so a case is judged by its own reply and its
        // own tips alone.
        http->clearRoutes();
        http->route("POST", kOrders, reply);
        model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AliPay, ClientKind::Android);
        advanceFrames(3);
        EXPECT_FALSE(masked()) << reply.body;
        EXPECT_EQ(tips, expected) << reply.body;
    }
    // Checked once after the loop, as it covers all the rounds: a failed order must never start a
    // payment at the host.
    EXPECT_EQ(payCalls(), 0u);
}

TEST_F(PaymentModel, AReplyAfterTheTimeOutIsNeverHandled)
{
    // The delay has to end after kOrderTimeoutSeconds but within the 20 seconds waited further
    // down. If the time-out is changed so that this no longer holds, the last two checks prove
    // nothing.
    http->route("POST", kOrders, {200, created({{"PayType", 1}, {"OrderNo", "D1"}}), 60 * 130});
    model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AliPay, ClientKind::Android);
    advanceSeconds(iap::kOrderTimeoutSeconds + 1);
    EXPECT_EQ(tips, std::vector<std::string>{"请求支付订单超时"});
    EXPECT_FALSE(masked());
    // Runs on past the moment the delayed reply arrives. It must neither reach the host nor add a
    // second tip to the one about the time-out.
    advanceSeconds(20);
    EXPECT_EQ(payCalls(), 0u);
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(PaymentModel, AWebPageWinsOverTheStoreAndComesOnlyFromAnAllowedHost)
{
    std::ifstream in(std::string(TEST_RES_DIR) + "/settings/build.json");
    ASSERT_TRUE(config::loadClientSettings(json::parse(in, nullptr, false)));
    engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
    // It is the wapurl in the record that chooses the page. Platform and pay type alone would lead
    // to the store, as the row for iOS and AppStore without a page shows.
    http->route("POST", kOrders, {200, created({{"PayType", 3}, {"OrderNo", "D1"}, {"wapurl", "http://127.0.0.1:9/page"}})});
    model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AppStore, ClientKind::IOS);
    advanceFrames(3);
    ASSERT_NE(find("WebPayPage"), nullptr);
    EXPECT_FALSE(masked());
    EXPECT_EQ(payCalls(), 0u);
    // The first page has to be closed here, or the search after the second purchase would find it
    // and hide whether the second one was refused.
    tap(find("btn_webClose"));
    EXPECT_EQ(find("WebPayPage"), nullptr);

    http->clearRoutes();
    // The same record with a host that isn't allowed ends as a failed order with the general tip.
    // The tips hold just that one entry, so the first purchase, which did open a page, left none.
    http->route("POST", kOrders, {200, created({{"PayType", 3}, {"OrderNo", "D2"}, {"wapurl", "https://evil.example/page"}})});
    model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AppStore, ClientKind::IOS);
    advanceFrames(3);
    EXPECT_EQ(find("WebPayPage"), nullptr);
    EXPECT_EQ(tips, std::vector<std::string>{"请求支付订单失败"});
    EXPECT_FALSE(masked());
}

TEST_F(PaymentModel, ANewPurchaseAbandonsTheOrderUnderWay)
{
    // Numbers the orders in the order the service answers them, so the OrderNo tells which
    // purchase a payment belongs to. The delay on each reply keeps the first one still under way
    // when the second purchase starts.
    int answered = 0;
    http->route([](const auto& r) { return r.path() == kOrders; },
                [&](const auto&) {
                    ++answered;
                    return testsupport::FakeHttp::Reply{200, created({{"PayType", 1}, {"OrderNo", "D" + std::to_string(answered)}}), 5};
                });
    // No frame runs between the two purchases. Both are answered, D1 and D2, yet only the second
    // may go on to the host.
    model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AliPay, ClientKind::Android);
    model()->purchaseProduct("dev.tolv.recharge.2", 30, 1, PayType::AliPay, ClientKind::Android);
    advanceFrames(10);
    ASSERT_EQ(payCalls(), 1u);
    json envelope = json::parse(host->callsTo("recvGameMsg_script")[0].arg, nullptr, false);
    EXPECT_EQ(json::parse(envelope.value("data", ""), nullptr, false).value("OrderNo", ""), "D2");
    EXPECT_FALSE(masked());
}

// The store road on iOS: the order names the app store, the store pays and its receipt
// is verified by the game server.
class StorePurchase : public PaymentModel {
protected:
    static constexpr const char* kStore = "http://127.0.0.1:9/devstore/purchase";

    void SetUp() override
    {
        PaymentModel::SetUp();
        engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
        // The product list is a global, so TearDown empties it again; otherwise later tests would
        // start with a product on sale.
        g_iapProductInfoVec = {"dev.tolv.recharge.1"};
        storeAnswers("R-");
    }
    void TearDown() override
    {
        g_iapProductInfoVec.clear();
        PaymentModel::TearDown();
    }
    // Every order gets the next number; every store purchase a receipt naming it.
    void storeAnswers(const std::string& receiptPrefix)
    {
        http->route([](const auto& r) { return r.path() == kOrders; },
                    [this](const auto&) {
                        // The counter belongs to the fixture and is never reset during a test, so
                        // successive purchases get D1, D2 and so on. Tests use it to name the
                        // order they have just placed.
                        ++orders;
                        return testsupport::FakeHttp::Reply{
                            200, created({{"PayType", 3}, {"OrderNo", "D" + std::to_string(orders)},
                                          {"ProductNo", "dev.tolv.recharge.1"}, {"Num", 1}})};
                    });
        http->route([](const auto& r) { return r.path() == kStore; },
                    [receiptPrefix](const auto& r) {
                        // "order=" is six characters long, so the number starts at at + 6 and runs
                        // to the end of the body: "order=D1" gives D1. This works only while order
                        // is the last field of the store request.
                        const auto at = r.body.find("order=");
                        const std::string order = at == std::string::npos ? "" : r.body.substr(at + 6);
                        // The receipt is JSON text inside a JSON reply. For D1 with the prefix R-
                        // the inner text holds order D1 and r R-D1.
                        return testsupport::FakeHttp::Reply{
                            200, json{{"receipt", json{{"order", order}, {"r", receiptPrefix + order}}.dump()}}.dump()};
                    });
    }
    // The six frames have to cover two exchanges in a row, the order and then the store, before
    // the receipt goes out.
    void buy()
    {
        model()->purchaseProduct("dev.tolv.recharge.1", 6, 1, PayType::AppStore, ClientKind::IOS);
        advanceFrames(6);
    }
    // Plays the game server's verdict on a receipt. The order number says which pending receipt it
    // settles.
    void answer(const std::string& orderNo, int code)
    {
        auto rsp = tolv::SM_RechargeVerifyRsp::create();
        rsp->setOrderID(orderNo);
        rsp->setErrorCode(code);
        push(*rsp);
    }
    // Hands out only the receipts sent since the previous call, so repeated calls can tell a
    // resend from the first sending. The local orders hides the counter of the same name.
    std::vector<std::string> verified()
    {
        std::vector<std::string> orders;
        for (const auto& m : take(NetMsgID::CM_RECHARGE_VERIFY)) orders.push_back(m.field("OrderID")->asText());
        return orders;
    }
    // The "{}" default makes a key that was never written read as an empty object, the same as a
    // list whose last receipt has been removed.
    json stored() { return json::parse(engine::UserDefault::getInstance().getStringForKey("PendingPaymentOrder", "{}")); }

    int orders = 0;
};

TEST_F(StorePurchase, APaidReceiptIsKeptSentAndTheMaskWaitsForTheAnswer)
{
    buy();
    // The receipt is both sent and stored before any answer is in. The success tip comes at this
    // point, when the store has paid, and the server's answer adds no second one.
    EXPECT_EQ(verified(), std::vector<std::string>{"D1"});
    EXPECT_TRUE(stored().contains("D1"));
    EXPECT_TRUE(masked());
    EXPECT_EQ(tips, std::vector<std::string>{"支付成功"});
    answer("D1", 0);
    EXPECT_FALSE(masked());
    EXPECT_EQ(stored(), json::object());
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(StorePurchase, StoreFailuresBringTheMaskDownWithTheirTips)
{
    const std::pair<tolv::IAPManager::Outcome, const char*> cases[] = {
        {tolv::IAPManager::Outcome::Fail, "支付失败"},
        {tolv::IAPManager::Outcome::NoProduct, "请求的商品不存在"},
    };
    for (auto [outcome, tip] : cases) {
        tips.clear();
        tolv::IAPManager::getInstance()->setOutcome(outcome);
        buy();
        EXPECT_FALSE(masked()) << tip;
        EXPECT_EQ(tips, std::vector<std::string>{tip});
    }
    // Neither failure produced a receipt, so nothing may have gone to the game server.
    EXPECT_TRUE(verified().empty());
    // A silent store: the one time-out of the store stage brings the mask down.
    tolv::IAPManager::getInstance()->setOutcome(tolv::IAPManager::Outcome::Silent);
    buy();
    EXPECT_TRUE(masked());
    advanceSeconds(iap::kVerifyTimeoutSeconds + 1);
    EXPECT_FALSE(masked());
}

TEST_F(StorePurchase, AnEmptyReceiptIsAFailureAndKeepsNothing)
{
    // Laid over the store route from SetUp without clearing it, so the test relies on the later
    // route winning. The order route stays in place.
    http->route([](const auto& r) { return r.path() == kStore; },
                [](const auto&) { return testsupport::FakeHttp::Reply{200, json{{"receipt", ""}}.dump()}; });
    buy();
    EXPECT_FALSE(masked());
    EXPECT_EQ(tips, std::vector<std::string>{"支付失败"});
    EXPECT_TRUE(verified().empty());
    EXPECT_EQ(stored(), json::object());
}

TEST_F(StorePurchase, OnlyAnswersThatSettleAReceiptRemoveIt)
{
    for (int code : {0, 1, 2, 3, 4, 9}) {
        buy();
        // The counter already holds the number of the order just bought, so the rounds use D1 to
        // D6.
        const std::string orderNo = "D" + std::to_string(orders);
        answer(orderNo, code);
        // This compares the store with keepsReceipt itself, so it proves only that the model
        // follows its own rule. The two checks after the loop pin the rule for 0 and 9.
        EXPECT_EQ(stored().contains(orderNo), IAPManagerModel::keepsReceipt(code)) << code;
        EXPECT_FALSE(masked()) << code;
    }
    EXPECT_FALSE(IAPManagerModel::keepsReceipt(0));
    EXPECT_TRUE(IAPManagerModel::keepsReceipt(9));
}

TEST_F(StorePurchase, TwoOrdersPaidBeforeEitherAnswerAreBothPending)
{
    buy();
    buy();
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(verified(), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_TRUE(stored().contains("D1") && stored().contains("D2"));
    answer("D1", 0);
    // The mask belongs to the latest purchase, D2. The answer for D1 clears its stored receipt but
    // must leave the mask for the one still waiting.
    EXPECT_TRUE(masked()) << "only the current purchase's answer lowers the mask";
    EXPECT_FALSE(stored().contains("D1"));
    answer("D2", 0);
    EXPECT_FALSE(masked());
    EXPECT_EQ(stored(), json::object());
}

TEST_F(StorePurchase, AReceiptPendingAtExitIsSentAtTheNextEntryAndEvery180Seconds)
{
    buy();
    ASSERT_EQ(verified(), std::vector<std::string>{"D1"});
    // Stands for leaving the game with an unanswered receipt. The mask goes with the instance,
    // while the receipt lives on in UserDefault, from where the next instance picks it up.
    IAPManagerModel::destroyInstance();
    EXPECT_FALSE(masked());
    IAPManagerModel::getInstance();
    EXPECT_EQ(verified(), std::vector<std::string>{"D1"}) << "at once, before any purchase";
    advanceSeconds(iap::kVerifyTimeoutSeconds + 1);
    EXPECT_EQ(verified(), std::vector<std::string>{"D1"}) << "again after the time-out";
    // Code 1 settles the receipt as well, so after another full time-out nothing is sent again.
    answer("D1", 1);
    advanceSeconds(iap::kVerifyTimeoutSeconds + 1);
    EXPECT_TRUE(verified().empty());
}

} // namespace
