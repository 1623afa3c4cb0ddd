#pragma once
// Copies of a picture that fades, is tinted or is stretched, drawn into a frame held
// in memory. SDL's software renderer sends those through its generic per-pixel
// blitter, many times slower than a plain blended copy; this one blends four
// pixels at a time in the one pixel format the caches use.
#include <SDL.h>
#include <functional>

namespace engine::sdl {

// A texture of `argb` (ARGB8888) that blendCopy can read: on a software renderer a
// streaming one, whose pixels it keeps in memory; elsewhere an ordinary one.
SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* argb);
// The same, of `width` × `height`, its ARGB8888 pixels written by `fill` where the
// texture keeps them when it can; none when `fill` fails.
SDL_Texture* createTexture(SDL_Renderer* renderer, int width, int height,
                           const std::function<bool(void* pixels, int pitch)>& fill);

// Calls `read` with the pixels of a texture that createTexture made on `renderer`,
// when a software one keeps them. False, having called nothing, elsewhere.
bool readTexture(SDL_Renderer* renderer, SDL_Texture* texture, const std::function<void(const void* pixels, int pitch)>& read);

// Draws `src` of `texture` stretched to `dst` (nearest pixel), blended over `target`
// within `clip` (all of it when null), its colour and alpha multiplied by `mod`.
// False, having drawn nothing, when the texture or the target is not one it reads.
bool blendCopy(SDL_Surface* target, const SDL_Rect* clip, SDL_Texture* texture, const SDL_Rect& src,
               const SDL_Rect& dst, SDL_Color mod);

// Fills `rect` with `color` (not premultiplied) blended over `target` within `clip`
// (all of it when null). SDL's software renderer blends a filled triangle through a
// scratch surface of its size, a whole frame's for a screen-wide mask.
// False, having drawn nothing, when the target is not one it writes.
bool blendFill(SDL_Surface* target, const SDL_Rect* clip, const SDL_Rect& rect, SDL_Color color);

} // namespace engine::sdl
