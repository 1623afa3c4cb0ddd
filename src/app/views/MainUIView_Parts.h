#pragma once
// What the files of the in-game screen share.
#include <functional>

namespace engine {
class Node;
} // namespace engine
class HeroSwapView;

namespace mainui {
inline constexpr const char* kSwitchSound = "sound/104.mp3";
inline constexpr int kFeatureSound = 112;

void playSound(const char* path);
// Sized to the visible screen, centred and laid out again.
void fitToScreen(engine::Node* node);
int clampToInt(long long v);

// The screen's own parts that are views of other modules, made where the routes are
// (the one file that includes them): the task tracker and the called-hero strip
// added to their parent, and the small map opened in the UI root.
engine::Node* addTaskTracker(engine::Node* parent);
HeroSwapView* addHeroSwap(engine::Node* parent);
void openSmallMap();
// The red dot's predicate of a panel whose module answers it (kept with the routes, beside
// the panel's own include); one that answers false for a panel not built yet.
std::function<bool()> panelDot(int panelID);
} // namespace mainui
