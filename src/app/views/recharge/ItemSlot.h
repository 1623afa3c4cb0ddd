#pragma once
// An item shown in a reward slot of the recharge panels: the quality frame (tapped for
// the item brief), the picture, a count label unless the count is 1, and the shine of a
// highlighted item.
#include "engine/scene/Node.h"

namespace recharge {

struct SlotStyle {
    engine::Vec2 countCorner;   // where the count label's bottom-right corner stands
    bool compare = false;       // the brief compares with the player's equipment
    bool briefAtTouchEnd = false; // the brief opens at the end of the touch, not on a click
};

// Clears the slot and fills it when the item is in the item table; false when it is not
// (the slot is left empty).
bool fillItemSlot(engine::Node* slot, int itemId, long long count, bool hot, const SlotStyle& style);

} // namespace recharge
