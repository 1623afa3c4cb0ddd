#pragma once
// Texts rasterised with SDL2_ttf through the font registry, kept in a
// least-recently-used cache bounded by the bytes of its textures, so that a
// screen full of labels renders each of them once.
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlRenderer.h"

#include <list>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine::sdl {

class TextCache {
public:
    // `capacityBytes` bounds the textures' pixels plus a little per entry; the text
    // drawn last is always kept, even when it alone is larger.
    TextCache(SDL_Renderer* renderer, size_t capacityBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // pixels
        uint64_t identity = 0;     // the same for the same text drawn alike (textIdentity)
    };
    // Stands for the text and every part of its style that changes its look.
    static uint64_t textIdentity(const std::string& utf8, const TextStyle& style);
    // `pxPerUnit` turns the style's design sizes into pixels. The text is drawn in
    // the style's colour at full alpha: callers apply the alpha when drawing.
    // Empty when there is nothing to draw or no font.
    Text get(const std::string& utf8, const TextStyle& style, float pxPerUnit);
    // Size in pixels as get() would draw it; none when no font can be opened.
    std::optional<Size> measure(const std::string& utf8, const TextStyle& style, float pxPerUnit);

    // Trims to the bound once the frame is drawn: until then its commands hold the
    // textures they were handed. `drawn` (sorted): the textures the frame drew,
    // recently used whether asked for or not. True when one of them went.
    bool endFrame(const std::vector<SDL_Texture*>& drawn = {});
    size_t size() const { return lru_.size(); }
    TextCacheStats stats() const;
    void clear();

private:
    struct Raster {
        FontFile file;
        int px = 0, outlinePx = 0, wrapPx = 0;
        bool multiline = false;
    };
    Raster rasterFor(const std::string& utf8, const TextStyle& style, float pxPerUnit);
    TTF_Font* font(const FontFile& file, int px, int outlinePx);
    SurfacePtr render(const std::string& utf8, const TextStyle& style, const Raster& r);

    SDL_Renderer* renderer_;
    size_t capacity_;
    size_t bytes_ = 0;
    uint64_t hits_ = 0, misses_ = 0, rendered_ = 0;
    bool ttfReady_ = false;
    struct OpenFont {
        std::string key, path;
        SDL_RWops* reader = nullptr; // the font's, closed with it
        FontPtr font;                // null: could not be opened
    };
    // Each face holds its own tables and glyphs, about a third of a megabyte for a CJK font.
    // The panels use about ten sizes between them: with fewer faces, nearly every panel's
    // first open would open a face again and load each of its glyphs anew.
    static constexpr size_t kMostFaces = 10;
    std::list<OpenFont> fonts_; // drawn last first
    struct Entry {
        std::string key;
        TexturePtr texture;
        int width = 0, height = 0;
        size_t bytes = 0;
    };
    std::list<Entry> lru_; // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    // What was drawn lately, by a hash of what was asked: found again without
    // looking the font up or spelling the key. Emptied whenever an entry goes.
    struct Recent {
        std::string utf8;
        TextStyle style;
        float pxPerUnit = 0;
        uint64_t fonts = 0; // the font registry's generation
        std::list<Entry>::iterator entry;
    };
    static constexpr size_t kMostRecent = 4096;
    std::unordered_map<size_t, Recent> recent_;
    Text remembered(size_t key, uint64_t identity, const std::string& utf8, const TextStyle& style, float pxPerUnit);
    // Plain one-line texts as measured, by font, size and text: a panel's labels are
    // measured on every layout. Emptied whole when it reaches its bound.
    std::unordered_map<std::string, Size> measured_;
};

} // namespace engine::sdl
