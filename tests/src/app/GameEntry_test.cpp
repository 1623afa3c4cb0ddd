/*
 * Checks the order in which the game's modules load and how often they do. The order tests ask
 * moduleLoadOrder for lists of paths; the others also read the load history of ModuleRegistry.
 * That registry is global, so a test that adds a hook takes it out again, or a later load would
 * still run it. The last two tests run the whole entry on the startup fixture, once through to the
 * main scene and once to the update screen.
 */
#include "../StartupFixture.h"
#include "src/ServerParametor.h"
#include "src/app/Const.h"
#include "src/app/GameEntry.h"

#include <algorithm>
#include <set>

namespace startuptest {
namespace {

bool contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(GameEntryOrder, LoginKindChoosesTheModuleSet)
{
    const std::vector<std::string> accountCentre = {
        "app/views/Login/LoginView",
        "app/views/Login/Login_InitView",
        "app/views/Login/Login_UserNameSelectView",
        "app/views/Login/Login_ManualLoginView",
        "app/views/Login/Login_TempAccountLoginView",
        "app/views/Login/Login_FormalAccountLoginView",
        "app/views/Login/Login_RegisterView",
        "app/views/Login/Login_TempAccountBindView",
        "app/views/Login/AutoReconnectView",
    };
    const std::vector<std::string> channelSdk = {"app/views/Login/ThirdPartySDK/LoginView",
                                                 "app/views/Login/ThirdPartySDK/AutoReconnectView"};
    auto ac = GameEntry::moduleLoadOrder(AuthType::authAccountCenter);
    EXPECT_EQ(ac.size(), 151u);
    // A set drops duplicates, so equal sizes prove that no path is listed twice.
    EXPECT_EQ(std::set<std::string>(ac.begin(), ac.end()).size(), ac.size());
    // The login modules follow the core group directly, in their order.
    EXPECT_EQ(std::vector<std::string>(ac.begin() + 16, ac.begin() + 25), accountCentre);
    for (const auto& m : channelSdk) EXPECT_FALSE(contains(ac, m));

    // Each kind tried here differs from authAccountCenter, which is 1, and takes the channel
    // modules, even 0 and a negative one. Without the login part both lists have the same length:
    // 151 - 9 = 142 and 144 - 2 = 142.
    for (int kind : {5, 26, 0, -3}) {
        auto sdk = GameEntry::moduleLoadOrder(kind);
        EXPECT_EQ(sdk.size(), 144u) << kind;
        EXPECT_EQ(std::vector<std::string>(sdk.begin() + 16, sdk.begin() + 18), channelSdk);
        for (const auto& m : accountCentre) EXPECT_FALSE(contains(sdk, m)) << m;
    }
    EXPECT_EQ(ac.front(), "app/models/MainPlayerModelEx");
    EXPECT_EQ(ac[8], "app/Const");
    EXPECT_EQ(ac.back(), "app/views/Widget_Voice");
}

TEST(GameEntryOrder, OnDemandAndReloadedModules)
{
    auto order = GameEntry::moduleLoadOrder(1);
    EXPECT_EQ(GameEntry::kOnDemandModules.size(), 6u);
    for (const auto& m : GameEntry::kOnDemandModules) EXPECT_FALSE(contains(order, m)) << m;
    EXPECT_EQ(GameEntry::kReloadOnOpenModules.size(), 5u);
    for (const auto& m : GameEntry::kReloadOnOpenModules) EXPECT_TRUE(contains(order, m)) << m;
}

// A panel of the reload list loads anew at every opening; any other module, and every
// module of the on-demand list, at its first need only.
TEST(GameEntryOrder, OpeningAndNeedingModules)
{
    ModuleRegistry::resetLoaded();
    // Counts how often a path was loaded; the history keeps repeats, so each reload adds one.
    auto loads = [](const std::string& path) {
        const auto& h = ModuleRegistry::loadHistory();
        return std::count(h.begin(), h.end(), path);
    };
    for (int i = 0; i < 3; ++i) {
        GameEntry::openModule("app/views/shop/ShopView");
        GameEntry::openModule("app/views/roleBag/RoleBagView");
        GameEntry::needModule("app/conf/conf_helper");
    }
    EXPECT_EQ(loads("app/views/shop/ShopView"), 3);
    EXPECT_EQ(loads("app/views/roleBag/RoleBagView"), 1);
    EXPECT_EQ(loads("app/conf/conf_helper"), 1);
    ModuleRegistry::resetLoaded();
}

TEST(ModuleRegistryTest, LoadsOnceAndReloadsOnRequest)
{
    ModuleRegistry::resetLoaded();
    int runs = 0;
    ModuleRegistry::add("test/Counter", [&] { ++runs; });
    EXPECT_TRUE(ModuleRegistry::require("test/Counter"));
    EXPECT_FALSE(ModuleRegistry::require("test/Counter"));
    EXPECT_EQ(runs, 1);
    // reload runs the hook although the module is loaded, whereas the second require above did
    // not; the history below therefore has the path twice.
    ModuleRegistry::reload("test/Counter");
    EXPECT_EQ(runs, 2);
    // A path nobody registered loads as an empty module.
    EXPECT_TRUE(ModuleRegistry::require("test/NotWritten"));
    EXPECT_TRUE(ModuleRegistry::isLoaded("test/NotWritten"));
    EXPECT_EQ(ModuleRegistry::loadHistory(),
              (std::vector<std::string>{"test/Counter", "test/Counter", "test/NotWritten"}));
    // The hook refers to the local variable runs, so it must be gone before the test returns; a
    // later load would otherwise write to a dead variable.
    ModuleRegistry::add("test/Counter", nullptr);
    ModuleRegistry::resetLoaded();
}

TEST_F(StartupTest, GameEntryResetsTablesAndLoadsByLoginType)
{
    json p = parametors();
    p["authtype"] = 5;
    routeParams(p);
    // Stale marks set before the start: if the entry did not empty the tables, they would still be
    // found below.
    g_gameConfCache["userStore"] = 1;
    g_gameData["sns_team"] = 1;
    g_gameUiStyle["equip_bless"] = 1;
    std::vector<std::string> seenAtCore;
    // Copies the history at the moment app/Const loads. Its index in the order is 8 and 9 entries
    // are seen, so a path is recorded before its own hook runs.
    ModuleRegistry::add("app/Const", [&] { seenAtCore = ModuleRegistry::loadHistory(); });
    start();
    ASSERT_TRUE(runToMainView());
    ModuleRegistry::add("app/Const", nullptr);
    EXPECT_EQ(g_gameConfCache, json::object());
    // Emptied, then filled again only by the modules that keep their tables there.
    EXPECT_FALSE(g_gameData.contains("sns_team") && g_gameData["sns_team"] == 1);
    EXPECT_TRUE(g_gameData.contains("sns_action"));
    // Emptied, then the modules that keep their colours there write them afresh.
    EXPECT_EQ(g_gameUiStyle.size(), 3u);
    for (const char* style : {"equip_bless", "sns_action", "sns_team"})
        EXPECT_TRUE(g_gameUiStyle.contains(style) && g_gameUiStyle[style].is_object()) << style;
    EXPECT_EQ(ModuleRegistry::loadHistory(), GameEntry::moduleLoadOrder(5));
    EXPECT_EQ(seenAtCore.size(), 9u); // a module's hook runs after the ones before it
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "MainScene");

