#include "src/main.h"

#include "core/game/GameController.h"
#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "src/UpdateView.h"
#include "src/app/views/MainView_IAP.h"
#include "src/config.h"

#include <cstdlib>
#include <execinfo.h>
#include <memory>
#include <vector>

namespace {

StartupOptions g_options;
CrashReporter g_crashReporter;

// The development art comes last, so that a studio's picture of the same name wins.
const std::vector<std::string> kSearchPaths = {"src/",    "res/",        "frameworks/", "res/image/ui/",
                                               "res/csb/", "res/devart/", "res/devart/image/ui/"};
constexpr double kFixedWidthMaxAspect = 1.34;
constexpr const char* kInstallTrackSettings = "settings/installtrack.json";

// The current stack, leaving out `skip` frames of the caller's own.
std::string stackTrace(int skip)
{
    void* frames[64];
    int count = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text = "stack traceback:";
    for (int i = skip + 1; symbols && i < count; ++i) text += std::string("\n\t") + symbols.get()[i];
    return text;
}

} // namespace

const std::vector<std::string>& resourceSearchPaths()
{
    return kSearchPaths;
}

void setStartupOptions(const StartupOptions& options)
{
    g_options = options;
}

void setCrashReporter(CrashReporter reporter)
{
    g_crashReporter = std::move(reporter);
}

engine::ResolutionPolicy chooseResolutionPolicy(const engine::Size& frame)
{
    double w = frame.width, h = frame.height;
    if (h > 0 && w / h <= kFixedWidthMaxAspect) return engine::ResolutionPolicy::FixedWidth;
    return engine::ResolutionPolicy::FixedHeight;
}

std::string onUncaughtError(const std::string& message)
{
    std::string trace = message + "\n" + stackTrace(1);
    engine::logError(trace);
    using engine::Platform;
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case Platform::Windows:
        tolv::GameController::showDebugMessageBox(trace, "Traceback");
        break;
    case Platform::IOS:
    case Platform::Android:
        if (g_crashReporter)
            g_crashReporter(trace, stackTrace(1));
        else
            engine::logInfo("crash report: no reporter in this build");
        break;
    default:
        break;
    }
    return trace;
}

bool runWithErrorHandler(const std::function<void()>& fn, std::string* trace)
{
    std::string message;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    std::string text = onUncaughtError(message);
    if (trace) *trace = std::move(text);
    return false;
}

bool startup()
{
    // Every callback the frame loop dispatches reports through the same handler.
    engine::setUncaughtHandler([](const std::string& message) { onUncaughtError(message); });
    auto& files = engine::FileUtils::getInstance();
    files.setPopupNotify(false);
    for (const std::string& path : kSearchPaths) files.addSearchPath(path);

    if (std::string why = config::urlFault(g_options.paramUrl); !g_options.paramUrl.empty() && !why.empty()) {
        engine::logError("startup: the parameter address is not a web address (", why, ")");
        return false;
    }
    config::setSettingsFile(g_options.settingsFile);
    config::setParametorUrlOverride(g_options.paramUrl);
    config::setGatewayPortOverride(g_options.gatewayPort);
    if (!config::loadAppSettings()) return false;
    // Without the file no report is sent; a file with bad values stops the start.
    if (files.isFileExist(kInstallTrackSettings) && !loadInstallTrackSettings(kInstallTrackSettings)) return false;

    auto* director = engine::Director::getInstance();
    const engine::Size& design = config::appSettings().designResolution;
    director->setDesignResolutionSize(design.width, design.height,
                                      chooseResolutionPolicy(director->getFrameSize()));

    if (!loadUpdateViewModule()) return false;

    std::string trace;
    bool ran = runWithErrorHandler(
        [director] {
            if (config::appSettings().frameStatistics) director->setDisplayStats(true);
            ShowUpdateView();
        },
        &trace);
    // The run stays up with whatever it left on screen.
    if (!ran) engine::logError(trace);
    return true;
}
