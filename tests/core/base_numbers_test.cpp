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

TEST(Saturating, SumsAndDifferencesStopAtTheEnds)
{
    struct Case {
        std::int64_t a, b, sum, difference;
    };
    const Case cases[] = {
        {5, 3, 8, 2},
        {-5, 3, -2, -8},
        {INT64_MAX, 1, INT64_MAX, INT64_MAX - 1}, // a store clock at the top ticks on
        {INT64_MIN, -1, INT64_MIN, INT64_MIN + 1},
        {INT64_MAX, INT64_MIN, -1, INT64_MAX},    // an end at the top, a clock at the bottom
        {INT64_MIN, INT64_MAX, -1, INT64_MIN},
        {0, INT64_MIN, INT64_MIN, INT64_MAX},     // minus the lowest does not fit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tolv::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(tolv::saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

} // namespace
