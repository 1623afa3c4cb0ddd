/*
 * Plays the update screen through its outcomes: hand-over to the game, packages installed one
 * after another, a dialog for each failure, and the offer of a new application. A run asks for
 * parameters, compares the target with the current version, then fetches the list, the packages
 * and the version file. After an install a new update screen appears and asks again, until nothing
 * is due. The tests shape this through routes and files before start(), then judge it by requests
 * sent, labels shown, files written and lines logged. The version comparison has a table of its
 * own, because its signed result decides which of these paths is taken.
 */
#include "StartupFixture.h"
#include "engine/ui/Slider.h"
#include "src/ServerParametor.h"
#include "src/UpdateView.h"

#include <unistd.h>

namespace startuptest {
namespace {

TEST(CompVersion, Table)
{
    struct Case {
        // Held as json and not as strings, so that null and a number can be passed as well.
        json a, b;
        int n;
        int result;
        bool valid;
    };
    // The result is the 1-based position of the first difference, negative when the first version
    // is behind: 1.2.0 against 1.2.3 gives -3. Components compare as numbers, so 1.10.0 against
    // 1.9.0 gives 2. With n = 2 the third component is not looked at, not even an "x". Differing
    // component counts, an n of 0 or beyond the count, and a non-number within n are invalid. An
    // invalid comparison also carries 0, the value of equality, so valid has to be read first. A
    // component too long for an integer still compares as the larger one.
    const Case cases[] = {
        {"1.2.0", "1.2.0", 3, 0, true},
        {"1.2.0", "1.2.3", 3, -3, true},
        {"1.2.5", "1.2.3", 3, 3, true},
        {"1.2.0", "1.3.0", 3, -2, true},
        {"1.2.0", "2.0.0", 3, -1, true},
        {"1.10.0", "1.9.0", 3, 2, true},
        {"1.2.0", "1.2.9", 2, 0, true},
        {"1.2.0.1", "1.2.0.2", 4, -4, true},
        {"1.2.0", "1.2", 3, 0, false},
        {"1.2.0", "", 3, 0, false},
        {"1.2.0", json(), 3, 0, false},
        {"1.2.0", 120, 3, 0, false},
        {"1.2.0.1", "1.2.0", 3, 0, false},
        {"1.2.x", "1.2.0", 3, 0, false},
        {"1.2.0", "1.2.0", 0, 0, false},
        {"1.2.0", "1.2.0", 5, 0, false},
        {"1.2", "1.2", 3, 0, false},
        {"1.2.x", "1.2.y", 2, 0, true},
        {"1.2.99999999999999999999", "1.2.3", 3, 3, true},
    };
    for (const auto& c : cases) {
        auto r = compVersion(c.a, c.b, c.n);
        EXPECT_EQ(r.valid, c.valid) << c.a << " vs " << c.b << " n=" << c.n;
        EXPECT_EQ(r.result, c.result) << c.a << " vs " << c.b << " n=" << c.n;
    }
}

TEST_F(StartupTest, NoUpdateHandsOverAtOnce)
{
    start();
    ASSERT_TRUE(runToMainView());
    EXPECT_EQ(MainViewStandIn::showCount(), 1);
    auto params = http->requestsTo(kParamAddress);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].url, std::string(kParamAddress) + "?version=1.2.0&packageid=2");
    // Equal versions end the check before the update service is asked for its list.
    EXPECT_TRUE(http->requestsTo(kUpdateUrl).empty());
    EXPECT_EQ(GAMEVERSION, "1.2.0");
}

TEST_F(StartupTest, NewerCurrentVersionDownloadsNothing)
{
    // The recorded version outranks the packaged 1.2.0. Against the target 1.2.3 the comparison
    // gives 3, a client that is ahead, so nothing is due.
    engine::FileUtils::getInstance().writeStringToFile("1.2.5", "update/version.txt");
    routeParams(parametors("1.2.3"));
    start();
    EXPECT_EQ(text("lab_version"), "版本号:1.2.5");
    ASSERT_TRUE(runToMainView());
    EXPECT_TRUE(http->requestsTo(kUpdateUrl).empty());
}

