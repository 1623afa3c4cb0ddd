#include "StartupFixture.h"
#include "core/game/GameController.h"
#include "src/main.h"

namespace startuptest {
namespace {

TEST(ScalePolicy, ByAspectRatio)
{
    using engine::ResolutionPolicy;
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
    setStartupOptions(
        {(writableDir() / "settings.json").string(), "http://127.0.0.1:18080/game/clientinfo2/?"});
    http->route("GET", "http://127.0.0.1:18080/game/clientinfo2/", {200, parametorReply(parametors())});
    start();
    ASSERT_TRUE(runToMainView());
    // The main scene asks for more once it runs; the parameters went where the option said.
    ASSERT_FALSE(http->requests().empty());
    EXPECT_EQ(http->requests()[0].path(), "http://127.0.0.1:18080/game/clientinfo2/");
    EXPECT_EQ(http->requestsTo("http://127.0.0.1:18080/game/clientinfo2/").size(), 1u);
}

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
        tolv::GameController::setDebugMessageBoxHook(nullptr);
        setCrashReporter(nullptr);
        StartupTest::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> reports;
};

TEST_F(ErrorHandlerTest, PerPlatform)
{
    using engine::Platform;
    struct Case {
        Platform platform;
        bool box, report;
    };
    for (auto c : {Case{Platform::Android, false, true}, Case{Platform::IOS, false, true},
                   Case{Platform::Windows, true, false}, Case{Platform::Mac, false, false}}) {
        boxes.clear();
        reports.clear();
        engine::Application::getInstance().setTargetPlatform(c.platform);
        std::string trace;
        bool ran = runWithErrorHandler([] { throw std::runtime_error("boom while building"); }, &trace);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(trace.starts_with("boom while building\n"));
        EXPECT_NE(trace.find("stack traceback:"), std::string::npos);
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].second, "Traceback");
        }
        ASSERT_EQ(reports.size(), c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(reports[0], trace);
        }
    }
    EXPECT_TRUE(runWithErrorHandler([] {}));
}

TEST_F(ErrorHandlerTest, AFailingHandOverEndsOnlyThatCall)
{
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    ModuleRegistry::add("app/views/Widget_Voice", [] { throw std::runtime_error("module failed"); });
    start();
    runUntil([&] { return !reports.empty(); });
    ModuleRegistry::add("app/views/Widget_Voice", nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].starts_with("module failed"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(MainViewStandIn::showCount(), 0);
    advanceFrames(5); // the application goes on running
    EXPECT_NE(view(), nullptr);
}

} // namespace
} // namespace startuptest
