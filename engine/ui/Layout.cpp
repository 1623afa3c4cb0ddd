/*
 * A panel that paints a background colour or gradient, then a background image over it, and can
 * clip what is drawn to its own box. The clip is set up around the whole visit, so it covers the
 * background as well as the children.
 */
#include "engine/ui/Layout.h"

namespace engine::ui {

RefPtr<Layout> Layout::create()
{
    return createNode<Layout>();
}

bool Layout::init()
{
    return true;
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end)
{
    markDirty();
    color_ = start;
    endColor_ = end;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type)
{
    markDirty();
    // Only the picture changes; the panel keeps its size and the image is stretched to it.
    bgImage_.load(name, type);
}

void Layout::visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity)
{
    // A hidden panel also takes this way, so no clip is pushed for it.
    if (!clipping_ || !isVisible()) {
        Widget::visit(r, parentWorld, parentOpacity);
        return;
    }
    r.pushClip(worldTransformFor(parentWorld), getClipRect());
    Widget::visit(r, parentWorld, parentOpacity);
    r.popClip();
}

void Layout::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Rect box({0, 0}, getContentSize());
    // The colour has its own 0 to 255 opacity on top of the node's: 0.5 with 102 gives 0.2. The
    // image below uses the node's opacity alone.
    const float colorOpacity = opacity * colorOpacity_ / 255.f;
    if (colorType_ == BackGroundColorType::Solid) {
        r.fillRect(world, box, tintOf(color_, colorOpacity));
    } else if (colorType_ == BackGroundColorType::Gradient) {
        // Bands from the start colour at the bottom to the end colour at the top.
        constexpr int kBands = 16;
        const float h = box.size.height / kBands;
        for (int i = 0; i < kBands; ++i) {
            // Each band takes the colour at its middle, so the pure end colours are not quite
            // reached: from 0 to 160, the first band gets 5 and the last 155.
            const float t = (i + 0.5f) / kBands;
            auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
            const Color3B c(mix(color_.r, endColor_.r), mix(color_.g, endColor_.g),
                            mix(color_.b, endColor_.b));
            r.fillRect(world, Rect(0, i * h, box.size.width, h), tintOf(c, colorOpacity));
        }
    }
    const Color4B tint = tintOf(getColor(), opacity);
    if (bgScale9_)
        bgImage_.drawNineSlice(r, world, box, bgInsets_, tint, isGray());
    else
        bgImage_.draw(r, world, box, tint, isGray());
}

RefPtr<Node> Layout::createEmpty() const
{
    return create();
}

void Layout::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* l = dynamic_cast<Layout*>(&into)) {
        l->colorType_ = colorType_;
        l->color_ = color_;
        l->endColor_ = endColor_;
        l->colorOpacity_ = colorOpacity_;
        l->bgImage_ = bgImage_;
        l->bgInsets_ = bgInsets_;
        l->bgScale9_ = bgScale9_;
        l->clipping_ = clipping_;
    }
}

} // namespace engine::ui
