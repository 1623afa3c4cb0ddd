#pragma once
// Image files loaded once per resolved path, with a greyscale copy made on
// first use. A file that cannot be found or read is remembered as such, so a
// missing image costs one log line, not one per frame. The decoded pixels are
// bounded in bytes: past the bound, the pictures drawn least recently go first,
// never one drawn in the frame under way.
#include "engine/render/SdlHandles.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine::sdl {

class TextureCache {
public:
    using Resolver = std::function<std::string(const std::string&)>;

    TextureCache(SDL_Renderer* renderer, Resolver resolve, size_t capacityBytes);

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false; // no pixel lets what is beneath show
    };
    // An empty texture when the image is missing or unreadable.
    Texture get(const std::string& name, bool grey);
    // Decodes the picture now, so that the frame that first shows it only draws.
    void prepare(const std::string& name, bool grey) { get(name, grey); }
    // A frame was finished: trims to the bound and, after a screen was replaced,
    // drops what that frame and the pictures prepared since the switch did not use.
    void endFrame();
    // The screen was replaced: the old screen's pictures go once the next frame is drawn.
    void screenReplaced();
    void clear();

    size_t bytes() const { return bytes_; }
    size_t capacity() const { return capacity_; }
    size_t entries() const { return byPath_.size(); }
    // Whether the picture of that name is decoded and held now.
    bool holds(const std::string& name) const;

private:
    struct Entry {
        TexturePtr normal, grey;
        int width = 0, height = 0;
        bool greyFailed = false;
        bool opaque = false;
        uint64_t lastUse = 0; // the frame that last drew it (or prepared it)
        size_t bytes() const { return size_t(width) * size_t(height) * 4 * ((normal ? 1 : 0) + (grey ? 1 : 0)); }
    };
    const std::string& resolve(const std::string& name);
    Entry* load(const std::string& path);
    TexturePtr makeGrey(const std::string& path);

    void evict(bool oldScreenToo);

    SDL_Renderer* renderer_;
    Resolver resolve_;
    size_t capacity_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;       // the frame being drawn
    uint64_t replacedAt_ = 0;  // the first frame of a new screen, until it is finished; 0 = none
    std::unordered_map<std::string, std::string> paths_; // name -> full path, "" = missing
    std::unordered_map<std::string, Entry> byPath_;      // an entry without texture = unreadable
};

} // namespace engine::sdl
