#include "engine/ui/DrawNode.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<DrawNode> DrawNode::create()
{
    return createNode<DrawNode>();
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width)
{
    markDirty();
    shapes_.push_back({Shape::Line, from, to, color, width});
}

void DrawNode::drawRect(const Vec2& a, const Vec2& b, const Color4B& color)
{
    markDirty();
    drawLine({a.x, a.y}, {b.x, a.y}, color);
    drawLine({b.x, a.y}, {b.x, b.y}, color);
    drawLine({b.x, b.y}, {a.x, b.y}, color);
    drawLine({a.x, b.y}, {a.x, a.y}, color);
}

void DrawNode::drawSolidRect(const Vec2& a, const Vec2& b, const Color4B& color)
{
    markDirty();
    shapes_.push_back({Shape::Solid, a, b, color, 0});
}

void DrawNode::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    for (const Shape& s : shapes_) {
        Color4B c = s.color;
        c.a = static_cast<uint8_t>(std::lround(c.a * opacity));
        if (s.kind == Shape::Line) {
            r.drawLine(world, s.a, s.b, s.width, c);
        } else {
            const float x = std::min(s.a.x, s.b.x), y = std::min(s.a.y, s.b.y);
            r.fillRect(world, Rect(x, y, std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y)), c);
        }
    }
}

void DrawNode::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    if (auto* d = dynamic_cast<DrawNode*>(&into)) d->shapes_ = shapes_;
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
    if (!isVisible()) return;
    r.pushClip(parentWorld.concat(getNodeToParentTransform()), getClipRect());
    Node::visit(r, parentWorld, parentOpacity);
    r.popClip();
}

void ClippingNode::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    if (auto* c = dynamic_cast<ClippingNode*>(&into); c && stencil_) c->stencil_ = stencil_->clone();
}

} // namespace engine::ui
