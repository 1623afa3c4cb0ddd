/*
 * Guesses text extents from character counts alone, so HeadlessRenderer can answer measureText
 * with no font loaded.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Size estimateTextSize(const std::string& s, const TextStyle& style)
{
    // Without a font we estimate: ASCII half an em wide, everything else a full em.
    float lineW = 0, maxW = 0;
    int lines = 1;
    const float em = style.size;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a stray continuation byte counts as one
        // character, so the loop still advances.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        float w = 0;
        if (c == '\n') {
            maxW = std::max(maxW, lineW);
            lineW = 0;
            ++lines;
        } else {
            w = c < 0x80 ? em * 0.5f : em;
        }
        // A character wider than the wrap width stays on an empty line, adding no blank one.
        if (style.wrapWidth > 0 && lineW + w > style.wrapWidth && lineW > 0) {
            maxW = std::max(maxW, lineW);
            lineW = 0;
            ++lines;
        }
        lineW += w;
        i += len;
    }
    maxW = std::max(maxW, lineW);
    // "ab" at size 20 gives 20 by 25.
    return {std::ceil(maxW), std::ceil(lines * em * 1.25f)};
}

Size HeadlessRenderer::measureText(const std::string& utf8, const TextStyle& style)
{
    return estimateTextSize(utf8, style);
}

} // namespace engine
