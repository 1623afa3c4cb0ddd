/*
 * Runs the client's start-up against canned HTTP replies and a writable folder, with the shipped
 * settings redirected to fake hosts. SetUp rebuilds the process-wide services, writes the settings
 * and routes a parameter reply that asks for no update. A test then replaces routes, parameters or
 * files, calls start() and drives frames through the runUntil family until a screen or file
 * reaches the state it waits for. Whatever shapes the first request has to be in place before
 * start(). Screens are told apart by the pointer view() returns, and progress on disk by
 * currentVersionFile().
 */
#pragma once
// Fixture for start-up scenarios: the project's settings pointed at fake services,
// a fake parameter service and update service, and helpers to build real packages.
#include "core/wire/Cipher.h"
#include "engine/base/Log.h"
#include "engine/host/HostApplication.h"
#include "engine/layout/ChildLookup.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/UpdateView.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/MainView.h"
#include "src/config.h"
#include "src/main.h"
#include "support/FakeHttp.h"
#include "support/TestApp.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace startuptest {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr const char* kParamHost = "http://params.test";
inline constexpr const char* kSandboxHost = "http://sandbox.test";
// Begins with kParamHost, the host the settings hand to the client. The client appends a query to
// it, and a route for this address still answers such a request.
inline constexpr const char* kParamAddress = "http://params.test/game/clientinfo2/";
inline constexpr const char* kUpdateUrl = "http://update.test/res";

inline json projectSettings()
{
    std::ifstream in(fs::path(TEST_RES_DIR) / "settings" / "build.json");
    json doc = json::parse(in, nullptr, false);
    // Just the hosts are replaced; the rest of the document stays as the project ships it.
    doc["client"]["parameterHosts"] = {{"production", kParamHost}, {"sandbox", kSandboxHost}};
    return doc;
}

// A complete parameter object; tests change what they look at.
inline json parametors(const std::string& target = "1.2.0")
{
    // The default target equals the version the client starts with, so nothing is due until a test
    // passes a higher one. "hotup" is the text "true" on purpose: the JSON value true counts as
    // off.
    return {{"publishid", 11},
            {"thirdpartysdk", "true"},
            {"appstoreverifyurl", "http://order.test/iap"},
            {"authurl", "http://account.test/auth"},
            {"gamegateip", "127.0.0.1"},
            {"loginpwdkey", "pwd-suffix-secret"},
            {"createorderdeskey", "OrdDesK1"},
            {"createordermd5key", "order-md5-secret"},
            {"authsignkey", "auth-sign-secret"},
            {"authappkey", "app-secret-value"},
            {"hotup", "true"},
            {"updateurl", kUpdateUrl},
            {"version", target},
            {"installurl", "https://store.test/install?from=client"},
            {"paytype", 3}};
}

inline std::string parametorReply(const json& params, const std::string& key = "Tq7LmeRb")
{
    // The parameters travel as text inside text: dumped, enciphered, Base64-encoded and put as a
    // string under "data". The client must decipher with the same key, otherwise it reports the
    // reply as undecipherable.
    return json{{"ret", 0}, {"msg", "ok"}, {"data", tolv::cipher::encodeWithDesAndBase64(params.dump(), key)}}
        .dump();
}

// A zip package holding the given files.
inline std::string makePackage(const fs::path& scratch,
                               const std::vector<std::pair<std::string, std::string>>& files)
{
    fs::path file = scratch / "package.zip";
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, content] : files) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it when the
        // archive is closed. The strings in files must therefore stay alive and unchanged until
        // zip_close returns.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        // The overwrite flag lets a repeated name replace the earlier entry instead of failing.
        zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    EXPECT_EQ(zip_close(z), 0);
    // The archive is on disk once it is closed, so it is read back after that. The scratch file is
    // then removed, because callers pass the client's own writable folder.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    return bytes;
}

class StartupTest : public testsupport::TestApp {
public:
    using TestApp::writableDir; // fault cases point the client at other folders
    void SetUp() override
    {
        TestApp::SetUp();
        // Comes before the configuration below, since destroying FileUtils afterwards would lose
        // the root and the writable path again.
        resetServices();
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(fs::path(TEST_RES_DIR).parent_path().string());
        files.setWritablePath(writableDir().string());
        engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
        engine::Director::getInstance()->setFrameSize({960, 640});
        // Both records are static and would carry over from the previous test, making
        // runToMainView() return before anything was shown.
        ModuleRegistry::resetLoaded();
        MainViewStandIn::resetShowCount();
        writeSettings(projectSettings());
        routeParams(parametors());
    }

