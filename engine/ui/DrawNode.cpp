/*
 * Shapes are appended to one list, and the box around them grows as they come. Drawing either
 * replays that list or hands the renderer a stored picture with a version number, which goes up
 * when shapes are added or cleared, and a callback that replays the list. The clipping node draws
 * nothing of its own here: it wraps the normal visit of its children between pushing and popping a
 * clip.
 */
#include "engine/ui/DrawNode.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<DrawNode> DrawNode::create()
{
    return createNode<DrawNode>();
}

void DrawNode::add(const Shape& shape)
{
    // A line spreads half its width to each side, and counts as at least 1 wide, so a flat line
    // still has a box with some height. Width 4 from (0,0) to (10,0) gives a box at (-2,-2) of 14
    // by 4.
    const float pad = shape.kind == Shape::Line ? std::max(1.f, shape.width) / 2 : 0;
    const Rect box(std::min(shape.a.x, shape.b.x) - pad, std::min(shape.a.y, shape.b.y) - pad,
                   std::abs(shape.b.x - shape.a.x) + 2 * pad, std::abs(shape.b.y - shape.a.y) + 2 * pad);
    // The first shape sets the box outright; a union with the empty rect could pull in the origin.
    bounds_ = shapes_.empty() ? box : bounds_.unionWithRect(box);
    shapes_.push_back(shape);
    changed();
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width)
{
    add({Shape::Line, from, to, color, width});
}

void DrawNode::drawRect(const Vec2& a, const Vec2& b, const Color4B& color)
{
    // Four separate shapes of the default width, so the shape count rises by four. The corners may
    // be any two opposite ones.
    drawLine({a.x, a.y}, {b.x, a.y}, color);
    drawLine({b.x, a.y}, {b.x, b.y}, color);
    drawLine({b.x, b.y}, {a.x, b.y}, color);
    drawLine({a.x, b.y}, {a.x, a.y}, color);
}

void DrawNode::drawSolidRect(const Vec2& a, const Vec2& b, const Color4B& color)
{
    add({Shape::Solid, a, b, color, 0});
}

void DrawNode::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    if (shapes_.empty()) return;
    if (!cached_) {
        drawShapes(r, world, opacity);
        return;
    }
    // The shapes go into the picture at full opacity and the fade is applied to the picture, so a
    // change of opacity needs no new version.
    r.drawCached(cache_, version_, world, bounds_, opacity,
                 [this](Renderer& to, const AffineTransform& w) { drawShapes(to, w, 1.f); });
}

void DrawNode::drawShapes(Renderer& r, const AffineTransform& world, float opacity) const
{
    for (const Shape& s : shapes_) {
        Color4B c = s.color;
        // Opacity is expected in 0 to 1, so that the product fits a byte: 255 at 0.5 becomes 128.
        c.a = static_cast<uint8_t>(std::lround(c.a * opacity));
        if (s.kind == Shape::Line) {
            r.drawLine(world, s.a, s.b, s.width, c);
        } else {
            // The corners may come in any order: (5,8) and (2,3) give origin (2,3) and size 3 by
            // 5.
            const float x = std::min(s.a.x, s.b.x), y = std::min(s.a.y, s.b.y);
            r.fillRect(world, Rect(x, y, std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y)), c);
        }
    }
}

void DrawNode::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    // The flag is copied but the picture is not; a cached copy makes its own.
    if (auto* d = dynamic_cast<DrawNode*>(&into)) {
        d->shapes_ = shapes_;
        d->bounds_ = bounds_;
        d->cached_ = cached_;
    }
}

// --- ClippingNode

RefPtr<ClippingNode> ClippingNode::create(Node* stencil)
{
    auto c = createNode<ClippingNode>();
    c->setStencil(stencil);
    return c;
}

Rect ClippingNode::getClipRect() const
{
    if (!stencil_) return {{0, 0}, getContentSize()};
    // The stencil is placed in our frame as a child would be.
    return stencil_->getBoundingBox();
}

void ClippingNode::visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity)
{
    // Leaving before the push keeps pushes and pops paired.
    if (!isVisible()) return;
    // The clip rect is in this node's own frame, hence the node's world transform and not the
    // parent's.
    r.pushClip(worldTransformFor(parentWorld), getClipRect());
    Node::visit(r, parentWorld, parentOpacity);
    r.popClip();
}

void ClippingNode::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    // The stencil is cloned so that moving one node's stencil leaves the other's clip alone.
    if (auto* c = dynamic_cast<ClippingNode*>(&into); c && stencil_) c->stencil_ = stencil_->clone();
}

} // namespace engine::ui
