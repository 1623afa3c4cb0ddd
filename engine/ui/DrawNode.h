#pragma once
// DrawNode keeps a list of shapes (lines, rectangles) in its own frame and draws them.
// ClippingNode clips its children to its stencil's box (in the clipping node's frame),
// or to its own frame when it has no stencil; touches outside miss widgets below it.
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace engine::ui {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();
    void drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width = 1);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void clear()
    {
        shapes_.clear();
        markDirty();
    }
    size_t getShapeCount() const { return shapes_.size(); }

    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "DrawNode"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(); }
    void copyPropertiesTo(Node& into) const override;

private:
    struct Shape {
        enum Kind { Line, Solid } kind;
        Vec2 a, b;
        Color4B color;
        float width;
    };
    std::vector<Shape> shapes_;
};

class ClippingNode : public Node, public ClipArea {
public:
    static RefPtr<ClippingNode> create(Node* stencil = nullptr);
    bool init() override { return true; }

    // The stencil is not drawn; only its box counts.
    void setStencil(Node* stencil)
    {
        stencil_ = stencil;
        markDirty();
    }
    Node* getStencil() const { return stencil_.get(); }
    bool isClipping() const override { return true; }
    Rect getClipRect() const override;

    void visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity) override;
    std::string typeName() const override { return "ClippingNode"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(); }
    void copyPropertiesTo(Node& into) const override;

private:
    RefPtr<Node> stencil_;
};

} // namespace engine::ui
