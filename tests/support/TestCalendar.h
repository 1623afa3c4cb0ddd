#pragma once

#include <chrono>

// The time of day the backend's calendar stands at when a test starts: far from
// midnight, so that moving it on by hours keeps to one day wherever the test needs it.
inline constexpr std::chrono::hours kTestTimeOfDay{10};
