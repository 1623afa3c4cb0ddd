#include "MainSceneFixture.h"
#include "engine/network/Url.h"
#include "src/ServerParametor.h"

namespace mainscenetest {
namespace {

using nlohmann::json;
using testsupport::FakeHttp;

constexpr const char* kOrderHost = "http://order.test";
constexpr const char* kTrackHost = "http://track.test";

std::string productReply(const json& entries, const json& ret = 1)
{
    return json{{"ret", ret}, {"msg", "refused"}, {"content", entries.dump()}}.dump();
}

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
    advanceSeconds(9.9f);
    EXPECT_EQ(listRequests(), 1u);
    advanceSeconds(0.2f);
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(http->pendingCount(), 1u) << "the old request was dropped";
}

TEST_F(ProductListTest, AFailedStatusAsksAgainAtOnceAndAGoodReplyEndsTheAsking)
{
    int calls = 0;
    http->route(
        [](const FakeHttp::Request& r) {
            return r.path() == std::string(kOrderHost) + "/game/getproductlist";
        },
        [&](const FakeHttp::Request&) {
            ++calls;
            if (calls == 1) return answer(404);
            if (calls == 2) return answer(207);
            json entries = json::array({{{"itemid", 5}, {"productid", "p.a"}},
                                        {{"itemid", 6}, {"productid", "p.b"}},
                                        {{"itemid", 5}, {"productid", "p.c"}}});
            return answer(206, productReply(entries));
        });
    showMain();
    poll();
    EXPECT_EQ(listRequests(), 3u);
    EXPECT_EQ(g_iapProductInfoVec, (std::vector<std::string>{"p.a", "p.b", "p.c"}));
    EXPECT_EQ(g_iapProductInfoTable, (std::map<std::string, std::string>{{"5", "p.c"}, {"6", "p.b"}}));
    EXPECT_FALSE(root()->isProductListRequestInFlight());
    advanceSeconds(11);
    EXPECT_EQ(listRequests(), 3u);
}

TEST_F(ProductListTest, RepliesDecideTheTables)
{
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
    host->answer("com/tolv/uitls/GameHelper", "recvGameMsg_script_sync",
                 json{{"value", "02:00:00:aa:bb:cc"}});
    ShowMainView();
    ASSERT_EQ(reports(), 1u);
    const auto report = http->requestsTo(std::string(kTrackHost) + "/gametrack")[0];
    const std::string mac = engine::urlEncode("02:00:00:aa:bb:cc");
    const std::string check = tolv::GameController::getMD5String(std::to_string(CHANNEL_ID) + "android" +
                                                                 mac + INSTALL_TRACK_CHECK_KEY);
    EXPECT_EQ(report.url, std::string(kTrackHost) +
                              "/gametrack?method=installtrack&platform=android&market=" +
                              std::to_string(CHANNEL_ID) + "&mac=" + mac + "&check=" + check);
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
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("runCount"), 1);
    EXPECT_EQ(IAPProductListRequest::productListURL(),
              std::string(kOrderHost) + "/game/getproductlist?packageid=12&plattype=2");
    engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
    EXPECT_EQ(IAPProductListRequest::productListURL(),
              std::string(kOrderHost) + "/game/getproductlist?packageid=12&plattype=3");
}

TEST(InstallTrackSettings, TheShippedSettingsHoldATwentyCharacterKey)
{
    engine::FileUtils::getInstance().setResourceRoot(TEST_RES_DIR);
    ASSERT_TRUE(loadInstallTrackSettings());
    EXPECT_EQ(INSTALL_TRACK_CHECK_KEY.size(), 20u);
    EXPECT_FALSE(INSTALL_TRACK_URL.empty());
    engine::FileUtils::destroyInstance();
}

} // namespace
} // namespace mainscenetest
