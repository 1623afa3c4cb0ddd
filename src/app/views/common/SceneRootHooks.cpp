/*
 * Forwards calls from the screens to function pointers installed at run time. Each forwarder tests
 * its own pointer, so a partly filled table works, and the calls may come before any install.
 */
#include "src/app/views/common/SceneRootHooks.h"

namespace SceneRootHooks {
namespace {
// Plain function pointers: constant-initialised, so an install from another file's
// static initialiser never runs before this is set up.
Hooks g_hooks;
// Held apart from g_hooks because install replaces that table whole; the two installers can
// therefore run in either order without undoing each other.
bool (*g_switchCommonGroupBtn)(bool) = nullptr;
} // namespace

void install(const Hooks& hooks)
{
    // A full replacement, not a merge: a pointer left null in the new table switches off a call
    // that worked before.
    g_hooks = hooks;
}

void installSwitchCommonGroupBtn(bool (*switchCommonGroupBtn)(bool battleMode))
{
    g_switchCommonGroupBtn = switchCommonGroupBtn;
}

engine::Node* mainView()
{
    return g_hooks.instance ? g_hooks.instance() : nullptr;
}

void registerHotPointWidget(int id, engine::Node* widget)
{
    if (g_hooks.registerHotPointWidget) g_hooks.registerHotPointWidget(id, widget);
}

void unregisterHotPointWidget(int id, engine::Node* widget)
{
    if (g_hooks.unregisterHotPointWidget) g_hooks.unregisterHotPointWidget(id, widget);
}

void doAction_autoChangeModule(int id)
{
    if (g_hooks.autoChangeModule) g_hooks.autoChangeModule(id);
}

void setDebugWindowVisible(bool visible)
{
    if (g_hooks.setDebugWindowVisible) g_hooks.setDebugWindowVisible(visible);
}

void setDebugInfo(const std::string& text)
{
    if (g_hooks.setDebugInfo) g_hooks.setDebugInfo(text);
}

bool switchCommonGroupBtn(bool battleMode)
{
    return g_switchCommonGroupBtn && g_switchCommonGroupBtn(battleMode);
}

} // namespace SceneRootHooks