TEST_F(StartupTest, ThreePackagesInOrderThenSecondShowingThenGame)
{
    routeParams(parametors("1.2.3"));
    routeList(json::array({listEntry("1.1.9"), listEntry("1.2.1"), listEntry("1.2.3"), listEntry("1.2.2"),
                           listEntry("1.2.4"), listEntry("1.2.0.1")}));
    for (auto v : {"1.2.1", "1.2.2", "1.2.3"}) routePackage(v, std::string("content of ") + v);
    start();
    auto* first = view();
    ASSERT_NE(first, nullptr);

    bool labelKept = true;
    ASSERT_TRUE(runUntil([&] {
        // The label is sampled while the first screen is still up, since the next one rightly
        // shows another version. It must not change in the middle of the installs.
        if (view() == first) labelKept = labelKept && text("lab_version") == "版本号:1.2.0";
        // The null test matters, because a moment without an update screen would otherwise count
        // as the second showing.
        return view() && view() != first;
    }));
    EXPECT_TRUE(labelKept);
    EXPECT_EQ(MainViewStandIn::showCount(), 0);
    EXPECT_EQ(requestedPackages(), (std::vector<std::string>{std::string(kUpdateUrl) + "/1.2.1/pkg.zip",
                                                             std::string(kUpdateUrl) + "/1.2.2/pkg.zip",
                                                             std::string(kUpdateUrl) + "/1.2.3/pkg.zip"}));
    EXPECT_EQ(currentVersionFile(), "1.2.3");
    // No module has been loaded while packages were still arriving; the 151 expected at the end
    // belong to the hand-over after the second showing.
    EXPECT_TRUE(ModuleRegistry::loadHistory().empty());

    // The second showing reads the version reached, asks again and finds nothing due.
    EXPECT_EQ(text("lab_version"), "版本号:1.2.3");
    ASSERT_TRUE(runToMainView());
    // One question per showing, and the package count stays at three, so the second showing
    // downloaded nothing.
    EXPECT_EQ(http->requestsTo(kParamAddress).size(), 2u);
    EXPECT_EQ(requestedPackages().size(), 3u);
    EXPECT_EQ(ModuleRegistry::loadHistory().size(), 151u);
}

TEST_F(StartupTest, PackageOfOneRunIsFoundFirstInTheNext)
{
    routeParams(parametors("1.2.1"));
    routeList(json::array({listEntry("1.2.1")}));
    routePackage("1.2.1", "updated");
    start();
    // The version file marks the end of the install, so the marker can be looked up as soon as it
    // reads 1.2.1.
    ASSERT_TRUE(runUntil([&] { return currentVersionFile() == "1.2.1"; }));
    std::string update = (writableDir() / "update" / "data" / "marker.txt").string();
    EXPECT_EQ(engine::FileUtils::getInstance().fullPathForFilename("data/marker.txt"), update);

    // A new process: only the writable folder carries over.
    engine::FileUtils::destroyInstance();
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(fs::path(TEST_RES_DIR).parent_path().string());
    files.setWritablePath(writableDir().string());
    // The test adds just src/ and res/. That the update folder still stands in front is the work
    // of FileUtils, given the writable path.
    for (auto p : {"src/", "res/"}) files.addSearchPath(p);
    EXPECT_EQ(files.fullPathForFilename("data/marker.txt"), update);
    EXPECT_EQ(files.getSearchPaths().front(), (writableDir() / "update").string() + "/");
}

