/*
 * Checks the start of the application and its error handling: which resolution policy a frame size
 * gets, what startup sets up, where the parameter request goes, and what becomes of an exception.
 * The plain startup tests prepare the frame size, options or routes first, call the fixture's
 * start() and then look at the engine's state or the recorded requests. The error tests build on a
 * fixture that catches message boxes and crash reports in two vectors, so a test triggers a throw
 * and reads there what the handler did with it. Platform, host and hooks are set through
 * process-wide calls, so they must be in place before the throw.
 */
#include "StartupFixture.h"
#include "core/game/GameController.h"
#include "src/main.h"
#include "core/msg/MsgCenter.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpRequest.h"
#include "engine/scene/Action.h"
#include "support/ScriptedHost.h"

namespace startuptest {
namespace {

// Pins the limit between the two policies at a width to height ratio of 1.34, which still belongs
// to FixedWidth.
TEST(ScalePolicy, ByAspectRatio)
{
    using engine::ResolutionPolicy;
    // 134x100 and 1340x1000 are both exactly 1.34 and keep the width; 1341x1000 is 1.341 and
    // already keeps the height. 768x1024 is 0.75, so a portrait frame falls on the FixedWidth side
    // too.
    const std::pair<engine::Size, ResolutionPolicy> cases[] = {
        {{1024, 768}, ResolutionPolicy::FixedWidth},  {{134, 100}, ResolutionPolicy::FixedWidth},
        {{1340, 1000}, ResolutionPolicy::FixedWidth}, {{1341, 1000}, ResolutionPolicy::FixedHeight},
        {{960, 640}, ResolutionPolicy::FixedHeight},  {{1136, 640}, ResolutionPolicy::FixedHeight},
        {{768, 1024}, ResolutionPolicy::FixedWidth},
    };
    for (const auto& [frame, policy] : cases)
        EXPECT_EQ(chooseResolutionPolicy(frame), policy) << frame.width << "x" << frame.height;
}

TEST_F(StartupTest, StartupSetsSearchPathsAndPolicy)
{
    // The frame size has to be set before start(), as the policy checked below follows from it:
    // 1024 / 768 is about 1.33, under the limit, hence FixedWidth.
    engine::Director::getInstance()->setFrameSize({1024, 768});
    start();
    const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
    // The development art after the studio's folders.
    EXPECT_EQ(paths, (std::vector<std::string>{"src/", "res/", "frameworks/", "res/image/ui/", "res/csb/",
                                               "res/devart/", "res/devart/image/ui/"}));
    EXPECT_FALSE(engine::FileUtils::getInstance().isPopupNotify());
    EXPECT_EQ(engine::Director::getInstance()->getResolutionPolicy(), engine::ResolutionPolicy::FixedWidth);
    EXPECT_NE(view(), nullptr);
}

TEST_F(StartupTest, ParamUrlOptionPointsTheRequestElsewhere)
{
    // Options are read during startup, so they are set before start(). The address ends in "?",
    // while the route and the checks below leave it off, because requests are compared without
    // their query.
    setStartupOptions(
        {(writableDir() / "settings.json").string(), "http://127.0.0.1:18080/game/clientinfo2/?"});
    http->route("GET", "http://127.0.0.1:18080/game/clientinfo2/", {200, parametorReply(parametors())});
    start();
    ASSERT_TRUE(runToMainView());
    // The main scene asks for more once it runs; the parameters went where the option said.
    ASSERT_FALSE(http->requests().empty());
    EXPECT_EQ(http->requests()[0].path(), "http://127.0.0.1:18080/game/clientinfo2/");
    // Exactly one request may go to the given address; a repeated parameter request would fail
    // here even though the first one was right.
    EXPECT_EQ(http->requestsTo("http://127.0.0.1:18080/game/clientinfo2/").size(), 1u);
}

// Records what the error handler hands out: `boxes` holds the text and title of a debug message
// box, `reports` the message of a crash report. Both start empty for a test, since gtest makes a
// new fixture object for it.
class ErrorHandlerTest : public StartupTest {
public:
    void SetUp() override
    {
        StartupTest::SetUp();
        tolv::GameController::setDebugMessageBoxHook(
            [this](const std::string& text, const std::string& title) {
                boxes.push_back({text, title});
            });
        setCrashReporter(
            [this](const std::string& message, const std::string&) { reports.push_back(message); });
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture but are stored outside it, so they are taken
        // out before it is destroyed; an error reported later would otherwise write into dead
        // vectors.
        tolv::GameController::setDebugMessageBoxHook(nullptr);
        setCrashReporter(nullptr);
        StartupTest::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> reports;
};

// Runs the same throw under four platforms: the phones send a crash report, Windows shows a box,
// and Mac does neither, though the trace is still filled in there.
TEST_F(ErrorHandlerTest, PerPlatform)
{
    using engine::Platform;
    struct Case {
        Platform platform;
        bool box, report;
    };
    for (auto c : {Case{Platform::Android, false, true}, Case{Platform::IOS, false, true},
                   Case{Platform::Windows, true, false}, Case{Platform::Mac, false, false}}) {
        // The vectors are shared by the rounds; without clearing, the report from Android would be
        // counted again for iOS and make its size 2.
        boxes.clear();
        reports.clear();
        engine::Application::getInstance().setTargetPlatform(c.platform);
        std::string trace;
        bool ran = runWithErrorHandler([] { throw std::runtime_error("boom while building"); }, &trace);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(trace.starts_with("boom while building\n"));
        EXPECT_NE(trace.find("stack traceback:"), std::string::npos);
        // ASSERT rather than EXPECT, because the next check reads element 0 and must not run on an
        // empty vector.
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].second, "Traceback");
        }
        ASSERT_EQ(reports.size(), c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(reports[0], trace);
        }
    }
    // A body that returns normally gives true, and the trace argument may be left out.
    EXPECT_TRUE(runWithErrorHandler([] {}));
}

