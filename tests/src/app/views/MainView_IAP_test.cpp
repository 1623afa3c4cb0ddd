/*
 * Checks when the product list is requested, how its replies fill the global tables, and when the
 * install report goes out. A fake HTTP service records each request and answers by route, and
 * advancing the scene's time crosses the ten-second retry timer without waiting. Server addresses
 * and tables are globals, so the fixture sets the addresses before the main view starts and sends
 * its first requests. The install report depends on the stored run count and on the platform, and
 * its address and key can come from a settings file that is checked while loading.
 */
#include "MainSceneFixture.h"
#include "engine/network/Url.h"
#include "src/ServerParametor.h"
#include "src/config.h"

#include <fstream>

namespace mainscenetest {
namespace {

using nlohmann::json;
using testsupport::FakeHttp;

constexpr const char* kOrderHost = "http://order.test";
constexpr const char* kTrackHost = "http://track.test";

// The content field is JSON text inside the JSON reply, so a reader has to parse twice. The msg
// text is the same for accepted replies too; ret alone decides. It is a json value so that a test
// can send the number 1 or the text "1".
std::string productReply(const json& entries, const json& ret = 1)
{
    return json{{"ret", ret}, {"msg", "refused"}, {"content", entries.dump()}}.dump();
}

// Setting never leaves the request pending for good. Status 0 stands for a connection that failed,
// with the error text as the body.
FakeHttp::Reply answer(int status, std::string body = {}, bool never = false)
{
    FakeHttp::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.never = never;
    return reply;
}

class ProductListTest : public MainSceneTest {
protected:
    // These must be in place before showMain, because the first list request goes out during it.
    void SetUp() override
    {
        MainSceneTest::SetUp();
        IAP_SERVER_URL = kOrderHost;
        g_packageID = 12;
        INSTALL_TRACK_URL = kTrackHost;
        INSTALL_TRACK_CHECK_KEY = "0123456789abcdefghij";
    }
    std::size_t listRequests()
    {
        return http->requestsTo(std::string(kOrderHost) + "/game/getproductlist").size();
    }
    std::size_t reports() { return http->requestsTo(std::string(kTrackHost) + "/gametrack").size(); }
    // Lets replies arrive without advancing any frame, so the retry timer stays where it is.
    void poll(int times = 3)
    {
        for (int i = 0; i < times; ++i) engine::io::pollAll();
    }
};

TEST_F(ProductListTest, AnUnansweredRequestIsAskedAgainOnTheTenSecondTimerNotEveryFrame)
{
    http->route("GET", std::string(kOrderHost) + "/game/getproductlist", answer(200, {}, true));
    showMain();
    ASSERT_EQ(listRequests(), 1u);
    EXPECT_EQ(http->requestsTo(kOrderHost)[0].url,
              std::string(kOrderHost) + "/game/getproductlist?packageid=12&plattype=2");
    // 9.9 seconds is just short of the timer, and 0.2 more makes 10.1.
    advanceSeconds(9.9f);
    EXPECT_EQ(listRequests(), 1u);
    advanceSeconds(0.2f);
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(http->pendingCount(), 1u) << "the old request was dropped";
}

// A failure is asked again when the timer ticks, never at once: an unreachable service
// gets one request per ten seconds, not one every other frame.
TEST_F(ProductListTest, AnUnreachableServiceIsAskedOnceEveryTenSeconds)
{
    http->route("GET", std::string(kOrderHost) + "/game/getproductlist", answer(0, "Couldn't connect to server"));
    showMain();
    advanceSeconds(0.5f);
    EXPECT_EQ(listRequests(), 1u);
    // Together with the first half second this makes 9.9 seconds. The next step reaches 10.1 and
    // the long one 35.1, so the ticks at 10, 20 and 30 have passed.
    advanceSeconds(9.4f);
    EXPECT_EQ(listRequests(), 1u);
    advanceSeconds(0.2f);
    EXPECT_EQ(listRequests(), 2u);
    advanceSeconds(25.f);
    EXPECT_EQ(listRequests(), 4u) << "at 0, 10, 20 and 30 seconds";
    // Rules out a request that is still pending while the root believes none is under way.
    EXPECT_TRUE(root()->isProductListRequestInFlight() || http->pendingCount() == 0);
}

TEST_F(ProductListTest, AFailedStatusWaitsForTheTimerAndAGoodReplyEndsTheAsking)
{
    int calls = 0;
    // Matching on the path leaves the query out, so the route does not depend on package or
    // platform. The answer counts its calls to give each attempt a different reply.
    http->route(
        [](const FakeHttp::Request& r) {
            return r.path() == std::string(kOrderHost) + "/game/getproductlist";
        },
        [&](const FakeHttp::Request&) {
            ++calls;
            if (calls == 1) return answer(404);
            // A 2xx status is not enough by itself: this reply has no list and is asked for again,
            // while the 206 with a proper list ends the asking.
            if (calls == 2) return answer(207);
            // Item 5 appears twice on purpose. The vector keeps all three products in reply order,
            // while the table is keyed by the item id as text and keeps the last, p.c.
            json entries = json::array({{{"itemid", 5}, {"productid", "p.a"}},
                                        {{"itemid", 6}, {"productid", "p.b"}},
                                        {{"itemid", 5}, {"productid", "p.c"}}});
            return answer(206, productReply(entries));
        });
    showMain();
    // The 404 has arrived by now, and still no second request follows until the timer ticks.
    poll();
    EXPECT_EQ(listRequests(), 1u);
    advanceSeconds(10.1f);
    EXPECT_EQ(listRequests(), 2u);
    advanceSeconds(10.f);
    EXPECT_EQ(listRequests(), 3u);
    EXPECT_EQ(g_iapProductInfoVec, (std::vector<std::string>{"p.a", "p.b", "p.c"}));
    EXPECT_EQ(g_iapProductInfoTable, (std::map<std::string, std::string>{{"5", "p.c"}, {"6", "p.b"}}));
    EXPECT_FALSE(root()->isProductListRequestInFlight());
    // This passes the tick at 30 seconds, which asks nothing because the list is already there.
    advanceSeconds(11);
    EXPECT_EQ(listRequests(), 3u);
}

TEST_F(ProductListTest, RepliesDecideTheTables)
{
    // Old contents make the two outcomes distinguishable: a refused reply leaves both tables as
    // they were, while an accepted empty list clears them.
    g_iapProductInfoVec = {"old"};
    g_iapProductInfoTable = {{"1", "old"}};
    EXPECT_FALSE(applyIAPProductListReply(productReply(json::array(), "1"))) << "ret as text is a refusal";
    EXPECT_FALSE(applyIAPProductListReply("<html>"));
    EXPECT_EQ(g_iapProductInfoVec, std::vector<std::string>{"old"});
    EXPECT_TRUE(applyIAPProductListReply(productReply(json::array())));
    EXPECT_TRUE(g_iapProductInfoVec.empty());
    EXPECT_TRUE(g_iapProductInfoTable.empty());
}

TEST_F(ProductListTest, TheInstallReportGoesOncePerInstallWithTheHostAddress)
{
    // The address comes from the host during the start, so the answer has to be ready before
    // ShowMainView.
    host->answer("com/tolv/uitls/GameHelper", "recvGameMsg_script_sync",
                 json{{"value", "02:00:00:aa:bb:cc"}});
    ShowMainView();
    ASSERT_EQ(reports(), 1u);
    const auto report = http->requestsTo(std::string(kTrackHost) + "/gametrack")[0];
    const std::string mac = engine::urlEncode("02:00:00:aa:bb:cc");
    // The digest covers the channel, the platform name, the address and the key, in that order.
    // The address goes in already encoded, exactly as it stands in the URL; hashing the raw one
    // would give another check value.
    const std::string check = tolv::GameController::getMD5String(std::to_string(CHANNEL_ID) + "android" +
                                                                 mac + INSTALL_TRACK_CHECK_KEY);
    EXPECT_EQ(report.url, std::string(kTrackHost) +
                              "/gametrack?method=installtrack&platform=android&market=" +
                              std::to_string(CHANNEL_ID) + "&mac=" + mac + "&check=" + check);
    // The run count marks the first start. It rises on every start, and only a start that finds no
    // count sends the report.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("runCount"), 1);

    ShowMainView();
    EXPECT_EQ(reports(), 1u) << "the second start reports nothing";
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("runCount"), 2);

