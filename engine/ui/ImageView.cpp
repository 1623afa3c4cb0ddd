/*
 * Shows one picture stretched over the widget's content box, either whole or in nine pieces.
 * Loading replaces the picture and then lets the widget work out its size again.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create()
{
    return createNode<ImageView>();
}

RefPtr<ImageView> ImageView::create(const std::string& name, TextureResType type)
{
    return createNode<ImageView>(name, type);
}

bool ImageView::init()
{
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::init(const std::string& name, TextureResType type)
{
    init();
    loadTexture(name, type);
    // True even when no picture was found: the widget still exists and draws the placeholder.
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    markDirty();
    image_.load(name, type);
    // Must follow the load, as the natural size comes from the new picture.
    updateContentSize();
}

void ImageView::setScale9Enabled(bool on)
{
    markDirty();
    scale9_ = on;
    // Nine slices need a box that can differ from the picture's size. Turning them off does not
    // bring back the automatic size.
    if (on) ignoreContentAdaptWithSize(false);
}

void ImageView::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Rect box({0, 0}, getContentSize());
    const Color4B tint = tintOf(getColor(), opacity);
    if (scale9_)
        image_.drawNineSlice(r, world, box, capInsets_, tint, isGray());
    else
        image_.draw(r, world, box, tint, isGray());
}

RefPtr<Node> ImageView::createEmpty() const
{
    return create();
}

void ImageView::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* i = dynamic_cast<ImageView*>(&into)) {
        i->image_ = image_;
        i->capInsets_ = capInsets_;
        i->scale9_ = scale9_;
    }
}

} // namespace engine::ui
