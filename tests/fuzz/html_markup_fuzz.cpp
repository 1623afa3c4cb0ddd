// libFuzzer entry for the rich-text markup: parsing, then laying out at a narrow width.
#include "core/ui/HtmlLayout.h"
#include "core/ui/HtmlMarkup.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Even ids resolve and odd ones come back empty, so the parser meets both known and unknown
// colours; the cast wraps, so id 258 gives red 2.
std::optional<engine::Color3B> fuzzColors(int id)
{
    if (id % 2 == 0) return engine::Color3B(static_cast<uint8_t>(id), 0, 0);
    return std::nullopt;
}

// Width counts bytes, not characters: 4 bytes at size 20 measure 40 wide.
engine::Size measure(const std::string& s, float size)
{
    return {s.size() * size / 2, size};
}
engine::Size emoji(const std::string&, float size)
{
    return {size, size};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tolv::html::Markup markup = tolv::html::parseMarkup(text, fuzzColors);
    for (const auto& piece : markup.pieces) {
        // The cast keeps the comparison signed, so a negative link passes; with two links, index 1
        // passes and 2 traps.
        if (piece.style.link >= static_cast<int>(markup.links.size())) __builtin_trap();
    }
    tolv::html::LayoutOptions options;
    options.wrapWidth = 64;
    const auto layout = tolv::html::layoutMarkup(markup, options, measure, emoji);
    if (layout.size.width < 0 || layout.size.height < 0) __builtin_trap();
    (void)tolv::html::plainText(markup);
    return 0;
}
