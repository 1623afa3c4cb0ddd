#pragma once
// The generator a character's draws are decided by. With the world's draw seed
// set (tests) each character's sequence is fixed by that seed and its role id;
// without it every stay starts from fresh randomness.
#include "devserver/GameWorld.h"

#include <cstdint>
#include <random>

namespace devserver {

// `salt` keeps the sequences of two draw features of one character apart.
std::mt19937_64 drawGenerator(GameWorld& world, std::int64_t roleId, std::uint64_t salt);

// A whole number from lo to hi, both included.
std::int64_t drawBetween(std::mt19937_64& gen, std::int64_t lo, std::int64_t hi);

} // namespace devserver
