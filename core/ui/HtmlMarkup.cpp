/*
 * Reads rich text in one pass into a flat list of text, emoji and break pieces, each carrying the
 * full style in force where it stands, plus a table of link data. Parser::run picks out tags,
 * entities and line ends; tryTag has readTag check the form of a tag and apply act on it, changing
 * the current style and the stack of open elements. Input is never rejected: a tag that is
 * malformed, unknown or has a bad value simply shows as text. The result owns its strings and does
 * not refer back to the input.
 */
#include "core/ui/HtmlMarkup.h"

#include "core/ui/HtmlUtf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace tolv::html {

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
char lower(char c)
{
    // Changes ASCII letters only, whatever the locale, so the bytes of multi-byte characters pass
    // through untouched.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    // Still a view into the caller's text, not a copy.
    return s;
}

struct Entity {
    std::string_view name;
    char ch;
};
// Names are matched exactly, with case and semicolon; anything else after an ampersand, such as a
// numeric reference, stays as written.
constexpr Entity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};

// The entity at s[i] ("&" there) and its length, or 0.
size_t matchEntity(std::string_view s, size_t i, char& ch)
{
    for (const auto& e : kEntities) {
        // compare shortens the range at the end of the text, so an entity that is cut off just
        // fails to match.
        if (s.compare(i, e.name.size(), e.name) == 0) {
            ch = e.ch;
            return e.name.size();
        }
    }
    return 0;
}

// Decodes once and does not look at its own output again: "&amp;lt;" becomes "&lt;", not "<".
std::string decodeEntities(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char ch = 0;
        if (s[i] == '&') {
            if (size_t n = matchEntity(s, i, ch)) {
                out += ch;
                i += n;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// One tag as written between "<" and ">".
struct Tag {
    std::string name; // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attributes; // lower-case name, decoded value

    // Null when the attribute is missing. The pointer leads into this tag and is good only as long
    // as the tag is unchanged.
    const std::string* attribute(std::string_view key) const
    {
        const std::string* found = nullptr;
        for (const auto& [k, v] : attributes)
            if (k == key) found = &v; // the last one written counts
        return found;
    }
};

// Reads the inside of a tag; none when it is not well formed.
std::optional<Tag> readTag(std::string_view body)
{
    // Accepts a name, then attributes that each have a value, then an optional slash. Names are
    // not checked against the known tags here; that is left to apply.
    Tag tag;
    size_t i = 0;
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < body.size() && isNameChar(body[i])) ++i;
    // The name must follow directly, so a "<" with a blank after it is ordinary text.
    if (i == nameStart) return std::nullopt;
    tag.name = lowered(body.substr(nameStart, i - nameStart));
    if (i < body.size() && !isBlank(body[i]) && body[i] != '/') return std::nullopt;
    if (tag.closing) {
        // A closing tag may have blanks after its name but neither attributes nor a slash.
        if (!trimmed(body.substr(i)).empty()) return std::nullopt;
        return tag;
    }
    while (true) {
        while (i < body.size() && isBlank(body[i])) ++i;
        if (i == body.size()) return tag;
        if (body[i] == '/') {
            // A slash outside a value must be the last thing in the tag, blanks aside.
            if (!trimmed(body.substr(i + 1)).empty()) return std::nullopt;
            tag.selfClosing = true;
            return tag;
        }
        const size_t keyStart = i;
        while (i < body.size() && isNameChar(body[i])) ++i;
        if (i == keyStart) return std::nullopt;
        std::string key = lowered(body.substr(keyStart, i - keyStart));
        while (i < body.size() && isBlank(body[i])) ++i;
        // An attribute without "=" makes the whole tag invalid.
        if (i == body.size() || body[i] != '=') return std::nullopt;
        ++i;
        while (i < body.size() && isBlank(body[i])) ++i;
        if (i == body.size()) return std::nullopt;
        std::string_view value;
        if (body[i] == '\'' || body[i] == '"') {
            // A value may contain the other kind of quote. A ">" has to be written as an entity
            // even inside quotes, because tryTag has already cut the tag at the first one.
            const size_t close = body.find(body[i], i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            value = body.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < body.size() && !isBlank(body[i]) && body[i] != '/') return std::nullopt;
        } else {
            const size_t start = i;
            while (i < body.size() && !isBlank(body[i]) && body[i] != '\'' && body[i] != '"') ++i;
            value = body.substr(start, i - start);
            // "name=x/" at the very end closes the tag rather than ending the value.
            if (i == body.size() && value.size() > 1 && value.back() == '/') {
                value.remove_suffix(1);
                tag.selfClosing = true;
            }
        }
        // Decoded only after the value has been cut out, so an encoded quote cannot end it early.
        tag.attributes.emplace_back(std::move(key), decodeEntities(value));
        if (tag.selfClosing) return tag;
    }
}

std::optional<float> readFontSize(std::string_view text)
{
    text = trimmed(text);
    float size = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The whole text must be a number: "20px" fails, and so does one too large for a float.
    // Writing the last test as a negation refuses "nan" along with zero and negatives.
    if (ec != std::errc() || end != text.data() + text.size() || !(size > 0)) return std::nullopt;
    return std::clamp(size, kMinFontSize, kMaxFontSize);
}

// The colour of a font tag: a colour, "keep the one around" (a number the table lacks),
// or none when the text is not a colour at all.
struct ColorValue {
    std::optional<engine::Color4B> color;
};

// Two levels of "none" with different effects: an empty result makes the font tag show as text,
// while a ColorValue without a colour accepts the tag and keeps the surrounding colour.
std::optional<ColorValue> readColor(std::string_view text, const ColorResolver& resolve)
{
    text = trimmed(text);
    const auto whole = [](std::string_view s, uint64_t& v, int base) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    uint64_t v = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view hex = text.substr(2);
        // Exactly six digits (red, green, blue) or eight (alpha first): 0x80FF0000 is red with
        // alpha 128, and 0xFF0000 is the same red with alpha 255.
        if ((hex.size() != 8 && hex.size() != 6) || !whole(hex, v, 16)) return std::nullopt;
        const auto part = [&](int shift) { return static_cast<uint8_t>(v >> shift); };
        const uint8_t alpha = hex.size() == 8 ? part(24) : 255;
        return ColorValue{engine::Color4B(part(16), part(8), part(0), alpha)};
    }
    // Nine digits at most reach 999999999, which fits the int passed to the resolver. A minus sign
    // fails, as the number is read as unsigned.
    if (text.size() > 9 || !whole(text, v, 10)) return std::nullopt;
    // Without a resolver every number counts as one the table lacks.
    if (!resolve) return ColorValue{};
    const auto c = resolve(static_cast<int>(v));
    if (!c) return ColorValue{};
    return ColorValue{engine::Color4B(*c, 255)};
}

// The name becomes part of a picture's file name, so dots, slashes and blanks are refused.
bool isEmojiName(std::string_view name)
{
    return !name.empty() && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](char c) { return isNameChar(c) || c == '#'; });
}

