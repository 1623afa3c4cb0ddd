/*
 * Tests how a settings document becomes the program's global values. App, client and link settings
 * load separately, from the project's file or from a document the test hands over. A load that
 * returns false must leave the globals as they were, so tests put a known value in place first and
 * compare afterwards. Web limits differ: a bad entry there falls back to its default and the load
 * succeeds. Two tests run the whole start and check that bad settings leave no scene running.
 */
#include "StartupFixture.h"
#include "core/net/NetManager.h"
#include "src/config.h"

namespace startuptest {
namespace {

TEST_F(StartupTest, ProjectSettingsFileHoldsTheBuildValues)
{
    config::setSettingsFile("");
    // Has to come before the loads, which get no document here and must find the file through the
    // search path.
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

TEST_F(StartupTest, WebExchangeBoundsComeFromTheirOwnGroupAndBadValuesKeepTheDefaults)
{
    config::setSettingsFile("");
    engine::FileUtils::getInstance().addSearchPath("res/");
    ASSERT_TRUE(config::loadClientSettings());
    // A reference and not a copy: the loads below change the object behind it, and the later
    // checks read the new values through it.
    const config::HttpSettings& http = config::httpSettings();
    for (const engine::HttpLimits* l : {&http.parameter, &http.account, &http.notice, &http.product,
                                        &http.packageList, &http.package}) {
        EXPECT_GT(l->connectTimeoutSeconds, 0);
        EXPECT_GT(l->timeoutSeconds, 0);
        EXPECT_GT(l->maxBodyBytes, 0u);
    }
    EXPECT_LE(http.parameter.timeoutSeconds, 10);
    EXPECT_LE(http.account.timeoutSeconds, 10);
    EXPECT_GT(http.package.maxBodyBytes, http.parameter.maxBodyBytes);
    EXPECT_GT(http.packageMaxEntries, 0u);

    const config::HttpSettings defaults;
    json doc = projectSettings();
    // Good and bad values side by side: a negative time, a text for a size and a number in place
    // of a whole group get their defaults, while 1.5 and 20 are taken.
    doc["http"] = {{"account", {{"connectTimeout", 1.5}, {"timeout", -3}, {"maxBytes", "big"}}},
                   {"notice", 7},
                   {"packageMaxEntries", 20}};
    ASSERT_TRUE(config::loadClientSettings(doc));
    EXPECT_EQ(http.account.connectTimeoutSeconds, 1.5);
    EXPECT_EQ(http.account.timeoutSeconds, defaults.account.timeoutSeconds);
    EXPECT_EQ(http.account.maxBodyBytes, defaults.account.maxBodyBytes);
    EXPECT_EQ(http.notice.maxBodyBytes, defaults.notice.maxBodyBytes);
    EXPECT_EQ(http.packageMaxEntries, 20u);
    // Without the group the limits return to their defaults; the 20 of the load before is not
    // kept.
    doc.erase("http");
    ASSERT_TRUE(config::loadClientSettings(doc));
    EXPECT_EQ(http.packageMaxEntries, defaults.packageMaxEntries);
}

TEST_F(StartupTest, ServerModeSelectsTheParameterHost)
{
    // The entry for -1 has to stay last, since the refusal of mode 3 is checked against the value
    // the final round leaves behind.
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
    // Each case starts from a fresh good document, so it carries one fault and a refusal can be
    // traced to it.
    auto broken = [](auto change) {
        json doc = projectSettings();
        change(doc);
        return doc;
    };
    // Some faults lie in the value and not its type: "short" has five characters where a DES key
    // takes eight, and port 99999 is above 65535.
    const json cases[] = {
        json::object(),
        broken([](json& d) { d["client"].erase("g_serverConfigDESKey"); }),
        broken([](json& d) { d["client"]["g_serverConfigDESKey"] = "short"; }),
        broken([](json& d) { d["client"]["ClientPacketID"] = "2"; }),
        broken([](json& d) { d["client"]["ClientAppInfo"].erase("versionCode"); }),
        broken([](json& d) { d["client"]["parameterHosts"] = "x"; }),
        broken([](json& d) { d["client"]["parameterHosts"]["production"] = "params.test"; }),
        broken([](json& d) { d["client"]["parameterHosts"]["sandbox"] = "http://h:99999"; }),
        broken([](json& d) { d["client"]["newAppUrlSchemes"] = "https"; }),
    };
    for (const auto& doc : cases) {
        // Set anew for each case as a marker. A load that assigned values before finding the fault
        // would overwrite it.
        ClientPacketID = 99;
        EXPECT_FALSE(config::loadClientSettings(doc)) << doc.dump();
        EXPECT_EQ(ClientPacketID, 99);
    }
    json app = projectSettings();
    app["app"]["PACK_CONFIG"].erase("threadCount");
    // The marker for the app settings covers both refusals below, one for a missing key and one
    // for an ftp address.
    DEBUG = 7;
    EXPECT_FALSE(config::loadAppSettings(app));
    app = projectSettings();
    app["app"]["PACK_CONFIG"]["URL"] = "ftp://pack.test/list.txt";
    EXPECT_FALSE(config::loadAppSettings(app));
    EXPECT_EQ(DEBUG, 7);
}

TEST_F(StartupTest, LinkTimeOutsReachTheNetworkManager)
{
    ASSERT_TRUE(config::loadLinkSettings(projectSettings()));
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 8);
    EXPECT_EQ(tolv::NetManager::timeOuts().firstReplySeconds, 10);

    json doc = projectSettings();
    doc["links"] = {{"connectTimeout", 0.25}};
    ASSERT_TRUE(config::loadLinkSettings(doc));
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 0.25);
    EXPECT_EQ(tolv::NetManager::timeOuts().firstReplySeconds, 10); // the default for what is absent

