#pragma once
// The VIP level in the recharge atlas's digits, shared by the recharge and VIP panels.
#include "engine/scene/Node.h"

namespace recharge {

inline constexpr int kTopVipLevel = 15;
inline constexpr const char* kRechargeAtlas = "res/image/ui/ui_recharge.plist";

// Replaces the digits the holder shows (its other children stay): one sprite
// "recharge_vip_<n>.png" below 10, from 10 on the tens at x -8 and the units at x 5.
void showVipDigits(engine::Node* holder, int level);

// A bar's percent of `have` out of `need`, at most 100; a zero or negative need is full.
float progressPercent(double have, double need);

} // namespace recharge
