#include "engine/render/SdlTextures.h"

#include "engine/base/Log.h"

#include <SDL_image.h>
#include <filesystem>

namespace engine::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolve)
    : renderer_(renderer), resolve_(std::move(resolve))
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
    if (!e->normal) return {};
    if (grey && !e->grey && !e->greyFailed) {
        e->grey = makeGrey(path);
        e->greyFailed = !e->grey;
    }
    SDL_Texture* t = grey && e->grey ? e->grey.get() : e->normal.get();
    return {t, e->width, e->height};
}

void TextureCache::clear()
{
    byPath_.clear();
    paths_.clear();
}

} // namespace engine::sdl
