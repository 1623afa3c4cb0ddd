// The order service, the vendor's cashier and notification, and the store's receipts:
// what they keep and credit, and every refusal.
#include "core/wire/Cipher.h"
#include "devserver/PayServices.h"
#include "devserver/PaymentHold.h"
#include "devserver/features/Recharge.h"
#include "devserver/features/Wallet.h"
#include "devserver_fixture.h"
#include "core/wire/MessageIds.h"
#include "wire_client.h"

#include <chrono>
#include <thread>

namespace {

using devtest::BackendTest;
using nlohmann::json;

// Follows a payment from a signed order to its credit, along each road that can settle it. Over
// HTTP an enciphered order is created and then paid by a signed vendor notice or by the cashier;
// on the store road a signed receipt is verified over the game connection instead. An order moves
// from open to paid, and to credited once its character is in the game to receive the ingots. The
// helpers sign with the running backend's own keys, so a refusal comes from the one thing a case
// spoils. Amounts are yuan in the order text and fen elsewhere, so 6 yuan is 600.
constexpr int kArea = 1;
constexpr const char* kRole = "付款人";

// Works on a character that is stored but does not enter the game, so an order paid for him rests
// at "paid". The helpers build good requests by default, and a test passes in only what it wants
// to be wrong.
class PayServices : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        auto& store = backend_.world()->store();
        auto account = store.guestAccount("pay-device");
        ASSERT_TRUE(account);
        accountId_ = account->id;
        // Written straight into the store; an order is accepted only if its user, role name and
        // server match this character.
        ASSERT_EQ(store.createCharacter(accountId_, kArea, kRole, 1, 1), devserver::StoreResult::Done);
    }

    std::int64_t now() const
    {
        // The backend's calendar in seconds, used for the paid_at of notices. Orders use clientNow
        // instead, and mixing the two could make a good request look stale once the world's clock
        // has been moved.
        return std::chrono::duration_cast<std::chrono::seconds>(
                   backend_.world()->now().time_since_epoch())
            .count();
    }

    // The client stamps its orders with its own clock, not the backend's calendar.
    static std::int64_t clientNow()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // The twelve fields of a good order for one 6-yuan product, with `change` applied.
    std::string orderText(const std::map<std::string, std::string>& change = {}, const std::string& extra = "")
    {
        // A vector and not a map, so that the fields keep this order in the text. UserID is the
        // account id plus 100000: account 7 is sent as 100007.
        std::vector<std::pair<std::string, std::string>> fields = {
            {"Action", "CreatedOrder"}, {"_time", std::to_string(clientNow())},
            {"KindID", "2"},           {"UserID", std::to_string(100000 + accountId_)},
            {"PayType", "1"},          {"ClientKind", "2"},
            {"Money", "6"},            {"Num", "1"},
            {"ProductNo", "dev.tolv.recharge.1"}, {"ChannelID", "2"},
            {"RoleName", kRole},       {"ServerID", std::to_string(kArea)}};
        std::string text;
        for (auto& [key, value] : fields) {
            auto it = change.find(key);
            // The marker leaves the whole field out, which differs from sending it with an empty
            // value. Only keys listed above can be changed; a repeated or unknown key has to come
            // through `extra`, with its own leading '&'.
            if (it != change.end() && it->second == "<none>") continue;
            // The separator depends on the text so far and not on the index, so leaving out a
            // field never produces a stray '&'.
            if (!text.empty()) text += '&';
            text += key + "=" + (it != change.end() ? it->second : value);
        }
        return text + extra;
    }

    httplib::Result post(const std::string& path, const httplib::Params& params)
    {
        httplib::Client client(backend_.host(), backend_.httpPort());
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        return client.Post(path, params);
    }

    // The order service's reply to the text, signed under `signKey` (the real one by default).
    json order(const std::string& text, std::optional<std::string> signKey = std::nullopt)
    {
        const auto& keys = backend_.keys();
        const std::string pack = tolv::cipher::encodeWithDesAndBase64(text, keys.orderDesKey);
        // The signature covers the plain text, not the enciphered pack: the MD5 hex of the text,
        // followed by the key, is hashed once more. A wrong key therefore spoils the signature
        // alone, while the pack still deciphers.
        const std::string sign =
            tolv::cipher::md5Hex(tolv::cipher::md5Hex(text) + signKey.value_or(keys.orderSignKey));
        // The pack is Base64 and may hold '+', '/' and '=', which would change their meaning in a
        // query string, so it is escaped. The signature is plain hex and needs no escaping.
        auto res = post("/index?pack=" + url(pack) + "&SignCode=" + sign, {});
        if (!res || res->status != 200) return nullptr;
        return json::parse(res->body, nullptr, false);
    }
    static std::string url(const std::string& text)
    {
        std::string out;
        // Read as unsigned because isalnum is undefined for negative values, and because a
        // sign-extended byte would print more than two hex digits. '+' is 0x2B and becomes "%2B",
        // three characters and the terminator that fill buf exactly.
        for (unsigned char c : text) {
            if (std::isalnum(c)) {
                out += static_cast<char>(c);
            } else {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                out += buf;
            }
        }
        return out;
    }

    // A created order's number.
    std::string newOrder()
    {
        json reply = order(orderText());
        // A refused order gives an empty number, so callers assert that it is not empty before
        // they go on.
        if (reply.value("status", 0) != 1) return "";
        json record = json::parse(
            tolv::cipher::decodeWithBase64AndDes(reply.value("data", ""), backend_.keys().orderDesKey), nullptr,
            false);
        return record.value("OrderNo", "");
    }

    // A vendor notice for the order, signed under the vendor key unless `forged`.
    httplib::Result notify(const std::string& orderNo, const std::string& notifyId, std::int64_t amount,
                           std::int64_t paidAt, bool forged = false)
    {
        std::map<std::string, std::string> f = {{"notify_id", notifyId},
                                                {"order_no", orderNo},
                                                {"amount", std::to_string(amount)},
                                                {"trade_status", "TRADE_SUCCESS"},
                                                {"paid_at", std::to_string(paidAt)}};
        // The right side is evaluated before f["sign"] is created, so the signature covers the
        // five fields above and not itself. Any field added later has to go in before this line.
        f["sign"] = devserver::pay::notifySignature(f, forged ? "not-the-key" : backend_.keys().vendorNotifyKey);
        return post("/devpay/notify", httplib::Params(f.begin(), f.end()));
    }

    std::string stateOf(const std::string& orderNo)
    {
        auto o = devserver::Recharge::order(backend_.world()->store(), orderNo);
        // A marker of the test's own, so that a missing order cannot pass for one in a real state.
        return o ? o->state : "(none)";
    }

    std::int64_t accountId_ = 0;
};

