/*
 * Maps image names to small records of path and pixel size, reading headers where it can so that
 * PNG and JPEG files need no decoding. A request goes through the replaceable resolver, then the
 * size probe, and only a success is stored under the requested name. Asynchronous requests wait in
 * a queue and run the same lookup on the next frame, unless they are unbound first. Callers get
 * borrowed pointers and must hold a reference to keep a record past a purge.
 */
#include "engine/ui/resources/Texture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureFile.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

namespace engine::ui {

namespace {

// Most significant byte first: the bytes 0x01 0x2C give 1 * 256 + 44 = 300. Four bytes are the
// most that fit.
uint32_t bigEndian(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

bool pngSize(std::istream& in, Size& out)
{
    // The 24 bytes are the 8-byte signature, the first chunk's length and type, then width at
    // offset 16 and height at 20. A shorter file fails the read.
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h.begin()) || std::string(h.begin() + 12, h.begin() + 16) != "IHDR")
        return false;
    out = Size(static_cast<float>(bigEndian(&h[16], 4)), static_cast<float>(bigEndian(&h[20], 4)));
    return out.width > 0 && out.height > 0;
}

bool jpegSize(std::istream& in, Size& out)
{
    unsigned char b[2];
    if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
    // Walk the segments up to a start-of-frame marker, which holds the size.
    for (int guard = 0; guard < 1000; ++guard) {
        // Any number of 0xFF bytes may stand before the marker code, so they are all skipped.
        int c = in.get();
        while (c == 0xFF) c = in.get();
        if (c == EOF) return false;
        const int marker = c;
        if (marker == 0xD9 || marker == 0xDA) return false; // end of image or scan before a frame
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) return false;
        const uint32_t length = bigEndian(len, 2);
        // The length counts its own two bytes; a smaller value would make the unsigned subtraction
        // below wrap around.
        if (length < 2) return false;
        // 0xC4, 0xC8 and 0xCC lie within the range but do not start a frame.
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            unsigned char f[5];
            if (!in.read(reinterpret_cast<char*>(f), 5)) return false;
            // The five bytes are sample precision, height, then width, so the width is read from
            // the later pair.
            out = Size(static_cast<float>(bigEndian(&f[3], 2)), static_cast<float>(bigEndian(&f[1], 2)));
            return out.width > 0 && out.height > 0;
        }
        // A length of 16 leaves 14 bytes to skip, as the length field has already been read.
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

std::unique_ptr<TextureCache>& slot()
{
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

} // namespace

bool readImageSize(const std::string& path, Size& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    if (pngSize(in, out)) return true;
    // A file too short for the PNG check leaves the stream failed, and seeking would do nothing
    // until that is cleared.
    in.clear();
    in.seekg(0);
    if (jpegSize(in, out)) return true;
    // Other formats: let the image library decode it once.
    SDL_Surface* s = nullptr;
    {
        // The lock is held for the library call only and released at the end of this block.
        std::lock_guard lock(engine::sdl::imageLibraryLock());
        s = IMG_Load(path.c_str());
    }
    if (!s) return false;
    out = Size(static_cast<float>(s->w), static_cast<float>(s->h));
    SDL_FreeSurface(s);
    return true;
}

TextureCache* TextureCache::getInstance()
{
    auto& s = slot();
    if (!s) s.reset(new TextureCache());
    return s.get();
}

void TextureCache::destroyInstance()
{
    slot().reset();
}

namespace {
// Silent on a miss: callers log the name they were asked for.
std::string fileUtilsPath(const std::string& name)
{
    return FileUtils::getInstance().resolve(name).value_or("");
}
} // namespace

TextureCache::TextureCache() : resolver_(fileUtilsPath) {}

void TextureCache::setResolver(Resolver r)
{
    // An empty function restores the default, so resolver_ can always be called. Textures already
    // cached keep their old paths.
    resolver_ = r ? std::move(r) : Resolver(fileUtilsPath);
}

std::string TextureCache::resolve(const std::string& name) const
{
    return name.empty() ? "" : resolver_(name);
}

Texture* TextureCache::addImage(const std::string& file)
{
    if (file.empty()) return nullptr;
    // Lookup is by the name asked for, so two names for one file make two records. Misses are not
    // stored, and a later call tries the file again.
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    const std::string path = resolve(file);
    Size size;
    if (path.empty()) {
        logDebug("image not found: ", file);
        return nullptr;
    }
    if (!readImageSize(path, size)) {
        logWarn("not an image: ", file);
        return nullptr;
    }
    auto tex = makeRef<Texture>(file, path, size);
    textures_[file] = tex;
    return tex.get();
}

Texture* TextureCache::getTextureForKey(const std::string& file) const
{
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture*)> done)
{
    const uint64_t id = nextPendingId_++;
    pending_.push_back({id, file, std::move(done)});
    // The task carries only the id and looks the cache up without creating it, so it does nothing
    // if the cache has been destroyed by then.
    Director::getInstance()->getScheduler().performNextFrame([id] {
        if (auto& s = slot()) s->finishPending(id);
    });
}

void TextureCache::finishPending(uint64_t id)
{
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return; // unbound meanwhile
    // The request leaves the queue before its callback runs, because the callback may add or
    // unbind requests and so change pending_.
    Pending p = std::move(*it);
    pending_.erase(it);
    RefPtr<Texture> keep(addImage(p.file)); // the callback may purge the cache
    if (p.done) p.done(keep.get());
}

void TextureCache::unbindImageAsync(const std::string& file)
{
    // This drops every waiting request for the file, whoever made it, and their callbacks never
    // run. The scheduled tasks then find no matching id.
    std::erase_if(pending_, [&](const Pending& p) { return p.file == file; });
}

void TextureCache::unbindAllImageAsync()
{
    pending_.clear();
}

void TextureCache::removeTextureForKey(const std::string& file)
{
    textures_.erase(file);
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 means only this map holds the record.
    std::erase_if(textures_, [](const auto& kv) { return kv.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
}

} // namespace engine::ui
