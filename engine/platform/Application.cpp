#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/network/Url.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

namespace engine {
namespace {

std::unique_ptr<Application>& instanceSlot()
{
    static std::unique_ptr<Application> instance;
    return instance;
}

constexpr Platform kBuildPlatform =
#if defined(__ANDROID__)
    Platform::Android;
#elif defined(__APPLE__)
    Platform::Mac;
#elif defined(_WIN32)
    Platform::Windows;
#elif defined(__linux__)
    Platform::Linux;
#else
    Platform::Other;
#endif

constexpr std::pair<Platform, const char*> kNames[] = {
    {Platform::Android, "android"}, {Platform::IOS, "ios"},     {Platform::Windows, "windows"},
    {Platform::Mac, "mac"},         {Platform::Linux, "linux"}, {Platform::Other, "other"},
};

double systemSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

Application& Application::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new Application());
    return *slot;
}

void Application::destroyInstance()
{
    instanceSlot().reset();
}

Application::Application() : platform_(kBuildPlatform), clock_(systemSeconds) {}

std::string Application::platformName(Platform platform)
{
    for (const auto& [p, name] : kNames)
        if (p == platform) return name;
    return "other";
}

std::optional<Platform> Application::platformFromName(std::string_view name)
{
    for (const auto& [p, n] : kNames)
        if (name == n) return p;
    return std::nullopt;
}

bool Application::openURL(const std::string& url)
{
    if (url.empty()) return false;
    openedURLs_.push_back(url);
    logInfo("open URL: ", urlForLog(url)); // never the query: it can carry signatures and tokens
    return true;
}

void Application::setClock(std::function<double()> clock)
{
    clock_ = clock ? std::move(clock) : std::function<double()>(systemSeconds);
}

double Application::getTime() const
{
    return clock_();
}

long long Application::getTimeMillis() const
{
    double ms = std::floor(getTime() * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > 9.0e18) return 0;
    return static_cast<long long>(ms);
}

std::string Application::localDateText() const
{
    return formatLocalTime("%x", getTime());
}

std::string Application::formatLocalTime(const std::string& format, double epochSeconds)
{
    if (format.empty()) return "";
    // Out-of-range times (a broken clock) are pinned rather than overflowing time_t.
    constexpr double kFirst = -62135596800.0; // year 1
    constexpr double kLast = 253402300799.0;  // year 9999
    if (!std::isfinite(epochSeconds)) epochSeconds = 0;
    std::time_t t = static_cast<std::time_t>(std::floor(std::fmin(std::fmax(epochSeconds, kFirst), kLast)));
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    std::string out(64 + format.size() * 4, '\0');
    while (out.size() <= 65536) {
        size_t n = std::strftime(out.data(), out.size(), format.c_str(), &local);
        if (n > 0) {
            out.resize(n);
            return out;
        }
        out.resize(out.size() * 2); // 0 may also mean an empty result; bounded by the cap
    }
    return "";
}

} // namespace engine
