#include "engine/ui/TextBlock.h"

#include "engine/scene/Director.h"
#include "engine/ui/ImageSource.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Size measureText(const std::string& utf8, const TextStyle& style)
{
    TextStyle s = style;
    s.wrapWidth = 0;
    if (Renderer* r = Director::getInstance()->getRenderer()) return r->measureText(utf8, s);
    return estimateTextSize(utf8, s);
}

size_t utf8CharBytes(std::string_view s, size_t i)
{
    if (i >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(len, s.size() - i);
}

namespace {
size_t charBytes(std::string_view s, size_t i)
{
    return utf8CharBytes(s, i);
}
} // namespace

std::vector<std::string> utf8Split(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); i += charBytes(s, i)) out.push_back(s.substr(i, charBytes(s, i)));
    return out;
}

std::string utf8Prefix(std::string_view s, size_t maxChars)
{
    size_t end = 0;
    for (size_t n = 0; end < s.size() && n < maxChars; ++n) end += charBytes(s, end);
    return std::string(s.substr(0, end));
}

int utf8Length(const std::string& s)
{
    return static_cast<int>(utf8Split(s).size());
}

namespace {
bool isSpace(const std::string& ch)
{
    return ch == " " || ch == "\t" || ch == "\u3000";
}
bool hasNoGlyph(const std::string& ch)
{
    return isSpace(ch) || ch == "\n" || ch == "\r";
}
} // namespace

// --- letters

bool LabelLetter::init(const std::string& utf8, const TextStyle& style, int index)
{
    text_ = utf8;
    style_ = style;
    style_.hAlign = 0;
    style_.vAlign = 0;
    index_ = index;
    return true;
}

void LabelLetter::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    TextStyle s = style_;
    const Color3B& c = getColor();
    s.color = Color4B(
        static_cast<uint8_t>(s.color.r * c.r / 255), static_cast<uint8_t>(s.color.g * c.g / 255),
        static_cast<uint8_t>(s.color.b * c.b / 255), static_cast<uint8_t>(std::lround(s.color.a * opacity)));
    s.outlineColor.a = static_cast<uint8_t>(std::lround(s.outlineColor.a * opacity));
    r.drawText(world, Rect({0, 0}, getContentSize()), text_, s);
}

RefPtr<Node> LabelLetter::createEmpty() const
{
    return createNode<LabelLetter>();
}

void LabelLetter::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    if (auto* l = dynamic_cast<LabelLetter*>(&into)) l->init(text_, style_, index_);
}

// --- the block

bool TextBlock::cacheMatches() const
{
    const Key& k = cachedKey_;
    return cacheValid_ && k.text == text && k.font == style.font && k.size == style.size &&
           k.width == dimensions.width && k.outline == style.outlineSize &&
           k.renderer == Director::getInstance()->getRenderer();
}

const TextBlock::Lines& TextBlock::lines() const
{
    if (cacheMatches()) return cached_;
    Lines out;
    out.chars = utf8Split(text);
    out.lineHeight = measureText("X", style).height;
    out.charWidths.reserve(out.chars.size());
    for (auto& ch : out.chars)
        out.charWidths.push_back(hasNoGlyph(ch) && !isSpace(ch) ? 0 : measureText(ch, style).width);

    const float wrap = dimensions.width;
    Line cur;
    auto finish = [&](size_t end) {
        cur.count = end - cur.first;
        cur.width = 0;
        for (size_t i = cur.first; i < end; ++i) cur.width += out.charWidths[i];
        out.lines.push_back(cur);
        out.width = std::max(out.width, cur.width);
    };
    float lineW = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < out.chars.size(); ++i) {
        const std::string& ch = out.chars[i];
        if (ch == "\n") {
            finish(i);
            cur.first = i + 1; // the break belongs to no line
            lineW = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float w = out.charWidths[i];
        if (wrap > 0 && lineW + w > wrap && i > cur.first && !isSpace(ch)) {
            // Break after the last space that fits, else before this character.
            const size_t end = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            finish(end);
            cur.first = end;
            lineW = 0;
            for (size_t j = end; j < i; ++j) lineW += out.charWidths[j];
            lastSpace = SIZE_MAX;
        }
        if (isSpace(ch)) lastSpace = i;
        lineW += w;
    }
    finish(out.chars.size());
    cached_ = std::move(out);
    cachedKey_ = Key{text,
                     style.font,
                     style.size,
                     dimensions.width,
                     style.outlineSize,
                     Director::getInstance()->getRenderer()};
    cacheValid_ = true;
    return cached_;
}

