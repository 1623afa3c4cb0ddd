// Recharge on the real client against the real backend, as an Android phone: the
// recharge panel's product bought through the order service, paid by the host's
// payment stand-in at the vendor's cashier (or paid on the vendor's web page), and
// credited once by the vendor's notice.
#include "devserver/Backend.h"
#include "devserver/PayServices.h"
#include "engine/platform/Application.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WebView.h"
#include "src/app/models/IAPManagerModel.h"
#include "scenario/PaymentScenario.h"

#include <httplib.h>
#include <regex>

namespace {

// Drives one purchase by each payment road through the client's panels, then compares the player's
// ingots with what the backend's tables hold. The fixtures derived from this one choose another
// pay type before set-up, while the platform is switched only after the game is entered. Each road
// that counts credited orders ends with exactly one, after 60 ingots have been added to a balance
// read before the purchase.
class Recharge : public testsupport::PaymentScenario {
protected:
    // In the game as that platform, the first product bought and its 60 ingots credited:
    // the ingots before.
    long long boughtAs(engine::Platform platform)
    {
        // A fatal assertion inside enterGame() or buyFirstProduct() ends only that helper, so the
        // failure flag is tested after each. The 0 returned then is no balance, and callers must
        // check HasFatalFailure() before they use it.
        enterGame();
        if (HasFatalFailure()) return 0;
        engine::Application::getInstance().setTargetPlatform(platform);
        const long long before = player()->getYBNum();
        buyFirstProduct();
        if (HasFatalFailure()) return 0;
        // EXPECT is used because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(waitFor([&] { return player()->getYBNum() == before + 60; })) << tree();
        return before;
    }
};

TEST_F(Recharge, AProductBoughtOnAnAndroidPhoneIsPaidByTheHostAndCreditedOnce)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    const auto ingotsBefore = player()->getYBNum();
    // Starting at VIP 0 makes the later wait for level 1 show a real change.
    ASSERT_EQ(player()->getVipLevel(), 0);

    tap("UIRootView", "Button_recharge");
    ASSERT_TRUE(waitFor([this] { return cells().size() == 6; })) << tree();
    auto* bar = shown<engine::ui::LoadingBar>("LoadingBar_1", shown("RechargeView"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitFor([&] { return textOf("RechargeView", "text_needRecharge") == "再充值6元可成为"; }))
        << textOf("RechargeView", "text_needRecharge");
    // rfind with position 0 is a prefix test: it gives 0 only when the text begins with these
    // words, so whatever follows them is not checked.
    EXPECT_EQ(textOf("RechargeView", "text_des").rfind("限购一次，可额外获得60", 0), 0u)
        << textOf("RechargeView", "text_des");

    tour::tapNode(cells()[0]);
    // Paid and noticed: 60 ingots, the first purchase's 60 bound ingots, VIP 1.
    ASSERT_TRUE(waitFor([&] { return player()->getYBNum() == ingotsBefore + 60; })) << tree();
    EXPECT_TRUE(waitFor([&] { return player()->getVipLevel() == 1; }));
    EXPECT_TRUE(waitFor([&] { return textOf("RechargeView", "text_needRecharge") == "再充值54元可成为"; }))
        << textOf("RechargeView", "text_needRecharge");
    // 6 yuan are paid and the label asks for 54 more, so the bar stands at 6 of 60, which is 10
    // percent.
    EXPECT_NEAR(bar->getPercent(), 10.0f, 0.01f);
    EXPECT_FALSE(IAPManagerModel::getInstance()->isOrdering());
    EXPECT_FALSE(masked());

    // The vendor hears "success" once; nothing is credited again.
    advance(5);
    // The balance is already right here, so a waitFor would pass at once. Letting time run first
    // gives a second credit the chance to show.
    EXPECT_EQ(player()->getYBNum(), ingotsBefore + 60);
    EXPECT_EQ(creditedOrders(), "1");
}

TEST_F(Recharge, ACreditOutlastsABackendRestartAndALaterNoticeOfTheOrderPaysNothing)
{
    const auto ingotsBefore = boughtAs(engine::Platform::Android);
    ASSERT_FALSE(HasFatalFailure());
    // The order number and amount are read back from the stored row, so the repeated notice below
    // matches the order that was really paid.
    auto order = rows("SELECT order_no, amount_fen FROM recharge_orders WHERE character_id = ?1", {characterId()});
    ASSERT_EQ(order.size(), 1u);

    // The same device as at the first entry (the desktop host's phone id follows the platform).
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
    signOut();
    ASSERT_FALSE(HasFatalFailure());
    restartBackend();
    ASSERT_FALSE(HasFatalFailure());
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    // ingotsBefore dates from before the restart, so this balance can only be met if the credit
    // was kept by the backend and loaded again at entry.
    EXPECT_TRUE(waitFor([&] { return player()->getYBNum() == ingotsBefore + 60; })) << player()->getYBNum();
    EXPECT_EQ(player()->getVipLevel(), 1);

    // The vendor tells of the same payment again (a new notice id) after the restart.
    std::map<std::string, std::string> notice = {{"notify_id", "N-after-restart"},
                                                 {"order_no", order[0][0]},
                                                 {"amount", order[0][1]},
                                                 {"trade_status", "TRADE_SUCCESS"},
                                                 {"paid_at", std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                                                backend().world()->now().time_since_epoch())
                                                                                .count())}};
    // The signature is computed from the finished map and added last; a field changed or added
    // after this line would not be covered by it.
    notice["sign"] = devserver::pay::notifySignature(notice, backend().keys().vendorNotifyKey);
    httplib::Client vendor(backend().host(), backend().httpPort());
    auto heard = vendor.Post("/devpay/notify", httplib::Params(notice.begin(), notice.end()));
    // The result is empty when no response came, so it is tested before its body is read.
    ASSERT_TRUE(heard);
    // The repeated notice is still answered with "success", though the checks below find the
    // balance and the count of credited orders unchanged.
    EXPECT_EQ(heard->body, "success");
    advance(3);
    EXPECT_EQ(player()->getYBNum(), ingotsBefore + 60);
    EXPECT_EQ(creditedOrders(), "1");
}