TEST_F(PayServices, AnOrderIsKeptPricedFromItsProductAndAnsweredEnciphered)
{
    // Three of the 6-yuan product cost 18 yuan, so the record and the stored order must both say
    // 1800 fen. Money has to change along with Num or the order is refused.
    json reply = order(orderText({{"Num", "3"}, {"Money", "18"}}));
    ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
    json record = json::parse(
        tolv::cipher::decodeWithBase64AndDes(reply.value("data", ""), backend_.keys().orderDesKey), nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.value("PayType", 0), 1);
    // The default differs from the expected empty text, so a record without the field fails here.
    EXPECT_EQ(record.value("wapurl", "x"), "");
    EXPECT_EQ(record.value("Num", 0), 3);
    EXPECT_EQ(record.value("Money", 0), 1800);
    // rfind starting at position 0 can match only at the very beginning, which makes this a prefix
    // test.
    EXPECT_EQ(record.value("devpay", "").rfind("http://127.0.0.1:", 0), 0u);
    auto kept = devserver::Recharge::order(backend_.world()->store(), record.value("OrderNo", ""));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->amountFen, 1800);
    EXPECT_EQ(kept->count, 3);
    EXPECT_EQ(kept->accountId, accountId_);
    EXPECT_EQ(kept->state, "open");
    EXPECT_GE(kept->orderNo.size(), 32u);
}