TEST_F(StartupTest, SecondShowingWithPackagesDueAgainShowsAThird)
{
    // The service moves on between the first and the second showing.
    int asked = 0;
    http->route([](const testsupport::FakeHttp::Request& r) { return r.path() == kParamAddress; },
                [&](const testsupport::FakeHttp::Request&) {
                    // The first answer names 1.2.1 and later ones 1.2.2. The showings thus go from
                    // 1.2.0 to 1.2.1, from 1.2.1 to 1.2.2, and then find both versions equal,
                    // which makes three questions in all.
                    return testsupport::FakeHttp::Reply{
                        200, parametorReply(parametors(++asked == 1 ? "1.2.1" : "1.2.2"))};
                });
    routeList(json::array({listEntry("1.2.1"), listEntry("1.2.2")}));
    routePackage("1.2.1", "one");
    routePackage("1.2.2", "two");
    start();
    auto* first = view();
    ASSERT_TRUE(runUntil([&] { return view() && view() != first; }));
    // Taken anew here, because the wait that follows is for a screen other than this second one.
    auto* second = view();
    ASSERT_TRUE(runUntil([&] { return view() && view() != second; }));
    EXPECT_EQ(MainViewStandIn::showCount(), 0);
    ASSERT_TRUE(runToMainView());
    EXPECT_EQ(currentVersionFile(), "1.2.2");
    EXPECT_EQ(http->requestsTo(kParamAddress).size(), 3u);
}

TEST_F(StartupTest, InstalledPackageReportsNoNewVersionAndMovesOn)
{
    // Without its version file the client counts as 1.2.0 again, so 1.2.1 is due a second time.
    // The package must not be fetched again, yet the version has to be recorded once more for the
    // client to move on.
    routeParams(parametors("1.2.1"));
    routeList(json::array({listEntry("1.2.1")}));
    routePackage("1.2.1", "one");
    start();
    ASSERT_TRUE(runUntil([&] { return currentVersionFile() == "1.2.1"; }));
    ASSERT_EQ(requestedPackages().size(), 1u);

    // The version file is lost; the downloader still knows the package.
    fs::remove(writableDir() / "update" / "version.txt");
    restartScreen();
    MainViewStandIn::resetShowCount();
    // The screen is opened directly and not through start(), so the services stay as the first run
    // left them.
    loadUpdateViewModule();
    ShowUpdateView();
    advanceFrames(1);
    ASSERT_TRUE(runUntil([&] { return currentVersionFile() == "1.2.1"; }));
    EXPECT_EQ(requestedPackages().size(), 1u);
}

TEST_F(StartupTest, ProgressLabelAndBar)
{
    routeParams(parametors("1.2.1"));
    routeList(json::array({listEntry("1.2.1")}));
    routePackage("1.2.1", std::string(4096, 'x'));
    start();
    std::vector<std::string> seen;
    runUntil([&] {
        std::string t = text("lab_pro");
        // Stores a text when it differs from the last one, so seen lists the label's changes and
        // not its frames.
        if (!t.empty() && (seen.empty() || seen.back() != t)) seen.push_back(t);
        return currentVersionFile() == "1.2.1";
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "游戏初始中...");
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const std::string& s) { return s.starts_with("下载进度: "); }));
}

// A package of many small entries unpacks over many frames; the bar shows it moving under
// the same label rather than sitting at 100 until the install is done.
TEST_F(StartupTest, BarMovesWhileThePackageUnpacks)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 600; ++i)
        files.emplace_back("data/f" + std::to_string(i) + ".txt", std::to_string(i));
    routeParams(parametors("1.2.1"));
    routeList(json::array({listEntry("1.2.1")}));
    // Routed by hand, since routePackage builds a package with a single entry.
    http->route("GET", std::string(kUpdateUrl) + "/1.2.1/pkg.zip", {200, makePackage(writableDir(), files)});
    http->route("GET", std::string(kUpdateUrl) + "/1.2.1/version.txt", {200, "1.2.1"});
    start();
    std::vector<float> unpacking; // the bar's percents once the download reached 100
    runUntil([&] {
        // Tested first, so that once the install is recorded no bar of a following screen is
        // sampled.
        if (currentVersionFile() == "1.2.1") return true;
        auto* bar = find<engine::ui::LoadingBar>("bar");
        if (!bar || text("lab_pro") != "游戏初始中...") return false;
        // Repeated values are dropped, so the count below measures movement: three intermediate
        // entries mean the bar really changed, not that it stood still for three frames.
        if (unpacking.empty() || unpacking.back() != bar->getPercent()) unpacking.push_back(bar->getPercent());
        return false;
    });
    EXPECT_EQ(currentVersionFile(), "1.2.1");
    // The download's own 100 comes first; the unpacking starts the bar again from there.
    unpacking.erase(unpacking.begin(),
                    std::find_if(unpacking.begin(), unpacking.end(), [](float p) { return p < 100; }));
    // Samples of 100, 0, 25, 50, 75, 100 have lost their leading 100 by now, which leaves three
    // values strictly between the ends and a rising row. If the bar had stayed at 100 the erase
    // would have emptied the list, and the count of 0 fails.
    auto intermediate =
        std::count_if(unpacking.begin(), unpacking.end(), [](float p) { return p > 0 && p < 100; });
    EXPECT_GE(intermediate, 3) << ::testing::PrintToString(unpacking);
    EXPECT_TRUE(std::is_sorted(unpacking.begin(), unpacking.end()));
}

