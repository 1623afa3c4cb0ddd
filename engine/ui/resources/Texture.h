#pragma once
// Texture records: which image files exist and how big they are. Pixels are the
// drawing backend's business; the widgets only need the file and its size.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::ui {

class Texture : public Ref {
public:
    // The name it was asked for (the cache key) and the file it was found at.
    const std::string& getKey() const { return key_; }
    const std::string& getPath() const { return path_; }
    // Pixel size of the whole image.
    const Size& getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }

    Texture(std::string key, std::string path, Size size)
        : key_(std::move(key)), path_(std::move(path)), size_(size)
    {}

private:
    std::string key_, path_;
    Size size_;
};

// Reads the pixel size from a PNG or JPEG header (other formats through SDL_image).
// False when the file is missing or not an image.
bool readImageSize(const std::string& path, Size& out);

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of an image file, looked up through the search paths; none when
    // the file is missing or unreadable (callers then draw a placeholder).
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    // Completes on the next frame with the texture or none. Cancel with unbindImageAsync
    // when the owner goes away first.
    void addImageAsync(const std::string& file, std::function<void(Texture*)> done);
    void unbindImageAsync(const std::string& file);
    void unbindAllImageAsync();

    void removeTextureForKey(const std::string& file);
    // Drops textures that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    // Resource name → full path, "" when missing (without logging). Defaults to the
    // search paths of FileUtils; the frame cache resolves through it too.
    using Resolver = std::function<std::string(const std::string&)>;
    void setResolver(Resolver r);
    std::string resolve(const std::string& name) const;

private:
    TextureCache();
    void finishPending(uint64_t id);

    std::map<std::string, RefPtr<Texture>> textures_;
    struct Pending {
        uint64_t id;
        std::string file;
        std::function<void(Texture*)> done;
    };
    std::vector<Pending> pending_;
    uint64_t nextPendingId_ = 1;
    Resolver resolver_;
};

} // namespace engine::ui
