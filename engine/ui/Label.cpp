/*
 * The text, its style and its layout limits live in one text block, which also measures, draws and
 * hands out letters. A setter that can alter the layout writes its field and then calls
 * textChanged(), which drops the letters and takes the new box as the content size. Letters are
 * children of the label, so cloning has to tell them from the other children.
 */
#include "engine/ui/Label.h"

namespace engine::ui {

RefPtr<Label> Label::create()
{
    return createNode<Label>();
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v)
{
    // The fields are written directly, not through the setters, so the text is measured once,
    // after all of them are in place.
    auto l = create();
    l->block_.style.font = font;
    l->block_.style.size = size;
    l->block_.dimensions = dimensions;
    l->block_.style.hAlign = static_cast<int>(h);
    l->block_.style.vAlign = static_cast<int>(v);
    l->block_.text = text;
    l->textChanged();
    return l;
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                          const Size& dimensions, TextHAlignment h, TextVAlignment v)
{
    return createWithTTF(text, font, size, dimensions, h, v);
}

void Label::textChanged()
{
    // Letters taken earlier belong to the old layout, so pointers to them should not be kept
    // across a change.
    block_.dropLetters(*this);
    setContentSize(block_.boxSize());
}

void Label::setString(const std::string& text)
{
    if (text == block_.text) return; // nothing to measure or draw; letters and their actions stay
    markDirty();
    block_.text = text;
    textChanged();
}

void Label::setFontName(const std::string& font)
{
    markDirty();
    block_.style.font = font;
    textChanged();
}

void Label::setFontSize(float size)
{
    markDirty();
    block_.style.size = size;
    textChanged();
}

void Label::setTextColor(const Color4B& c)
{
    markDirty();
    // Colour does not affect the layout, so nothing is measured and letters already taken stay.
    block_.style.color = c;
}

void Label::enableOutline(const Color4B& color, float size)
{
    block_.style.outlineColor = color;
    block_.style.outlineSize = size;
    textChanged();
}

void Label::disableOutline()
{
    // Size 0 turns the outline off; its colour stays in the style.
    block_.style.outlineSize = 0;
    textChanged();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    markDirty();
    // The style holds alignments as plain ints; getHorizontalAlignment() casts back, so both ways
    // rely on the enum's values.
    block_.style.hAlign = static_cast<int>(h);
    block_.style.vAlign = static_cast<int>(v);
    textChanged();
}

void Label::setHorizontalAlignment(TextHAlignment h)
{
    markDirty();
    block_.style.hAlign = static_cast<int>(h);
    textChanged();
}

TextHAlignment Label::getHorizontalAlignment() const
{
    return static_cast<TextHAlignment>(block_.style.hAlign);
}

void Label::setDimensions(float width, float height)
{
    markDirty();
    block_.dimensions = {width, height};
    textChanged();
}

void Label::setLineSpacing(float spacing)
{
    markDirty();
    block_.lineSpacing = spacing;
    textChanged();
}

LabelLetter* Label::getLetter(int index)
{
    // The label is passed along because the block keeps its letters among the label's children.
    return block_.letter(*this, index);
}

void Label::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    block_.draw(r, world, getContentSize(), getColor(), opacity);
}

RefPtr<Node> Label::createEmpty() const
{
    return create();
}

void Label::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    if (auto* l = dynamic_cast<Label*>(&into)) {
        // Copied field by field, not as a whole block, since the block also keeps track of letters
        // that belong to this label.
        l->block_.text = block_.text;
        l->block_.style = block_.style;
        l->block_.dimensions = block_.dimensions;
        l->block_.lineSpacing = block_.lineSpacing;
    }
}

RefPtr<Node> Label::clone() const
{
    // Letters are made again on request, not copied.
    RefPtr<Node> n = createEmpty();
    copyPropertiesTo(*n);
    // Other children keep their z-order and tag; one whose clone comes back null is left out.
    for (auto& c : getChildren())
        if (!block_.isLetter(c.get()))
            if (auto cc = c->clone()) n->addChild(cc.get(), c->getLocalZOrder(), c->getTag());
    return n;
}

} // namespace engine::ui
