#pragma once
// DrawNode keeps a list of shapes (lines, rectangles) in its own frame and draws them;
// one that is cached draws them once into a picture and then the picture, until they change.
// ClippingNode clips its children to its stencil's box (in the clipping node's frame),
// or to its own frame when it has no stencil; touches outside miss widgets below it.
#include "engine/render/Renderer.h"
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
        bounds_ = {};
        changed();
    }
    size_t getShapeCount() const { return shapes_.size(); }
    // For many shapes that change seldom (a ground of tiles); best for opaque shapes,
    // as the picture is faded as a whole.
    void setCached(bool cached)
    {
        cached_ = cached;
        cache_ = {};
        markDirty();
    }
    bool isCached() const { return cached_; }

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
    void add(const Shape& shape);
    void changed()
    {
        ++version_;
        markDirty();
    }
    void drawShapes(Renderer& r, const AffineTransform& world, float opacity) const;

    std::vector<Shape> shapes_;
    Rect bounds_; // of every shape, in the node's frame
    bool cached_ = false;
    uint64_t version_ = 0;
    CachedDrawing cache_;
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
