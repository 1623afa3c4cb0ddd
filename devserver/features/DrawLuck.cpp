/*
 * Seeds a 64-bit Mersenne Twister from the world's seed, role id and salt, or from the random
 * device and salt, and draws uniform numbers from it; lo must not exceed hi.
 */
#include "devserver/features/DrawLuck.h"

namespace devserver {

std::mt19937_64 drawGenerator(GameWorld& world, std::int64_t roleId, std::uint64_t salt)
{
    if (const auto seed = world.drawSeed()) {
        std::seed_seq seq{*seed, static_cast<std::uint64_t>(roleId), salt};
        return std::mt19937_64(seq);
    }
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), static_cast<unsigned>(salt)};
    return std::mt19937_64(seq);
}

std::int64_t drawBetween(std::mt19937_64& gen, std::int64_t lo, std::int64_t hi)
{
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(gen);
}

} // namespace devserver
