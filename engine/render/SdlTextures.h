#pragma once
// Image files loaded once per resolved path, with a greyscale copy made on
// first use. A file that cannot be found or read is remembered as such, so a
// missing image costs one log line, not one per frame.
#include "engine/render/SdlHandles.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine::sdl {

class TextureCache {
public:
    using Resolver = std::function<std::string(const std::string&)>;

    TextureCache(SDL_Renderer* renderer, Resolver resolve);

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // An empty texture when the image is missing or unreadable.
    Texture get(const std::string& name, bool grey);
    void clear();

private:
    struct Entry {
        TexturePtr normal, grey;
        int width = 0, height = 0;
        bool greyFailed = false;
    };
    const std::string& resolve(const std::string& name);
    Entry* load(const std::string& path);
    TexturePtr makeGrey(const std::string& path);

    SDL_Renderer* renderer_;
    Resolver resolve_;
    std::unordered_map<std::string, std::string> paths_; // name -> full path, "" = missing
    std::unordered_map<std::string, Entry> byPath_;      // an entry without texture = unreadable
};

} // namespace engine::sdl
