#include "engine/render/SdlTexts.h"

#include "engine/base/Log.h"
#include "engine/render/SdlBlend.h"
#include "engine/render/SdlFileReader.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

int toPixels(float units, float pxPerUnit)
{
    return std::max(1, static_cast<int>(std::lround(units * pxPerUnit)));
}

SDL_Color sdlColor(const Color4B& c, bool opaque)
{
    return {c.r, c.g, c.b, opaque ? Uint8(255) : c.a};
}

// Fonts are opened per file, face, size and outline; rendered texts add their own fields.
std::string fontKey(const FontFile& file, int px, int outlinePx)
{
    return file.path + '\n' + std::to_string(file.faceIndex) + (file.bold ? "b" : "") + '\n' +
           std::to_string(px) + '\n' + std::to_string(outlinePx) + '\n';
}

// What an entry holds besides its pixels and its key (twice: list and index): the nodes.
constexpr size_t kEntryOverhead = 128;
constexpr size_t kMostMeasured = 4096;

int wrappedAlign(int hAlign)
{
    return hAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
           : hAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                         : TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, size_t capacityBytes)
    : renderer_(renderer), capacity_(std::max<size_t>(1, capacityBytes))
{
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logError("text: SDL_ttf did not start: ", TTF_GetError());
}

TextCache::~TextCache()
{
    clear();
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

void TextCache::clear()
{
    index_.clear();
    recent_.clear();
    lru_.clear();
    measured_.clear();
    bytes_ = 0;
}

TextCacheStats TextCache::stats() const
{
    return {hits_, misses_, rendered_, lru_.size(), bytes_, capacity_};
}

bool TextCache::endFrame(const std::vector<SDL_Texture*>& drawn)
{
    if (bytes_ <= capacity_) return false;
    auto isDrawn = [&](const Entry& e) { return std::binary_search(drawn.begin(), drawn.end(), e.texture.get()); };
    // What the frame drew without asking (taken from the last frame) is as recent as what it asked for.
    std::list<Entry> recent;
    for (auto it = lru_.begin(); it != lru_.end();) {
        auto next = std::next(it);
        if (isDrawn(*it)) recent.splice(recent.end(), lru_, it);
        it = next;
    }
    lru_.splice(lru_.begin(), recent);
    bool drawnWent = false;
    while (bytes_ > capacity_ && lru_.size() > 1) {
        drawnWent = drawnWent || isDrawn(lru_.back());
        bytes_ -= lru_.back().bytes;
        index_.erase(lru_.back().key);
        lru_.pop_back();
        recent_.clear();
    }
    return drawnWent;
}

TTF_Font* TextCache::font(const FontFile& file, int px, int outlinePx)
{
    if (!ttfReady_ || file.path.empty()) return nullptr;
    // A face per size: a face set to another size loses every glyph it had
    // rasterised and shaped. A few sizes serve nearly every screen, so only the
    // sizes drawn last stay open.
    const std::string key = fontKey(file, px, outlinePx);
    auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const OpenFont& f) { return f.key == key; });
    if (it != fonts_.end()) {
        fonts_.splice(fonts_.begin(), fonts_, it);
        return fonts_.front().font.get();
    }
    FontPtr f;
    // FreeType reads a glyph in many small pieces: through a cache of blocks,
    // not a seek and a read call each, one cache for all the faces of a file.
    auto sibling = std::find_if(fonts_.begin(), fonts_.end(),
                                [&](const OpenFont& o) { return o.reader && o.path == file.path; });
    SDL_RWops* rw = sibling != fonts_.end() ? shareBlockReader(sibling->reader) : nullptr;
    if (!rw) rw = openBlockReader(file.path);
    if (rw) f.reset(TTF_OpenFontIndexRW(rw, 1, px, file.faceIndex));
    if (f) {
        if (file.bold) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
        if (outlinePx > 0) TTF_SetFontOutline(f.get(), outlinePx);
    } else {
        logWarn("text: cannot open font ", file.path, " at ", px, " px: ", TTF_GetError());
    }
    fonts_.push_front(OpenFont{key, file.path, f ? rw : nullptr, std::move(f)});
    if (fonts_.size() > kMostFaces) fonts_.pop_back();
    return fonts_.front().font.get();
}

TextCache::Raster TextCache::rasterFor(const std::string& utf8, const TextStyle& style, float pxPerUnit)
{
    Raster r;
    r.file = FontRegistry::getInstance().lookup(style.font);
    r.px = toPixels(style.size, pxPerUnit);
    r.outlinePx = style.outlineSize > 0 ? toPixels(style.outlineSize, pxPerUnit) : 0;
    r.wrapPx = style.wrapWidth > 0 ? toPixels(style.wrapWidth, pxPerUnit) : 0;
    r.multiline = r.wrapPx > 0 || utf8.find('\n') != std::string::npos;
    return r;
}

SurfacePtr TextCache::render(const std::string& utf8, const TextStyle& style, const Raster& r)
{
    auto layer = [&](TTF_Font* f, SDL_Color c, int wrapPx) -> SurfacePtr {
        if (!f) return nullptr;
        if (!r.multiline) return SurfacePtr(TTF_RenderUTF8_Blended(f, utf8.c_str(), c));
        TTF_SetFontWrappedAlign(f, wrappedAlign(style.hAlign));
        return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), c, static_cast<Uint32>(wrapPx)));
    };
    SurfacePtr text = layer(font(r.file, r.px, 0), sdlColor(style.color, true), r.wrapPx);
    if (!text || r.outlinePx == 0) return text;
    // The outline is the same text drawn fatter underneath, so it grows by the outline on each side.
    SurfacePtr under = layer(font(r.file, r.px, r.outlinePx), sdlColor(style.outlineColor, false),
                             r.wrapPx > 0 ? r.wrapPx + 2 * r.outlinePx : 0);
    if (!under) return text;
    SDL_Rect at{r.outlinePx, r.outlinePx, text->w, text->h};
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text.get(), nullptr, under.get(), &at);
    return under;
}

