#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create(const std::string& name = {});
    bool init() override;
    std::string typeName() const override { return "Scene"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(); }
};

// A full-screen node for a screen or dialog.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    std::string typeName() const override { return "Layer"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(); }
};

// A layer filled with one colour; the colour's alpha is the node's opacity.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float w, float h);
    bool init() override { return Layer::init(); }
    bool init(const Color4B& color, float w, float h);
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "LayerColor"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(Color4B(getColor(), getOpacity())); }
};

} // namespace engine
