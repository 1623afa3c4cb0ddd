#pragma once
// Where the shared widgets put what they show: the main scene root and the in-game
// UI root, found by their documented tags on every call so that a stale pointer can
// never be handed out.
//
// Unlike MainView::getInstance and UIRootView::getInstance, these lookups take any node
// at the tag, not only those classes: the shared widgets stay below the screens that use
// them (the UI root itself includes the message-box container), and their tests stand a
// plain layer in for each root. The tags and depths are the roots' own; the roots
// check that they agree.
#include "engine/scene/Node.h"

namespace ViewHosts {

// Depth layers and the container's slot of the in-game UI root.
inline constexpr int kTopViewZOrder = 100;
inline constexpr int kMessageBoxContainerZOrder = 120;
inline constexpr int kMessageBoxContainerTag = 10000 + 27;
inline constexpr int kDialogTag = 10000 + 80;
// Tag of the main scene root in its scene.
inline constexpr int kMainViewTag = 1;

// The running scene's child with tag 1; none before the main scene runs.
engine::Node* mainView();
// The main scene root's child with the UI root's tag; none outside the game.
engine::Node* uiRoot();

} // namespace ViewHosts
