#pragma once
// The main scene root's calls that screens below it make: the root itself (to place a
// screen in it), its red-dot registry and the in-game screen's mode switch. The root
// and the screen install them when their modules are linked in, so a panel reaches
// them without standing above them; with nothing installed the root is none and the
// calls do nothing.
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace SceneRootHooks {

struct Hooks {
    engine::Node* (*instance)() = nullptr;
    void (*registerHotPointWidget)(int id, engine::Node* widget) = nullptr;
    void (*unregisterHotPointWidget)(int id, engine::Node* widget) = nullptr;
    void (*autoChangeModule)(int id) = nullptr;
    void (*setDebugWindowVisible)(bool visible) = nullptr;
    void (*setDebugInfo)(const std::string& text) = nullptr;
};

void install(const Hooks& hooks);
// Installed by the in-game screen: switches the running one to battle or menu mode;
// false when none is running.
void installSwitchCommonGroupBtn(bool (*switchCommonGroupBtn)(bool battleMode));

// MainView::getInstance: the running main scene root, or none.
engine::Node* mainView();
void registerHotPointWidget(int id, engine::Node* widget);
void unregisterHotPointWidget(int id, engine::Node* widget);
// MainView::doAction_autoChangeModule: evaluates one panel's red dots again.
void doAction_autoChangeModule(int id);
bool switchCommonGroupBtn(bool battleMode);
// The root's debug window: shown or hidden, and one more line in it.
void setDebugWindowVisible(bool visible);
void setDebugInfo(const std::string& text);

} // namespace SceneRootHooks