    // A text in place of the group, a negative time, a text for a time, and that same fault under
    // the former spelling. Each is refused, so 0.25 from the last good load stands.
    for (const json& bad : {json("8"), json{{"firstReplyTimeout", -1}}, json{{"connectTimeout", "8"}},
                            json{{"connectTimeOutSeconds", "8"}}}) {
        doc["links"] = bad;
        EXPECT_FALSE(config::loadLinkSettings(doc)) << bad.dump();
        EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 0.25);
    }
    // A document without the group is valid and brings back the default of 8.
    doc.erase("links");
    ASSERT_TRUE(config::loadLinkSettings(doc));
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 8);
}

TEST_F(StartupTest, TheFormerSpellingOfALinkTimeOutIsStillReadWithAWarning)
{
    std::string log;
    // The sink writes into the local log, so it must be put back before this function returns. A
    // failing ASSERT returns at once, which is why the results are stored and checked after the
    // restore.
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& line) { log += line + "\n"; });
    json doc = projectSettings();
    // A file written before: the former spelling of both; then one that has both spellings.
    doc["links"] = {{"connectTimeOutSeconds", 0}, {"firstReplyTimeOutSeconds", 4}};
    const bool former = config::loadLinkSettings(doc);
    // Kept as a copy, because the second load overwrites the values.
    const tolv::LinkTimeOuts read = tolv::NetManager::timeOuts();
    doc["links"] = {{"connectTimeOutSeconds", 7}, {"connectTimeout", 2}};
    const bool both = config::loadLinkSettings(doc);
    engine::logging::setSink(previous);

    ASSERT_TRUE(former);
    EXPECT_EQ(read.connectSeconds, 0) << "0 waits without end";
    EXPECT_EQ(read.firstReplySeconds, 4);
    EXPECT_NE(log.find("links.connectTimeOutSeconds is read as links.connectTimeout"), std::string::npos)
        << log;
    EXPECT_NE(log.find("links.firstReplyTimeOutSeconds is read as links.firstReplyTimeout"),
              std::string::npos);
    ASSERT_TRUE(both);
    EXPECT_EQ(tolv::NetManager::timeOuts().connectSeconds, 2) << "the spelling of now wins";
}

TEST(UrlFault, WebAddressesOnly)
{
    // An empty result means a good address. Ports run from 1 to 65535, so 0 and 65536 are refused,
    // and so are a letter in the port, a missing host, blanks, line ends and a user name with
    // password.
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:18080/game/clientinfo2/?", true},
        {"https://params.test", true},
        {"HTTP://params.test/x", true},
        {"http://[::1]:8080/x", true},
        {"", false},
        {"params.test/game", false},
        {"ftp://params.test/", false},
        {"http://", false},
        {"http://:80/", false},
        {"http://h:0/", false},
        {"http://h:65536/", false},
        {"http://h:8o/", false},
        {"http://h /x", false},
        {"http://h/x\n", false},
        {"http://user:pw@h/", false},
    };
    for (const auto& [url, good] : cases) EXPECT_EQ(config::urlFault(url).empty(), good) << url;
}

TEST_F(StartupTest, AMalformedParameterAddressStopsTheStartWithItsCause)
{
    std::string log;
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& line) { log += line + "\n"; });
    // The address begins with the host and has no scheme. The start must end before a scene
    // exists, and the log has to name the reason.
    setStartupOptions({(writableDir() / "settings.json").string(), "127.0.0.1:8080/game/clientinfo2/?"});
    EXPECT_FALSE(startup());
    engine::logging::setSink(previous);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_NE(log.find("the parameter address is not a web address (no scheme)"), std::string::npos) << log;
}

TEST_F(StartupTest, ParameterUrlOverrideOutlivesReloads)
{
    // Given without the closing question mark, the address comes out with it. It is applied anew
    // in each load, ahead of the document's hosts, until it is cleared.
    config::setParametorUrlOverride("http://127.0.0.1:9999/game/clientinfo2/");
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    EXPECT_EQ(g_parametorRequestURL, "http://127.0.0.1:9999/game/clientinfo2/?");
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    EXPECT_EQ(g_parametorRequestURL, "http://127.0.0.1:9999/game/clientinfo2/?");
    // The document's own host is back after the next load.
    config::setParametorUrlOverride("");
    ASSERT_TRUE(config::loadClientSettings(projectSettings()));
    EXPECT_EQ(g_parametorRequestURL, "http://params.test/game/clientinfo2/?");
}

TEST_F(StartupTest, MissingSettingsFileStopsTheStart)
{
    // Nothing in this test writes absent.json, so the start finds no settings and has to stop
    // before a scene runs.
    setStartupOptions({(writableDir() / "absent.json").string(), ""});
    EXPECT_FALSE(startup());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

} // namespace
} // namespace startuptest
