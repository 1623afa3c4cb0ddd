// The desktop host of the game client: parses development options, sets up
// the engine and runs frames.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "core/game/CoreSetup.h"
#include "core/game/IAPManager.h"
#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/host/HostApplication.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TreeDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/config.h"
#include "src/app/models/IAPManagerModel.h"
#include "src/main.h"
#include "engine/network/Url.h"
#include "EmbeddedBackend.h"
#include "devserver/Backend.h"
#include "devserver/features/Heroes.h"
#include "Tour.h"

namespace {

struct Options {
    // Default: a window when a display is there, headless otherwise.
    bool headless = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    double seconds = 3.0;
    std::string platform = "linux";
    std::string resources;
    std::string writable;
    std::string settings;
    std::string paramUrl;
    int gatewayPort = 0;
    int backendPort = 0; // the embedded backend's web services; 0: any free port
    bool noBackend = false;
    bool devEvents = false;
    bool storageKeeper = false;
    bool dumpTree = false;
    std::string screenshot;
    bool showMissing = false;
    // The scripted tour: the default without a display unless a run time is given.
    bool tour = false;
    bool secondsGiven = false;
    engine::SdlRendererOptions::Backend renderer = engine::SdlRendererOptions::Backend::Auto;
    double frameStats = 0; // seconds between frame reports; 0 = none
    tour::TourOptions tourOptions;
};

void printHelp()
{
    std::puts(
        "usage: client [options]\n"
        "  --headless            draw nothing (the default without a display); frames still run\n"
        "                        in real time, since the servers answer in real time\n"
        "  --window              open a window\n"
        "  --seconds N           run N seconds of frames, then exit (default 3; 0 = until closed)\n"
        "  --platform NAME       act as android, ios, windows, mac or linux\n"
        "  --writable DIR        the writable folder (key-value store, downloads, records)\n"
        "  --root DIR            the folder that holds res/ (default: the source tree)\n"
        "  --settings FILE       the build settings file\n"
        "  --param-url URL       the client-parameter service to ask (no embedded backend then)\n"
        "  --gateway-port N      the gateway's port in place of the fixed 4300 (with --param-url)\n"
        "  --no-backend          do not start the embedded development backend\n"
        "  --dev-events          the embedded backend sends every development event after each entry\n"
        "  --storage-keeper      the embedded backend shows a button that opens the storage (on in the "
        "tour)\n"
        "  --backend-port N      the embedded backend's web services on port N (any free port otherwise)\n"
        "  --dump-tree           print the visible scene tree when the run ends\n"
        "  --screenshot FILE     write a PNG of the last frame (window or off-screen drawing)\n"
        "  --show-missing        label each missing picture with its name (plain boxes otherwise)\n"
        "  --renderer KIND       how a window is drawn: auto (a GPU when there is one, else\n"
        "                        software), software or accelerated\n"
        "  --frame-stats[=N]     report frames drawn and skipped and their phase times every\n"
        "                        N seconds (default 10) and at exit\n"
        "  --tour                play the main road by itself (the default without a display,\n"
        "                        unless --seconds is given); exits 0 only when every step is reached;\n"
        "                        its new character starts at level 16, where a hero slot opens\n"
        "  --out DIR             the tour's pictures, one PNG per step (default: tour/ in the writable "
        "folder)\n"
        "  --rounds N            play the road N times, signing out after each stay (default 2:\n"
        "                        the first creates a character, the next select it)\n"
        "  --idle S              seconds of each stay in the game (default 1)\n"
        "  --for S               start no new round after S seconds (with a large --rounds: a soak)\n"
        "  --no-pictures         the tour draws nothing\n"
        "  --expect-reconnect    the tour waits for the game link to be cut and restored\n"
        "  --step-timeout S      seconds a tour step may take (default 30)\n"
        "  --log-level L         debug, info (the default), warn or error\n"
        "  --help                this text");
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "client: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            printHelp();
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.headless = false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            o.seconds = std::atof(v.c_str());
            o.secondsGiven = true;
        } else if (a == "--platform") {
            if (!value(o.platform)) return false;
        } else if (a == "--root") {
            if (!value(o.resources)) return false;
        } else if (a == "--writable") {
            if (!value(o.writable)) return false;
        } else if (a == "--settings") {
            if (!value(o.settings)) return false;
        } else if (a == "--param-url") {
            if (!value(o.paramUrl)) return false;
        } else if (a == "--gateway-port" || a == "--backend-port") {
            if (!value(v)) return false;
            char* end = nullptr;
            long port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || port < 1 || port > 65535) {
                std::fprintf(stderr, "client: %s %s is not a port (1 to 65535)\n", a.c_str(), v.c_str());
                return false;
            }
            (a == "--gateway-port" ? o.gatewayPort : o.backendPort) = static_cast<int>(port);
        } else if (a == "--dev-events") {
            o.devEvents = true;
        } else if (a == "--storage-keeper") {
            o.storageKeeper = true;
        } else if (a == "--no-backend") {
            o.noBackend = true;
        } else if (a == "--dump-tree") {
            o.dumpTree = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            auto kind = engine::rendererBackendFromName(v);
            if (!kind) {
                std::fprintf(stderr, "client: --renderer takes auto, software or accelerated\n");
                return false;
            }
            o.renderer = *kind;
        } else if (a == "--frame-stats" || a.rfind("--frame-stats=", 0) == 0) {
            o.frameStats = 10;
            if (a.size() > 14) {
                char* end = nullptr;
                o.frameStats = std::strtod(a.c_str() + 14, &end);
                if (!end || *end || !(o.frameStats > 0) || o.frameStats > 1e6) {
                    std::fprintf(stderr, "client: --frame-stats=N takes a number of seconds\n");
                    return false;
                }
            }
        } else if (a == "--tour") {
            o.tour = true;
        } else if (a == "--out") {
            if (!value(o.tourOptions.outDir)) return false;
        } else if (a == "--rounds") {
            if (!value(v)) return false;
            o.tourOptions.rounds = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--idle") {
            if (!value(v)) return false;
            o.tourOptions.idleSeconds = std::max(0.0, std::atof(v.c_str()));
        } else if (a == "--for") {
            if (!value(v)) return false;
            o.tourOptions.forSeconds = std::max(0.0, std::atof(v.c_str()));
        } else if (a == "--show-missing") {
            o.showMissing = true;
        } else if (a == "--no-pictures") {
            o.tourOptions.pictures = false;
        } else if (a == "--expect-reconnect") {
            o.tourOptions.expectReconnect = true;
        } else if (a == "--step-timeout") {
            if (!value(v)) return false;
            o.tourOptions.stepTimeout = std::max(1.0, std::atof(v.c_str()));
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            auto level = engine::logging::levelFromName(v);
            if (!level) {
                std::fprintf(stderr, "client: unknown log level %s (see --help)\n", v.c_str());
                return false;
            }
            engine::logging::setMinLevel(*level);
        } else {
            std::fprintf(stderr, "client: unknown option %s (see --help)\n", a.c_str());
            return false;
        }
    }
    if (o.headless && !o.secondsGiven) o.tour = true;
    return true;
}

