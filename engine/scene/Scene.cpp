/*
 * Sizes scenes and layers from the Director's window size when they are created; LayerColor can
 * take its own size instead. LayerColor stores its fill in the node's colour and opacity, so later
 * setColor and setOpacity calls change what it draws.
 */
#include "engine/scene/Scene.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

RefPtr<Scene> Scene::create(const std::string& name)
{
    auto s = createNode<Scene>();
    if (s) s->setName(name);
    return s;
}

bool Scene::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

RefPtr<Layer> Layer::create() { return createNode<Layer>(); }

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color)
{
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float w, float h)
{
    return createNode<LayerColor>(color, w, h);
}

bool LayerColor::init(const Color4B& color, float w, float h)
{
    setContentSize({w, h});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Color3B& c = getColor();
    // The opacity passed in already contains the node's own, so the colour's alpha is not
    // multiplied again. The cast drops the fraction: 0.5 gives 127.
    r.fillRect(world, Rect({0, 0}, getContentSize()), Color4B(c.r, c.g, c.b, static_cast<uint8_t>(255 * opacity)));
}

} // namespace engine
