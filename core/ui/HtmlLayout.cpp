/*
 * Breaks styled pieces into lines in one greedy pass, never going back to an earlier line. Each
 * piece is cut into spaces, words and single characters, which are measured and set at the pen
 * position x_, wrapping first when they do not fit. Runs get their x at once but their y only in
 * finishLine, when the height of the whole line is known. Lines open lazily through ensureLine, so
 * a line exists only once something is placed on it or a break ends it.
 */
#include "core/ui/HtmlLayout.h"

#include "core/ui/HtmlUtf8.h"

#include <algorithm>
#include <map>

namespace tolv::html {

namespace {

bool isSpace(char32_t cp)
{
    // Only these two may be swallowed where a line wraps.
    return cp == ' ' || cp == '\t';
}

// Length of the character at s[i]; a byte that starts no character counts as one.
size_t charAt(std::string_view s, size_t i, char32_t& cp)
{
    const size_t n = decodeUtf8(s, i, cp);
    if (n == 0) cp = 0xFFFD;
    // Never 0, so the loops that step by this length always move on.
    return n ? n : 1;
}

float nonNegative(float v)
{
    return v > 0 ? v : 0;
}

// Serves one call: run moves the result out, and the options and measuring functions are held by
// reference, so they must outlive the object.
class Layouter {
public:
    Layouter(const LayoutOptions& options, const MeasureText& measureText, const MeasureEmoji& measureEmoji)
        : o_(options), measureText_(measureText), measureEmoji_(measureEmoji)
    {}

    TextLayout run(const Markup& markup)
    {
        for (const auto& piece : markup.pieces) {
            // Whatever the piece leaves unset is filled in from the options here, so the placing
            // code sees complete styles.
            const Style style{piece.style.fontSize > 0 ? piece.style.fontSize : o_.fontSize,
                              piece.style.color.value_or(o_.color), piece.style.link};
            switch (piece.kind) {
            case PieceKind::LineBreak:
                breakLine(style);
                break;
            case PieceKind::Emoji:
                placeEmoji(piece.text, style);
                break;
            case PieceKind::Text:
                placeText(piece.text, style);
                break;
            }
        }
        // After a final break no line is open, so no empty one is added; markup without pieces
        // yields 0 lines.
        if (open_) finishLine();
        // Every finished line added its spacing to top_, so the last one is taken off: two lines
        // of 20 with spacing 4 leave top_ at 48 and a height of 44.
        out_.size.height = out_.lineCount > 0 ? top_ - o_.lineSpacing : 0;
        return std::move(out_);
    }

private:
    struct Style {
        float fontSize;
        engine::Color4B color;
        int link;
    };

    bool fits(float w) const { return o_.wrapWidth <= 0 || x_ + w <= o_.wrapWidth; }

    void placeText(std::string_view text, const Style& style)
    {
        // Each piece starts a run of its own, as its style may differ from the one before.
        mergeInto_ = -1;
        for (size_t i = 0; i < text.size();) {
            char32_t cp = 0;
            size_t n = charAt(text, i, cp);
            if (isSpace(cp)) {
                placeSpace(text.substr(i, n), style);
            } else if (isBreakAnywhere(cp)) {
                placeUnbreakable(text.substr(i, n), style);
            } else {
                // A word: up to the next space or CJK character.
                size_t end = i + n;
                // The scan stops at the end of the piece, so a word whose style changes midway is
                // placed as two words and may wrap between them.
                while (end < text.size()) {
                    const size_t m = charAt(text, end, cp);
                    if (isSpace(cp) || isBreakAnywhere(cp)) break;
                    end += m;
                }
                n = end - i;
                placeWord(text.substr(i, n), style);
            }
            i += n;
        }
    }

    void placeSpace(std::string_view space, const Style& style)
    {
        ensureLine();
        // Only wrapping drops leading spaces. Those at the start of the text or after an explicit
        // break are kept as indentation.
        if (afterWrap_) return; // a wrapped line starts with its first letter
        const float w = widthOf(space, style.fontSize);
        if (!fits(w) && x_ > 0) {
            wrap(); // the space is where the line breaks
            return;
        }
        addText(space, w, style, false);
    }

    void placeUnbreakable(std::string_view ch, const Style& style)
    {
        const float w = widthOf(ch, style.fontSize);
        ensureLine();
        // The test of x_ lets a character wider than the wrap width stand alone on its line;
        // without it an empty line would come first.
        if (!fits(w) && x_ > 0) wrap();
        addText(ch, w, style, true);
    }

    void placeWord(std::string_view word, const Style& style)
    {
        ensureLine();
        float w = widthOf(word, style.fontSize);
        // With a width of 100 and the pen at 60, a word of 50 moves to the next line whole. One of
        // 130 moves too, still does not fit, and is split from there.
        if (!fits(w) && x_ > 0) wrap();
        if (fits(w)) {
            addText(word, w, style, true);
            return;
        }
        // Wider than a whole line: break it between letters.
        for (size_t i = 0; i < word.size();) {
            char32_t cp = 0;
            const size_t n = charAt(word, i, cp);
            placeUnbreakable(word.substr(i, n), style);
            i += n;
        }
    }

