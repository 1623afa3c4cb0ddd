#pragma once
// The entry: the start-up run of the client and the uncaught-error handler.
#include "engine/base/Types.h"
#include "engine/scene/Director.h"

#include <functional>
#include <string>
#include <vector>

namespace tolv {}
// Every access of the system to the native game core goes through this name.
namespace CustomClass = tolv;

// Development options the process hands to the start-up.
struct StartupOptions {
    std::string settingsFile; // "" = the project's settings file
    std::string paramUrl;     // "" = the address the server mode selects
    int gatewayPort = 0;      // 0 = the gateway's fixed port
};
void setStartupOptions(const StartupOptions& options);

// The resource search paths the start-up sets, in order, relative to the resource root.
const std::vector<std::string>& resourceSearchPaths();

// Runs once per process: search paths, build settings, scale policy, the update
// screen's module, then ShowUpdateView under the error handler. False when the
// parameter address or the build settings are unusable (nothing is shown then;
// the log says why).
bool startup();

// Fixed width for screens of aspect 1.34 or squarer, fixed height for wider ones.
engine::ResolutionPolicy chooseResolutionPolicy(const engine::Size& frame);

// The uncaught-error handler: logs the message with a stack trace and shows it
// (Windows) or reports it (phones) as the platform does; returns the trace.
std::string onUncaughtError(const std::string& message);

// Runs fn; an exception that leaves it goes through the handler and ends only this
// call. False when that happened; `trace` then gets the handler's result.
bool runWithErrorHandler(const std::function<void()>& fn, std::string* trace = nullptr);

// Where phone builds send uncaught errors; the default only logs that it would.
using CrashReporter = std::function<void(const std::string& message, const std::string& stack)>;
void setCrashReporter(CrashReporter reporter);