    engine::UserDefault::getInstance().deleteValueForKey("runCount");
    ShowMainView();
    EXPECT_EQ(reports(), 2u) << "a wiped store reports again";
}

TEST_F(ProductListTest, WindowsAsksWithTheAndroidCodeAndSendsNoReport)
{
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Windows);
    showMain();
    EXPECT_EQ(reports(), 0u);
    // The start is counted even where no report is sent.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("runCount"), 1);
    EXPECT_EQ(IAPProductListRequest::productListURL(),
              std::string(kOrderHost) + "/game/getproductlist?packageid=12&plattype=2");
    // The URL is built from the platform at the time of the call, so switching it needs no new
    // start.
    engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
    EXPECT_EQ(IAPProductListRequest::productListURL(),
              std::string(kOrderHost) + "/game/getproductlist?packageid=12&plattype=3");
}

// In development one backend answers every service, on whatever port it got: the
// report follows the parameter address given at start, not the settings' fixed port.
TEST(InstallTrackSettings, TheParameterAddressGivenAtStartMovesTheReport)
{
    // This test runs without the fixture, so it sets the resource root itself and destroys the
    // instance at the end to keep that root from reaching later tests.
    engine::FileUtils::getInstance().setResourceRoot(TEST_RES_DIR);
    config::setParametorUrlOverride("http://127.0.0.1:40123/game/clientinfo2/?");
    ASSERT_TRUE(loadInstallTrackSettings());
    // Only scheme, host and port are taken from the parameter address; its path and query are
    // dropped.
    EXPECT_EQ(INSTALL_TRACK_URL, "http://127.0.0.1:40123");
    config::setParametorUrlOverride("");
    ASSERT_TRUE(loadInstallTrackSettings());
    EXPECT_EQ(INSTALL_TRACK_URL, "http://127.0.0.1:18080");
    engine::FileUtils::destroyInstance();
}