// A test's hold: the reply waits until it is released, or until the backend stops.
TEST_F(PayServices, AHeldOrderReplyWaitsForItsReleaseOrTheBackendsStop)
{
    auto& hold = backend_.world()->shared<devserver::PaymentHold>();
    hold.holdOrders(true);
    auto waiting = [&hold] {
        // Polls for at least five seconds at most, since the order arrives from another thread.
        // The backend may be stopped or the hold released only once the reply is really waiting,
        // or the round would prove nothing.
        for (int i = 0; i < 5000 && hold.ordersWaiting() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return hold.ordersWaiting() == 1;
    };
    // The release comes first, because no order can follow once the backend has stopped. The hold
    // is set once for both rounds, so releasing the waiting reply must not lift it for the next.
    for (const bool stop : {false, true}) {
        json reply;
        // order() blocks until its reply arrives, so it needs a thread of its own while this one
        // lets the reply go.
        std::thread client([&] { reply = order(orderText()); });
        ASSERT_TRUE(waiting());
        if (stop)
            backend_.stop();
        else
            hold.releaseOrders();
        // The client thread writes `reply`, so it may be read only after the join.
        client.join();
        EXPECT_EQ(reply.value("status", 0), 1) << "stopped: " << stop << " " << reply.dump();
    }
}

TEST_F(PayServices, BadOrdersAreRefused)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> change;
        std::string extra;
    };
    // Each row breaks one rule and keeps the rest in step. Eleven pieces come with Money 66, which
    // is 11 times 6, so only the count can be at fault; two pieces with Money left at 6 fail on
    // the sum, which should be 12.
    const Case cases[] = {
        {"another price", {{"Money", "0.6"}}, ""},
        {"money for another count", {{"Num", "2"}}, ""},
        {"no count", {{"Num", "0"}, {"Money", "0"}}, ""},
        {"too many", {{"Num", "11"}, {"Money", "66"}}, ""},
        {"unknown product", {{"ProductNo", "dev.tolv.recharge.9"}}, ""},
        {"another's character", {{"RoleName", "别人"}}, ""},
        {"another server", {{"ServerID", "2"}}, ""},
        {"stale", {{"_time", std::to_string(clientNow() - 700)}}, ""},
        {"a key missing", {{"ChannelID", "<none>"}}, ""},
        {"a key twice", {}, "&Num=1"},
        {"a key unknown", {}, "&Bonus=1"},
        {"a control character", {{"RoleName", std::string(kRole) + "\n"}}, ""},
    };
    // A refusal is status 0. The default of -1 keeps a reply without any status from passing as
    // one.
    for (const Case& c : cases) EXPECT_EQ(order(orderText(c.change, c.extra)).value("status", -1), 0) << c.what;
    EXPECT_EQ(order(orderText(), "forged").value("status", -1), 0) << "forged signature";
    // Makes sure that the table exists for the count below, even though no order has been kept.
    ASSERT_TRUE(devserver::Recharge::ensureTables(backend_.world()->store()));
    auto none = backend_.world()->store().withDb([](devserver::sql::Database& db) {
        auto st = db.prepare("SELECT count(*) FROM recharge_orders");
        // -1 tells a query without a row from a table without orders.
        return st.step() ? st.intAt(0) : -1;
    });
    EXPECT_EQ(none, 0);
}

TEST_F(PayServices, NoticesThatAreForgedStaleUnknownOrOfAnotherAmountPayNothing)
{
    // All the notices aim at this one order or at none, so the single state check at the end
    // covers them together. Each has its own notify id, so none is turned away as a repeat of an
    // earlier one.
    const std::string orderNo = newOrder();
    ASSERT_FALSE(orderNo.empty());
    auto forged = notify(orderNo, "N1", 600, now(), true);
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    auto stale = notify(orderNo, "N2", 600, now() - 400);
    ASSERT_TRUE(stale);
    EXPECT_NE(stale->body, "success");
    auto unknown = notify("Dnosuchorder", "N3", 600, now());
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->body, "success");
    // One fen instead of 600, correctly signed and in time, so only the amount can refuse it.
    auto otherAmount = notify(orderNo, "N4", 1, now());
    ASSERT_TRUE(otherAmount);
    EXPECT_EQ(otherAmount->body, "fail");
    EXPECT_EQ(stateOf(orderNo), "open");
    // A forged notice is logged by its order number alone.
    for (const std::string& line : log_.lines()) EXPECT_EQ(line.find(backend_.keys().vendorNotifyKey), std::string::npos);
}

