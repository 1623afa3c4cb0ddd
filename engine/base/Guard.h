#pragma once
// One guard for every dispatch path (timers, actions, input, HTTP, downloads, host
// messages, message listeners): an exception that leaves a callback ends only that
// call and goes to the uncaught-error handler, and the frame goes on.
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// The game installs its uncaught-error handler here; without one the error is logged.
using UncaughtHandler = std::function<void(const std::string& message)>;
UncaughtHandler setUncaughtHandler(UncaughtHandler handler);

// Hands "<where>: <what>" to the handler; never throws.
void reportUncaught(const char* where, const char* what) noexcept;

// Runs fn(args...); true when it returned, false when it threw (then reported).
template <class F, class... A>
bool guarded(const char* where, F&& fn, A&&... args) noexcept
{
    try {
        std::invoke(std::forward<F>(fn), std::forward<A>(args)...);
        return true;
    } catch (const std::exception& e) {
        reportUncaught(where, e.what());
    } catch (...) {
        reportUncaught(where, "unknown error");
    }
    return false;
}

} // namespace engine
