/*
 * Draws a pressable picture with a title over it and copies its settings into clones. Loaders and
 * setters store pictures and style; at draw time currentPicture picks one from the widget's bright
 * and highlighted state, so no press handling is needed here. visit wraps the base visit to add
 * the press zoom without changing the node's own size or scale.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

RefPtr<Button> Button::create()
{
    return createNode<Button>();
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType type)
{
    return createNode<Button>(normal, pressed, disabled, type);
}

bool Button::init()
{
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    title_.style.hAlign = 1;
    title_.style.vAlign = 1;
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type)
{
    // Runs first so that the size mode is set before loadTextureNormal calls updateContentSize.
    init();
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    markDirty();
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    markDirty();
    normal_.load(name, type);
    // The other two loaders skip this: the natural size comes from the normal picture alone, and
    // all three are drawn into the same box.
    updateContentSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type)
{
    markDirty();
    pressed_.load(name, type);
}
void Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    markDirty();
    disabled_.load(name, type);
}

void Button::setScale9Enabled(bool on)
{
    markDirty();
    scale9_ = on;
    // A nine-slice button is as large as it is told to be.
    if (on) ignoreContentAdaptWithSize(false);
}

void Button::setTitleText(const std::string& text)
{
    markDirty();
    title_.text = text;
}

void Button::setTitleColor(const Color3B& c)
{
    markDirty();
    title_.style.color = Color4B(c, title_.style.color.a);
}

Color3B Button::getTitleColor() const
{
    const Color4B& c = title_.style.color;
    return {c.r, c.g, c.b};
}

void Button::enableTitleOutline(const Color4B& color, float size)
{
    title_.style.outlineColor = color;
    title_.style.outlineSize = size;
}

Size Button::getNaturalSize() const
{
    return normal_.naturalSize();
}

const ImageSource& Button::currentPicture() const
{
    // The disabled picture wins over the pressed one, and a state without its own picture falls
    // through to the next test, at last to the normal one.
    if (!isBright() && !disabled_.empty()) return disabled_;
    if (isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

void Button::visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity)
{
    if (!(zoomOnPress_ && isHighlighted() && zoomScale_ != 0)) {
        Widget::visit(r, parentWorld, parentOpacity);
        return;
    }
    // Zoom about the middle without touching the node's scale, which the game reads.
    const Size& s = getContentSize();
    const float k = 1 + zoomScale_;
    AffineTransform zoom;
    zoom.a = zoom.d = k;
    // Shifts so that the middle stays put: with width 200 and k 1.05, tx is -5, the edges land at
    // -5 and 205, and 100 stays 100.
    zoom.tx = s.width / 2 * (1 - k);
    zoom.ty = s.height / 2 * (1 - k);
    // Widget::visit applies the node's own transform to the one it is given, so the inverse
    // cancels that and leaves the zoom innermost, in the button's own coordinates.
    const AffineTransform toParent = getNodeToParentTransform();
    Widget::visit(r, parentWorld.concat(toParent).concat(zoom).concat(toParent.inverse()), parentOpacity);
}

void Button::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Rect box({0, 0}, getContentSize());
    const ImageSource& pic = currentPicture();
    const Color4B tint = tintOf(getColor(), opacity);
    if (scale9_)
        pic.drawNineSlice(r, world, box, capInsets_, tint, isGray());
    else
        pic.draw(r, world, box, tint, isGray());
    // The node's colour goes into the picture's tint alone; the title gets white.
    title_.draw(r, world, box.size, Color3B::WHITE, opacity);
}

std::string Button::describe() const
{
    return title_.text.empty() ? normal_.getName() : title_.text;
}

RefPtr<Node> Button::createEmpty() const
{
    return create();
}

void Button::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    // A field added to the class must be copied here too, or clones fall back to its default.
    if (auto* b = dynamic_cast<Button*>(&into)) {
        b->normal_ = normal_;
        b->pressed_ = pressed_;
        b->disabled_ = disabled_;
        b->title_.text = title_.text;
        b->title_.style = title_.style;
        b->capInsets_ = capInsets_;
        b->scale9_ = scale9_;
        b->zoomOnPress_ = zoomOnPress_;
        b->zoomScale_ = zoomScale_;
    }
}

} // namespace engine::ui
