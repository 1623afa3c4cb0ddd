#pragma once
// The application as the game sees it: which platform this build acts as, the system
// browser, the end of the run and the wall clock.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { Android, IOS, Windows, Mac, Linux, Other };

class Application {
public:
    static Application& getInstance();
    // Drops the instance: platform, clock, opened addresses and the end flag start afresh.
    static void destroyInstance();

    // Defaults to the machine the program runs on; a setting picks another so that every
    // platform's branch can run on a desktop.
    Platform getTargetPlatform() const { return platform_; }
    void setTargetPlatform(Platform platform) { platform_ = platform; }
    // "android", "ios", "windows", "mac", "linux" or "other".
    std::string getPlatformName() const { return platformName(platform_); }
    static std::string platformName(Platform platform);
    static std::optional<Platform> platformFromName(std::string_view name);

    // There is no browser to hand the address to here: it is recorded for tests.
    bool openURL(const std::string& url);
    const std::vector<std::string>& getOpenedURLs() const { return openedURLs_; }

    // Asks the main loop to stop after the current frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // The clock gives seconds since the epoch, with fractions; null restores the system
    // clock. Tests install a virtual one.
    void setClock(std::function<double()> clock);
    double getTime() const;
    long long getTimeMillis() const;

    // Local date of the clock's time as strftime "%x" gives it.
    std::string localDateText() const;
    // strftime of a time in seconds since the epoch, in local time.
    static std::string formatLocalTime(const std::string& format, double epochSeconds);

private:
    Application();

    Platform platform_;
    std::function<double()> clock_;
    std::vector<std::string> openedURLs_;
    bool ended_ = false;
};

} // namespace engine