// Each start-up failure logs its cause (address without its query, status or the
// transport's text, path and the system's reason) and shows the player its dialog; a
// local fault never reads as a network one. The button retries the step that failed.
struct FailureCase {
    // Becomes part of the test's name, so it must be unique and consist of letters and digits.
    const char* name;
    // Runs after the good routes are set and before the start, so a case replaces just the one
    // thing it is about. fixIt runs while the dialog is up, before the button is tapped.
    std::function<void(StartupTest&, testsupport::FakeHttp&)> breakIt;
    std::function<void(StartupTest&, testsupport::FakeHttp&)> fixIt;
    // Compared as a whole, including the trailing line break that some of the texts have.
    std::string text;
    std::vector<std::string> causes; // each found in the log
};

// The parameter is an index into failureCases(), so 0 stands for the first entry, ParamStatus.
class FailureDialogTest : public StartupTest, public ::testing::WithParamInterface<int> {
public:
    void TearDown() override
    {
        // Gives the owner full rights again before the base class tears down. The error code
        // absorbs the failure in cases that did not create the folder.
        std::error_code ec;
        fs::permissions(writableDir() / "ro", fs::perms::owner_all, ec);
        StartupTest::TearDown();
    }
};

void useWritable(const fs::path& dir)
{
    // Moves the client's writable path alone. writableDir() still names the test's own folder,
    // which is how a case can put the path back later.
    engine::FileUtils::getInstance().setWritablePath(dir.string());
}

// A folder no file can be written in. Root writes through permission bits, so it gets
// a system folder that refuses everyone.
fs::path readOnlyFolder(StartupTest& t)
{
    if (geteuid() == 0) return "/sys/";
    fs::path dir = t.writableDir() / "ro";
    fs::create_directories(dir);
    // Set after the folder exists. Read and execute let it be listed and entered, while creating a
    // file inside is refused.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    return dir;
}

