#pragma once
// Image files loaded once per resolved path, with a greyscale copy made on
// first use. A file that cannot be found or read is remembered as such, so a
// missing image costs one log line, not one per frame. The decoded pixels are
// bounded in bytes: past the bound, the pictures drawn least recently go first,
// never one drawn in the frame under way.
// A large sheet first asked for by a small region of it is kept as the regions
// drawn from it, each its own texture: a screen showing a few icons of a big
// atlas holds those icons, not the atlas. Regions prepared ahead are cut as the
// file's rows are decoded, and those that went are cut again together.
#include "engine/base/Types.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/SdlHandles.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

class TextureCache {
public:
    using Resolver = std::function<std::string(const std::string&)>;

    // `decodeWorkers` threads decode prepared pictures ahead; none: each is decoded when asked for.
    TextureCache(SDL_Renderer* renderer, Resolver resolve, size_t capacityBytes, unsigned decodeWorkers = 0);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // of the whole file
        // No pixel of `texture` this far in from its sides lets what is beneath show
        // (0: the whole texture is opaque).
        int opaqueInset = kOpaqueNowhere;
        // The part of the file that `texture` holds (all of it unless cut from a sheet).
        int partX = 0, partY = 0, partW = 0, partH = 0;
        size_t nameHash = 0; // std::hash of the name it was asked for by
    };
    // An empty texture when the image is missing or unreadable. `region` (in the
    // file's pixels, empty = the whole file) is the part about to be drawn.
    Texture get(const std::string& name, const Rect& region, bool grey);
    // The picture is about to be drawn: its decoding starts now, on a worker when
    // there are any, so that the frame that first shows it only draws. get() waits
    // for a picture still being decoded.
    void prepare(const std::string& name, const Rect& region, bool grey);
    // A frame was finished: takes in the pictures decoded meanwhile, trims to the
    // bound and, after a screen was replaced, drops what that frame and the
    // pictures prepared since the switch did not use.
    // `drawn` (sorted): the textures the frame drew, asked for or not; like those asked for, they stay.
    void endFrame(const std::vector<SDL_Texture*>& drawn = {});
    // The screen was replaced: the old screen's pictures go once the next frame is drawn.
    void screenReplaced();
    // The game rests: the sheets' decoded pixels go, to be decoded again if a part is asked for.
    void releaseUnused();
    void clear();

    // The textures' pixels.
    size_t bytes() const { return bytes_; }
    // The sheets' decoded pixels, kept while their parts are being cut; bounded with the textures.
    size_t sheetBytes() const { return sheetBytes_; }
    size_t capacity() const { return capacity_; }
    size_t entries() const { return byPath_.size(); }
    // Whether the picture of that name (or a part of it) is decoded and held now.
    bool holds(const std::string& name) const;

    // A file at least this many pixels, asked for by a region at most a quarter of
    // it, is kept as regions.
    static constexpr int kSheetPixels = 512 * 512;
    // A sheet's decoded pixels stay for this many frames after the last region cut
    // from them, so that a panel being built decodes its atlas once; they go first
    // when the cache is over its bound.
    static constexpr uint64_t kSheetKeepFrames = 30;

