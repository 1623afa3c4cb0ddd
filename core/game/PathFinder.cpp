/*
 * Searches the grid with A* for the cheapest walk and turns joystick codes into steps and back.
 * The search and both conversions share the two direction tables, whose index is the joystick
 * code. findPath() expands cells by cost so far plus estimate, then follows the stored
 * predecessors back from the target.
 */
#include "core/game/PathFinder.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace tolv {

namespace {

// Joystick codes clockwise from up.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Costs in tenths of a straight step.
constexpr int kStraight = 10;
constexpr int kDiagonal = 14;

// Ten per step along the longer axis plus four for each that can be diagonal: 5 across and 2 down
// gives 50 + 8 = 58, three straight and two diagonal steps. It never exceeds the real cost, so the
// target's first valid pop is the cheapest path.
int estimate(GridCell a, GridCell b)
{
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return kStraight * std::max(dx, dy) + (kDiagonal - kStraight) * std::min(dx, dy);
}

} // namespace

PathFinder::PathFinder(int width, int height, std::function<bool(int, int)> blocked)
    : width_(std::max(0, width)), height_(std::max(0, height)), blocked_(std::move(blocked))
{}

bool PathFinder::isFree(int x, int y) const
{
    // The bounds come first, so the callback is asked only about cells inside the map.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return !blocked_ || !blocked_(x, y);
}

int PathFinder::directionOfStep(GridCell from, GridCell to)
{
    for (int d = 0; d < 8; ++d)
        if (from.x + kDx[d] == to.x && from.y + kDy[d] == to.y) return d;
    return -1;
}

GridCell PathFinder::stepInDirection(GridCell from, int direction)
{
    if (direction < 0 || direction > 7) return from;
    return {from.x + kDx[direction], from.y + kDy[direction]};
}

std::optional<std::vector<GridCell>> PathFinder::findPath(GridCell from, GridCell to) const
{
    // Only the target is tested; a start on a blocked cell can still be walked off.
    if (!isFree(to.x, to.y)) return std::nullopt;
    if (from == to) return std::vector<GridCell>{};
    const auto key = [this](GridCell c) { return static_cast<std::int64_t>(c.y) * width_ + c.x; };

    struct Node {
        int f, g;
        GridCell cell;
        // At equal f the larger g comes out first, the entry further along its path.
        bool operator>(const Node& o) const { return f != o.f ? f > o.f : g < o.g; }
    };
    std::priority_queue<Node, std::vector<Node>, std::greater<>> open;
    std::unordered_map<std::int64_t, int> best;          // cheapest cost found so far
    std::unordered_map<std::int64_t, GridCell> cameFrom; // the step before each reached cell
    best[key(from)] = 0;
    open.push({estimate(from, to), 0, from});
    std::size_t visited = 0;
    while (!open.empty()) {
        const Node n = open.top();
        open.pop();
        // A cheaper way to a cell pushes a second entry; the older one is recognised here by its
        // larger g.
        if (n.g != best[key(n.cell)]) continue; // a stale entry
        if (n.cell == to) {
            std::vector<GridCell> path;
            for (GridCell c = to; !(c == from); c = cameFrom[key(c)]) path.push_back(c);
            std::reverse(path.begin(), path.end());
            return path;
        }
        if (++visited > kMaxVisited) return std::nullopt;
        for (int d = 0; d < 8; ++d) {
            const GridCell next{n.cell.x + kDx[d], n.cell.y + kDy[d]};
            if (!isFree(next.x, next.y)) continue;
            const bool diagonal = kDx[d] != 0 && kDy[d] != 0;
            if (diagonal && (!isFree(n.cell.x + kDx[d], n.cell.y) || !isFree(n.cell.x, n.cell.y + kDy[d])))
                continue;
            const int g = n.g + (diagonal ? kDiagonal : kStraight);
            auto [it, fresh] = best.try_emplace(key(next), g);
            if (!fresh && it->second <= g) continue;
            it->second = g;
            cameFrom[key(next)] = n.cell;
            open.push({g + estimate(next, to), g, next});
        }
    }
    return std::nullopt;
}

} // namespace tolv