std::vector<FailureCase> failureCases()
{
    using testsupport::FakeHttp;
    auto listRoute = std::string(kUpdateUrl) + "/project.txt";
    auto pkgRoute = std::string(kUpdateUrl) + "/1.2.1/pkg.zip";
    auto params = [](FakeHttp::Reply reply) {
        // The reply is captured by value, because the returned function runs long after params()
        // has ended.
        return [reply](StartupTest&, FakeHttp& h) { h.route("GET", kParamAddress, reply); };
    };
    // The target is 1.2.1 here too, so that a successful retry goes on to a download, which the
    // test waits for.
    auto goodParams = params({200, parametorReply(parametors("1.2.1"))});
    json lacking = parametors("1.2.1");
    lacking.erase("updateurl");
    json badUpdateUrl = parametors("1.2.1");
    // Without a scheme the address is as unusable as an absent one, and both cases expect the same
    // cause in the log.
    badUpdateUrl["updateurl"] = "update.test/res";
    auto goodList = [listRoute](StartupTest&, FakeHttp& h) {
        h.route("GET", listRoute, {200, json::array({StartupTest::listEntry("1.2.1")}).dump()});
    };
    auto goodPackage = [](StartupTest& t, FakeHttp&) { t.routePackage("1.2.1", "fixed"); };
    auto restoreFolder = [](StartupTest& t, FakeHttp&) { useWritable(t.writableDir()); };
    // The number in brackets is the last component of the current version, 0 for 1.2.0.
    // VersionCannotBeRecorded expects 1 instead, since 1.2.1 is already installed when the
    // recording fails.
    const std::string net = "更新异常，请检查网络环境！[err:0]\n";
    const std::string local = "本地存储异常，请检查存储空间！[err:0]\n";
    // Some cases put a folder where the client wants to write a file. That fails for root as well,
    // which permission bits would not achieve. New cases can go anywhere in the list, as the suite
    // takes its range and names from it.
    return {
        {"ParamStatus", params({500, "x"}), goodParams, "网络异常！", {kParamAddress, "HTTP 500"}},
        {"ParamUnreachableHost", params({0, "Could not resolve host: params.test"}), goodParams, "网络异常！",
         {kParamAddress, "Could not resolve host"}},
        {"ParamRefusedConnect", params({0, "Couldn't connect to server"}), goodParams, "网络异常！",
         {kParamAddress, "Couldn't connect to server"}},
        {"ParamNotObjectWithData", params({200, R"({"ret":0})"}), goodParams, "网络异常！",
         {"not an object with data", "unusable reply"}},
        // The retry asks the service again, which now answers well.
        {"ParamUndecipherable", params({200, R"({"ret":0,"data":"AAAA"})"}), goodParams, "网络异常！",
         {"cannot be deciphered"}},
        {"ParamMissingKey", params({200, parametorReply(lacking)}), goodParams, "网络异常！",
         {"lack a usable 'updateurl'"}},
        {"ParamBadUpdateUrl", params({200, parametorReply(badUpdateUrl)}), goodParams, "网络异常！",
         {"lack a usable 'updateurl'"}},
        {"ListStatus", [listRoute](StartupTest&, FakeHttp& h) { h.route("GET", listRoute, {0, ""}); }, goodList,
         "查询异常，请检查网络环境！[err:0]\n", {listRoute, "connection failed"}},
        {"ListNotJson", [listRoute](StartupTest&, FakeHttp& h) { h.route("GET", listRoute, {200, "<html>"}); },
         goodList, "查询异常，请检查网络环境！[err:0]\n", {listRoute, "not a JSON list"}},
        {"PackageNetwork", [pkgRoute](StartupTest&, FakeHttp& h) { h.route("GET", pkgRoute, {503, ""}); },
         goodPackage, net, {"package 1.2.1 failed", "HTTP status 503"}},
        {"PackageNotAZip", [pkgRoute](StartupTest&, FakeHttp& h) { h.route("GET", pkgRoute, {200, "not a zip"}); },
         goodPackage, "更新包解压异常，请重试！[err:0]\n", {"package 1.2.1 failed"}},
        // A reply past its kind's cap, and a package aimed at the settings: refused, then retried.
        {"ParamOverItsCap", params({200, std::string(1u << 20, 'x')}), goodParams, "网络异常！",
         {kParamAddress, "reply body over its cap"}},
        {"PackageReplacesTheSettings",
         [pkgRoute](StartupTest& t, FakeHttp& h) {
             // The archive itself is sound; it is refused for the path of its entry, and the
             // player sees the same text as for a package that does not unpack.
             h.route("GET", pkgRoute, {200, makePackage(t.writableDir(), {{"settings/build.json", "{}"}})});
         },
         goodPackage, "更新包解压异常，请重试！[err:0]\n", {"package 1.2.1 failed", "protected file"}},
        {"ReadOnlyFolder", [](StartupTest& t, FakeHttp&) { useWritable(readOnlyFolder(t)); }, restoreFolder,
         local, {"the writable folder takes no files: cannot "}},
        // The folder takes files, but the package's own cannot be made.
        {"PackageCannotBeWritten",
         [](StartupTest& t, FakeHttp&) { fs::create_directories(t.writableDir() / "update/.download/package.zip"); },
         [](StartupTest& t, FakeHttp&) { fs::remove_all(t.writableDir() / "update/.download"); }, local,
         {"package 1.2.1 failed: cannot create the package file in ", "update/"}},
        // Installed, but the version cannot be recorded: the player hears so, and the
        // retry records it before the game goes on.
        {"VersionCannotBeRecorded",
         [](StartupTest& t, FakeHttp&) { fs::create_directories(t.writableDir() / "update/version.txt/x"); },
         [](StartupTest& t, FakeHttp&) { fs::remove_all(t.writableDir() / "update/version.txt"); },
         "本地存储异常，请检查存储空间！[err:1]\n", {"cannot write ", "update/version.txt"}},
        {"MissingFolder",
         [](StartupTest& t, FakeHttp&) {
             // A path that leads through a plain file cannot be created, whatever rights the
             // process has.
             std::ofstream(t.writableDir() / "plain-file") << "x";
             useWritable(t.writableDir() / "plain-file" / "sub/");
         },
         restoreFolder, local, {"plain-file/sub/", "Not a directory"}},
    };
}

