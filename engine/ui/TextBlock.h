#pragma once
// A block of text as labels, texts and fields show it: string, style, box, and on
// request one child node per letter so that letters can be coloured and animated.
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// One letter of a label: a node that draws a single character in the label's style
// with its own colour and opacity.
class LabelLetter : public Node {
public:
    bool init() override { return true; }
    bool init(const std::string& utf8, const TextStyle& style, int index);
    const std::string& getString() const { return text_; }
    int getIndex() const { return index_; }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string typeName() const override { return "Letter"; }
    std::string describe() const override { return text_; }

protected:
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    std::string text_;
    TextStyle style_;
    int index_ = 0;
};

// Bytes of the UTF-8 character starting at byte i (0 at the end); a stray or cut
// sequence counts as one character of what is left.
size_t utf8CharBytes(std::string_view s, size_t i);
// Number of UTF-8 characters.
int utf8Length(const std::string& s);
// The characters of a UTF-8 string, each as its own string.
std::vector<std::string> utf8Split(const std::string& s);
// The first maxChars characters (all of a shorter string): a text cut to what a widget
// can show before it is laid out.
std::string utf8Prefix(std::string_view s, size_t maxChars);

// Lines are broken here rather than by the renderer, so that drawing, measuring and
// letter positions agree: at line breaks, and with a width at the last space that fits
// or, inside a long word or CJK text, at any character.
class TextBlock {
public:
    std::string text;
    TextStyle style;       // colour here is the text colour; wrapWidth is unused
    Size dimensions;       // 0 = natural; a width wraps
    float lineSpacing = 0; // extra space between lines

    // Natural size of the text (wrapped at the dimensions' width when given).
    Size measure() const;
    // Size of the box: the dimensions where given, the natural size elsewhere.
    Size boxSize() const;
    void draw(Renderer& r, const AffineTransform& world, const Size& box, const Color3B& tint,
              float opacity) const;

    // Letters live as children of `host`, placed in the host's box (boxSize()).
    LabelLetter* letter(Node& host, int index);
    bool hasLetters() const { return lettersBuilt_; }
    bool isLetter(const Node* n) const;
    // Removes the letter nodes (the text changed or the style did).
    void dropLetters(Node& host);

    struct Line {
        size_t first = 0, count = 0; // characters of the text
        float width = 0;
    };
    struct Lines {
        std::vector<std::string> chars;
        std::vector<float> charWidths;
        std::vector<Line> lines;
        float lineHeight = 0;
        float width = 0;
    };
    const Lines& lines() const;

private:
    // What the cached lines were made from.
    struct Key {
        std::string text, font;
        float size = 0, width = 0, outline = 0;
        const void* renderer = nullptr;
    };
    bool cacheMatches() const;
    // Top of the first line and the left of a line, in the box.
    float topOf(const Size& box) const;
    float lineLeft(const Line& line, const Size& box) const;
    void buildLetters(Node& host);

    mutable Key cachedKey_;
    mutable Lines cached_;
    mutable bool cacheValid_ = false;
    std::vector<RefPtr<LabelLetter>> letters_; // by character index; empty where there is no glyph
    bool lettersBuilt_ = false;
};

// The renderer's measurement, or the estimate when no renderer is set.
Size measureText(const std::string& utf8, const TextStyle& style);

} // namespace engine::ui
