#include "engine/ui/Text.h"

namespace engine::ui {

// --- Text

RefPtr<Text> Text::create()
{
    return createNode<Text>();
}

RefPtr<Text> Text::create(const std::string& text, const std::string& font, float size)
{
    return createNode<Text>(text, font, size);
}

bool Text::init()
{
    ignoreContentAdaptWithSize(true);
    return true;
}

bool Text::init(const std::string& text, const std::string& font, float size)
{
    init();
    block_.style.font = font;
    block_.style.size = size;
    setString(text);
    return true;
}

void Text::textChanged()
{
    block_.dropLetters(*this);
    updateContentSize();
}

void Text::setString(const std::string& text)
{
    if (text == block_.text) return; // nothing to measure or draw; letters and their actions stay
    markDirty();
    block_.text = text;
    textChanged();
}

void Text::setFontName(const std::string& font)
{
    markDirty();
    block_.style.font = font;
    textChanged();
}

void Text::setFontSize(float size)
{
    markDirty();
    block_.style.size = size;
    textChanged();
}

void Text::setTextColor(const Color4B& c)
{
    markDirty();
    block_.style.color = c;
}

void Text::setTextHorizontalAlignment(TextHAlignment h)
{
    markDirty();
    block_.style.hAlign = static_cast<int>(h);
    textChanged();
}

TextHAlignment Text::getTextHorizontalAlignment() const
{
    return static_cast<TextHAlignment>(block_.style.hAlign);
}

void Text::setTextVerticalAlignment(TextVAlignment v)
{
    markDirty();
    block_.style.vAlign = static_cast<int>(v);
    textChanged();
}

TextVAlignment Text::getTextVerticalAlignment() const
{
    return static_cast<TextVAlignment>(block_.style.vAlign);
}

void Text::setTextAreaSize(const Size& s)
{
    markDirty();
    block_.dimensions = s;
    textChanged();
}

void Text::setLineSpacing(float spacing)
{
    markDirty();
    block_.lineSpacing = spacing;
    textChanged();
}

void Text::enableOutline(const Color4B& color, float size)
{
    block_.style.outlineColor = color;
    block_.style.outlineSize = size;
    textChanged();
}

void Text::disableEffect()
{
    block_.style.outlineSize = 0;
    textChanged();
}

void Text::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    block_.draw(r, world, getContentSize(), getColor(), opacity);
}

RefPtr<Node> Text::createEmpty() const
{
    return create();
}

void Text::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* t = dynamic_cast<Text*>(&into)) {
        t->block_.text = block_.text;
        t->block_.style = block_.style;
        t->block_.dimensions = block_.dimensions;
        t->block_.lineSpacing = block_.lineSpacing;
    }
}

// --- TextBMFont

RefPtr<TextBMFont> TextBMFont::create()
{
    return createNode<TextBMFont>();
}

RefPtr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    return createNode<TextBMFont>(text, fntFile);
}

bool TextBMFont::init()
{
    ignoreContentAdaptWithSize(true);
    return true;
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile)
{
    init();
    setFntFile(fntFile);
    setString(text);
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile)
{
    markDirty();
    // The renderer maps any font name it does not know to the installed font.
    block_.style.font = fntFile;
    updateContentSize();
}

void TextBMFont::setString(const std::string& text)
{
    if (text == block_.text) return;
    markDirty();
    block_.text = text;
    updateContentSize();
}

void TextBMFont::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    block_.draw(r, world, getContentSize(), getColor(), opacity);
}

RefPtr<Node> TextBMFont::createEmpty() const
{
    return create();
}

void TextBMFont::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* t = dynamic_cast<TextBMFont*>(&into)) {
        t->block_.text = block_.text;
        t->block_.style = block_.style;
    }
}

// --- TextAtlas

RefPtr<TextAtlas> TextAtlas::create()
{
    return createNode<TextAtlas>();
}

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startCharMap)
{
    auto t = create();
    t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

bool TextAtlas::init()
{
    ignoreContentAdaptWithSize(true);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap)
{
    markDirty();
    image_.load(charMapFile, TextureResType::Local);
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    startChar_ = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap[0]);
    text_ = text;
    updateContentSize(); // the cell size changed even when the text did not
}

void TextAtlas::setString(const std::string& text)
{
    if (text == text_) return;
    markDirty();
    text_ = text;
    updateContentSize();
}

Size TextAtlas::getNaturalSize() const
{
    return {static_cast<float>(itemWidth_ * text_.size()),
            text_.empty() ? 0.f : static_cast<float>(itemHeight_)};
}

void TextAtlas::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    if (text_.empty() || itemWidth_ <= 0 || itemHeight_ <= 0) return;
    const Color4B tint = tintOf(getColor(), opacity);
    const Size& box = getContentSize();
    const Size natural = getNaturalSize();
    const float sx = natural.width > 0 ? box.width / natural.width : 1;
    const float sy = natural.height > 0 ? box.height / natural.height : 1;
    Texture* tex = image_.getTexture();
    if (!tex) {
        // No grid image: one labelled box with the text, so the number still reads.
        r.drawImage(world, Rect({0, 0}, box), ImageRef{"", text_, {}, false}, tint, isGray());
        return;
    }
    const int columns = std::max(1, tex->getPixelsWide() / itemWidth_);
    for (size_t i = 0; i < text_.size(); ++i) {
        const int cell = static_cast<unsigned char>(text_[i]) - startChar_;
        if (cell < 0) continue;
        const Rect region(static_cast<float>(cell % columns * itemWidth_),
                          static_cast<float>(cell / columns * itemHeight_), static_cast<float>(itemWidth_),
                          static_cast<float>(itemHeight_));
        const Rect dest(i * itemWidth_ * sx, 0, itemWidth_ * sx, itemHeight_ * sy);
        r.drawImage(world, dest, ImageRef{tex->getPath(), image_.getName(), region, false}, tint, isGray());
    }
}

RefPtr<Node> TextAtlas::createEmpty() const
{
    return create();
}

void TextAtlas::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* t = dynamic_cast<TextAtlas*>(&into)) {
        t->text_ = text_;
        t->image_ = image_;
        t->itemWidth_ = itemWidth_;
        t->itemHeight_ = itemHeight_;
        t->startChar_ = startChar_;
    }
}

} // namespace engine::ui
