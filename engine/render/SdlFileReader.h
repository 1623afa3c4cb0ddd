#pragma once
// A file read through SDL_RWops by position, with a small cache of blocks: a font
// is read glyph by glyph in small pieces, which through stdio cost a seek and a
// read call each. Mapping the file instead would keep every page touched resident.
#include <SDL.h>
#include <string>

namespace engine::sdl {

// Null when the file cannot be opened (SDL_GetError says why). SDL_RWclose closes it.
SDL_RWops* openBlockReader(const std::string& path);
// Another reader of the same file, at its start, sharing its blocks: the file stays
// open while any of them is. Null when `reader` is not a block reader.
SDL_RWops* shareBlockReader(SDL_RWops* reader);

} // namespace engine::sdl