private:
    struct Entry {
        TexturePtr normal, grey;
        int width = 0, height = 0; // of the texture
        bool greyFailed = false;
        int opaqueInset = kOpaqueNowhere;
        uint64_t lastUse = 0; // the frame that last drew it (or prepared it)
        std::string sheet;    // the file it was cut from; "" for a whole file
        int partX = 0, partY = 0;
        size_t bytes() const { return size_t(width) * size_t(height) * 4 * ((normal ? 1 : 0) + (grey ? 1 : 0)); }
    };
    // A file kept as regions.
    struct Sheet {
        int width = 0, height = 0;
        Pixels pixels;         // decoded (ARGB8888, no padding), while regions are being cut
        uint64_t lastCut = 0;
        size_t parts = 0;      // regions held
        // The regions this screen cut from it, held or not: those that went are
        // cut again together, from one reading of the file.
        std::vector<SDL_Rect> cut;
    };
    static constexpr size_t kMostKnownParts = 256;
    const std::string& resolve(const std::string& name);
    // The picture decoded ahead (its parts taken in when it was cut), or decoded now.
    DecodedPicture decoded(const std::string& path);
    void takeParts(const std::string& path, DecodedPicture& picture);
    static void remember(Sheet& sheet, const SDL_Rect& part);
    // Cuts `wanted` from the file here, and with it the regions of the sheet this
    // screen cut before and lost, the whole file never held.
    void cutAgain(const std::string& path, Sheet& sheet, const SDL_Rect& wanted);
    // The file's pixels a region covers, not yet clipped to the file.
    static SDL_Rect askedPixels(const Rect& region);
    bool sheetServes(const std::string& path, const Rect& region) const;
    static std::string partKey(const std::string& path, int x, int y, int w, int h);
    // The whole pixels a region of the sheet covers, within the sheet.
    static SDL_Rect pixelsOf(const Sheet& sheet, const Rect& region);
    // Makes textures of the pictures decoded ahead that are done, then waits for the
    // oldest until at most `keepAtMost` are still decoding.
    void finishDecoded(size_t keepAtMost);
    Entry* load(const std::string& path, const Rect& region);
    Entry* loadPart(const std::string& path, Sheet& sheet, int x, int y, int w, int h);
    // The part cut before from the sheet that holds all of `part`; else `part`.
    static SDL_Rect cutAround(const Sheet& sheet, const SDL_Rect& part);
    const Uint32* sheetPixels(const std::string& path, Sheet& sheet);
    void keepSheetPixels(Sheet& sheet, Pixels pixels);
    // Decoded pixels no longer wanted: given back on a worker when there are any, else here.
    void letGo(Pixels pixels);
    void letGo(DecodedPicture picture);
    // Keeps a whole decoding as the sheet's pixels when it is the sheet's size.
    bool keepWhole(Sheet& sheet, DecodedPicture& picture);
    // Drops the decoded pixels of the sheets `drop` picks.
    void dropSheetPixels(const std::function<bool(const Sheet&)>& drop);
    // Writes a picture's ARGB8888 pixels, `pitch` bytes a row.
    using Fill = std::function<bool(void* pixels, int pitch)>;
    // `opaqueInset` when known, else found from the pixels.
    bool finish(Entry& e, int width, int height, const Fill& fill, const std::string& what,
                std::optional<int> opaqueInset = std::nullopt);
    TexturePtr makeGrey(const Entry& e, const std::string& path);
    // `forget`: the part left with its screen; not to be cut again with the others.
    void drop(std::unordered_map<std::string, Entry>::iterator it, bool forget = false);

    // Whether the last frame finished drew it (asked for or from its record).
    bool lastDrew(const Entry& e) const;
    // The entries with a texture that `mayGo` lets go, the least recently used first.
    std::vector<std::unordered_map<std::string, Entry>::iterator> oldestFirst(const std::function<bool(Entry&)>& mayGo);
    void evict(bool oldScreenToo);
    // Before a texture of `incoming` bytes is made past the bound: the sheets' pixels and
    // the textures neither this frame nor the last one drew go, the oldest first.
    void makeRoom(size_t incoming);

    SDL_Renderer* renderer_;
    Resolver resolve_;
    size_t capacity_;
    size_t bytes_ = 0;
    size_t sheetBytes_ = 0;
    uint64_t frame_ = 1;       // the frame being drawn
    uint64_t replacedAt_ = 0;  // the first frame of a new screen, until it is finished; 0 = none
    uint64_t roomlessAt_ = 0;  // a frame in which nothing more could go to make room
    std::vector<SDL_Texture*> lastDrawn_; // what the last frame drew, sorted
    std::unordered_map<std::string, std::string> paths_; // name -> full path, "" = missing
    std::unordered_map<std::string, Entry> byPath_;      // an entry without texture = unreadable
    std::unordered_map<std::string, Sheet> sheets_;      // by path
    // What was drawn lately, by a hash of the name and region asked for: found again
    // without resolving the name or spelling a part's key. Entries and sheets keep
    // their addresses until they go; this is emptied whenever one goes.
    struct Recent {
        std::string name;
        Rect region;
        size_t nameHash = 0;
        Entry* entry = nullptr;
        const Sheet* sheet = nullptr; // the file it was cut from, if any
    };
    static constexpr size_t kMostRecent = 4096;
    std::unordered_map<size_t, Recent> recent_;
    // Decoding ahead, by path, with the regions asked for meanwhile. A sheet is cut
    // as it is decoded; the parts asked for once its rows went past take another pass.
    struct Pending {
        struct Pass {
            std::future<DecodedPicture> picture;
            std::shared_ptr<PartsOrder> order;
        };
        std::vector<Pass> passes;
        std::vector<Rect> regions;
        uint64_t asked = 0; // the order it was first asked for in
    };
    uint64_t asked_ = 0;
    static constexpr size_t kMostRegionsAhead = 64;
    static constexpr size_t kMostPasses = 4;
    static constexpr size_t kMostPending = 16;
    std::unordered_map<std::string, Pending> pending_;
    std::unique_ptr<PictureDecoder> decoder_; // last: its workers stop before what they fill goes
};

} // namespace engine::sdl
