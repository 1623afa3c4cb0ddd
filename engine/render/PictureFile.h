#pragma once
// A picture file read straight into ARGB8888 rows wherever the caller keeps them
// (a texture's own pixels): PNGs through libpng's simplified reader, in one pass
// and no copy between; other formats through SDL_image, on any thread.
#include "engine/render/SdlHandles.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace engine::sdl {

class PictureFile {
public:
    // Reads the header (PNG, JPEG) or the whole picture (other formats).
    explicit PictureFile(const std::string& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool ok() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // False when the file has no alpha at all: every pixel is opaque.
    bool hasAlpha() const { return hasAlpha_; }
    // Decodes into `pixels`, `pitch` bytes a row, at least width() × height(). Once.
    bool readInto(void* pixels, int pitch);
    // Decodes row by row, top first, each handed to `row` (width() ARGB8888 pixels)
    // and gone after it: parts of a large picture are cut without the whole of it
    // held. Once, instead of readInto().
    using RowSink = void (*)(void* context, int y, const uint32_t* row);
    bool readRows(RowSink row, void* context);
    const std::string& error() const { return error_; }

    // Larger sides are refused: a picture's header must not decide how much memory is taken.
    static constexpr unsigned kMostSide = 8192;

    // How a PNG read row by row went: not plain, it is read by libpng's simplified reader.
    enum class Rows { read, failed, notPlain };

    struct Jpeg;

private:
    Rows readPlain(RowSink sink, void* context);
    // libpng's simplified reader, for the PNGs the row reader leaves to it.
    bool readSimplified(void* pixels, int pitch);
    bool readJpeg(Uint8* at, int pitch, RowSink sink, void* context);
    struct Png;
    Png* png_ = nullptr;
    Jpeg* jpeg_ = nullptr;
    std::string path_;
    SurfacePtr other_; // a format SDL_image decoded whole, as ARGB8888
    int width_ = 0, height_ = 0;
    bool hasAlpha_ = true;
    std::string error_;
};

// SDL_image starts its decoders on first use, and keeps them in globals: all its
// calls, from any thread, hold this.
std::mutex& imageLibraryLock();

// How far in from every side the ARGB8888 rows are all fully opaque: 0 when every
// pixel is, kOpaqueNowhere when no such inside is left (a panel's rounded corners
// leave its middle opaque; a glow has none).
constexpr int kOpaqueNowhere = 1 << 30;
int opaqueInset(const void* pixels, int pitch, int width, int height);

} // namespace engine::sdl