    void placeEmoji(const std::string& name, const Style& style)
    {
        // Without a measuring function an emoji takes no room but still gets its run.
        const engine::Size s = measureEmoji_ ? measureEmoji_(name, style.fontSize) : engine::Size();
        const float w = nonNegative(s.width), h = nonNegative(s.height);
        ensureLine();
        if (!fits(w) && x_ > 0) wrap();
        out_.runs.push_back(
            {PieceKind::Emoji, name, engine::Rect(x_, 0, w, h), style.fontSize, style.color, style.link});
        advance(w, h, true);
        mergeInto_ = -1;
    }

    void breakLine(const Style& style)
    {
        ensureLine();
        // A blank line has no runs to give it height, so it takes the text height of the break's
        // own style.
        if (out_.runs.size() == lineStart_) lineHeight_ = std::max(lineHeight_, textHeight(style.fontSize));
        finishLine();
        mergeInto_ = -1;
    }

    // Text of one style joins the run before it on the same line.
    void addText(std::string_view text, float w, const Style& style, bool visible)
    {
        const float h = textHeight(style.fontSize);
        // An index below lineStart_ belongs to a line already finished, so the first text after a
        // wrap opens a new run even within one piece.
        if (mergeInto_ >= 0 && static_cast<size_t>(mergeInto_) >= lineStart_) {
            auto& run = out_.runs[mergeInto_];
            run.text.append(text);
            // Trailing spaces do widen the run's box, though not the line's width in right_.
            run.box.size.width += w;
        } else {
            mergeInto_ = static_cast<int>(out_.runs.size());
            out_.runs.push_back({PieceKind::Text, std::string(text), engine::Rect(x_, 0, w, h),
                                 style.fontSize, style.color, style.link});
        }
        advance(w, h, visible);
    }

    void advance(float w, float h, bool visible)
    {
        x_ += w;
        lineHeight_ = std::max(lineHeight_, h);
        if (visible) {
            right_ = x_; // trailing spaces do not widen the line
            afterWrap_ = false;
        }
    }

    void ensureLine()
    {
        if (open_) return;
        open_ = true;
        x_ = right_ = lineHeight_ = 0;
        lineStart_ = out_.runs.size();
        afterWrap_ = false;
    }

    void wrap()
    {
        finishLine();
        ensureLine();
        // Has to follow ensureLine, which clears the flag for every new line.
        afterWrap_ = true;
    }

    void finishLine()
    {
        for (size_t i = lineStart_; i < out_.runs.size(); ++i) {
            auto& box = out_.runs[i].box;
            // Puts every box on the line's bottom: with top_ 50 and a line height of 30, a run 20
            // high gets y = 50 + 30 - 20 = 60.
            box.origin.y = top_ + lineHeight_ - box.size.height;
        }
        out_.size.width = std::max(out_.size.width, right_);
        top_ += lineHeight_ + o_.lineSpacing;
        ++out_.lineCount;
        open_ = false;
    }

    float widthOf(std::string_view text, float fontSize)
    {
        // The font size is part of the key, as the same text has another width in another size.
        // Each distinct word or character is measured once per layout.
        auto key = std::make_pair(fontSize, std::string(text));
        auto it = widths_.find(key);
        if (it == widths_.end())
            it = widths_.emplace(std::move(key), nonNegative(measure(text, fontSize).width)).first;
        return it->second;
    }

    // Taken from one fixed letter, so all text of a size is equally high whatever characters it
    // holds.
    float textHeight(float fontSize)
    {
        auto it = heights_.find(fontSize);
        if (it == heights_.end())
            it = heights_.emplace(fontSize, nonNegative(measure("X", fontSize).height)).first;
        return it->second;
    }

    engine::Size measure(std::string_view text, float fontSize) const
    {
        return measureText_ ? measureText_(std::string(text), fontSize) : engine::Size();
    }

    const LayoutOptions& o_;
    const MeasureText& measureText_;
    const MeasureEmoji& measureEmoji_;
    TextLayout out_;
    std::map<std::pair<float, std::string>, float> widths_;
    std::map<float, float> heights_;
    bool open_ = false, afterWrap_ = false;
    size_t lineStart_ = 0;
    int mergeInto_ = -1;
    // x_, right_ and lineHeight_ start again with each line; top_ runs through the whole text.
    float x_ = 0, right_ = 0, lineHeight_ = 0, top_ = 0;
};

} // namespace

TextLayout layoutMarkup(const Markup& markup, const LayoutOptions& options, const MeasureText& measureText,
                        const MeasureEmoji& measureEmoji)
{
    return Layouter(options, measureText, measureEmoji).run(markup);
}

} // namespace tolv::html
