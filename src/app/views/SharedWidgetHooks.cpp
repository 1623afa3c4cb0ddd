/*
 * Holds the single slot set in a function-local static, so it exists whenever a loading module
 * first fills it.
 */
#include "src/app/views/SharedWidgetHooks.h"

#include "engine/base/Log.h"

namespace SharedWidgetHooks {

Slots& slots()
{
    static Slots instance;
    return instance;
}

engine::RefPtr<engine::Node> make(const NodeFactory& factory, const char* what)
{
    if (!factory) {
        engine::logWarn("no module gives ", what, " yet");
        return nullptr;
    }
    return factory();
}

} // namespace SharedWidgetHooks