    void TearDown() override
    {
        TestApp::TearDown();
        resetServices();
        // The options name a settings file in this test's folder, so they are cleared for whoever
        // comes next.
        setStartupOptions({});
    }

    static void resetServices()
    {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Application::destroyInstance();
        engine::HostApplication::setCurrent(nullptr);
    }

    void writeSettings(const json& doc)
    {
        fs::path file = writableDir() / "settings.json";
        std::ofstream(file) << doc.dump(2);
        // Both the start-up options and config are told the path, after the file is written. A
        // second call overwrites the same file, which lets a test go through several settings with
        // a new start for each.
        setStartupOptions({file.string(), ""});
        config::setSettingsFile(file.string());
    }

    void routeParams(const json& params) { http->route("GET", kParamAddress, {200, parametorReply(params)}); }

    void routeList(const json& list)
    {
        http->route("GET", std::string(kUpdateUrl) + "/project.txt", {200, list.dump()});
    }

    // A version's folder on the update service: its package and its version file.
    void routePackage(const std::string& version, const std::string& content)
    {
        std::string folder = std::string(kUpdateUrl) + "/" + version + "/";
        // The marker's content tells tests which package was installed last.
        http->route("GET", folder + "pkg.zip",
                    {200, makePackage(writableDir(), {{"data/marker.txt", content}}), 1, 3});
        http->route("GET", folder + "version.txt", {200, version});
    }

    static json listEntry(const std::string& version)
    {
        // For "1.2.1" this gives {"version":"1.2.1","assets":{"pkg.zip":{"size":1}}}. The size
        // stays 1 whatever the package weighs.
        return {{"version", version}, {"assets", {{"pkg.zip", {{"size", 1}}}}}};
    }

    // A fresh director, as for a new showing from scratch; services stay.
    void restartScreen()
    {
        engine::Director::reset();
        // The new director has neither the renderer nor the frame size of the old one, so both are
        // set again before a scene is shown.
        engine::Director::getInstance()->setRenderer(std::make_unique<engine::HeadlessRenderer>());
        engine::Director::getInstance()->setFrameSize({960, 640});
    }

    // Runs frames until the main scene's stand-in was shown, or a bound.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        // The condition is tested before each frame and once more on return, so a condition that
        // already holds costs no frame, and one with side effects must bear a further call after
        // it turned true.
        for (int i = 0; i < maxFrames && !done(); ++i) advanceFrames(1);
        return done();
    }
    bool runToMainView()
    {
        // The count is cumulative, so this returns at once if the main view was shown earlier and
        // the count not reset.
        return runUntil([] { return MainViewStandIn::showCount() > 0; });
    }
    bool runToDialog()
    {
        return runUntil([this] {
            auto* panel = find("layout_error");
            return panel && panel->isVisible();
        });
    }

    // The first scene enters at once: the update screen is up and asking.
    void start() { ASSERT_TRUE(startup()); }

    // The screen itself (its scene has the same name).
    UpdateView* view()
    {
        // Null when no scene runs or the running one has no such child, so a caller waiting for a
        // new screen has to decide what null means to it.
        auto* running = engine::Director::getInstance()->getRunningScene();
        return running ? dynamic_cast<UpdateView*>(running->getChildByName("UpdateView")) : nullptr;
    }
    std::string text(const std::string& name)
    {
        auto* t = find<engine::ui::Text>(name);
        // A missing widget yields a readable text instead of a crash, and a failed comparison then
        // names it.
        return t ? t->getString() : "<missing " + name + ">";
    }
    std::string dialogText() { return text("lab_title"); }

    std::vector<std::string> requestedPackages()
    {
        std::vector<std::string> out;
        for (const auto& r : http->requests())
            if (r.url.size() > 7 && r.url.ends_with("/pkg.zip")) out.push_back(r.url);
        return out;
    }

    std::string currentVersionFile()
    {
        // A missing file reads as the empty string, which simply keeps a waiting condition false.
        // The path is the test's own folder, even while a test points the client at another one.
        std::ifstream in(writableDir() / "update" / "version.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testsupport::ScopedFakeHttp http;
};

} // namespace startuptest
