#include "core/base/Numbers.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(ClampInt, KeepsWhatFitsAndClampsTheRestToTheNearestEnd)
{
    const std::pair<std::int64_t, int> cases[] = {
        {0, 0},
        {-1, -1},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN},
        {std::int64_t{INT_MAX} + 1, INT_MAX}, // would wrap to INT_MIN
        {std::int64_t{INT_MIN} - 1, INT_MIN},
        {INT64_MAX, INT_MAX},
        {INT64_MIN, INT_MIN},
        {0x1'0000'0005, INT_MAX}, // would wrap to 5
    };
    for (const auto& [wire, kept] : cases) EXPECT_EQ(tolv::clampInt(wire), kept) << wire;
}

} // namespace
