#pragma once
// Relayout rules: how a node follows its parent's size when the parent is resized.
//
// Per axis (x shown; y is the same with bottom/top and height):
//   - stretchWidth: width = parent width - left - right (a margin not given counts as 0),
//     never below 0;
//   - left given: the node's left edge is `left` from the parent's left edge;
//     else right given: its right edge is `right` from the parent's right edge;
//     else percentX given: x = percentX * parent width;
//     else x is left as it is.
// Edges are those of the node's box (content size times scale, flips included), not
// rotated.
#include "engine/scene/Node.h"

#include <optional>

namespace engine {

struct RelayoutRule {
    bool stretchWidth = false, stretchHeight = false;
    std::optional<float> percentX, percentY;
    std::optional<float> left, right, top, bottom;

    bool empty() const
    {
        return !stretchWidth && !stretchHeight && !percentX && !percentY && !left && !right && !top &&
               !bottom;
    }
    bool operator==(const RelayoutRule&) const = default;
};

// Kept on the node (and copied by clone); an empty rule removes it.
void setRelayoutRule(Node* node, const RelayoutRule& rule);
// The node's rule; none when it has no rule.
const RelayoutRule* getRelayoutRule(const Node* node);

// Applies the rules of everything below `node` for its current size: each child follows
// its parent, from the top down. The node's own rule is not applied, so a node the game
// has just resized keeps that size ("sized to the screen and laid out again").
void relayout(Node* node);

// Applies one node's rule against its parent's current size; nothing without a parent.
void applyRelayoutRule(Node* node);

} // namespace engine
