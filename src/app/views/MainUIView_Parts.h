#pragma once
// What the files of the in-game screen share.
namespace engine {
class Node;
} // namespace engine

namespace mainui {
inline constexpr const char* kSwitchSound = "sound/104.mp3";
inline constexpr int kFeatureSound = 112;

void playSound(const char* path);
// Sized to the visible screen, centred and laid out again.
void fitToScreen(engine::Node* node);
int clampToInt(long long v);
} // namespace mainui