class Parser {
public:
    // Holds a view and a reference, so the text and the resolver must outlive the parser.
    Parser(std::string_view in, const ColorResolver& resolve) : in_(in), resolve_(resolve) {}

    Markup run()
    {
        size_t i = 0;
        while (i < in_.size()) {
            const char c = in_[i];
            if (c == '<') {
                const size_t used = tryTag(i);
                // Only the "<" is put out, and reading resumes right behind it, so entities and
                // line ends in the refused tag still work.
                if (used == 0) appendText("<");
                i += used ? used : 1;
            } else if (c == '&') {
                char ch = 0;
                const size_t used = matchEntity(in_, i, ch);
                // The decoded character goes straight into the text and is not scanned again, so
                // an escaped "<" can never start a tag.
                appendText(used ? std::string_view(&ch, 1) : std::string_view("&"));
                i += used ? used : 1;
            } else if (c == '\n') {
                lineBreak();
                ++i;
            } else if (c == '\r') {
                ++i; // "\r\n" is one break
            } else {
                // Stops only at ASCII characters, so a multi-byte character is never split between
                // two calls of appendText.
                size_t end = in_.find_first_of("<&\r\n", i);
                if (end == std::string_view::npos) end = in_.size();
                appendText(in_.substr(i, end - i));
                i = end;
            }
        }
        return std::move(out_);
    }

private:
    enum class Element { Font, Link };
    // One entry per open element; leaving it restores the saved style, so nested changes need not
    // be undone one by one.
    struct Open {
        Element element;
        RunStyle outside; // the style to return to when it closes
    };

    // Handles the tag starting at in_[at]; its length, or 0 when it shows as text.
    size_t tryTag(size_t at)
    {
        // A tag ends at the first ">"; another "<" first means this one never closed.
        const size_t end = in_.find_first_of("<>", at + 1);
        if (end == std::string_view::npos || in_[end] != '>') return 0;
        const auto tag = readTag(in_.substr(at + 1, end - at - 1));
        // A handler that returns false must not have changed anything, since the tag is then shown
        // as text. Each one therefore does all its checks before touching the pieces, links or
        // stack.
        if (!tag || !apply(*tag)) return 0;
        return end - at + 1;
    }

