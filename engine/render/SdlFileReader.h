#pragma once
// A file read through SDL_RWops by position, with a small cache of blocks: a font
// is read glyph by glyph in small pieces, which through stdio cost a seek and a
// read call each. Mapping the file instead would keep every page touched resident.
#include <SDL.h>
#include <string>

namespace engine::sdl {

// Null when the file cannot be opened (SDL_GetError says why). SDL_RWclose closes it.
SDL_RWops* openBlockReader(const std::string& path);

} // namespace engine::sdl
