#pragma once
// Image files loaded once per resolved path, with a greyscale copy made on
// first use. A file that cannot be found or read is remembered as such, so a
// missing image costs one log line, not one per frame. The decoded pixels are
// bounded in bytes: past the bound, the pictures drawn least recently go first,
// never one drawn in the frame under way.
// A large sheet first asked for by a small region of it is kept as the regions
// drawn from it, each its own texture: a screen showing a few icons of a big
// atlas holds those icons, not the atlas.
#include "engine/base/Types.h"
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
        int width = 0, height = 0; // of the whole file
        bool opaque = false;       // no pixel of `texture` lets what is beneath show
        // The part of the file that `texture` holds (all of it unless cut from a sheet).
        int partX = 0, partY = 0, partW = 0, partH = 0;
    };
    // An empty texture when the image is missing or unreadable. `region` (in the
    // file's pixels, empty = the whole file) is the part about to be drawn.
    Texture get(const std::string& name, const Rect& region, bool grey);
    // Decodes the picture now, so that the frame that first shows it only draws.
    void prepare(const std::string& name, const Rect& region, bool grey) { get(name, region, grey); }
    // A frame was finished: trims to the bound and, after a screen was replaced,
    // drops what that frame and the pictures prepared since the switch did not use.
    void endFrame();
    // The screen was replaced: the old screen's pictures go once the next frame is drawn.
    void screenReplaced();
    void clear();

    size_t bytes() const { return bytes_; }
    size_t capacity() const { return capacity_; }
    size_t entries() const { return byPath_.size(); }
    // Whether the picture of that name (or a part of it) is decoded and held now.
    bool holds(const std::string& name) const;

    // A file at least this many pixels, asked for by a region at most a quarter of
    // it, is kept as regions.
    static constexpr int kSheetPixels = 512 * 512;
    // A sheet's decoded pixels stay for this many frames after the last region cut
    // from them, so that a panel being built decodes its atlas once.
    static constexpr uint64_t kSheetKeepFrames = 30;

private:
    struct Entry {
        TexturePtr normal, grey;
        int width = 0, height = 0; // of the texture
        bool greyFailed = false;
        bool opaque = false;
        uint64_t lastUse = 0; // the frame that last drew it (or prepared it)
        std::string sheet;    // the file it was cut from; "" for a whole file
        int partX = 0, partY = 0;
        size_t bytes() const { return size_t(width) * size_t(height) * 4 * ((normal ? 1 : 0) + (grey ? 1 : 0)); }
    };
    // A file kept as regions.
    struct Sheet {
        int width = 0, height = 0;
        SurfacePtr pixels;     // decoded, while regions are being cut
        uint64_t lastCut = 0;
        size_t parts = 0;      // regions held
    };
    const std::string& resolve(const std::string& name);
    Entry* load(const std::string& path, const Rect& region);
    Entry* loadPart(const std::string& path, Sheet& sheet, int x, int y, int w, int h);
    SDL_Surface* sheetPixels(const std::string& path, Sheet& sheet);
    bool finish(Entry& e, SDL_Surface* surface, const std::string& path);
    TexturePtr makeGrey(const Entry& e, const std::string& path);
    void drop(std::unordered_map<std::string, Entry>::iterator it);

    void evict(bool oldScreenToo);

    SDL_Renderer* renderer_;
    Resolver resolve_;
    size_t capacity_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;       // the frame being drawn
    uint64_t replacedAt_ = 0;  // the first frame of a new screen, until it is finished; 0 = none
    std::unordered_map<std::string, std::string> paths_; // name -> full path, "" = missing
    std::unordered_map<std::string, Entry> byPath_;      // an entry without texture = unreadable
    std::unordered_map<std::string, Sheet> sheets_;      // by path
};

} // namespace engine::sdl
