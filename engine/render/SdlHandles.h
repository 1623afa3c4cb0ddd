/*
 * Ties SDL and SDL_ttf objects to unique_ptr through one stateless deleter whose overloads pick
 * the matching release call.
 */
#pragma once
// Owning handles for SDL objects, for the SDL backend's own files.
#include <SDL.h>
#include <SDL_ttf.h>
#include <memory>

namespace engine::sdl {

// SDL_DestroyRenderer also frees the renderer's textures, so a TexturePtr must be released before
// the RendererPtr it came from.
struct Deleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, Deleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Deleter>;
using WindowPtr = std::unique_ptr<SDL_Window, Deleter>;
using FontPtr = std::unique_ptr<TTF_Font, Deleter>;

} // namespace engine::sdl
