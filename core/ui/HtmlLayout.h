#pragma once
// Lays the pieces of rich text out into lines: wrapping at a width (Latin text at
// spaces where it can, inside a word only when the word alone is too wide; CJK text
// between any two characters), runs on one line standing on a common bottom.
#include "core/ui/HtmlMarkup.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace tolv::html {

struct LayoutOptions {
    float wrapWidth = 0;   // 0: no wrapping; lines end only at breaks
    float fontSize = 20;   // for pieces that set none
    engine::Color4B color; // for pieces that set none
    float lineSpacing = 0; // extra space between two lines
};

// One piece of a line, placed in the text's frame: x from the left, y downwards from the
// top of the text to the top of the box (the label turns this round for drawing).
struct PlacedRun {
    PieceKind kind = PieceKind::Text; // Text or Emoji
    std::string text;                 // the characters, or the emoji's name
    engine::Rect box;
    float fontSize = 0;
    engine::Color4B color;
    int link = -1;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    engine::Size size; // widest line, and all lines with the spacing between them
    int lineCount = 0;
};

// Size of a text in one font size, as it would be drawn.
using MeasureText = std::function<engine::Size(const std::string& utf8, float fontSize)>;
// Size of an emoji picture in a run of that font size.
using MeasureEmoji = std::function<engine::Size(const std::string& name, float fontSize)>;

// Texts of the layout are measured a character or a word at a time. A break that ends
// the text adds no empty line after it.
TextLayout layoutMarkup(const Markup& markup, const LayoutOptions& options, const MeasureText& measureText,
                        const MeasureEmoji& measureEmoji);

} // namespace tolv::html