class StoreRecharge : public Recharge {
protected:
    void SetUp() override
    {
        // The pay type must be set before the base set-up runs, since a value assigned afterwards
        // would come too late for anything done there.
        backendPayType = 3;
        Recharge::SetUp();
    }
};

TEST_F(StoreRecharge, AnIphoneBuysAtTheAppStoreAndTheGameServerCreditsTheVerifiedReceipt)
{
    const auto ingotsBefore = boughtAs(engine::Platform::IOS);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([&] { return player()->getVipLevel() == 1; }));
    // The credit, the end of the pending receipt and the lifting of the mask are waited for
    // separately, so the test does not depend on their order.
    EXPECT_TRUE(waitFor([&] { return IAPManagerModel::getInstance()->pendingReceipts().empty(); }));
    EXPECT_TRUE(waitFor([&] { return !masked(); }));
    EXPECT_EQ(creditedOrders(), "1");
    // This counts the whole table, not one character's rows, so a single receipt recorded twice
    // would give 2.
    auto used = rows("SELECT count(*) FROM store_transactions");
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(used[0][0], "1");
}

class WebRecharge : public Recharge {
protected:
    void SetUp() override
    {
        backendPayType = 4;
        Recharge::SetUp();
    }
    // Finds the web view by type among the layer's direct children, and gives null while the layer
    // or the view is absent, so it can be polled.
    engine::ui::WebView* page()
    {
        engine::Node* layer = shown("WebPayPage");
        if (!layer) return nullptr;
        for (const auto& child : layer->getChildren())
            if (auto* web = dynamic_cast<engine::ui::WebView*>(child.get())) return web;
        return nullptr;
    }
};