    // A later entry loads nothing again.
    ModuleRegistry::resetLoaded();
    // Loads all 144 modules by hand, so if the entry below loaded even one again, the history
    // would grow beyond 144.
    for (const auto& m : GameEntry::moduleLoadOrder(5)) ModuleRegistry::require(m);
    loadGameEntry();
    EXPECT_EQ(ModuleRegistry::loadHistory().size(), 144u);
}

TEST_F(StartupTest, AfterDownloadsTheEntryShowsTheUpdateScreenFirst)
{
    http->route("GET", kParamAddress, {200, "", 1, 1, true}); // the first screen waits
    ASSERT_TRUE(startup());
    auto* first = view();
    // With this flag false, the entry sets it to true, shows the update screen and loads no
    // module.
    NOT_RELOAD_UPDATEVIEW = false;
    UPDATE_VERSION = "stale";
    loadGameEntry();
    EXPECT_TRUE(NOT_RELOAD_UPDATEVIEW);
    EXPECT_EQ(UPDATE_VERSION, ""); // the parameter defaults were set again
    EXPECT_TRUE(ModuleRegistry::loadHistory().empty());
    EXPECT_EQ(MainViewStandIn::showCount(), 0);
    // The running scene is read only after a frame has passed, which gives the scene change time
    // to take effect.
    advanceFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "UpdateView");
    EXPECT_NE(view(), first);
}

} // namespace
} // namespace startuptest