Size TextBlock::measure() const
{
    const Lines& l = lines();
    const float n = static_cast<float>(l.lines.size());
    const float h = text.empty() ? 0 : n * l.lineHeight + (n - 1) * lineSpacing;
    return {std::ceil(l.width), std::ceil(h)};
}

Size TextBlock::boxSize() const
{
    const Size natural = measure();
    return {dimensions.width > 0 ? dimensions.width : natural.width,
            dimensions.height > 0 ? dimensions.height : natural.height};
}

float TextBlock::topOf(const Size& box) const
{
    const float textH = measure().height;
    switch (style.vAlign) {
    case 1:
        return (box.height + textH) / 2;
    case 2:
        return textH;
    default:
        return box.height;
    }
}

float TextBlock::lineLeft(const Line& line, const Size& box) const
{
    switch (style.hAlign) {
    case 1:
        return (box.width - line.width) / 2;
    case 2:
        return box.width - line.width;
    default:
        return 0;
    }
}

void TextBlock::draw(Renderer& r, const AffineTransform& world, const Size& box, const Color3B& tint,
                     float opacity) const
{
    if (lettersBuilt_ || text.empty()) return;
    const Lines& l = lines();
    TextStyle s = style;
    s.wrapWidth = 0;
    s.vAlign = 0;
    s.color = Color4B(static_cast<uint8_t>(s.color.r * tint.r / 255),
                      static_cast<uint8_t>(s.color.g * tint.g / 255),
                      static_cast<uint8_t>(s.color.b * tint.b / 255),
                      static_cast<uint8_t>(std::lround(s.color.a * opacity)));
    s.outlineColor.a = static_cast<uint8_t>(std::lround(s.outlineColor.a * opacity));
    float top = topOf(box);
    for (const Line& line : l.lines) {
        if (line.count > 0) {
            std::string str;
            for (size_t i = line.first; i < line.first + line.count; ++i) str += l.chars[i];
            // The renderer aligns within the line's box.
            r.drawText(world, Rect(0, top - l.lineHeight, box.width, l.lineHeight), str, s);
        }
        top -= l.lineHeight + lineSpacing;
    }
}

void TextBlock::buildLetters(Node& host)
{
    dropLetters(host);
    lettersBuilt_ = true;
    const Lines& l = lines();
    const Size box = boxSize();
    letters_.assign(l.chars.size(), nullptr);
    float top = topOf(box);
    for (const Line& line : l.lines) {
        float x = lineLeft(line, box);
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const float w = l.charWidths[i];
            if (!hasNoGlyph(l.chars[i])) {
                auto letter = createNode<LabelLetter>(l.chars[i], style, static_cast<int>(i));
                letter->setContentSize({w, l.lineHeight});
                letter->setAnchorPoint({0.5f, 0.5f});
                letter->setPosition(x + w / 2, top - l.lineHeight / 2);
                host.addChild(letter.get());
                letters_[i] = letter;
            }
            x += w;
        }
        top -= l.lineHeight + lineSpacing;
    }
}

LabelLetter* TextBlock::letter(Node& host, int index)
{
    if (!lettersBuilt_) buildLetters(host);
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return nullptr;
    return letters_[index].get();
}

bool TextBlock::isLetter(const Node* n) const
{
    return std::any_of(letters_.begin(), letters_.end(),
                       [n](const RefPtr<LabelLetter>& l) { return l.get() == n; });
}

void TextBlock::dropLetters(Node& host)
{
    for (auto& l : letters_)
        if (l && l->getParent() == &host) l->removeFromParent();
    letters_.clear();
    lettersBuilt_ = false;
}

} // namespace engine::ui
