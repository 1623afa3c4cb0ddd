/*
 * Turns picture names into SDL textures and keeps them within a byte bound. get() answers repeated
 * requests from a hash table; otherwise load() decodes the file whole or, for a small region of a
 * big file, has loadPart() cut a texture of just that region. prepare() starts the decoding early
 * on worker threads, and finishDecoded() or a waiting load() makes textures of the results.
 * Textures are charged to bytes_ and decoded sheet pixels to sheetBytes_, and both are freed by
 * age in frames. endFrame() has to close each frame, since it advances the counter those ages are
 * measured against.
 */
#include "engine/render/SdlTextures.h"

#include "engine/base/Log.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlBlend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, Resolver resolve, size_t capacityBytes, unsigned decodeWorkers)
    : renderer_(renderer), resolve_(std::move(resolve)), capacity_(capacityBytes)
{
    // With no workers decoder_ stays null: prepare() then loads at once through get(), and letGo()
    // frees pixels on the calling thread.
    if (decodeWorkers > 0) decoder_ = std::make_unique<PictureDecoder>(decodeWorkers);
}

TextureCache::~TextureCache() = default;

// The answer is kept per name, "" included, so the disk is asked once until clear(). The returned
// reference stays valid while other names are added, because the map does not move its elements;
// callers hold it across load().
const std::string& TextureCache::resolve(const std::string& name)
{
    if (auto it = paths_.find(name); it != paths_.end()) return it->second;
    std::string path;
    std::error_code ec;
    // An absolute name, or any name when there is no resolver, is taken as the file itself. The
    // error_code overload reports a failed lookup as "not a file" instead of throwing.
    if (std::filesystem::path(name).is_absolute() || !resolve_)
        path = std::filesystem::is_regular_file(name, ec) ? name : std::string();
    else
        path = resolve_(name);
    // The renderer logs the missing picture once by the name it is drawn under.
    if (path.empty()) logDebug("image: no file for \"", name, "\"");
    return paths_.emplace(name, std::move(path)).first->second;
}

