#pragma once
// Grid paths: the shortest walk over the map's free cells, one cell at a time in the
// eight directions. A diagonal step needs both cells beside it free, so a path never
// slips through the corner of two blocks.
#include <functional>
#include <optional>
#include <vector>

namespace tolv {

struct GridCell {
    int x = 0;
    int y = 0;
    bool operator==(const GridCell&) const = default;
};

class PathFinder {
public:
    // Cells a search may visit before it gives up; a larger map's far target counts as unreachable.
    static constexpr std::size_t kMaxVisited = 200000;

    // width × height cells; `blocked` tells which cells cannot be stood on.
    PathFinder(int width, int height, std::function<bool(int x, int y)> blocked);

    bool isFree(int x, int y) const;
    // The cells after `from` up to and including `to`; empty when from == to; none when
    // `to` cannot be reached (outside the map, blocked, walled off, or too far to search).
    std::optional<std::vector<GridCell>> findPath(GridCell from, GridCell to) const;

    // The joystick code (0 up, clockwise to 7) of a step between neighbouring cells;
    // -1 when they are not neighbours. Rows grow downwards: up is y - 1.
    static int directionOfStep(GridCell from, GridCell to);
    // The neighbour of a cell in a joystick direction.
    static GridCell stepInDirection(GridCell from, int direction);

private:
    int width_;
    int height_;
    std::function<bool(int, int)> blocked_;
};

} // namespace tolv
