/*
 * Drives the Application singleton through its target platform, URL record, end flag, clock and
 * date text. The fixture destroys the instance before and after a test, so a platform, clock or
 * end flag set in one test does not reach the next. Time tests install a clock function first and
 * then read it back through getTime, getTimeMillis or localDateText.
 */
#include "engine/platform/Application.h"
#include "platform_temp_folder.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

using engine::Application;
using engine::Platform;
using platform_test::LogCatcher;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::destroyInstance(); }
    void TearDown() override { Application::destroyInstance(); }

    // Epoch seconds of a local wall-clock time, whatever the machine's time zone.
    static double localTime(int year, int month, int day, int hour, int minute)
    {
        // tm counts years from 1900 and months from 0, so March 2024 goes in as 124 and 2.
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        // A negative value makes mktime work out daylight saving for that date; the 0 left by tm{}
        // would claim standard time and could shift a summer result by an hour.
        tm.tm_isdst = -1;
        return static_cast<double>(std::mktime(&tm));
    }
};

TEST_F(ApplicationTest, EveryPlatformCanBeSelectedAndIsNamed)
{
    const std::pair<Platform, const char*> cases[] = {
        {Platform::Android, "android"}, {Platform::IOS, "ios"},     {Platform::Windows, "windows"},
        {Platform::Mac, "mac"},         {Platform::Linux, "linux"}, {Platform::Other, "other"},
    };
    auto& app = Application::getInstance();
    for (const auto& [platform, name] : cases) {
        SCOPED_TRACE(name);
        app.setTargetPlatform(platform);
        EXPECT_EQ(app.getTargetPlatform(), platform);
        EXPECT_EQ(app.getPlatformName(), name);
        EXPECT_EQ(Application::platformFromName(name), platform);
    }
    // Names match by exact case, and an unknown or empty name gives nullopt rather than
    // Platform::Other.
    EXPECT_EQ(Application::platformFromName("Android"), std::nullopt);
    EXPECT_EQ(Application::platformFromName(""), std::nullopt);
}

TEST_F(ApplicationTest, OpenedAddressesAreRecordedAndLoggedWithoutQueryOrCredentials)
{
    auto& app = Application::getInstance();
    LogCatcher log;
    const std::string url = "https://user:pw@pay.example.test/order/new?sign=abc123&token=t0k#frag";
    EXPECT_TRUE(app.openURL(url));
    EXPECT_FALSE(app.openURL(""));
    // The record keeps the URL whole, while the log gets it cut down to scheme, host and path. The
    // empty address was turned down and leaves no entry.
    EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{url});
    EXPECT_TRUE(log.contains("https://pay.example.test/order/new"));
    for (const char* secret : {"abc123", "t0k", "pw", "frag"}) EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST_F(ApplicationTest, EndSetsTheFlagTheMainLoopReads)
{
    auto& app = Application::getInstance();
    EXPECT_FALSE(app.isEnded());
    app.end();
    EXPECT_TRUE(app.isEnded());
}

TEST_F(ApplicationTest, ClockCanBeReplacedAndRestored)
{
    auto& app = Application::getInstance();
    // Quarters of a second are exact in binary, so the millisecond checks can ask for equality:
    // 1700000000.25 gives ...250, and 1.5 more gives ...1750.
    double now = 1700000000.25;
    // The lambda holds now by reference, so adding to now moves the clock without setting it
    // again.
    app.setClock([&] { return now; });
    EXPECT_DOUBLE_EQ(app.getTime(), 1700000000.25);
    EXPECT_EQ(app.getTimeMillis(), 1700000000250LL);
    now += 1.5;
    EXPECT_EQ(app.getTimeMillis(), 1700000001750LL);

    app.setClock(nullptr);
    EXPECT_GT(app.getTime(), 1.6e9) << "back on the system clock";
}

TEST_F(ApplicationTest, LocalDateUsesTheLocaleDateFormatOfTheClockTime)
{
    auto& app = Application::getInstance();
    double t = localTime(2024, 3, 5, 12, 30);
    app.setClock([t] { return t; });
    EXPECT_EQ(app.localDateText(), "03/05/24"); // the C locale's %x
    EXPECT_EQ(Application::formatLocalTime("%y-%m-%d\n%H:%M:%S", t), "24-03-05\n12:30:00");
    // 90 seconds later is 12:31:30, and the format drops the seconds.
    EXPECT_EQ(Application::formatLocalTime("%H:%M", t + 90), "12:31");
    EXPECT_EQ(Application::formatLocalTime("", t), "");
    // The result is 504 characters long and has to come back whole, so no small fixed buffer will
    // do.
    std::string longFormat(500, 'x');
    EXPECT_EQ(Application::formatLocalTime(longFormat + "%Y", t), longFormat + "2024");
}

TEST_F(ApplicationTest, BrokenClockValuesGiveTextNotCrashes)
{
    auto& app = Application::getInstance();
    // None of these values fits a 64-bit integer, and converting such a double to an integer type
    // is undefined in C++. The date text only has to be non-empty, and getTimeMillis only has to
    // return.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
        app.setClock([bad] { return bad; });
        EXPECT_FALSE(app.localDateText().empty());
        (void)app.getTimeMillis();
    }
}

} // namespace
