#include "engine/render/PictureFile.h"

#include <SDL_image.h>
#include <png.h>
#include <cstring>
#include <memory>

namespace engine::sdl {

struct PictureFile::Png {
    png_image image{};
    ~Png() { png_image_free(&image); }
};

namespace {

bool pngSignature(const std::string& path)
{
    unsigned char sig[8] = {};
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    const bool read = SDL_RWread(rw, sig, 1, sizeof sig) == sizeof sig;
    SDL_RWclose(rw);
    return read && png_sig_cmp(sig, 0, sizeof sig) == 0;
}

} // namespace

PictureFile::PictureFile(const std::string& path, bool pngOnly)
{
    if (pngSignature(path)) {
        auto png = std::make_unique<Png>();
        png->image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&png->image, path.c_str()) == 0) {
            error_ = png->image.message;
            return;
        }
        if (png->image.width == 0 || png->image.height == 0 || png->image.width > kMostSide ||
            png->image.height > kMostSide) {
            error_ = "a picture of " + std::to_string(png->image.width) + "x" + std::to_string(png->image.height);
            return;
        }
        width_ = int(png->image.width);
        height_ = int(png->image.height);
        // A tRNS chunk sets the alpha flag too.
        hasAlpha_ = (png->image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        png_ = png.release();
        return;
    }
    if (pngOnly) {
        otherFormat_ = true;
        error_ = "not a PNG";
        return;
    }
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (loaded) other_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!other_) {
        error_ = IMG_GetError();
        return;
    }
    width_ = other_->w;
    height_ = other_->h;
    hasAlpha_ = loaded->format->Amask != 0 || loaded->format->palette != nullptr;
}

PictureFile::~PictureFile()
{
    delete png_;
}

bool PictureFile::readInto(void* pixels, int pitch)
{
    if (!ok() || pitch < width_ * 4) return false;
    if (png_) {
        png_image& image = png_->image;
        image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
        const bool read = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
        if (!read) error_ = image.message;
        delete png_;
        png_ = nullptr;
        width_ = read ? width_ : 0;
        return read;
    }
    if (!other_ || SDL_LockSurface(other_.get()) != 0) return false;
    for (int y = 0; y < height_; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + y * pitch, static_cast<const Uint8*>(other_->pixels) + y * other_->pitch,
                    size_t(width_) * 4);
    SDL_UnlockSurface(other_.get());
    other_.reset();
    return true;
}

bool allOpaque(const void* pixels, int pitch, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        Uint32 all = 0xff000000u;
        for (int x = 0; x < width; ++x) all &= row[x];
        if ((all >> 24) != 0xff) return false;
    }
    return true;
}

} // namespace engine::sdl
