/*
 * Draws a picture stretched over a node's box, plainly or as nine slices. Setting a picture fills
 * image_ and then calls the virtual onPictureChanged, which decides the content size; draw uses
 * whatever size the node has at that moment. A sprite made from a file exists even if the image is
 * missing, whereas creation by frame name returns null.
 */
#include "engine/ui/Sprite.h"

#include "engine/base/Log.h"

namespace engine::ui {

RefPtr<Sprite> Sprite::create()
{
    return createNode<Sprite>();
}
RefPtr<Sprite> Sprite::create(const std::string& file)
{
    return createNode<Sprite>(file);
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    auto s = create();
    return s->setSpriteFrame(frameName) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return nullptr;
    return createNode<Sprite>(frame);
}

bool Sprite::init(const std::string& file)
{
    setTexture(file);
    return true;
}

bool Sprite::init(SpriteFrame* frame)
{
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& file)
{
    markDirty();
    if (!image_.load(file, TextureResType::Local))
        logDebug("sprite image missing, drawn as a placeholder: ", file);
    onPictureChanged();
}

// A null frame leaves the current picture and size in place.
void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    markDirty();
    if (!frame) return;
    image_.setFrame(frame);
    onPictureChanged();
}

bool Sprite::setSpriteFrame(const std::string& frameName)
{
    // A frame, or the file of that name where the studio or the development art has one.
    ImageSource picture;
    // Loaded into a local first, so a missing name leaves the sprite's picture and size as they
    // were.
    if (!picture.load(frameName, TextureResType::Plist)) {
        logWarn("no sprite frame: ", frameName);
        return false;
    }
    markDirty();
    image_ = std::move(picture);
    onPictureChanged();
    return true;
}

// Measures the texture behind the picture, which need not match the content size; without a
// texture the result is a default Size.
Size Sprite::getTextureSize() const
{
    Texture* t = image_.getTexture();
    return t ? t->getContentSize() : Size();
}

// One positive side is enough to accept the picture's size. The placeholder size is used only when
// neither is, so a missing image still takes up room.
void Sprite::onPictureChanged()
{
    const Size s = image_.naturalSize();
    setContentSize(s.width > 0 || s.height > 0 ? s : kPlaceholderSize);
}

void Sprite::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    image_.draw(r, world, Rect({0, 0}, getContentSize()), tintOf(getColor(), opacity), gray_, flipX_, flipY_);
}

RefPtr<Node> Sprite::createEmpty() const
{
    return create();
}

void Sprite::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    // image_ is assigned without onPictureChanged, so the copy's size is not reset to the
    // picture's own.
    if (auto* s = dynamic_cast<Sprite*>(&into)) {
        s->image_ = image_;
        s->flipX_ = flipX_;
        s->flipY_ = flipY_;
        s->gray_ = gray_;
    }
}

// --- nine-slice

RefPtr<Scale9Sprite> Scale9Sprite::create()
{
    return createNode<Scale9Sprite>();
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets)
{
    auto s = createNode<Scale9Sprite>(file);
    s->setCapInsets(capInsets);
    return s;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                             const Rect& capInsets)
{
    auto s = create();
    if (!s->setSpriteFrame(frameName)) return nullptr;
    s->setCapInsets(capInsets);
    return s;
}

// A picture sets the size only while the node has none: after setContentSize to 200 by 50, a new
// 30 by 30 picture is drawn at 200 by 50. One positive side already counts as chosen.
void Scale9Sprite::onPictureChanged()
{
    // The size drawn stays once it has been chosen.
    if (getContentSize().width <= 0 && getContentSize().height <= 0) Sprite::onPictureChanged();
}

void Scale9Sprite::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    image_.drawNineSlice(r, world, Rect({0, 0}, getContentSize()), capInsets_, tintOf(getColor(), opacity),
                         gray_);
}

RefPtr<Node> Scale9Sprite::createEmpty() const
{
    return create();
}

void Scale9Sprite::copyPropertiesTo(Node& into) const
{
    Sprite::copyPropertiesTo(into);
    if (auto* s = dynamic_cast<Scale9Sprite*>(&into)) s->capInsets_ = capInsets_;
}

} // namespace engine::ui