namespace {

// Rewrites ARGB8888 pixels in place and leaves alpha as it was. The weights add up to 256, so
// white stays 255 after the shift; opaque red 0xffff0000 gives 255 * 77 >> 8 = 76, hence
// 0xff4c4c4c.
void toGrey(void* pixels, int pitch, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < width; ++x) {
            const Uint32 p = row[x];
            const Uint32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8; // perceived brightness
            row[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
}

// A region of the file asked for: none (empty) means the whole file.
bool whole(const Rect& region)
{
    return region.size.width <= 0 || region.size.height <= 0;
}

// Copies a w by h block starting at pixel (x, y). The source has no padding, so its rows are
// fromWidth pixels apart, while the target's are toPitch bytes apart, which may be more than w *
// 4.
void copyRows(void* to, int toPitch, const Uint32* from, int fromWidth, int x, int y, int w, int h)
{
    for (int row = 0; row < h; ++row)
        std::memcpy(static_cast<Uint8*>(to) + row * toPitch, from + size_t(y + row) * fromWidth + x, size_t(w) * 4);
}

} // namespace

// Expects an entry that has no texture yet: its bytes are added without taking any earlier ones
// off. On failure the entry stays in the map without a texture, so later requests find it and do
// not try again.
bool TextureCache::finish(Entry& e, int width, int height, const Fill& fill, const std::string& what,
                          std::optional<int> opaqueInset)
{
    // Room is made before the texture exists, so the old and the new are not both held. The entry
    // being filled cannot be dropped here, since oldestFirst() passes over entries without a
    // texture.
    makeRoom(size_t(width) * size_t(height) * 4);
    int inset = kOpaqueNowhere;
    e.normal.reset(createTexture(renderer_, width, height, [&](void* pixels, int pitch) {
        if (!fill(pixels, pitch)) return false;
        inset = opaqueInset ? *opaqueInset : engine::sdl::opaqueInset(pixels, pitch, width, height);
        return true;
    }));
    if (!e.normal) {
        logWarn("image: cannot make a texture of \"", what, "\": ", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(e.normal.get(), SDL_BLENDMODE_BLEND);
    e.width = width;
    e.height = height;
    e.opaqueInset = inset;
    e.lastUse = std::max(e.lastUse, frame_); // made this frame: no other texture made in it pushes it out
    bytes_ += e.bytes();
    return true;
}

void TextureCache::makeRoom(size_t incoming)
{
    // Once a frame has found nothing more to free, its later textures skip the search and may
    // exceed the bound until endFrame() trims.
    if (bytes_ + sheetBytes_ + incoming <= capacity_ || roomlessAt_ == frame_) return;
    // Past the bound, what this frame and the last one did not draw goes before a texture is
    // made, not only once the frame is over: a panel's first frame would otherwise hold the
    // pictures of the panels before it and all of its own at once.
    dropSheetPixels([&](const Sheet& sheet) { return sheet.lastCut < frame_; });
    // In frame 10 an entry last used in frame 8 may go and one used in frame 9 stays. Dropping one
    // entry leaves the other collected iterators valid, as erasing from an unordered_map touches
    // only the erased element.
    for (auto it : oldestFirst([&](Entry& e) { return e.lastUse + 1 < frame_ && !lastDrew(e); })) {
        if (bytes_ + sheetBytes_ + incoming <= capacity_) return;
        drop(it);
    }
    if (bytes_ + sheetBytes_ + incoming > capacity_) roomlessAt_ = frame_; // what is left is on screen
}

// Collects what prepare() started for this path, waiting for all of its passes, or decodes here
// when nothing was started. Cut parts go straight into byPath_; if there were only parts, the
// result is a marker with asParts set and no pixels.
DecodedPicture TextureCache::decoded(const std::string& path)
{
    auto it = pending_.find(path);
    if (it == pending_.end()) return decodePicture(path);
    std::vector<Pending::Pass> passes = std::move(it->second.passes);
    // Taken out before the passes are handled, so a caller that asks again for the same path does
    // not meet this entry a second time.
    pending_.erase(it);
    std::optional<DecodedPicture> whole;
    for (Pending::Pass& pass : passes) {
        DecodedPicture picture;
        try {
            // get() on the future rethrows what the worker threw; it becomes an error text on a
            // picture without pixels, which the callers treat as unreadable.
            picture = pass.picture.get(); // decoded by now, or soon
        } catch (const std::exception& e) {
            picture.error = e.what();
        }
        if (picture.asParts) {
            takeParts(path, picture);
            letGo(std::move(picture));
        } else if (!whole) {
            whole = std::move(picture);
        } else {
            letGo(std::move(picture));
        }
    }
    if (!whole) {
        DecodedPicture cut;
        cut.asParts = true;
        return cut;
    }
    return std::move(*whole);
}

// Makes each cut part an entry of its own and the file a sheet, if it was not one already.
void TextureCache::takeParts(const std::string& path, DecodedPicture& picture)
{
    Sheet& sheet = sheets_[path];
    sheet.width = picture.width;
    sheet.height = picture.height;
    for (const DecodedPart& part : picture.parts) {
        const SDL_Rect& r = part.rect;
        const std::string key = partKey(path, r.x, r.y, r.w, r.h);
        // A part already held is skipped: filling its entry again would count its bytes twice.
        if (byPath_.count(key)) continue;
        Entry& e = byPath_[key];
        e.sheet = path;
        e.partX = r.x;
        e.partY = r.y;
        e.lastUse = frame_;
        remember(sheet, r);
        if (finish(e, r.w, r.h,
                   [&](void* to, int pitch) {
                       copyRows(to, pitch, part.pixels.get(), r.w, 0, 0, r.w, r.h);
                       return true;
                   },
                   key, part.opaqueInset))
            ++sheet.parts;
    }
}

// Finds or makes the entry that serves a region: the whole file if held, then a part of a known
// sheet, then a fresh decode. The result is never null; an entry without a texture stands for a
// picture that could not be read.
TextureCache::Entry* TextureCache::load(const std::string& path, const Rect& region)
{
    if (auto it = byPath_.find(path); it != byPath_.end()) return &it->second; // the whole file serves any region
    const bool part = !whole(region);
    auto sheet = sheets_.find(path);
    if (part && sheet != sheets_.end()) {
        const SDL_Rect r = pixelsOf(sheet->second, region);
        return loadPart(path, sheet->second, r.x, r.y, r.w, r.h);
    }
    // Prepared whole (a nine-slice frame's file), it is kept whole, whatever part is drawn first.
    auto ahead = pending_.find(path);
    // Worked out before decoded(), which removes the pending entry it reads.
    const bool askedWhole = ahead != pending_.end() &&
                            std::any_of(ahead->second.regions.begin(), ahead->second.regions.end(),
                                        [](const Rect& r) { return whole(r); });
    DecodedPicture picture = decoded(path);
    // This second call cannot loop on the same result: the pending entry is gone, so it cuts from
    // the sheet or decodes the file.
    if (picture.asParts) return load(path, region); // a sheet now, holding the parts cut from it
    if (!picture.pixels) {
        logWarn("image: cannot read \"", path, "\": ", picture.error);
        return &byPath_[path];
    }
    const long long pixels = (long long)picture.width * picture.height;
    // For a 1024 by 1024 file (1048576 pixels) a region of 512 by 512 is exactly a quarter and
    // makes it a sheet; 600 by 600 is 360000 pixels, times 4 more than the file, so the file is
    // kept whole.
    if (part && !askedWhole && pixels >= kSheetPixels &&
        (long long)(region.size.width * region.size.height) * 4 <= pixels) {
        Sheet& s = sheets_[path];
        s.width = picture.width;
        s.height = picture.height;
        keepSheetPixels(s, std::move(picture.pixels));
        return load(path, region);
    }
    Entry& e = byPath_[path];
    finish(e, picture.width, picture.height,
           [&](void* to, int pitch) {
               copyRows(to, pitch, picture.pixels.get(), picture.width, 0, 0, picture.width, picture.height);
               return true;
           },
           path, picture.opaqueInset);
    letGo(std::move(picture));
    return &e;
}

// Gives the sheet's decoded pixels, decoding the file again if they were dropped. Null when the
// file cannot be read or no longer has the size the sheet was made with.
const Uint32* TextureCache::sheetPixels(const std::string& path, Sheet& sheet)
{
    if (!sheet.pixels) {
        DecodedPicture picture = decoded(path);
        if (picture.asParts) picture = decodePicture(path); // the part wanted was not among those cut
        if (!keepWhole(sheet, picture))
            logWarn("image: cannot read \"", path, "\" again: ", picture.error);
    }
    // Marks the pixels as in use this frame. The caller goes on to finish(), whose makeRoom()
    // drops the pixels of sheets last cut in an earlier frame, and would otherwise free them
    // before they are copied.
    sheet.lastCut = frame_;
    return sheet.pixels.get();
}

void TextureCache::letGo(Pixels pixels)
{
    DecodedPicture held;
    held.pixels = std::move(pixels);
    letGo(std::move(held));
}

void TextureCache::letGo(DecodedPicture picture)
{
    if (decoder_) decoder_->release(std::move(picture));
}

// Keeps the list free of duplicates and at 256 parts at most. A part beyond that is still cut and
// drawn, but is not brought back by cutAgain() along with others.
void TextureCache::remember(Sheet& sheet, const SDL_Rect& part)
{
    const auto same = [&](const SDL_Rect& r) { return SDL_RectEquals(&r, &part); };
    if (sheet.cut.size() < kMostKnownParts && std::none_of(sheet.cut.begin(), sheet.cut.end(), same))
        sheet.cut.push_back(part);
}

void TextureCache::cutAgain(const std::string& path, Sheet& sheet, const SDL_Rect& wanted)
{
    PartsOrder order(kSheetPixels);
    // The wanted part goes in first, so the limit on the others cannot leave it out.
    order.add(wanted);
    std::vector<std::string> again;
    for (const SDL_Rect& r : sheet.cut) {
        std::string key = partKey(path, r.x, r.y, r.w, r.h);
        if (again.size() >= kMostRegionsAhead || !PartsOrder::fitsParts(r, sheet.width, sheet.height) ||
            SDL_RectEquals(&r, &wanted) || byPath_.count(key))
            continue; // a large one would have the file decoded whole
        order.add(r);
        again.push_back(std::move(key));
    }
    DecodedPicture picture = decodeOrdered(path, order);
    if (picture.asParts) {
        takeParts(path, picture);
        letGo(std::move(picture));
        // Not drawn yet: the first to go again if the bound needs it.
        for (const std::string& key : again)
            if (auto it = byPath_.find(key); it != byPath_.end()) it->second.lastUse = 0;
    } else {
        // The file came back whole instead of cut: its pixels are kept, and loadPart() goes on to
        // cut the wanted part from them.
        keepWhole(sheet, picture);
    }
}

bool TextureCache::keepWhole(Sheet& sheet, DecodedPicture& picture)
{
    // Parts are clipped to the sheet's size and copied with its width as the row length, so pixels
    // of another size would give wrong rows or reads past the end. A picture that was cut has no
    // pixels and is refused here too.
    if (!picture.pixels || picture.width != sheet.width || picture.height != sheet.height) return false;
    keepSheetPixels(sheet, std::move(picture.pixels));
    return true;
}

// The one place where a sheet's pixels change hands, which keeps sheetBytes_ in step. Passing null
// drops them.
void TextureCache::keepSheetPixels(Sheet& sheet, Pixels pixels)
{
    // The size is read from the deleter, so it has to be taken off before the pixels are moved
    // away.
    if (sheet.pixels) sheetBytes_ -= sheet.pixels.get_deleter().bytes;
    letGo(std::move(sheet.pixels));
    sheet.pixels = std::move(pixels);
    if (!sheet.pixels) return;
    sheetBytes_ += sheet.pixels.get_deleter().bytes;
    // Decoded ahead, for parts the next frame draws: kept through that frame, not decoded
    // once more for each of them.
    sheet.lastCut = std::max(sheet.lastCut, frame_ + 1);
}

// The sheets themselves stay, with their size and list of cut parts; a part asked for later has
// the file decoded again.
void TextureCache::dropSheetPixels(const std::function<bool(const Sheet&)>& drop)
{
    for (auto& [path, sheet] : sheets_)
        if (sheet.pixels && drop(sheet)) keepSheetPixels(sheet, nullptr);
}

// Parts share byPath_ with whole files, so the rectangle is added to the path:
// "atlas.png#16,32,64,64".
std::string TextureCache::partKey(const std::string& path, int x, int y, int w, int h)
{
    return path + "#" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
}

// Tries the cheapest source first: the part itself, a decode under way, a larger part around it, a
// joint cut of lost parts, and last the sheet's pixels. A rectangle without area gets an entry
// without a texture, and no file is read for it.
TextureCache::Entry* TextureCache::loadPart(const std::string& path, Sheet& sheet, int x, int y, int w, int h)
{
    if (auto it = byPath_.find(partKey(path, x, y, w, h)); it != byPath_.end()) return &it->second;
    if (pending_.count(path)) { // still decoding: cut, or whole
        DecodedPicture picture = decoded(path);
        // Does nothing when the decode came back as parts; the lookup after it finds the part if
        // it was among them.
        keepWhole(sheet, picture);
        if (auto it = byPath_.find(partKey(path, x, y, w, h)); it != byPath_.end()) return &it->second;
    }
    // A slice of a part cut before (a nine-slice's corner) is drawn from that part.
    const SDL_Rect part = w > 0 && h > 0 ? cutAround(sheet, {x, y, w, h}) : SDL_Rect{x, y, w, h};
    const std::string key = partKey(path, part.x, part.y, part.w, part.h);
    if (auto it = byPath_.find(key); it != byPath_.end()) return &it->second;
    const bool cutBefore = std::any_of(sheet.cut.begin(), sheet.cut.end(),
                                       [&](const SDL_Rect& r) { return SDL_RectEquals(&r, &part); });
    // The part was cut once and its texture has gone since. While the sheet's pixels are held,
    // cutting from them below is cheaper than reading the file.
    if (w > 0 && h > 0 && cutBefore && !sheet.pixels) {
        cutAgain(path, sheet, part);
        if (auto it = byPath_.find(key); it != byPath_.end()) return &it->second;
    }
    Entry& e = byPath_[key];
    e.sheet = path;
    e.partX = part.x;
    e.partY = part.y;
    if (w > 0 && h > 0) remember(sheet, part);
    const Uint32* pixels = w > 0 && h > 0 ? sheetPixels(path, sheet) : nullptr;
    if (pixels && finish(e, part.w, part.h,
                         [&](void* to, int pitch) {
                             copyRows(to, pitch, pixels, sheet.width, part.x, part.y, part.w, part.h);
                             return true;
                         },
                         key))
        ++sheet.parts;
    return &e;
}

SDL_Rect TextureCache::cutAround(const Sheet& sheet, const SDL_Rect& part)
{
    SDL_Rect both{};
    // An intersection equal to `part` means r contains it. The first such rectangle in the order
    // they were cut wins, not the smallest.
    for (const SDL_Rect& r : sheet.cut)
        if (SDL_IntersectRect(&r, &part, &both) && SDL_RectEquals(&both, &part)) return r;
    return part;
}

// Returns null when the source pixels cannot be had or have changed size; get() then marks the
// entry and does not try again.
TexturePtr TextureCache::makeGrey(const Entry& e, const std::string& path)
{
    TexturePtr t;
    const auto greyOf = [&](const void* from, int fromPitch) {
        t.reset(createTexture(renderer_, e.width, e.height, [&](void* to, int pitch) {
            for (int y = 0; y < e.height; ++y)
                std::memcpy(static_cast<Uint8*>(to) + y * pitch, static_cast<const Uint8*>(from) + y * fromPitch,
                            size_t(e.width) * 4);
            toGrey(to, pitch, e.width, e.height);
            return true;
        }));
    };
    // A software renderer keeps the texture's pixels: no file is read again, nor a sheet whole.
    if (!readTexture(renderer_, e.normal.get(), greyOf)) {
        DecodedPicture whole;
        const Uint32* pixels = nullptr;
        int width = 0;
        if (e.sheet.empty()) {
            whole = decodePicture(path);
            // The file may have changed since the texture was made; rows of another size must not
            // be copied into this one.
            if (whole.width != e.width || whole.height != e.height) return nullptr;
            pixels = whole.pixels.get();
            width = whole.width;
        } else if (auto sheet = sheets_.find(e.sheet); sheet != sheets_.end()) {
            pixels = sheetPixels(e.sheet, sheet->second);
            width = sheet->second.width;
        }
        if (!pixels) return nullptr;
        // Moves to the part's first pixel: in a sheet 1024 wide, a part at (16, 2) starts at pixel
        // 2 * 1024 + 16 = 2064. For a whole file both offsets are 0.
        greyOf(pixels + size_t(e.partY) * width + e.partX, width * 4);
    }
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

void TextureCache::prepare(const std::string& name, const Rect& region, bool grey)
{
    const std::string& path = resolve(name);
    if (path.empty()) return;
    // The whole of a sheet: its drawing asks for its parts (the slices of a frame), each
    // cut when first drawn. Decoding it whole now would only add a copy of it.
    if (whole(region) && sheets_.count(path)) return;
    // Cases for which no worker is queued: there is none, a grey copy is needed as well, or the
    // picture can be served from what is held. get() also marks the entry as used this frame.
    if (!decoder_ || grey || byPath_.count(path) || sheetServes(path, region)) {
        get(name, region, grey);
        return;
    }
    // What is decoded becomes a texture now, not at the next frame: decoded pixels
    // do not pile up beside the textures; past a few still decoding, this waits.
    finishDecoded(kMostPending - 1);
    Pending& ahead = pending_[path];
    if (ahead.regions.empty()) ahead.asked = ++asked_;
    if (ahead.regions.size() >= kMostRegionsAhead) return; // cut when drawn
    // Not clipped, since the file's size is not known before it is decoded.
    const SDL_Rect part = askedPixels(region);
    if (ahead.passes.empty() || !ahead.passes.back().order->add(part)) {
        // The rows it needs were read already: one more pass, and past a few, one that
        // decodes the picture whole and so serves this part and every later one.
        auto order = std::make_shared<PartsOrder>(kSheetPixels);
        // With 0, 1 or 2 passes before it, a new pass takes just this part; the fourth gets the
        // empty rectangle, which stands for the whole file. The order is filled before submit()
        // hands it to a worker.
        order->add(ahead.passes.size() + 1 < kMostPasses ? part : SDL_Rect{});
        ahead.passes.push_back({decoder_->submit(path, order), order});
    }
    ahead.regions.push_back(region);
}

bool TextureCache::sheetServes(const std::string& path, const Rect& region) const
{
    auto sheet = sheets_.find(path);
    if (sheet == sheets_.end()) return false;
    // From decoded pixels any part can be cut without reading the file; without them, only a part
    // already held will do.
    if (sheet->second.pixels) return true;
    const SDL_Rect r = pixelsOf(sheet->second, region);
    return byPath_.count(partKey(path, r.x, r.y, r.w, r.h)) > 0;
}

SDL_Rect TextureCache::askedPixels(const Rect& region)
{
    if (whole(region)) return {0, 0, 0, 0};
    // Rounds outwards so that partly covered pixels are included: from 10.4 to 15.6 gives x = 10
    // and a width of 16 - 10 = 6.
    const int x = int(std::floor(region.getMinX())), y = int(std::floor(region.getMinY()));
    return {x, y, int(std::ceil(region.getMaxX())) - x, int(std::ceil(region.getMaxY())) - y};
}

SDL_Rect TextureCache::pixelsOf(const Sheet& sheet, const Rect& region)
{
    return pixelsWithin(askedPixels(region), sheet.width, sheet.height);
}

void TextureCache::finishDecoded(size_t keepAtMost)
{
    const auto takeIn = [this](std::unordered_map<std::string, Pending>::iterator it) {
        // The path is copied and the regions moved out, because load() reaches decoded(), which
        // erases the element `it` points to.
        const std::string path = it->first;
        const std::vector<Rect> regions = std::move(it->second.regions);
        // Marked as used at once, before loading the next region can make room by dropping old
        // entries.
        for (const Rect& region : regions) load(path, region)->lastUse = frame_;
        pending_.erase(path); // when no region was kept
    };
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Taken first, as takeIn() erases the current element. It erases no other, so `next` stays
        // valid.
        auto next = std::next(it);
        const auto& passes = it->second.passes;
        // A wait of zero only polls. All passes have to be ready, since decoded() would block on
        // any that is not.
        if (std::all_of(passes.begin(), passes.end(), [](const Pending::Pass& p) {
                return p.picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            }))
            takeIn(it);
        it = next;
    }
    // The oldest first: the workers took them first, the others go on meanwhile.
    while (pending_.size() > keepAtMost)
        takeIn(std::min_element(pending_.begin(), pending_.end(),
                                [](const auto& a, const auto& b) { return a.second.asked < b.second.asked; }));
}

namespace {

bool sameRegion(const Rect& a, const Rect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// Mixes the bits of the four floats into the name's hash. Different requests can still share a
// key, so get() compares the name and region as well.
size_t regionKey(size_t nameHash, const Rect& r)
{
    size_t key = nameHash;
    for (float f : {r.origin.x, r.origin.y, r.size.width, r.size.height}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        key = (key ^ bits) * 0x100000001b3ull;
    }
    return key;
}

} // namespace

TextureCache::Texture TextureCache::get(const std::string& name, const Rect& region, bool grey)
{
    const size_t nameHash = std::hash<std::string>{}(name);
    const size_t key = regionKey(nameHash, region);
    auto recent = recent_.find(key);
    // A key held by another name or region counts as a miss, and the new request takes its place.
    if (recent == recent_.end() || recent->second.name != name || !sameRegion(recent->second.region, region)) {
        const std::string& path = resolve(name);
        if (path.empty()) return {};
        // May drop entries and with them empty recent_, so the iterator found above is not used
        // again until it is assigned anew below.
        Entry* loaded = load(path, region);
        const Sheet* sheet = nullptr;
        if (!loaded->sheet.empty())
            if (auto s = sheets_.find(loaded->sheet); s != sheets_.end()) sheet = &s->second;
        // Emptied whole instead of by age: this only costs new lookups, as the textures are held
        // elsewhere.
        if (recent_.size() >= kMostRecent) recent_.clear();
        recent = recent_.insert_or_assign(key, Recent{name, region, nameHash, loaded, sheet}).first;
    }
    Entry* e = recent->second.entry;
    // Protects the entry for the rest of the frame: neither makeRoom() nor evict() drops one used
    // in the current frame.
    e->lastUse = frame_;
    if (!e->normal) return {};
    if (grey && !e->grey && !e->greyFailed) {
        e->grey = makeGrey(*e, resolve(name));
        e->greyFailed = !e->grey;
        // The grey copy is made without makeRoom(), so the cache can pass its bound here until
        // endFrame() trims it.
        if (e->grey) bytes_ += size_t(e->width) * size_t(e->height) * 4;
    }
    // When no grey copy could be made, the coloured texture is drawn instead.
    SDL_Texture* t = grey && e->grey ? e->grey.get() : e->normal.get();
    Texture out{t, e->width, e->height, e->opaqueInset, e->partX, e->partY, e->width, e->height, nameHash};
    if (const Sheet* sheet = recent->second.sheet) {
        // Callers work in the file's pixels, so a 64 by 64 part of a 1024 by 1024 sheet reports a
        // width of 1024 and a partW of 64.
        out.width = sheet->width;
        out.height = sheet->height;
    }
    return out;
}

// Looks without loading: a name not resolved yet, or a picture still decoding, counts as not held.
bool TextureCache::holds(const std::string& name) const
{
    auto p = paths_.find(name);
    if (p == paths_.end()) return false;
    if (auto e = byPath_.find(p->second); e != byPath_.end() && e->second.normal) return true;
    auto sheet = sheets_.find(p->second);
    return sheet != sheets_.end() && sheet->second.parts > 0;
}

void TextureCache::screenReplaced()
{
    // Frames count from 1, which leaves 0 free to mean that no replacement is waiting.
    replacedAt_ = frame_;
}

void TextureCache::endFrame(const std::vector<SDL_Texture*>& drawn)
{
    // The first frame of a new screen has drawn what it shows; what the old one
    // showed and this one does not goes now, whatever the bound.
    const bool purge = replacedAt_ != 0;
    lastDrawn_.assign(drawn.begin(), drawn.end()); // also while the next frame makes room
    // What was prepared for the new screen must be held before the old one's pictures go.
    finishDecoded(purge ? 0 : SIZE_MAX);
    // Taken after the prepared pictures became textures, so that their bytes do not distort the
    // released amount in the log.
    const size_t before = bytes_;
    // Decoded sheets can be decoded again: over the bound, they go before any texture.
    dropSheetPixels([&](const Sheet& sheet) {
        // Pixels last cut in frame 10 go at the end of frame 41, the first with 10 + 30 < frame_.
        // The sum is read afresh for each sheet, so once enough is freed, younger pixels stay.
        return purge || sheet.lastCut + kSheetKeepFrames < frame_ ||
               (bytes_ + sheetBytes_ > capacity_ && sheet.lastCut < frame_);
    });
    if (purge || bytes_ + sheetBytes_ > capacity_) evict(purge);
    if (purge) {
        replacedAt_ = 0;
        logInfo("image: ", (before - bytes_) >> 10, " KiB of the last screen's pictures released, ", bytes_ >> 10,
                " KiB held");
    }
    // Last, because the steps above compare ages with the frame that was just drawn.
    ++frame_;
}

bool TextureCache::lastDrew(const Entry& e) const
{
    const auto drew = [&](const TexturePtr& t) {
        // The search needs the list sorted by pointer, as endFrame() asks of its caller. The
        // pointers are only compared, so one to a texture destroyed since does no harm.
        return t && std::binary_search(lastDrawn_.begin(), lastDrawn_.end(), t.get());
    };
    return drew(e.normal) || drew(e.grey);
}

// Entries without a texture are left out: they free nothing and hold the memory that a picture was
// unreadable. `mayGo` is run on all candidates before the sort, so it may change lastUse.
std::vector<std::unordered_map<std::string, TextureCache::Entry>::iterator>
TextureCache::oldestFirst(const std::function<bool(Entry&)>& mayGo)
{
    std::vector<std::unordered_map<std::string, Entry>::iterator> old;
    for (auto it = byPath_.begin(); it != byPath_.end(); ++it)
        if (it->second.normal && mayGo(it->second)) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    return old;
}

void TextureCache::evict(bool oldScreenToo)
{
    const auto mayGo = [&](Entry& e) {
        if (e.lastUse >= frame_) return false;
        if (!lastDrew(e)) return true;
        // Without this, a texture drawn from a recorded frame without a call to get() would age
        // and be dropped while still on screen.
        e.lastUse = frame_; // drawn again from the last frame's record
        return false;
    };
    for (auto it : oldestFirst(mayGo)) {
        const bool leftTheScreen = oldScreenToo && it->second.lastUse < replacedAt_;
        // Entries come oldest first, so once one is neither from the old screen nor needed for
        // room, none after it is either.
        if (!leftTheScreen && bytes_ + sheetBytes_ <= capacity_) break;
        drop(it, leftTheScreen);
    }
}

// Removes the entry with both its textures. Unless `forget` is set, its rectangle stays in the
// sheet's list, so that cutAgain() can bring it back.
void TextureCache::drop(std::unordered_map<std::string, Entry>::iterator it, bool forget)
{
    const Entry& e = it->second;
    // The sheet counts only parts whose texture was made, so an entry without one must not lower
    // the count.
    if (!e.sheet.empty() && e.normal)
        if (auto sheet = sheets_.find(e.sheet); sheet != sheets_.end()) {
            if (sheet->second.parts > 0) --sheet->second.parts;
            if (forget) std::erase_if(sheet->second.cut, [&](const SDL_Rect& r) {
                    return r.x == e.partX && r.y == e.partY && r.w == e.width && r.h == e.height;
                });
        }
    bytes_ -= it->second.bytes();
    // The remembered requests hold plain pointers to entries, and one entry may serve several of
    // them, so all are forgotten.
    recent_.clear();
    byPath_.erase(it);
}

void TextureCache::releaseUnused()
{
    dropSheetPixels([](const Sheet&) { return true; });
}

// Also forgets which names had no file and which pictures were unreadable, so both are tried
// again. The totals are reset by hand, since nothing here goes through drop() or
// keepSheetPixels().
void TextureCache::clear()
{
    pending_.clear();
    recent_.clear();
    byPath_.clear();
    sheets_.clear();
    paths_.clear();
    bytes_ = 0;
    sheetBytes_ = 0;
}

} // namespace engine::sdl