TEST_P(FailureDialogTest, ShowsDialogAndRetries)
{
    // Copied, because the list is a temporary that ends with this statement.
    FailureCase c = failureCases()[GetParam()];
    SCOPED_TRACE(c.name);
    std::string log;
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& line) { log += line + "\n"; });
    routeParams(parametors("1.2.1"));
    routeList(json::array({listEntry("1.2.1")}));
    routePackage("1.2.1", "one");
    // Has to come after the three good routes, which would otherwise replace the broken one again.
    c.breakIt(*this, *http);
    start();
    ASSERT_TRUE(runToDialog());
    EXPECT_EQ(dialogText(), c.text);
    EXPECT_EQ(find<engine::ui::Button>("btn_update")->getTitleText(), "重试");
    EXPECT_FALSE(find("layout_update")->isVisible());
    for (const auto& cause : c.causes) EXPECT_NE(log.find(cause), std::string::npos) << cause << "\n" << log;
    EXPECT_NE(log.find("the player may retry"), std::string::npos) << log;
    EXPECT_EQ(log.find("version="), std::string::npos) << "the query stays out of the log";

    // The dialog waits for the player.
    size_t before = http->requests().size();
    // Thirty frames without a new request show that nothing is retried behind the open dialog.
    advanceFrames(30);
    EXPECT_EQ(http->requests().size(), before);

    c.fixIt(*this, *http);
    tap("btn_update");
    EXPECT_FALSE(find("layout_error")->isVisible());
    auto* first = view();
    // Null counts as a change here, unlike in the waits above. The check that follows holds in
    // either case, since the screen is not left before the version is recorded.
    ASSERT_TRUE(runUntil([&] { return view() != first; })); // downloads led to the second showing
    EXPECT_EQ(currentVersionFile(), "1.2.1");
    engine::logging::setSink(previous);
}

// The end of the range is exclusive, so an added case is picked up by itself. The list is built
// while tests are being registered, before a fixture exists, so folders and packages must be made
// inside the cases' functions and not while the list is put together.
INSTANTIATE_TEST_SUITE_P(Dialogs, FailureDialogTest, ::testing::Range(0, static_cast<int>(failureCases().size())),
                         [](const auto& info) { return std::string(failureCases()[info.param].name); });

TEST_F(StartupTest, ParameterRetrySendsTheSameAddress)
{
    http->route("GET", kParamAddress, {500, ""});
    start();
    ASSERT_TRUE(runToDialog());
    tap("btn_update");
    // Waits for a second dialog and not the first, because the tap has hidden the panel and the
    // service still answers 500.
    ASSERT_TRUE(runToDialog());
    auto sent = http->requestsTo(kParamAddress);
    ASSERT_EQ(sent.size(), 2u);
    // The whole address is compared, query included, so the retry reports the same version and
    // package id.
    EXPECT_EQ(sent[0].url, sent[1].url);
}

TEST_F(StartupTest, SpinnerTurnsWhileParametersAreAsked)
{
    http->route("GET", kParamAddress, {200, parametorReply(parametors()), 30});
    start();
    auto* spinner = find("img_waiting");
    ASSERT_NE(spinner, nullptr);
    // Read as the starting angle, since the spinner may have turned already when the screen came
    // up.
    float r0 = spinner->getRotation();
    advanceSeconds(0.25f);
    // A quarter of a second should add 90 degrees, a full turn per second, with 8 degrees of
    // tolerance either way.
    EXPECT_NEAR(spinner->getRotation() - r0, 90.f, 8.f);
    ASSERT_TRUE(runToMainView());
}