    bool apply(const Tag& tag)
    {
        // Closing, self-closing and plain forms all give one break.
        if (tag.name == "br") {
            lineBreak();
            return true;
        }
        if (tag.name == "font") return tag.closing ? close(Element::Font) : openFont(tag);
        if (tag.name == "a") return tag.closing ? close(Element::Link) : openLink(tag);
        if (tag.name == "emoji") return tag.closing || emoji(tag); // "</emoji>" after one is harmless
        return false;
    }

    bool openFont(const Tag& tag)
    {
        // Starts from the style around it, so a tag that sets only the size keeps the colour and
        // link.
        RunStyle inner = style_;
        if (const auto* size = tag.attribute("size")) {
            const auto s = readFontSize(*size);
            if (!s) return false;
            inner.fontSize = *s;
        }
        if (const auto* color = tag.attribute("color")) {
            const auto c = readColor(*color, resolve_);
            if (!c) return false;
            if (c->color) inner.color = c->color;
        }
        // A self-closing font tag encloses nothing, so it is checked but opens no element.
        if (!tag.selfClosing) push(Element::Font, inner);
        return true;
    }

    bool openLink(const Tag& tag)
    {
        // Links do not nest. An inner opening tag shows as text, and the next closing tag then
        // ends the outer link.
        if (openLinks_ > 0) return false;
        if (tag.selfClosing) return true;
        const auto* href = tag.attribute("href");
        RunStyle inner = style_;
        // Taken before the push below, so it is the index of the new entry. Links are thus
        // numbered in the order they open.
        inner.link = static_cast<int>(out_.links.size());
        out_.links.push_back(href ? *href : std::string());
        push(Element::Link, inner);
        return true;
    }

    bool emoji(const Tag& tag)
    {
        const auto* name = tag.attribute("name");
        if (!name || !isEmojiName(*name)) return false;
        // Carries the current style, so an emoji inside a link is part of that link.
        out_.pieces.push_back({PieceKind::Emoji, *name, style_});
        return true;
    }

    void push(Element e, const RunStyle& inner)
    {
        // The outer style is saved before it is replaced, and the counters always match what is on
        // the stack.
        stack_.push_back({e, style_});
        (e == Element::Font ? openFonts_ : openLinks_)++;
        style_ = inner;
    }

    // Closes the innermost open element of that kind and everything opened inside it.
    bool close(Element e)
    {
        // Ensures that the loop below meets a matching entry before the stack runs empty.
        if ((e == Element::Font ? openFonts_ : openLinks_) == 0) return false;
        // If a link is opened inside a font and the font closes first, the link ends with it, and
        // the closing link tag that follows shows as text.
        while (true) {
            const Open top = stack_.back();
            stack_.pop_back();
            (top.element == Element::Font ? openFonts_ : openLinks_)--;
            style_ = top.outside;
            if (top.element == e) return true;
        }
    }

    // The style goes along because the layout needs its font size for the height of a blank line.
    void lineBreak() { out_.pieces.push_back({PieceKind::LineBreak, {}, style_}); }

    void appendText(std::string_view text)
    {
        if (text.empty()) return;
        // Text of the same style joins the last piece, so a word with an entity in it stays in one
        // piece. The layout relies on this, as it may wrap between pieces.
        if (out_.pieces.empty() || out_.pieces.back().kind != PieceKind::Text ||
            !(out_.pieces.back().style == style_))
            out_.pieces.push_back({PieceKind::Text, {}, style_});
        std::string& into = out_.pieces.back().text;
        for (size_t i = 0; i < text.size();) {
            char32_t cp = 0;
            if (const size_t n = decodeUtf8(text, i, cp)) {
                into.append(text.substr(i, n));
                i += n;
            } else {
                // Each undecodable byte becomes one replacement character, and reading goes on at
                // the next byte.
                into.append(kReplacementChar);
                ++i;
            }
        }
    }

    std::string_view in_;
    const ColorResolver& resolve_;
    Markup out_;
    std::vector<Open> stack_;
    RunStyle style_;
    int openFonts_ = 0, openLinks_ = 0;
};

} // namespace

Markup parseMarkup(std::string_view text, const ColorResolver& resolveColor)
{
    return Parser(text, resolveColor).run();
}

std::string emojiFrameName(std::string_view name)
{
    // "smile" becomes "emoji_smile.png".
    return "emoji_" + std::string(name) + ".png";
}

std::string plainText(const Markup& markup)
{
    std::string out;
    // Emoji appear by name and link data is left out: "Hi", a break and the emoji smile give "Hi",
    // a newline and "smile".
    for (const auto& p : markup.pieces) out += p.kind == PieceKind::LineBreak ? std::string("\n") : p.text;
    return out;
}

} // namespace tolv::html
