#include "core/game/PathFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using tolv::GridCell;
using tolv::PathFinder;

// A map drawn as rows of text: '#' blocked, anything else free.
PathFinder finderOf(const std::vector<std::string>& rows)
{
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    return PathFinder(w, h, [rows](int x, int y) {
        return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
    });
}

// Every step goes to a free neighbour and the walk ends on the target.
void expectWalk(const PathFinder& f, GridCell from, GridCell to, const std::vector<GridCell>& path)
{
    ASSERT_FALSE(path.empty());
    GridCell at = from;
    for (const GridCell& c : path) {
        EXPECT_GE(PathFinder::directionOfStep(at, c), 0) << c.x << "," << c.y;
        EXPECT_TRUE(f.isFree(c.x, c.y)) << c.x << "," << c.y;
        at = c;
    }
    EXPECT_EQ(at, to);
}

TEST(PathFinder, GoesAroundBlockedCellsThroughTheOnlyGap)
{
    const std::vector<std::string> rows = {
        "..........", "....#.....", "....#.....", "....#.....", "....#.....", "....#.....",
    };
    PathFinder f =
        finderOf({"....#.....", "....#.....", "....#.....", "....#.....", "..........", "....#....."});
    auto path = f.findPath({1, 1}, {8, 1});
    ASSERT_TRUE(path);
    expectWalk(f, {1, 1}, {8, 1}, *path);
    // Down to the gap in row 4 and back up: no cell of the wall is crossed.
    bool throughGap = false;
    for (const GridCell& c : *path) throughGap |= c.x == 4 && c.y == 4;
    EXPECT_TRUE(throughGap);
    // The gap is entered and left straight (a diagonal would cut the wall's corner).
    EXPECT_EQ(path->size(), 8u);

    // An open map gives the straight line.
    PathFinder open = finderOf(rows);
    auto straight = open.findPath({0, 0}, {9, 0});
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->size(), 9u);
}

TEST(PathFinder, NoPathToABlockedWalledOffOrOutsideTargetAndNoneNeededToStay)
{
    PathFinder f = finderOf({"..#..", "..#..", "###..", "....."});
    EXPECT_FALSE(f.findPath({4, 0}, {0, 0})) << "walled off";
    EXPECT_FALSE(f.findPath({4, 0}, {2, 0})) << "blocked";
    EXPECT_FALSE(f.findPath({4, 0}, {9, 9})) << "outside";
    auto stay = f.findPath({4, 0}, {4, 0});
    ASSERT_TRUE(stay);
    EXPECT_TRUE(stay->empty());
}

TEST(PathFinder, ADiagonalStepNeverSlipsBetweenTwoBlockedCorners)
{
    PathFinder f = finderOf({".#", "#."});
    EXPECT_FALSE(f.findPath({0, 0}, {1, 1}));
    PathFinder half = finderOf({"..", "#."});
    auto path = half.findPath({0, 0}, {1, 1});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 2u) << "round the corner, not across it";
}

TEST(PathFinder, StepsAndDirectionsAgreeClockwiseFromUp)
{
    for (int d = 0; d < 8; ++d) {
        const GridCell next = PathFinder::stepInDirection({5, 5}, d);
        EXPECT_EQ(PathFinder::directionOfStep({5, 5}, next), d);
    }
    EXPECT_EQ(PathFinder::stepInDirection({5, 5}, 0), (GridCell{5, 4})) << "up is a row less";
    EXPECT_EQ(PathFinder::stepInDirection({5, 5}, 2), (GridCell{6, 5}));
    EXPECT_EQ(PathFinder::directionOfStep({5, 5}, {7, 5}), -1);
}

} // namespace