TEST_F(PayServices, APaidOrderIsPaidOnceHoweverOftenItIsNoticed)
{
    const std::string orderNo = newOrder();
    ASSERT_FALSE(orderNo.empty());
    auto first = notify(orderNo, "N1", 600, now());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "success");
    EXPECT_EQ(stateOf(orderNo), "paid"); // the character is not in the game: credited at its entry
    // N1 repeats the very same notice, while N2 is a new notice about an order already paid. Both
    // are answered with success and leave the state as it was.
    for (const char* again : {"N1", "N2"}) {
        auto res = notify(orderNo, again, 600, now());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "success") << again;
    }
    EXPECT_EQ(stateOf(orderNo), "paid");
}

TEST_F(PayServices, TheCashierPaysAnOpenOrderAtItsAmountAndTheVendorNotices)
{
    const std::string orderNo = newOrder();
    ASSERT_FALSE(orderNo.empty());
    // One fen short of 600; the cashier refuses it with 400 and the order stays open for the right
    // amount.
    auto refused = post("/devpay/cashier", {{"order_no", orderNo}, {"amount", "599"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    auto paid = post("/devpay/cashier", {{"order_no", orderNo}, {"amount", "600"}});
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    // The cashier's 200 may come before the order is marked, as the payment arrives through the
    // vendor's notice. The loop allows about two seconds (100 times 20 ms) and stops as soon as
    // the state changes.
    for (int i = 0; i < 100 && stateOf(orderNo) != "paid"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(stateOf(orderNo), "paid");
}

TEST_F(PayServices, OnTheWebRoadsTheOrderNamesTheVendorsPageWhichPaysItAtTheCashier)
{
    for (int payType : {4, 5}) {
        devserver::Options o = options();
        // The road is the backend's choice: orderText still sends PayType 1, yet the reply must
        // name the configured one. Changing it takes a restart, and the character made in SetUp
        // has to survive that for the order to be accepted.
        o.payType = payType;
        backend_.stop();
        startBackend(o);
        json reply = order(orderText());
        ASSERT_EQ(reply.value("status", 0), 1);
        const json record = json::parse(
            tolv::cipher::decodeWithBase64AndDes(reply.value("data", ""), backend_.keys().orderDesKey));
        EXPECT_EQ(record.value("PayType", 0), payType);
        const std::string orderNo = record.value("OrderNo", "");
        // Built anew in each round, since the port is read from the backend now running.
        const std::string prefix = "http://" + backend_.host() + ":" + std::to_string(backend_.httpPort());
        ASSERT_EQ(record.value("wapurl", ""), prefix + "/devpay/page?order_no=" + orderNo);

        auto page = get("/devpay/page?order_no=" + orderNo);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        // The form carries the amount in fen, as the cashier expects it, while the page shows the
        // player 6.00 yuan.
        EXPECT_NE(page->body.find("name=\"amount\" value=\"600\""), std::string::npos) << page->body;
        EXPECT_NE(page->body.find("¥6.00"), std::string::npos);
        EXPECT_EQ(get("/devpay/page?order_no=nope")->status, 404);

        // The page's form, as the player's tap sends it.
        ASSERT_EQ(post("/devpay/cashier", {{"order_no", orderNo}, {"amount", "600"}})->status, 200);
        for (int i = 0; i < 100 && stateOf(orderNo) != "paid"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(stateOf(orderNo), "paid");
        EXPECT_EQ(get("/devpay/page?order_no=" + orderNo)->status, 404) << "a paid order has no page";
    }
    // Calls the page builder directly, because no real order has a number with markup in it.
    EXPECT_EQ(devserver::pay::payPage("<x>", 30).find("<x>"), std::string::npos) << "the order number is escaped";
}

TEST_F(PayServices, TheStoreRoadOverTcpFromTheOrderToTheCreditedReceipt)
{
    namespace id = tolv::wire::id;
    devserver::Options o = options();
    o.payType = 3;
    backend_.stop();
    startBackend(o);
    // A character of its own on the login road's area, in the game over TCP.
    devtest::WireClient game;
    ASSERT_TRUE(enterOverTcp(game, guestToken("pay-tcp"), "Buyer/1/1", "Buyer"));
    const auto account = backend_.world()->store().guestAccount("pay-tcp");
    ASSERT_TRUE(account);
    // This character lives in area 3, not in the fixture's kArea, so the order below has to
    // override the user, the role and the server together.
    const auto characters = backend_.world()->store().characters(account->id, 3);
    ASSERT_EQ(characters.size(), 1u);
    // Loads the wallet from the store at each call, so the later reading sees the credit and not a
    // remembered balance.
    auto ingots = [&] { return devserver::Wallet::load(backend_.world()->store(), characters[0].id)[devserver::Wallet::Ingot]; };
    const std::int64_t before = ingots();

    // The order names the store road; the store sells and signs a receipt of it.
    json reply = order(orderText({{"PayType", "3"},
                                  {"ClientKind", "3"},
                                  {"UserID", std::to_string(100000 + account->id)},
                                  {"RoleName", "Buyer"},
                                  {"ServerID", "3"}}));
    ASSERT_EQ(reply.value("status", 0), 1);
    const json record = json::parse(
        tolv::cipher::decodeWithBase64AndDes(reply.value("data", ""), backend_.keys().orderDesKey));
    EXPECT_EQ(record.value("PayType", 0), 3);
    EXPECT_EQ(record.value("wapurl", "-"), "");
    const std::string orderNo = record.value("OrderNo", "");
    // Product and quantity are taken from the order's reply, because the receipt has to agree with
    // the stored order on both.
    auto bought = post("/devstore/purchase", {{"product", record.value("ProductNo", "")},
                                               {"quantity", std::to_string(record.value("Num", 0))},
                                               {"order", orderNo}});
    ASSERT_TRUE(bought);
    const std::string receipt = json::parse(bought->body).value("receipt", "");
    ASSERT_FALSE(receipt.empty());

    // The game link verifies it: credited, then once only.
    for (std::int64_t expected : {0, 1}) {
        // The same receipt is sent twice: the first answer is 0 for credited, the second 1 for
        // already done.
        game.send(devtest::clientMessage(id::CM_RECHARGE_VERIFY, {{"OrderID", orderNo}, {"Receipt", receipt}}));
        auto answer = game.expect(id::SM_RECHARGE_VERIFY_RSP);
        ASSERT_TRUE(answer);
        EXPECT_EQ(devtest::textOf(*answer, "OrderID"), orderNo);
        EXPECT_EQ(devtest::intOf(*answer, "ErrorCode"), expected);
    }
    // The buyer is in the game, so the order goes on to "credited" and does not rest at "paid".
    // One 6-yuan product brings 60 ingots, and the repeated receipt adds none.
    EXPECT_EQ(stateOf(orderNo), "credited");
    EXPECT_EQ(ingots(), before + 60);
}

// The result is fen: a single decimal is tenths of a yuan, so "6.5" gives 650, and "0.35" gives
// 35. Text with a digit missing on either side of the point, a third decimal, a sign, a comma, an
// exponent or a space yields no value.
TEST(PayText, YuanAreReadExactlyAndNothingElse)
{
    using devserver::pay::parseYuan;
    EXPECT_EQ(parseYuan("18"), 1800);
    EXPECT_EQ(parseYuan("6.5"), 650);
    EXPECT_EQ(parseYuan("0.3"), 30);
    EXPECT_EQ(parseYuan("0.35"), 35);
    for (const char* bad : {"", ".", "6.", ".5", "-6", "+6", "6.555", "6,5", "1e3", " 6"})
        EXPECT_FALSE(parseYuan(bad)) << bad;
}

// Receipts of the development store, verified on the game link of the order's account.
class StoreReceipts : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The role enters the game here, so a good receipt can be credited at once.
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("store-device"),
                                   "买家");
        ASSERT_TRUE(link_);
        auto& store = backend_.world()->store();
        auto account = store.guestAccount("store-device");
        ASSERT_TRUE(account);
        accountId_ = account->id;
        auto characters = store.characters(accountId_, 1);
        ASSERT_EQ(characters.size(), 1u);
        roleId_ = characters[0].id;
    }
    void TearDown() override
    {
        // The link goes before the base class takes down the backend it is connected to.
        link_.reset();
        BackendTest::TearDown();
    }

    std::string order(std::int64_t accountId, std::int64_t roleId, int count = 1)
    {
        // Goes straight to the order table and past the checks of the HTTP service, so a test can
        // also make orders for accounts that do not exist. An empty text means that none was
        // created.
        return devserver::Recharge::createOrder(backend_.world()->store(), accountId, roleId,
                                                devserver::Recharge::kProducts[0], count, 0)
            .value_or("");
    }
    std::string receipt(const std::string& transaction, const std::string& orderNo, int quantity = 1,
                        const std::string& product = "dev.tolv.recharge.1", const std::string& key = "")
    {
        // An empty key selects the backend's real one; any other signs a forged receipt with
        // otherwise good contents.
        return devserver::pay::storeReceipt(transaction, product, quantity, orderNo,
                                            key.empty() ? backend_.keys().storeReceiptKey : key);
    }
    // The verification's answer code; -1 without one.
    std::int64_t verify(const std::string& orderNo, const std::string& text)
    {
        namespace id = tolv::wire::id;
        auto replies = link_->send(
            devtest::clientMessage(id::CM_RECHARGE_VERIFY, {{"OrderID", orderNo}, {"Receipt", text}}));
        const auto* answer = devtest::findIn(replies, id::SM_RECHARGE_VERIFY_RSP);
        // -1 is none of the codes expected in this file, so a missing answer fails every
        // comparison.
        return answer ? devtest::intOf(*answer, "ErrorCode") : -1;
    }
    std::int64_t ingots()
    {
        return devserver::Wallet::load(backend_.world()->store(), roleId_)[devserver::Wallet::Ingot];
    }

    std::unique_ptr<devtest::GameLink> link_;
    std::int64_t accountId_ = 0, roleId_ = 0;
};

TEST_F(StoreReceipts, AGoodReceiptCreditsItsOrderOnceAndBadOnesNothing)
{
    const auto before = ingots();
    const std::string mine = order(accountId_, roleId_);
    const std::string two = order(accountId_, roleId_, 2);
    // The ids are shifted by 1000 so that the order belongs to neither this account nor this role.
    const std::string another = order(accountId_ + 1000, roleId_ + 1000);
    struct Case {
        const char* what;
        std::string orderNo, text;
        // The expected answer: 2 for a receipt that is forged or does not fit the order, 3 for
        // another account's order, 4 for an unknown one.
        int code;
    } cases[] = {
        {"forged", mine, receipt("T1", mine, 1, "dev.tolv.recharge.1", "forged-key"), 2},
        {"for another order", mine, receipt("T1", two), 2},
        {"another quantity", two, receipt("T1", two, 1), 2},
        {"another product", mine, receipt("T1", mine, 1, "dev.tolv.recharge.2"), 2},
        {"not a receipt", mine, "{}", 2},
        {"unknown order", "Dnone", receipt("T1", "Dnone"), 4},
        {"another account's order", another, receipt("T1", another), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(verify(c.orderNo, c.text), c.code) << c.what;
    EXPECT_EQ(ingots(), before);

    // T1 already appeared in the refused receipts above and still works here, so a refusal does
    // not use up its transaction.
    EXPECT_EQ(verify(mine, receipt("T1", mine)), 0);
    EXPECT_EQ(ingots(), before + 60);
    EXPECT_EQ(verify(mine, receipt("T1", mine)), 1) << "the same receipt again";
    EXPECT_EQ(verify(mine, receipt("T2", mine)), 1) << "a second receipt of a paid order";
    // Order and quantity agree this time, so only the spent transaction T1 can refuse it; the
    // balance stays at the 60 ingots of the first credit.
    EXPECT_EQ(verify(two, receipt("T1", two, 2)), 2) << "a used transaction on another order";
    EXPECT_EQ(ingots(), before + 60);
}

} // namespace