TEST_F(StartupTest, InvalidTargetVersionDialogRetriesWithoutNewRequest)
{
    // Both targets lack the three components the comparison needs, so it is invalid and not merely
    // unequal.
    for (const char* target : {"1.2", ""}) {
        SCOPED_TRACE(target);
        http->clearRoutes();
        routeParams(parametors(target));
        restartScreen();
        // Requests of the earlier pass are still recorded, so the count is taken before the start
        // and compared as a difference.
        size_t asked = http->requestsTo(kParamAddress).size();
        start();
        ASSERT_TRUE(runToDialog());
        EXPECT_EQ(dialogText(), "最新版本异常！");
        tap("btn_update");
        ASSERT_TRUE(runToDialog());
        EXPECT_EQ(dialogText(), "最新版本异常！");
        // One request for the start and none for the tap: the retry repeats the comparison on the
        // parameters already held, which fails the same way.
        EXPECT_EQ(http->requestsTo(kParamAddress).size(), asked + 1);
    }
}

TEST_F(StartupTest, MajorOrMinorBehindOffersTheNewApplication)
{
    // Against 1.2.0 these give -2 and -1. A difference in the third component leads to packages,
    // one in the first two to the offer of a new application.
    for (const char* target : {"1.3.0", "2.0.0"}) {
        SCOPED_TRACE(target);
        // The opened addresses and the ended flag live in the application object, so each pass
        // needs a new one, with its platform set again.
        engine::Application::destroyInstance();
        engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
        routeParams(parametors(target));
        restartScreen();
        start();
        ASSERT_TRUE(runToDialog());
        EXPECT_EQ(dialogText(), "发现新版本，前往更新？");
        EXPECT_EQ(find<engine::ui::Button>("btn_update")->getTitleText(), "前往");
        tap("btn_update");
        auto& app = engine::Application::getInstance();
        EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{"https://store.test/install?from=client"});
        EXPECT_TRUE(app.isEnded());
        EXPECT_TRUE(http->requestsTo(kUpdateUrl).empty());
    }
}

// The address comes from the service: only the schemes the settings allow reach the
// browser, and nothing malformed does. The application ends either way.
TEST_F(StartupTest, TheNewApplicationAddressOpensOnlyWithAnAllowedScheme)
{
    struct Case {
        const char* url;
        std::vector<std::string> schemes; // empty: the setting is absent
        bool opened;
    };
    // Without the setting http and https are accepted. A list takes the place of that default, so
    // http is refused once it names https and market. A space or a user part rules an address out
    // even when its scheme is allowed.
    const Case cases[] = {
        {"https://store.test/app", {}, true},
        {"http://store.test/app", {}, true},
        {"ftp://store.test/app", {}, false},
        {"file:///etc/passwd", {}, false},
        {"javascript:alert(1)", {}, false},
        {"https://store.test/a b", {}, false},
        {"https://user@store.test/app", {}, false},
        {"market://details?id=dev.tolv", {"https", "market"}, true},
        {"http://store.test/app", {"https", "market"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        json settings = projectSettings();
        // An empty list leaves the project's settings as they are; writing an empty array would be
        // a different setting from an absent one.
        if (!c.schemes.empty()) settings["client"]["newAppUrlSchemes"] = c.schemes;
        writeSettings(settings);
        engine::Application::destroyInstance();
        engine::Application::getInstance().setTargetPlatform(engine::Platform::Linux);
        // The target 2.0.0 is behind in the first component, which leads to the dialog whose
        // button opens the address.
        json p = parametors("2.0.0");
        p["installurl"] = c.url;
        routeParams(p);
        restartScreen();
        start();
        ASSERT_TRUE(runToDialog());
        tap("btn_update");
        auto& app = engine::Application::getInstance();
        EXPECT_EQ(app.getOpenedURLs().size(), c.opened ? 1u : 0u);
        EXPECT_TRUE(app.isEnded());
    }
}

TEST_F(StartupTest, ErrorTextCarriesLastComponentOfCurrentVersion)
{
    engine::FileUtils::getInstance().writeStringToFile("1.2.7", "update/version.txt");
    // A target above 1.2.7 is needed so that the list is asked for at all; its 404 then brings up
    // the text, with 7 as the last component of the current version.
    routeParams(parametors("1.2.9"));
    http->route("GET", std::string(kUpdateUrl) + "/project.txt", {404, ""});
    start();
    ASSERT_TRUE(runToDialog());
    EXPECT_EQ(dialogText(), "查询异常，请检查网络环境！[err:7]\n");
}

TEST_F(StartupTest, HotUpdateOffPutsRevisionPathsFirstAndSkipsTheCheck)
{
    // With the check on, 9.9.9 would bring up the offer of a new application, so reaching the main
    // view shows that the versions were not compared.
    json p = parametors("9.9.9");
    p["hotup"] = true; // the JSON value, not the text: off
    routeParams(p);
    start();
    ASSERT_TRUE(runToMainView());
    EXPECT_FALSE(HOTUP);
    const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
    // Guards the begin() + 5 below, which is undefined on a shorter list.
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 5),
              (std::vector<std::string>{"revision/", "revision/res/", "revision/res/csb/",
                                        "revision/res/image/", "revision/res/image/ui/"}));
    EXPECT_TRUE(http->requestsTo(kUpdateUrl).empty());
    EXPECT_EQ(GAMEVERSION, "1.2.0");
}

