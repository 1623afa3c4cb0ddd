#pragma once
// The rich-text markup of the core's label, read into styled pieces.
//
//   <font size='20' color='0xFFFFE8AB'>…</font>   a run; either attribute may be left out.
//        size: a positive number of pixels (kept within kMinFontSize..kMaxFontSize).
//        color: "0x" and eight hex digits alpha, red, green, blue (six digits: red, green,
//        blue, opaque), either case; or a colour-table number, looked up through the
//        resolver (a number the table lacks keeps the colour around the run).
//        Runs nest; an inner run changes only what it sets.
//   <a href='data'>…</a>   a link; tapping it hands over its data (href may be left out: "").
//   </br>, <br>, <br/>, and a line feed: a line break.
//   <emoji name="#012" />   an inline picture, the frame emojiFrameName(name).
//   &lt; &gt; &amp; &quot; &apos;   the five entities; any other "&" stays as it is.
// Tag and attribute names ignore case; values take single or double quotes, or none,
// with blanks allowed around "=". Attribute values hold no raw "<" or ">" (use the
// entities). Unknown attributes of known tags are ignored.
//
// Bad markup shows as text, as written: an unknown tag, a tag without its ">", a bad
// attribute (an unreadable colour or size, a name without a value), a closing tag with
// nothing open to close, a link inside a link, a lone "<". A run or link left open
// lasts to the end of the text; a closing tag also closes whatever opened inside it.
// Invalid UTF-8 bytes become U+FFFD. One pass over the text; nothing is recursive.
#include "engine/base/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::html {

inline constexpr float kMinFontSize = 1;
inline constexpr float kMaxFontSize = 200;

enum class PieceKind { Text, LineBreak, Emoji };

// What a piece takes from the runs and the link around it; unset parts take the label's.
struct RunStyle {
    float fontSize = 0;                   // 0: the label's size
    std::optional<engine::Color4B> color; // none: the label's colour
    int link = -1;                        // index into Markup::links, or -1
    bool operator==(const RunStyle&) const = default;
};

struct Piece {
    PieceKind kind = PieceKind::Text;
    std::string text; // Text: the characters (never a line feed); Emoji: its name; LineBreak: ""
    RunStyle style;
};

struct Markup {
    std::vector<Piece> pieces;      // neighbouring texts of one style are one piece
    std::vector<std::string> links; // each link's data, in the order the links open
};

// A colour-table number to its colour; none for a number the table lacks.
using ColorResolver = std::function<std::optional<engine::Color3B>(int colorId)>;

Markup parseMarkup(std::string_view text, const ColorResolver& resolveColor = {});

// The sprite frame of an emoji: "#012" → "emoji_#012.png", as the emoji atlas names them.
std::string emojiFrameName(std::string_view name);

// The text without markup: breaks as line feeds, emoji as their names.
std::string plainText(const Markup& markup);

} // namespace tolv::html