TEST_F(WebRecharge, OnTheWebRoadTheVendorsPageOpensAndItsPaymentIsCreditedOnce)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    const auto ingotsBefore = player()->getYBNum();
    buyFirstProduct();
    ASSERT_FALSE(HasFatalFailure());
    // The view may exist before it has an address, so both are awaited.
    ASSERT_TRUE(waitFor([this] { return page() && !page()->getURL().empty(); })) << tree();
    const std::string base = "http://" + backend().host() + ":" + std::to_string(backend().httpPort());
    const std::string url = page()->getURL();
    // The prefix check also guards the substr below, which cuts the base off to leave the path the
    // HTTP client needs: "/devpay/page?order_no=" and what follows.
    ASSERT_EQ(url.rfind(base + "/devpay/page?order_no=", 0), 0u) << url;
    EXPECT_FALSE(masked());

    // The player pays on the page: its form goes to the vendor's cashier.
    httplib::Client web(backend().host(), backend().httpPort());
    auto shownPage = web.Get(url.substr(base.size()));
    ASSERT_TRUE(shownPage);
    // The matches point into shownPage->body, so the response must stay alive and unchanged until
    // the form is posted.
    std::smatch order, amount;
    ASSERT_TRUE(std::regex_search(shownPage->body, order, std::regex("name=\"order_no\" value=\"([^\"]+)\"")));
    ASSERT_TRUE(std::regex_search(shownPage->body, amount, std::regex("name=\"amount\" value=\"([0-9]+)\"")));
    // Index 1 is the captured value alone; index 0 would be the whole matched attribute text.
    auto paid = web.Post("/devpay/cashier", httplib::Params{{"order_no", order[1]}, {"amount", amount[1]}});
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    ASSERT_TRUE(waitFor([&] { return player()->getYBNum() == ingotsBefore + 60; })) << tree();
    EXPECT_TRUE(waitFor([&] { return player()->getVipLevel() == 1; }));
    advance(3);
    EXPECT_EQ(player()->getYBNum(), ingotsBefore + 60);
    EXPECT_EQ(creditedOrders(), "1");
}

TEST_F(Recharge, TheFirstRechargeSendsToRechargeThenItsRewardsAreClaimedOnce)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    // The Windows build recharges by the JSON request, which the embedded backend credits.
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Windows);
    tap("UIRootView", "btn_sc");
    ASSERT_TRUE(waitFor("btn_cz")) << tree();
    // The two buttons exclude each other: btn_cz shows before the recharge and btn_lq after it,
    // which the second opening checks the other way round.
    EXPECT_EQ(shown("btn_lq"), nullptr);
    // Four rewards, counts other than 1 labelled.
    EXPECT_EQ(textOf("FirstRechargeView", "text_count"), "100");

    tap("FirstRechargeView", "btn_cz");
    ASSERT_TRUE(waitFor([this] { return cells().size() == 6 && !shown("FirstRechargeView"); })) << tree();
    ASSERT_TRUE(waitFor([&] { return textOf("RechargeView", "text_needRecharge") == "再充值6元可成为"; }));
    tour::tapNode(cells()[0]);
    // VIP level 1 serves as the sign that the purchase was credited, before the first-recharge
    // panel is opened again.
    ASSERT_TRUE(waitFor([&] { return player()->getVipLevel() == 1; })) << tree();
    tap("RechargeView", "Button_close");

    tap("UIRootView", "btn_sc");
    ASSERT_TRUE(waitFor("btn_lq")) << tree();
    EXPECT_EQ(shown("btn_cz"), nullptr);
    const auto itemsBefore = rows("SELECT count(*) FROM items WHERE character_id = ?1", {characterId()});
    tap("FirstRechargeView", "btn_lq");
    ASSERT_TRUE(waitFor([this] { return !shown("FirstRechargeView"); })) << tree();
    // Only the number of item rows is compared, so the claim must change that number; a reward
    // merely raising the count in an existing row would not show here.
    EXPECT_NE(rows("SELECT count(*) FROM items WHERE character_id = ?1", {characterId()}), itemsBefore);
    auto state = rows("SELECT first_state FROM recharge_totals WHERE character_id = ?1", {characterId()});
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0][0], "2");
    // Claimed: the panel closes again as soon as it hears the state.
    tap("UIRootView", "btn_sc");
    EXPECT_TRUE(waitFor([this] { return !shown("FirstRechargeView"); }));
}

} // namespace