namespace {

bool sameLook(const TextStyle& a, const TextStyle& b)
{
    const auto rgb = [](const Color4B& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; };
    const auto rgba = [&](const Color4B& c) { return rgb(c) << 8 | c.a; };
    return a.size == b.size && rgb(a.color) == rgb(b.color) && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
           a.outlineSize == b.outlineSize && rgba(a.outlineColor) == rgba(b.outlineColor) &&
           a.wrapWidth == b.wrapWidth && a.font == b.font;
}

} // namespace

uint64_t TextCache::textIdentity(const std::string& utf8, const TextStyle& style)
{
    const Color4B& c = style.color;
    uint64_t key = std::hash<std::string>{}(utf8);
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 0x100000001b3ull; };
    mix(std::hash<std::string>{}(style.font));
    mix(uint64_t(c.r) << 16 | uint64_t(c.g) << 8 | c.b);
    mix(std::hash<float>{}(style.size));
    mix(std::hash<float>{}(style.outlineSize));
    mix(std::hash<float>{}(style.wrapWidth));
    mix(uint64_t(uint32_t(style.hAlign)) << 8 | uint32_t(style.vAlign));
    const Color4B& o = style.outlineColor;
    mix(uint64_t(o.r) << 24 | uint64_t(o.g) << 16 | uint64_t(o.b) << 8 | o.a);
    return key;
}

TextCache::Text TextCache::remembered(size_t key, uint64_t identity, const std::string& utf8, const TextStyle& style,
                                      float pxPerUnit)
{
    if (recent_.size() >= kMostRecent) recent_.clear();
    Recent& r = recent_[key];
    r.utf8 = utf8;
    r.style = style;
    r.pxPerUnit = pxPerUnit;
    r.fonts = FontRegistry::getInstance().generation();
    r.entry = lru_.begin();
    const Entry& e = *r.entry;
    return {e.texture.get(), e.width, e.height, identity};
}

TextCache::Text TextCache::get(const std::string& utf8, const TextStyle& style, float pxPerUnit)
{
    if (utf8.empty() || !ttfReady_) return {};
    // The identity already stands for everything of the style the look depends on.
    const uint64_t identity = textIdentity(utf8, style);
    const size_t recentAt = (identity ^ std::hash<float>{}(pxPerUnit)) * 0x100000001b3ull;
    if (auto it = recent_.find(recentAt); it != recent_.end()) {
        const Recent& r = it->second;
        if (r.pxPerUnit == pxPerUnit && r.fonts == FontRegistry::getInstance().generation() && r.utf8 == utf8 &&
            sameLook(r.style, style)) {
            ++hits_;
            lru_.splice(lru_.begin(), lru_, r.entry);
            const Entry& e = *r.entry;
            return {e.texture.get(), e.width, e.height, identity};
        }
    }
    const Raster r = rasterFor(utf8, style, pxPerUnit);
    if (r.file.path.empty()) return {};
    // Alpha stays out of the key: fades then reuse one texture.
    const Color4B& c = style.color;
    const Color4B o = r.outlinePx ? style.outlineColor : Color4B(0, 0, 0, 0);
    std::string key = fontKey(r.file, r.px, r.outlinePx) + std::to_string(r.wrapPx) + '\n' +
                      std::to_string(r.multiline ? style.hAlign : 0) + '\n';
    for (uint8_t byte : {c.r, c.g, c.b, o.r, o.g, o.b, o.a}) key += char(byte);
    key += utf8;
    if (auto it = index_.find(key); it != index_.end()) {
        ++hits_;
        lru_.splice(lru_.begin(), lru_, it->second);
        return remembered(recentAt, identity, utf8, style, pxPerUnit);
    }
    ++misses_;
    Entry e;
    e.key = std::move(key);
    if (SurfacePtr s = render(utf8, style, r)) {
        e.texture.reset(createTexture(renderer_, s.get()));
        e.width = s->w;
        e.height = s->h;
    }
    if (e.texture) {
        ++rendered_;
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    } else {
        // Kept as a failure so that it is not retried every frame.
        logWarn("text: cannot draw a text of ", utf8.size(), " bytes: ", TTF_GetError());
        e.width = e.height = 0;
    }
    // Textures are 32-bit whatever the surface was.
    e.bytes = size_t(e.width) * size_t(e.height) * 4 + 2 * e.key.size() + kEntryOverhead;
    bytes_ += e.bytes;
    lru_.push_front(std::move(e));
    index_[lru_.front().key] = lru_.begin();
    return remembered(recentAt, identity, utf8, style, pxPerUnit);
}

std::optional<Size> TextCache::measure(const std::string& utf8, const TextStyle& style, float pxPerUnit)
{
    const Raster r = rasterFor(utf8, style, pxPerUnit);
    TTF_Font* f = font(r.file, r.px, 0);
    if (!f) return std::nullopt;
    if (utf8.empty() || (!r.multiline && r.outlinePx == 0)) {
        std::string key = fontKey(r.file, r.px, 0) + '\n' + utf8;
        if (auto it = measured_.find(key); it != measured_.end()) return it->second;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return std::nullopt;
        if (measured_.size() >= kMostMeasured) measured_.clear();
        return measured_.emplace(std::move(key), Size(float(w), float(h))).first->second;
    }
    // Wrapped and outlined texts are measured by drawing them; the draw that follows reuses it.
    Text t = get(utf8, style, pxPerUnit);
    if (!t.texture) return std::nullopt;
    return Size(float(t.width), float(t.height));
}

} // namespace engine::sdl