TEST_F(ErrorHandlerTest, AFailingHandOverEndsOnlyThatCall)
{
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    // The module throws while startup loads it, before the main view is shown. The handler must
    // turn that into one report on Android and leave the frame loop running.
    ModuleRegistry::add("app/views/Widget_Voice", [] { throw std::runtime_error("module failed"); });
    start();
    runUntil([&] { return !reports.empty(); });
    // The registry outlives this test, so the throwing entry is replaced at once. It comes before
    // the assertions because a failing ASSERT leaves the function and would skip it.
    ModuleRegistry::add("app/views/Widget_Voice", nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].starts_with("module failed"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(MainViewStandIn::showCount(), 0);
    advanceFrames(5); // the application goes on running
    EXPECT_NE(view(), nullptr);
}

// Each dispatch path throws once; the error is reported with its trace, only that
// call ends, and the frames after it run.
TEST_F(ErrorHandlerTest, EveryDispatchPathReportsAndTheFrameGoesOn)
{
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    auto host = std::make_shared<testsupport::ScriptedHost>();
    engine::HostApplication::setCurrent(host);
    start();
    advanceFrames(2);
    // Drops anything reported during startup, so that only the errors provoked below count.
    reports.clear();

    auto* director = engine::Director::getInstance();
    auto node = engine::Node::create();
    scene()->addChild(node.get());
    int frames = 0;
    // An interval of 0 runs the callback once a frame, which makes `frames` a measure of whether
    // the scheduler still works after an error.
    node->schedule([&](float) { ++frames; }, 0.f, "count frames");
    // Makes a callback that takes any arguments and throws `what`, so one helper fits handlers
    // with different parameters. It returns void, which is why onTouchBegan, which must return
    // bool, gets its own lambda.
    auto fail = [](const char* what) { return [what](auto&&...) { throw std::runtime_error(what); }; };

    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](engine::Touch&) -> bool { throw std::runtime_error("boom touch"); };
    director->getEventDispatcher().addEventListenerWithFixedPriority(touch.get(), -1);
    auto key = engine::EventListenerKeyboard::create();
    key->onKeyPressed = fail("boom key");
    director->getEventDispatcher().addEventListenerWithFixedPriority(key.get(), -1);
    auto request = engine::HttpRequest::create();
    request->setOnReadyStateChange(fail("boom http"));
    // No reply is routed for this host in the test, so the download fails, and that failure is
    // what calls the throwing error handler.
    auto download = engine::Downloader::create("http://nowhere.test/p.zip", "http://nowhere.test/v.txt",
                                               (writableDir() / "dl").string());
    download->setOnError(fail("boom download"));
    host->registerGameCallback(fail("boom host"));
    // An empty Ref serves only as the owner under which the message listener is registered and
    // later removed.
    struct Listener : engine::Ref {};
    auto listener = engine::makeRef<Listener>();
    tolv::MsgCenter::getInstance()->addLocalMsgListener(991, listener.get(), fail("boom message"));

    // Pairs the text thrown on a path with the action that sets it off. The text is also searched
    // for in the report, so it has to equal the one given to the callback above.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"boom timer", [&] { node->scheduleOnce(fail("boom timer"), 0.f); }},
        {"boom action", [&] { node->runAction(engine::CallFunc::create(fail("boom action")).get()); }},
        {"boom touch", [&] { director->getEventDispatcher().dispatchTouch(engine::TouchPhase::Began, 7, {1, 1}); }},
        {"boom key", [&] { pressKey(engine::KeyCode::Menu); }},
        {"boom http", [&] { request->open("GET", "http://nowhere.test/x"); request->send(); }},
        {"boom download", [&] { download->start(); }},
        {"boom host", [&] { host->sendRawToGame("{}"); }},
        {"boom message", [&] { tolv::MsgCenter::getInstance()->postLocalMsg(991); }},
    };
    for (const auto& [what, trigger] : paths) {
        // Needed before the trigger: a report left from the previous path would end the wait at
        // once and be checked against the wrong text.
        reports.clear();
        trigger();
        // Some triggers throw inside the call itself and others only when a later frame or poll
        // delivers the event, so the test waits for the report instead of expecting it straight
        // away.
        ASSERT_TRUE(runUntil([&] { return !reports.empty(); }, 20)) << what;
        EXPECT_NE(reports[0].find(what), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("stack traceback:"), std::string::npos) << what;
        // Read after the report has come, so the failing frame is left out of the count. If it is
        // 7 here, it must be 9 after two frames.
        int before = frames;
        advanceFrames(2);
        EXPECT_EQ(frames, before + 2) << what;
    }
    // These listeners were added with a fixed priority and not tied to a node, so they do not
    // leave with the scene and are removed by hand, as is the message listener.
    director->getEventDispatcher().removeEventListener(touch.get());
    director->getEventDispatcher().removeEventListener(key.get());
    tolv::MsgCenter::getInstance()->removeAllListeners(listener.get());
    engine::HostApplication::setCurrent(nullptr);
}

} // namespace
} // namespace startuptest
