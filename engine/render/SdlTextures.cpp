#include "engine/render/SdlTextures.h"

#include "engine/base/Log.h"
#include "engine/render/SdlBlend.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolve, size_t capacityBytes)
    : renderer_(renderer), resolve_(std::move(resolve)), capacity_(capacityBytes)
{}

const std::string& TextureCache::resolve(const std::string& name)
{
    if (auto it = paths_.find(name); it != paths_.end()) return it->second;
    std::string path;
    std::error_code ec;
    if (std::filesystem::path(name).is_absolute() || !resolve_)
        path = std::filesystem::is_regular_file(name, ec) ? name : std::string();
    else
        path = resolve_(name);
    // The renderer logs the missing picture once by the name it is drawn under.
    if (path.empty()) logDebug("image: no file for \"", name, "\"");
    return paths_.emplace(name, std::move(path)).first->second;
}

namespace {

// Whether every pixel is fully opaque: such a picture hides what it is drawn over.
bool isOpaque(SDL_Surface* s)
{
    if (!s->format->Amask && !s->format->palette) return true;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0) return false;
    bool opaque = true;
    for (int y = 0; opaque && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(argb.get());
    return opaque;
}

} // namespace

bool TextureCache::finish(Entry& e, SDL_Surface* surface, const std::string& what)
{
    e.normal.reset(createTexture(renderer_, surface));
    if (!e.normal) {
        logWarn("image: cannot make a texture of \"", what, "\": ", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(e.normal.get(), SDL_BLENDMODE_BLEND);
    e.width = surface->w;
    e.height = surface->h;
    e.opaque = isOpaque(surface);
    bytes_ += e.bytes();
    return true;
}

TextureCache::Entry* TextureCache::load(const std::string& path, const Rect& region)
{
    if (auto it = byPath_.find(path); it != byPath_.end()) return &it->second; // the whole file serves any region
    const bool part = region.size.width > 0 && region.size.height > 0;
    auto sheet = sheets_.find(path);
    if (part && sheet != sheets_.end()) {
        Sheet& s = sheet->second;
        const int x = std::clamp(int(std::floor(region.getMinX())), 0, s.width);
        const int y = std::clamp(int(std::floor(region.getMinY())), 0, s.height);
        const int x1 = std::clamp(int(std::ceil(region.getMaxX())), x, s.width);
        const int y1 = std::clamp(int(std::ceil(region.getMaxY())), y, s.height);
        return loadPart(path, s, x, y, x1 - x, y1 - y);
    }
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        logWarn("image: cannot read \"", path, "\": ", IMG_GetError());
        return &byPath_[path];
    }
    const long long pixels = (long long)surface->w * surface->h;
    if (part && sheet == sheets_.end() && pixels >= kSheetPixels &&
        (long long)(region.size.width * region.size.height) * 4 <= pixels) {
        SurfacePtr argb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (argb) {
            Sheet& s = sheets_[path];
            s.width = argb->w;
            s.height = argb->h;
            s.pixels = std::move(argb);
            return load(path, region);
        }
    }
    Entry& e = byPath_[path];
    finish(e, surface.get(), path);
    return &e;
}

SDL_Surface* TextureCache::sheetPixels(const std::string& path, Sheet& sheet)
{
    if (!sheet.pixels) {
        SurfacePtr surface(IMG_Load(path.c_str()));
        if (surface) sheet.pixels.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!sheet.pixels) logWarn("image: cannot read \"", path, "\" again: ", IMG_GetError());
    }
    sheet.lastCut = frame_;
    return sheet.pixels.get();
}

namespace {

// A copy of a region of an ARGB surface, alpha and all.
SurfacePtr cut(SDL_Surface* from, int x, int y, int w, int h)
{
    SurfacePtr part(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!part || SDL_LockSurface(from) != 0) return nullptr;
    for (int row = 0; row < h; ++row)
        std::memcpy(static_cast<Uint8*>(part->pixels) + row * part->pitch,
                    static_cast<const Uint8*>(from->pixels) + (y + row) * from->pitch + x * 4, size_t(w) * 4);
    SDL_UnlockSurface(from);
    return part;
}

} // namespace