TEST_F(StartupTest, GameConfIsReadWhenJson)
{
    auto& files = engine::FileUtils::getInstance();
    struct Case {
        const char* text;
        json expected;
    };
    // The valid object comes first, so the two cases after it also show that unusable content
    // resets the value to an empty object and does not keep the earlier one. The array is valid
    // JSON but no object, and counts as unusable.
    for (const auto& c : {Case{R"({"app_dl_index": 4})", json{{"app_dl_index", 4}}},
                          Case{"not json", json::object()}, Case{"[1,2]", json::object()}}) {
        files.writeStringToFile(c.text, "game.conf");
        // Added at the front, so the file just written is found before any other of that name.
        files.addSearchPath(writableDir().string(), true);
        restartScreen();
        start();
        // No frame runs between start() and this check, so the file has to be read during the
        // start-up call itself.
        EXPECT_EQ(g_BaseGameConf, c.expected) << c.text;
    }
}

TEST_F(StartupTest, ScreenShowsTheLayoutAndVersion)
{
    start();
    // These are the names by which the screen and the tests find the widgets, so renaming one in
    // the layout shows up here first.
    for (auto name : {"img_bg", "layout_update", "layout_error", "lab_title", "btn_update", "lab_tips",
                      "lab_pro", "bar", "lab_version", "img_waiting"})
        EXPECT_NE(find(name), nullptr) << name;
    EXPECT_EQ(scene()->getName(), "UpdateView");
    EXPECT_EQ(text("lab_version"), "版本号:1.2.0");
}

TEST_F(StartupTest, NothingSecretReachesTheLog)
{
    std::string log;
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& line) { log += line + "\n"; });
    // A package is due, so the log covers the list, the download and the install as well as the
    // parameters.
    routeParams(parametors("1.2.1"));
    routeList(json::array({listEntry("1.2.1")}));
    routePackage("1.2.1", "one");
    start();
    runToMainView();
    advanceFrames(2);
    runToMainView();
    // The sink refers to the local log, so it is handed back before that string goes out of scope.
    engine::logging::setSink(previous);
    // The list joins values from the deciphered parameters with pieces of the two queries, the one
    // sent to the parameter service and the one in the install address.
    for (auto secret : {"Tq7LmeRb", "version=", "packageid=", "pwd-suffix-secret", "OrdDesK1",
                        "order-md5-secret", "auth-sign-secret", "app-secret-value", "from=client"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

} // namespace
} // namespace startuptest
