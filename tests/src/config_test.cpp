#include "StartupFixture.h"
#include "core/net/NetManager.h"
#include "src/config.h"

namespace startuptest {
namespace {

TEST_F(StartupTest, ProjectSettingsFileHoldsTheBuildValues)
{
    config::setSettingsFile("");
    engine::FileUtils::getInstance().addSearchPath("res/");
    ASSERT_TRUE(config::loadAppSettings());
    ASSERT_TRUE(config::loadClientSettings());
    EXPECT_EQ(DEBUG, 2);
    EXPECT_FALSE(GAME_SHOW_DEBUG_WINDOW);
    EXPECT_EQ(GAMEVERSION, "0.0.0");
    EXPECT_TRUE(GAME_HAS_GUIDE);
    EXPECT_TRUE(GAME_OPEN_SWITCH);
    EXPECT_EQ(PACK_SPLIT_MODE, 0);
    EXPECT_EQ(PACK_CONFIG.threadCount, 4);
    EXPECT_FALSE(config::appSettings().frameStatistics);
    EXPECT_EQ(config::appSettings().designResolution.width, 960);
    EXPECT_EQ(config::appSettings().designResolution.height, 640);
    EXPECT_EQ(LOGIN_SERVER_MODE, 2);
    EXPECT_EQ(ClientPacketID, 2);
    EXPECT_EQ(g_packageID, 2);
    EXPECT_EQ(g_serverConfigDESKey, "Tq7LmeRb");
    EXPECT_EQ(ClientAppInfo.versionCode, "1.2.150");
    EXPECT_EQ(ClientAppInfo.bid, ClientAppInfo.packageName);
    // Development values point at the backend on loopback.
    EXPECT_TRUE(g_parametorRequestURL.starts_with("http://127.0.0.1:")) << g_parametorRequestURL;
    EXPECT_TRUE(g_parametorRequestURL.ends_with("/game/clientinfo2/?"));
    EXPECT_TRUE(PACK_CONFIG.URL.starts_with("http://127.0.0.1:"));
}

TEST_F(StartupTest, ServerModeSelectsTheParameterHost)
{
    const std::pair<int, const char*> cases[] = {
        {1, "http://sandbox.test/game/clientinfo2/?"},
        {0, "http://params.test/game/clientinfo2/?"},
        {2, "http://params.test/game/clientinfo2/?"},
        {-1, "http://params.test/game/clientinfo2/?"},
    };
    for (auto [mode, expected] : cases) {
        json doc = projectSettings();
        doc["client"]["LOGIN_SERVER_MODE"] = mode;
        ASSERT_TRUE(config::loadClientSettings(doc)) << mode;
        EXPECT_EQ(g_parametorRequestURL, expected) << mode;
    }
    json doc = projectSettings();
    doc["client"]["LOGIN_SERVER_MODE"] = 3;
    EXPECT_FALSE(config::loadClientSettings(doc));
    EXPECT_EQ(LOGIN_SERVER_MODE, -1); // the last good load stands
}

TEST_F(StartupTest, BrokenSettingsAreRefusedWhole)
{
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    auto broken = [](auto change) {
        json doc = projectSettings();
        change(doc);
        return doc;
    };
    const json cases[] = {
        json::object(),
        broken([](json& d) { d["client"].erase("g_serverConfigDESKey"); }),
        broken([](json& d) { d["client"]["g_serverConfigDESKey"] = "short"; }),
        broken([](json& d) { d["client"]["ClientPacketID"] = "2"; }),
        broken([](json& d) { d["client"]["ClientAppInfo"].erase("versionCode"); }),
        broken([](json& d) { d["client"]["parameterHosts"] = "x"; }),
    };
    for (const auto& doc : cases) {
        ClientPacketID = 99;
        EXPECT_FALSE(config::loadClientSettings(doc)) << doc.dump();
        EXPECT_EQ(ClientPacketID, 99);
    }
    json app = projectSettings();
    app["app"]["PACK_CONFIG"].erase("threadCount");
    DEBUG = 7;
    EXPECT_FALSE(config::loadAppSettings(app));
    EXPECT_EQ(DEBUG, 7);
}

TEST_F(StartupTest, LinkTimeOutsReachTheNetworkManager)
{
    ASSERT_TRUE(config::loadLinkSettings(projectSettings()));
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 8);
    EXPECT_EQ(tolv::NetManager::timeOuts().firstReplySeconds, 10);

    json doc = projectSettings();
    doc["links"] = {{"connectTimeOutSeconds", 0.25}};
    ASSERT_TRUE(config::loadLinkSettings(doc));
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 0.25);
    EXPECT_EQ(tolv::NetManager::timeOuts().firstReplySeconds, 10); // the default for what is absent

    for (const json& bad :
         {json("8"), json{{"firstReplyTimeOutSeconds", -1}}, json{{"connectTimeOutSeconds", "8"}}}) {
        doc["links"] = bad;
        EXPECT_FALSE(config::loadLinkSettings(doc)) << bad.dump();
        EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 0.25);
    }
    doc.erase("links");
    ASSERT_TRUE(config::loadLinkSettings(doc));
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 8);
}

TEST_F(StartupTest, ParameterUrlOverrideOutlivesReloads)
{
    config::setParametorUrlOverride("http://127.0.0.1:9999/game/clientinfo2/");
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    EXPECT_EQ(g_parametorRequestURL, "http://127.0.0.1:9999/game/clientinfo2/?");
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    EXPECT_EQ(g_parametorRequestURL, "http://127.0.0.1:9999/game/clientinfo2/?");
    config::setParametorUrlOverride("");
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    EXPECT_EQ(g_parametorRequestURL, "http://params.test/game/clientinfo2/?");
}

TEST_F(StartupTest, MissingSettingsFileStopsTheStart)
{
    setStartupOptions({(writableDir() / "absent.json").string(), ""});
    EXPECT_FALSE(startup());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

} // namespace
} // namespace startuptest