TEST_F(ProductListTest, InstallTrackSettingsWithoutAWebAddressAreRefused)
{
    const std::string file = (writableDir() / "installtrack.json").string();
    // One base without a scheme, one with a scheme other than http, and one with port 0.
    for (const char* base : {"track.test", "ftp://track.test", "http://track.test:0"}) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded. The key has the usual twenty characters, which leaves the address as the
        // only reason to refuse.
        std::ofstream(file) << json{{"baseURL", base}, {"checkKey", "0123456789abcdefghij"}}.dump();
        // Set again for each base, so that one wrongly accepted address cannot affect the next
        // check. A refused file must leave the address in use alone.
        INSTALL_TRACK_URL = kTrackHost;
        EXPECT_FALSE(loadInstallTrackSettings(file)) << base;
        EXPECT_EQ(INSTALL_TRACK_URL, kTrackHost) << base;
    }
}

TEST_F(ProductListTest, NoReportWithoutAnInstallTrackingAddress)
{
    INSTALL_TRACK_URL.clear();
    // With the global cleared and no settings file to load, the start has nowhere to send a
    // report. It must go on and count the run all the same.
    engine::FileUtils::getInstance().setResourceRoot(writableDir().string()); // no settings file there
    ShowMainView();
    EXPECT_TRUE(http->requestsTo("/gametrack").empty());
    // Searches every recorded URL, so a report sent to an unexpected host would be found as well.
    for (const auto& r : http->requests()) EXPECT_EQ(r.url.find("/gametrack"), std::string::npos) << r.url;
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("runCount"), 1);
}

TEST(InstallTrackSettings, TheShippedSettingsHoldATwentyCharacterKey)
{
    engine::FileUtils::getInstance().setResourceRoot(TEST_RES_DIR);
    ASSERT_TRUE(loadInstallTrackSettings());
    // The check value sent with the report is built from this key, and the tests use one of the
    // same length.
    EXPECT_EQ(INSTALL_TRACK_CHECK_KEY.size(), 20u);
    EXPECT_FALSE(INSTALL_TRACK_URL.empty());
    engine::FileUtils::destroyInstance();
}

} // namespace
} // namespace mainscenetest