// Ends the run in one known order on every road out of main, before static
// destruction: the payment model of a stay still in the game (it saves its pending
// receipts and stops its timers), the scene tree, then the host, then whatever I/O
// source is left.
struct Teardown {
    ~Teardown()
    {
        IAPManagerModel::destroyInstance();
        tolv::IAPManager::destroyInstance();
        engine::Director::reset();
        engine::HostApplication::setCurrent(nullptr);
        engine::io::shutdown();
    }
};

using Clock = std::chrono::steady_clock;

// Prints the director's frame figures every `every` seconds and at exit.
class FrameReport {
public:
    explicit FrameReport(double every) : every_(every), start_(Clock::now()) {}
    void poll()
    {
        if (every_ > 0 && seconds() >= every_) print();
    }
    void atExit()
    {
        if (every_ > 0) print();
    }

private:
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    void print()
    {
        engine::FrameStats& s = engine::Director::getInstance()->getFrameStats();
        std::cout << s.report(seconds()) << std::endl;
        s.reset();
        start_ = Clock::now();
    }
    double every_;
    Clock::time_point start_;
};

// Frames run in real time on a grid of 1/60 s, with or without a window: the
// servers answer in real time. While nothing is due the loop sleeps in one
// place, on input, the I/O sources (their descriptors, time-outs and wake-ups)
// and the next timer: up to the frame it falls on, which the frames slept
// bring in one tick, so timers fire on the same frame as without sleeping. I/O
// that ends the sleep is polled at once; what it changes is drawn on the next frame.
void runFrames(const Options& opt, bool windowed, tour::Tour* tour, FrameReport& report)
{
    using namespace engine;
    Director* d = Director::getInstance();
    constexpr double kStep = 1.0 / 60;
    constexpr auto kStepTime = std::chrono::microseconds(16667);
    constexpr long kMaxSleepFrames = 60; // the frame report and the run's end are checked at least each second
    const long frames = opt.tour || opt.seconds <= 0 ? -1 : static_cast<long>(opt.seconds * 60);
    const int input = windowed ? inputDescriptor() : -1;
    const auto start = Clock::now();
    auto last = start;
    auto seconds = [](Clock::duration t) { return std::chrono::duration<double>(t).count(); };
    // Seconds until the director, an I/O source or the tour has work; negative for never.
    auto soonest = [&] {
        double due = d->timeUntilWork();
        auto fold = [&due](double t) {
            if (t >= 0 && (due < 0 || t < due)) due = t;
        };
        fold(io::timeUntilDue());
        if (tour) fold(tour->timeUntilCheck(seconds(Clock::now() - start)));
        return due;
    };
    // Frames from the last tick to the one that serves work due `due` seconds from
    // now, when `elapsed` frames have passed since it; never one already gone. A due
    // time a hair past a frame (rounded steps summed) wakes that frame, as the loop
    // without sleeping would run it; what is not due there yet takes the next one.
    auto framesUntil = [&](double due, double elapsed) {
        constexpr double kFrameSlack = 1e-3;
        const long notBefore = std::max(1L, static_cast<long>(std::ceil(elapsed - 1e-6)));
        if (due < 0) return std::max(notBefore, kMaxSleepFrames);
        const double at = elapsed + due / kStep;
        const long planned = std::max(1L, static_cast<long>(std::ceil(at - kFrameSlack)));
        return std::max(notBefore, std::min(planned, kMaxSleepFrames));
    };
    for (long f = 0; (frames < 0 || f < frames) && !d->isEnded() && !Application::getInstance().isEnded();) {
        // Planned from the last tick, as if it had taken no time: a loop that falls
        // behind catches up frame by frame.
        long skip = framesUntil(soonest(), 0);
        if (frames >= 0) skip = std::min(skip, frames - f);
        while (skip > 1) {
            const auto until = last + skip * kStepTime;
            const auto now = Clock::now();
            if (now >= until) break;
            const io::Woken woken =
                windowed && hasPendingEvent() ? io::Woken::Input : io::wait(seconds(until - now), input);
            if (woken == io::Woken::Timeout) continue;
            const double elapsed = seconds(Clock::now() - last) / kStep;
            if (woken == io::Woken::Input) {
                skip = framesUntil(0, elapsed);
                break;
            }
            io::pollAll();
            skip = std::min(skip, framesUntil(soonest(), elapsed));
        }
        if (windowed) pumpEvents();
        last += skip * kStepTime;
        std::this_thread::sleep_until(last);
        f += skip;
        d->tick(static_cast<float>(skip * kStep));
        report.poll();
        if (tour && !tour->update(seconds(Clock::now() - start))) break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    engine::holdLittleFreeMemory();
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    if (std::string why = config::urlFault(opt.paramUrl); !opt.paramUrl.empty() && !why.empty()) {
        std::fprintf(stderr, "client: --param-url %s is not a web address: %s\n",
                     engine::urlForLog(opt.paramUrl).c_str(), why.c_str());
        return 2;
    }
    Teardown teardown; // destroyed after every local below

    using namespace engine;
    auto platform = Application::platformFromName(opt.platform);
    if (!platform) {
        std::fprintf(stderr, "client: unknown platform %s\n", opt.platform.c_str());
        return 2;
    }
    Application::getInstance().setTargetPlatform(*platform);
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(opt.resources.empty() ? SOURCE_ROOT_DIR : opt.resources);
    if (!opt.writable.empty()) files.setWritablePath(opt.writable);

    Director* d = Director::getInstance();
    tolv::setupCore({files.getWritablePath(), files.getResourceRoot() + "/res"});

    auto resolve = [](const std::string& name) { return FileUtils::getInstance().fullPathForFilename(name); };
    FontRegistry::getInstance().setResolver(resolve);
    bool windowed = false;
    if (opt.tour && opt.tourOptions.outDir.empty()) opt.tourOptions.outDir = files.getWritablePath() + "tour";
    // The tour's pictures need drawing, off-screen without a display.
    if (!opt.headless || !opt.screenshot.empty() || (opt.tour && opt.tourOptions.pictures)) {
        SdlRendererOptions ro;
        ro.resolve = resolve;
        ro.title = "Tolv";
        ro.labelMissing = opt.showMissing;
        ro.mode = opt.headless ? SdlRendererOptions::Mode::Offscreen : SdlRendererOptions::Mode::Auto;
        ro.backend = opt.renderer;
        if (auto r = SdlRenderer::create(ro)) {
            windowed = r->isWindowed();
            d->setRenderer(std::move(r));
        } else {
            logWarn("client: no drawing backend, running headless");
        }
    }
    // Without another parameter address, the client plays against the backend inside it.
    EmbeddedBackend backend;
    std::string paramUrl = opt.paramUrl;
    if (paramUrl.empty() && !opt.noBackend) {
        if (!backend.start(files.getWritablePath() + "devserver", files.getResourceRoot(), opt.devEvents,
                           opt.storageKeeper || opt.tour, opt.backendPort))
            return 1;
        // The tour waits for the treasure hunt's end, so its stay there is short.
        // Its character starts at the level of the first hero slot, so the hero panel shows a hero.
        if (opt.tour && backend.backend()) {
            backend.backend()->world()->setHuntStay(std::chrono::seconds(6));
            backend.backend()->world()->setStartLevel(devserver::Heroes::kSlotOpenLevel[0]);
        }
        paramUrl = backend.parameterUrl();
    }
    setStartupOptions({opt.settings, paramUrl, opt.gatewayPort});
    if (!startup()) {
        std::fprintf(stderr, "client: refusing to start: the parameter address or the build settings are "
                             "unusable (the log above says which)\n");
        backend.stop();
        return 2;
    }

    std::optional<tour::Tour> tour;
    if (opt.tour) {
        if (opt.tourOptions.pictures) std::cout << "tour: pictures in " << opt.tourOptions.outDir << "\n";
        tour.emplace(opt.tourOptions, std::cout);
        // Nobody watches a headless tour: only its pictures are drawn.
        if (opt.headless) d->setDrawEveryFrame(false);
    }
    d->setCollectFrameStats(opt.frameStats > 0);
    FrameReport report(opt.frameStats);
    runFrames(opt, windowed, tour ? &*tour : nullptr, report);
    int status = 0;
    if (tour && !tour->succeeded()) {
        std::cout << "tour: failed at " << (tour->failure().empty() ? "the end of the run" : tour->failure())
                  << "\n";
        status = 1;
    }

    if (opt.dumpTree) std::cout << dumpTree(d->getRunningScene());
    backend.stop();
    if (!opt.screenshot.empty()) {
        if (d->getRenderer() && d->getRenderer()->saveScreenshot(opt.screenshot))
            logInfo("client: screenshot written");
        else
            logError("client: could not write the screenshot");
    }
    report.atExit();
    logInfo("client: ran ", d->getTotalFrames(), " frames");
    tour.reset();
    Director::reset();
    return status;
}
