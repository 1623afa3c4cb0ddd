#pragma once
// Where the shared widgets put what they show: the main scene root and the in-game
// UI root, found by their documented tags on every call so that a stale pointer can
// never be handed out.
//
// HAND-OVER POINT: these lookups stand for MainView::getInstance and
// UIRootView::getInstance (with its message-box container slot) until those classes
// exist; they use the same tags and depths, so the callers need not change.
#include "engine/scene/Node.h"

namespace ViewHosts {

// Depth layers and the container's slot of the in-game UI root.
inline constexpr int kTopViewZOrder = 100;
inline constexpr int kMessageBoxContainerZOrder = 120;
inline constexpr int kMessageBoxContainerTag = 10000 + 27;
// Tag of the main scene root in its scene.
inline constexpr int kMainViewTag = 1;

// The running scene's child with tag 1; none before the main scene runs.
engine::Node* mainView();
// The main scene root's child with the UI root's tag; none outside the game.
engine::Node* uiRoot();

} // namespace ViewHosts
