// The development backend as a program of its own: web services and game
// servers on 127.0.0.1 until SIGINT or SIGTERM.
#include "devserver/Backend.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

// Turns the command line into one options object, starts the backend with it, prints the addresses
// it serves and then sleeps until a stop signal arrives. The parse helpers write to their output
// only after a value has passed their checks, and main leaves with code 2 on the first argument it
// cannot use, so the backend never starts from a half-read command line. Code 1 means the start
// itself failed, and 0 a normal stop or the help text. The signals have to be blocked before the
// backend exists, and the wait comes after the addresses are out.
void printUsage(const char* program)
{
    // The defaults quoted here are plain text, tied to no constant, so a changed default needs an
    // edit here too.
    std::printf(
        "Usage: %s [options]\n"
        "  --data DIR              accounts, characters and keys (default: devserver-data)\n"
        "  --res DIR               files of the resource update service (default: DIR/update of --data)\n"
        "  --http-port N           web services (default 18080; 0 takes any free port)\n"
        "  --gateway-port N        gateway (default 4300)\n"
        "  --login-port N          login server (default 4301)\n"
        "  --game-port N           game server (default 4302)\n"
        "  --des-key KEY           8-character key of the parameter reply (default: the development key)\n"
        "  --install-check-key KEY key of the install report's check value (default: the development key)\n"
        "  --update-version V      resource version offered as a package (default 1.2.1)\n"
        "  --no-war-rule           the login server opens no rules window\n"
        "Faults, for the end-to-end tests:\n"
        "  --fail-downloads N      the first N package downloads answer 503\n"
        "  --cut-game-link S       the server closes the first game link S seconds after its entry\n"
        "  --wrong-sign-key        the parameters hand out a sign key that the account service refuses\n"
        "  --dev-events            every development event is sent right after each entry into the game\n"
        "  --pay-type N            the road the order service names: 1 the host's payment SDK\n"
        "                          (default), 3 the app store, 4 or 5 the vendor's web page\n"
        "  --storage-keeper        a development button on the in-game screen opens the storage\n"
        "  --hunt-stay S           a stay in the treasure hunt lasts S seconds (default 180)\n"
        "  --help                  this text\n"
        "Everything listens on 127.0.0.1 only.\n",
        program);
}

// The whole text has to be a decimal number: "80x" stops the conversion before the end and is
// refused, as are "" and "65536". 0 passes.
bool parsePort(std::string_view text, int& port)
{
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) return false;
    port = value;
    return true;
}

// A number too large for int comes back as an error in ec, so it is refused instead of wrapping
// round.
bool parseCount(std::string_view text, int& count)
{
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return false;
    count = value;
    return true;
}

// Fractions are accepted: "1.5" gives 1.5 and "3600" still passes, while "3601" and "-1" are
// refused.
bool parseSeconds(std::string_view text, double& seconds)
{
    double value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 3600) return false;
    seconds = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    devserver::Options options;
    options.dataDir = "devserver-data";

    for (int i = 1; i < argc; ++i) {
        // The view points into argv, which outlives the loop, so nothing is copied here.
        std::string_view arg = argv[i];
        // Acts at once: options after it are not looked at, but a bad one before it has already
        // ended the program with code 2.
        if (arg == "--help" || arg == "-h") {
            printUsage(argv[0]);
            return 0;
        }
        // Options without a value must be matched before the check for a following argument,
        // otherwise one in last place would be rejected for lacking a value.
        if (arg == "--no-war-rule") {
            options.warRuleWindow = false;
            continue;
        }
        if (arg == "--wrong-sign-key") {
            options.wrongSignKey = true;
            continue;
        }
        if (arg == "--dev-events") {
            options.devEventsAtEntry = true;
            continue;
        }
        if (arg == "--storage-keeper") {
            options.storageKeeper = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value (see --help)\n", argv[0], argv[i]);
            return 2;
        }
        // Moves i on to the value, so from here argv[i - 1] is the option's name and argv[i] its
        // value, as the error messages below rely on.
        std::string_view value = argv[++i];
        // Stays true for the text options, whose values are passed on unchecked; the numeric
        // branches overwrite it.
        bool ok = true;
        if (arg == "--data")
            options.dataDir = value;
        else if (arg == "--res")
            options.resDir = value;
        else if (arg == "--http-port")
            ok = parsePort(value, options.httpPort);
        else if (arg == "--gateway-port")
            ok = parsePort(value, options.gatewayPort);
        else if (arg == "--login-port")
            ok = parsePort(value, options.loginPort);
        else if (arg == "--game-port")
            ok = parsePort(value, options.gamePort);
        else if (arg == "--des-key")
            options.desKey = value;
        else if (arg == "--install-check-key")
            options.installCheckKey = value;
        else if (arg == "--update-version")
            options.updateVersion = value;
        else if (arg == "--pay-type")
            ok = parseCount(value, options.payType) &&
                 (options.payType == 1 || options.payType == 3 || options.payType == 4 || options.payType == 5);
        else if (arg == "--fail-downloads")
            ok = parseCount(value, options.failPackageDownloads);
        else if (arg == "--hunt-stay")
            ok = parseSeconds(value, options.huntStay);
        else if (arg == "--cut-game-link")
            ok = parseSeconds(value, options.cutFirstGameLink);
        else {
            std::fprintf(stderr, "%s: unknown option %s (see --help)\n", argv[0], argv[i - 1]);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "%s: %s: bad value %s (see --help)\n", argv[0], argv[i - 1], argv[i]);
            return 2;
        }
    }

    // Blocked before any thread starts, so that every thread inherits the mask
    // and the signals wait for sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::Backend backend;
    std::string error;
    if (!backend.start(options, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    // Ports are asked of the backend, not read from the options, where 0 may stand for any free
    // port.
    std::printf("parameters: %s\nweb services: %s\ngateway: %d\nlogin server: %d\ngame server: %d\n",
                backend.parameterUrl().c_str(), backend.baseUrl().c_str(), backend.gatewayPort(),
                backend.loginPort(), backend.gamePort());
    // Output to a pipe or file is buffered, and main blocks next, so without this a waiting reader
    // might not see the addresses until exit.
    std::fflush(stdout);

    int received = 0;
    // A signal that came during the start is still pending and ends this wait immediately.
    sigwait(&stopSignals, &received);
    std::printf("stopping (%s)\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    // Both signals are still blocked here, so a second Ctrl-C does not cut the shutdown short.
    backend.stop();
    return 0;
}
