#include "engine/render/SdlTextures.h"

#include "engine/base/Log.h"

#include <SDL_image.h>
#include <algorithm>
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

TextureCache::Entry* TextureCache::load(const std::string& path)
{
    if (auto it = byPath_.find(path); it != byPath_.end()) return &it->second;
    Entry& e = byPath_[path];
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        logWarn("image: cannot read \"", path, "\": ", IMG_GetError());
        return &e;
    }
    e.normal.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!e.normal) {
        logWarn("image: cannot make a texture of \"", path, "\": ", SDL_GetError());
        return &e;
    }
    SDL_SetTextureBlendMode(e.normal.get(), SDL_BLENDMODE_BLEND);
    e.width = surface->w;
    e.height = surface->h;
    e.opaque = isOpaque(surface.get());
    bytes_ += e.bytes();
    return &e;
}

TexturePtr TextureCache::makeGrey(const std::string& path)
{
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    SurfacePtr s(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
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
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

TextureCache::Texture TextureCache::get(const std::string& name, bool grey)
{
    const std::string& path = resolve(name);
    if (path.empty()) return {};
    Entry* e = load(path);
    e->lastUse = frame_;
    if (!e->normal) return {};
    if (grey && !e->grey && !e->greyFailed) {
        e->grey = makeGrey(path);
        e->greyFailed = !e->grey;
        if (e->grey) bytes_ += size_t(e->width) * size_t(e->height) * 4;
    }
    SDL_Texture* t = grey && e->grey ? e->grey.get() : e->normal.get();
    return {t, e->width, e->height, e->opaque};
}

bool TextureCache::holds(const std::string& name) const
{
    auto p = paths_.find(name);
    if (p == paths_.end()) return false;
    auto e = byPath_.find(p->second);
    return e != byPath_.end() && e->second.normal;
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
        bytes_ -= it->second.bytes();
        byPath_.erase(it);
    }
}

void TextureCache::clear()
{
    byPath_.clear();
    paths_.clear();
    bytes_ = 0;
}

} // namespace engine::sdl
