#include "engine/base/Guard.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

UncaughtHandler& handler()
{
    static UncaughtHandler h;
    return h;
}

} // namespace

UncaughtHandler setUncaughtHandler(UncaughtHandler h)
{
    std::swap(handler(), h);
    return h;
}

void reportUncaught(const char* where, const char* what) noexcept
{
    try {
        std::string message = std::string(where) + ": " + what;
        if (UncaughtHandler h = handler()) {
            h(message);
        } else {
            logError("uncaught error in ", message);
        }
    } catch (...) {
        // The handler itself failed: there is nobody left to tell.
    }
}

} // namespace engine
