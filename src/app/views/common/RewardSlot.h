#pragma once
// The reward slot of the welfare panels: one award {id, num} drawn into a slot node as
// its quality frame and icon centred on the node's origin, with the count below right
// when it is not 1; a tap on the frame opens the item tip. An item the table does not
// know leaves the slot empty.
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
class Node;
}

// True when the award was drawn.
bool showRewardSlot(engine::Node* slot, const nlohmann::json& award);

// Where a reward list scrolls to show its first claimable row p of n: nothing moves for
// none or rows 1 and 2; up to the third-last the inner position is `top` + (p - 2) rows
// down; the last two go to the end (0).
std::optional<float> rewardListScrollY(int p, int n, float top, float rowHeight);
