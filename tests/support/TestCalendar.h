#pragma once

#include <chrono>

// The time of day the backend's calendar stands at when a test starts: far from
// midnight, so that moving it on by hours keeps to one day wherever the test needs it,
// and off the full and half hours that the game's timetables use.
inline constexpr std::chrono::seconds kTestTimeOfDay = std::chrono::hours(10) + std::chrono::minutes(17) +
                                                       std::chrono::seconds(23);
