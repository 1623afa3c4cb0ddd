/*
 * Keeps a relayout rule on a node as a component and, when asked, works out the node's size and
 * position from its parent's size. setRelayoutRule writes the component, getRelayoutRule reads it
 * back, and relayout walks the tree, applying a child's rule before going below it. Both axes go
 * through solve, which knows only a low and a high side.
 */
#include "engine/layout/Relayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kComponentKey = "layout.relayout";

class RelayoutComponent : public NodeComponent {
public:
    explicit RelayoutComponent(const RelayoutRule& r) : rule(r) {}
    // The rule is copied by value, so changing the clone's rule leaves the original's alone.
    RefPtr<NodeComponent> cloneComponent() const override { return makeRef<RelayoutComponent>(rule); }
    RelayoutRule rule;
};

struct Axis {
    float parent; // parent's extent
    float size;   // node's extent (content)
    float scale;
    float anchor;
    bool stretch;
    std::optional<float> low, high, percent; // left/bottom, right/top
};

// Returns the new extent and position along one axis.
std::pair<float, float> solve(const Axis& a, float position)
{
    float size = a.size;
    // Parent 400 with margins 20 and 30 gives 350; margins wider than the parent give 0.
    if (a.stretch) size = std::max(0.f, a.parent - a.low.value_or(0) - a.high.value_or(0));
    const float box = size * std::fabs(a.scale);
    // With a flip the box extends to the other side of the anchor.
    const float anchor = a.scale < 0 ? 1 - a.anchor : a.anchor;
    // The position is the anchor's, not the edge's: parent 400, right 10, box 100 and anchor 0.5
    // give 400 - 10 - 50 = 340.
    if (a.low)
        position = *a.low + anchor * box;
    else if (a.high)
        position = a.parent - *a.high - (1 - anchor) * box;
    else if (a.percent)
        position = *a.percent * a.parent;
    return {size, position};
}

} // namespace

void setRelayoutRule(Node* node, const RelayoutRule& rule)
{
    if (!node) return;
    if (rule.empty())
        node->setComponent(kComponentKey, nullptr);
    else
        node->setComponent(kComponentKey, makeRef<RelayoutComponent>(rule).get());
}

const RelayoutRule* getRelayoutRule(const Node* node)
{
    if (!node) return nullptr;
    auto* c = dynamic_cast<RelayoutComponent*>(node->getComponent(kComponentKey));
    return c ? &c->rule : nullptr;
}

void applyRelayoutRule(Node* node)
{
    const RelayoutRule* rule = getRelayoutRule(node);
    Node* parent = node ? node->getParent() : nullptr;
    if (!rule || !parent) return;
    // Both axes are solved before anything is set, as these references may change with the node's
    // size.
    const Size& ps = parent->getContentSize();
    const Size& s = node->getContentSize();
    const Vec2& anchor = node->getAnchorPoint();
    auto [w, x] = solve({ps.width, s.width, node->getScaleX(), anchor.x, rule->stretchWidth, rule->left,
                         rule->right, rule->percentX},
                        node->getPositionX());
    auto [h, y] = solve({ps.height, s.height, node->getScaleY(), anchor.y, rule->stretchHeight, rule->bottom,
                         rule->top, rule->percentY},
                        node->getPositionY());
    if (w != s.width || h != s.height) node->setContentSize({w, h});
    node->setPosition(x, y);
}

void relayout(Node* node)
{
    if (!node) return;
    // A copy: a widget may rearrange its children when resized.
    auto children = node->getChildren();
    for (auto& c : children) {
        applyRelayoutRule(c.get());
        relayout(c.get());
    }
}

} // namespace engine
