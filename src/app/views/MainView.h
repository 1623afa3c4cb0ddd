#pragma once
// The main scene root.
//
// HAND-OVER POINT: the game entry calls ShowMainView once the game modules are
// loaded. Until the main scene is written this is a stand-in that runs an empty
// "MainScene" with a root layer of tag 1 and counts its calls.

// Runs a new scene "MainScene" with the root in place of the start-up screen's scene.
void ShowMainView();

namespace MainViewStandIn {
// Calls of ShowMainView in this process.
int showCount();
void resetShowCount();
} // namespace MainViewStandIn