TextureCache::Entry* TextureCache::loadPart(const std::string& path, Sheet& sheet, int x, int y, int w, int h)
{
    const std::string key = path + "#" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) +
                            "," + std::to_string(h);
    if (auto it = byPath_.find(key); it != byPath_.end()) return &it->second;
    Entry& e = byPath_[key];
    e.sheet = path;
    e.partX = x;
    e.partY = y;
    SDL_Surface* pixels = w > 0 && h > 0 ? sheetPixels(path, sheet) : nullptr;
    SurfacePtr part = pixels ? cut(pixels, x, y, w, h) : nullptr;
    if (part && finish(e, part.get(), key)) ++sheet.parts;
    return &e;
}

TexturePtr TextureCache::makeGrey(const Entry& e, const std::string& path)
{
    SurfacePtr s;
    if (e.sheet.empty()) {
        SurfacePtr loaded(IMG_Load(path.c_str()));
        if (loaded) s.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    } else if (auto sheet = sheets_.find(e.sheet); sheet != sheets_.end()) {
        if (SDL_Surface* pixels = sheetPixels(e.sheet, sheet->second))
            s = cut(pixels, e.partX, e.partY, e.width, e.height);
    }
    if (!s || SDL_LockSurface(s.get()) != 0) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8; // perceived brightness
            row[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(s.get());
    TexturePtr t(createTexture(renderer_, s.get()));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

TextureCache::Texture TextureCache::get(const std::string& name, const Rect& region, bool grey)
{
    const std::string& path = resolve(name);
    if (path.empty()) return {};
    Entry* e = load(path, region);
    e->lastUse = frame_;
    if (!e->normal) return {};
    if (grey && !e->grey && !e->greyFailed) {
        e->grey = makeGrey(*e, path);
        e->greyFailed = !e->grey;
        if (e->grey) bytes_ += size_t(e->width) * size_t(e->height) * 4;
    }
    SDL_Texture* t = grey && e->grey ? e->grey.get() : e->normal.get();
    Texture out{t, e->width, e->height, e->opaque, e->partX, e->partY, e->width, e->height};
    if (!e->sheet.empty())
        if (auto sheet = sheets_.find(e->sheet); sheet != sheets_.end()) {
            out.width = sheet->second.width;
            out.height = sheet->second.height;
        }
    return out;
}

bool TextureCache::holds(const std::string& name) const
{
    auto p = paths_.find(name);
    if (p == paths_.end()) return false;
    if (auto e = byPath_.find(p->second); e != byPath_.end() && e->second.normal) return true;
    auto sheet = sheets_.find(p->second);
    return sheet != sheets_.end() && sheet->second.parts > 0;
}

void TextureCache::screenReplaced()
{
    replacedAt_ = frame_;
}

void TextureCache::endFrame()
{
    // The first frame of a new screen has drawn what it shows; what the old one
    // showed and this one does not goes now, whatever the bound.
    const bool purge = replacedAt_ != 0;
    const size_t before = bytes_;
    if (purge || bytes_ > capacity_) evict(purge);
    for (auto& [path, sheet] : sheets_)
        if (sheet.pixels && (purge || sheet.lastCut + kSheetKeepFrames < frame_)) sheet.pixels.reset();
    if (purge) {
        replacedAt_ = 0;
        logInfo("image: ", (before - bytes_) >> 10, " KiB of the last screen's pictures released, ", bytes_ >> 10,
                " KiB held");
    }
    ++frame_;
}

void TextureCache::evict(bool oldScreenToo)
{
    std::vector<std::unordered_map<std::string, Entry>::iterator> old;
    for (auto it = byPath_.begin(); it != byPath_.end(); ++it)
        if (it->second.normal && it->second.lastUse < frame_) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    for (auto it : old) {
        const bool leftTheScreen = oldScreenToo && it->second.lastUse < replacedAt_;
        if (!leftTheScreen && bytes_ <= capacity_) break;
        drop(it);
    }
}

void TextureCache::drop(std::unordered_map<std::string, Entry>::iterator it)
{
    if (!it->second.sheet.empty() && it->second.normal)
        if (auto sheet = sheets_.find(it->second.sheet); sheet != sheets_.end() && sheet->second.parts > 0)
            --sheet->second.parts;
    bytes_ -= it->second.bytes();
    byPath_.erase(it);
}

void TextureCache::clear()
{
    byPath_.clear();
    sheets_.clear();
    paths_.clear();
    bytes_ = 0;
}

} // namespace engine::sdl
