/*
 * Opens a picture file by its signature and hands out its pixels as ARGB8888 words, through
 * libpng, libjpeg or SDL_image. The constructor reads the size and leaves one reader ready in
 * `png_`, `jpeg_` or `other_`; `readInto` or `readRows` then uses that reader up, so the pixels
 * can be had once. A plain PNG is opened a second time and read row by row, while the reader begun
 * in the constructor stands by for PNGs needing gamma, depth or interlace handling. Both C
 * libraries report errors by longjmp, which is why buffers with destructors live in the callers of
 * the functions that call setjmp. `opaqueInset` works on finished pixels alone.
 */
#include "engine/render/PictureFile.h"

#include <SDL_image.h>
#include <png.h>
// libjpeg's header needs FILE and size_t declared before it.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace engine::sdl {

struct PictureFile::Png {
    png_image image{};
    // Frees what libpng holds behind `image` when a read was begun but not finished, as after a
    // plain read that went another way.
    ~Png() { png_image_free(&image); }
};

// A JPEG read by libjpeg straight into ARGB words: through SDL_image it was decoded
// to RGB, converted into a new surface and copied again, one picture at a time.
struct PictureFile::Jpeg {
    struct Error {
        jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    };
    jpeg_decompress_struct info{};
    // `info.err` points in here once reading begins, so the struct must stay at one address: it is
    // made on the heap and only its pointer changes hands.
    Error error{};
    FILE* file = nullptr;
    // Set once `jpeg_create_decompress` has returned; before that there is nothing to destroy.
    bool created = false;
    ~Jpeg()
    {
        if (created) jpeg_destroy_decompress(&info);
        if (file) std::fclose(file);
    }
};

namespace {

enum class Kind { png, jpeg, other };

// Goes by the first eight bytes and not by the extension, so a PNG named .jpg is still read as a
// PNG. A file that cannot be opened or is shorter than that counts as `other`, and SDL_image then
// gives the error.
Kind kindOf(const std::string& path)
{
    unsigned char sig[8] = {};
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return Kind::other;
    const bool read = SDL_RWread(rw, sig, 1, sizeof sig) == sizeof sig;
    SDL_RWclose(rw);
    if (!read) return Kind::other;
    if (png_sig_cmp(sig, 0, sizeof sig) == 0) return Kind::png;
    return sig[0] == 0xff && sig[1] == 0xd8 && sig[2] == 0xff ? Kind::jpeg : Kind::other;
}

// libjpeg expects this handler not to return, and its default one ends the process. The text is
// stored first, then control goes back to the latest setjmp on `jump`.
void onJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<PictureFile::Jpeg::Error*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void onJpegMessage(j_common_ptr, int) {} // warnings: the picture is drawn as it can be

// The header, and the output asked as ARGB words. False when libjpeg cannot make
// those of it (CMYK): SDL_image then reads it. Nothing here has a destructor.
bool beginJpeg(PictureFile::Jpeg& j, const char* path, bool& failed)
{
    failed = false;
    j.file = std::fopen(path, "rb");
    if (!j.file) {
        std::snprintf(j.error.message, sizeof j.error.message, "cannot open the file");
        failed = true;
        return false;
    }
    j.info.err = jpeg_std_error(&j.error.manager);
    j.error.manager.error_exit = onJpegError;
    j.error.manager.emit_message = onJpegMessage;
    // Set before the first libjpeg call that can fail. An error in the calls below comes back here
    // with a nonzero value.
    if (setjmp(j.error.jump)) {
        failed = true;
        return false;
    }
    jpeg_create_decompress(&j.info);
    j.created = true;
    jpeg_stdio_src(&j.info, j.file);
    jpeg_read_header(&j.info, TRUE);
    const J_COLOR_SPACE in = j.info.jpeg_color_space;
    // False with `failed` still false: the file is not broken, just left to another reader.
    if (in != JCS_YCbCr && in != JCS_GRAYSCALE && in != JCS_RGB) return false;
    // These names give the order of bytes in memory, while ARGB8888 is a word: on a little-endian
    // machine its bytes lie as B, G, R, A. libjpeg-turbo fills the alpha byte with 0xff.
    j.info.out_color_space = SDL_BYTEORDER == SDL_LIL_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    return true;
}

// Each row into `at(y)` when given, else into `row` and on to `sink`.
bool readJpegRows(PictureFile::Jpeg& j, int width, int height, Uint8* at, int pitch, uint32_t* row,
                  PictureFile::RowSink sink, void* context)
{
    // The jump target set in `beginJpeg` died when that function returned, so a new one is needed
    // before libjpeg is called again.
    if (setjmp(j.error.jump)) return false;
    jpeg_start_decompress(&j.info);
    // The caller's buffers were sized from the header's width and height at four bytes a pixel;
    // other output would run past them.
    if (int(j.info.output_width) != width || int(j.info.output_height) != height ||
        j.info.output_components != 4) {
        std::snprintf(j.error.message, sizeof j.error.message, "unexpected output layout");
        return false;
    }
    while (int(j.info.output_scanline) < height) {
        // Read before the call below, which moves `output_scanline` on.
        const int y = int(j.info.output_scanline);
        JSAMPROW to = at ? at + size_t(y) * size_t(pitch) : reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(&j.info, &to, 1) != 1) {
            std::snprintf(j.error.message, sizeof j.error.message, "the picture ends early");
            return false;
        }
        // `row` is used again for the next scanline, so a sink must copy what it wants to keep.
        if (!at) sink(context, y, row);
    }
    jpeg_finish_decompress(&j.info);
    return true;
}

struct RowReader {
    // Filled by `onPngError` before it jumps; `readPlain` copies it into `error_`.
    char message[160] = {};
    std::vector<png_byte> raw; // a row as the file holds it: outside the setjmp frame
};

// Who makes the ARGB words: with `libpng` its own transforms write them straight into the row;
// with the others the raw row is read first and expanded here.
enum class Convert { libpng, palette, rgb, rgba };
using Rows = PictureFile::Rows;

// libpng, too, needs its error handler not to return. The reader is the pointer given to
// `png_create_read_struct`.
void onPngError(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<RowReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped; libpng's default handler would print them to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// The plain PNGs that libpng's simplified reader turns into the same pixels without
// gamma or depth conversion: 8 bits or fewer, colour or palette, not interlaced.
// Nothing between setjmp and longjmp has a destructor.
Rows readPlainPngRows(FILE* file, int width, int height, uint32_t* row, PictureFile::RowSink sink,
                      void* context, RowReader& reader)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onPngError, onPngWarning);
    if (!png) return Rows::failed;
    png_infop info = png_create_info_struct(png);
    // `info` is assigned before setjmp and not changed after it, so its value still holds when an
    // error jumps back here to free both structs.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return Rows::failed;
    }
    png_init_io(png, file);
    // The bound the constructor applies, since the file is opened afresh: `png_read_info` fails on
    // a larger picture.
    png_set_user_limits(png, PictureFile::kMostSide, PictureFile::kMostSide);
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    double gamma = 0;
    // Plain means no gAMA chunk, an sRGB chunk, or a gamma within 0.01 of 1 / 2.2 = 0.4545. A file
    // with 0.45455 passes; a linear one with 1.0 goes to the simplified reader.
    const bool plainGamma = !png_get_gAMA(png, info, &gamma) || std::fabs(gamma - 1 / 2.2) < 0.01 ||
                            png_get_valid(png, info, PNG_INFO_sRGB);
    // The size must match what the constructor found, as `row` and the sink's target were sized
    // from that. This return comes before any row is sunk, so the caller can start over with the
    // other reader.
    if (int(png_get_image_width(png, info)) != width || int(png_get_image_height(png, info)) != height ||
        png_get_bit_depth(png, info) > 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        !plainGamma ||
        (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGBA && colour != PNG_COLOR_TYPE_PALETTE)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows::notPlain;
    }
    // The chunks' CRCs already cover the compressed stream.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // libpng expands a palette and swaps channels a byte at a time: a word per pixel
    // here is several times faster. A colour key (tRNS beside RGB) stays with libpng.
    const Convert convert = SDL_BYTEORDER != SDL_LIL_ENDIAN    ? Convert::libpng
                            : colour == PNG_COLOR_TYPE_PALETTE ? Convert::palette
                            : colour == PNG_COLOR_TYPE_RGBA    ? Convert::rgba
                            : !hasTrns                         ? Convert::rgb
                                                               : Convert::libpng;
    uint32_t lookup[256];
    if (convert == Convert::palette) {
        png_colorp palette = nullptr;
        int colours = 0;
        png_get_PLTE(png, info, &palette, &colours);
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (hasTrns) png_get_tRNS(png, info, &alpha, &alphas, nullptr);
        // An index past the palette is black, as libpng draws it.
        for (int i = 0; i < 256; ++i) {
            const png_color c = palette && i < colours ? palette[i] : png_color{0, 0, 0};
            // tRNS may list fewer entries than the palette has, and the rest are opaque: with one
            // alpha listed, index 0 uses it and index 1 gets 0xff.
            const uint32_t a = alpha && i < alphas ? alpha[i] : 0xffu;
            // Alpha 0xff with red 0x12, green 0x34 and blue 0x56 gives 0xff123456.
            lookup[i] = a << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
        }
        png_set_packing(png); // an index a byte, whatever the depth
    } else if (convert == Convert::libpng) {
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        // Both branches add a fourth channel where the file has none, so that a pixel fills a
        // word.
        if (hasTrns)
            png_set_tRNS_to_alpha(png);
        else if (colour != PNG_COLOR_TYPE_RGBA)
            png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
            png_set_bgr(png); // B, G, R, A: an ARGB word in memory
        else
            png_set_swap_alpha(png);
    }
    // Puts the transforms chosen above into effect; `png_get_rowbytes` counts the row as they
    // leave it only after this.
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t expected = size_t(width) * (convert == Convert::palette ? 1
                                             : convert == Convert::rgb   ? 3
                                                                         : 4);
    // For a width of 100 the row must be 100, 300 or 400 bytes. Anything else would overrun `raw`
    // or `row`, or leave part of it unfilled; `png_error` jumps back to the setjmp above, and the
    // read counts as failed.
    if (rowBytes != expected) png_error(png, "unexpected row layout");
    std::vector<png_byte>& raw = reader.raw;
    raw.resize(convert == Convert::libpng ? 0 : rowBytes);
    for (int y = 0; y < height; ++y) {
        if (convert == Convert::libpng) {
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        } else {
            png_read_row(png, raw.data(), nullptr);
            const png_byte* in = raw.data();
            if (convert == Convert::palette)
                for (int x = 0; x < width; ++x) row[x] = lookup[in[x]];
            else if (convert == Convert::rgb)
                for (int x = 0; x < width; ++x, in += 3)
                    row[x] = 0xff000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
            else
                for (int x = 0; x < width; ++x, in += 4)
                    row[x] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
        // The same `row` serves each line of the picture, so its contents last only until the sink
        // returns.
        sink(context, y, row);
    }
    // `png_read_end` is not called, so chunks after the image data are not looked at.
    png_destroy_read_struct(&png, &info, nullptr);
    return Rows::read;
}

} // namespace

PictureFile::PictureFile(const std::string& path) : path_(path)
{
    const Kind kind = kindOf(path);
    if (kind == Kind::jpeg) {
        // Held by a local pointer until the header and the size are accepted, so the early returns
        // close the file. `jpeg_` takes it over only on success.
        auto jpeg = std::make_unique<Jpeg>();
        bool failed = false;
        if (beginJpeg(*jpeg, path.c_str(), failed)) {
            const unsigned w = jpeg->info.image_width, h = jpeg->info.image_height;
            if (w == 0 || h == 0 || w > kMostSide || h > kMostSide) {
                error_ = "a picture of " + std::to_string(w) + "x" + std::to_string(h);
                return;
            }
            width_ = int(w);
            height_ = int(h);
            hasAlpha_ = false;
            jpeg_ = jpeg.release();
            return;
        }
        // Neither begun nor failed is a colour space libjpeg cannot turn into ARGB words. `jpeg`
        // is freed at the end of this block, and the file goes on to `IMG_Load` below.
        if (failed) {
            error_ = jpeg->error.message;
            return;
        }
    }
    if (kind == Kind::png) {
        auto png = std::make_unique<Png>();
        png->image.version = PNG_IMAGE_VERSION;
        // Reads the header alone. The pixels wait for `readSimplified`, if the plain reader turns
        // the picture down.
        if (png_image_begin_read_from_file(&png->image, path.c_str()) == 0) {
            error_ = png->image.message;
            return;
        }
        if (png->image.width == 0 || png->image.height == 0 || png->image.width > kMostSide ||
            png->image.height > kMostSide) {
            error_ =
                "a picture of " + std::to_string(png->image.width) + "x" + std::to_string(png->image.height);
            return;
        }
        width_ = int(png->image.width);
        height_ = int(png->image.height);
        // A tRNS chunk sets the alpha flag too.
        hasAlpha_ = (png->image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        png_ = png.release();
        return;
    }
    SurfacePtr loaded;
    {
        // Held for the load and its error text; the conversion below runs outside it, beside other
        // threads.
        std::lock_guard lock(imageLibraryLock());
        loaded.reset(IMG_Load(path.c_str()));
        if (!loaded) error_ = IMG_GetError();
    }
    if (loaded) other_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!other_) {
        // A message from `IMG_Load` is kept; `SDL_GetError` is asked only when it was the
        // conversion that failed.
        if (error_.empty()) error_ = SDL_GetError();
        return;
    }
    width_ = other_->w;
    height_ = other_->h;
    // Judged by the surface as loaded, since the converted one has an alpha mask whatever the file
    // held. A palette counts as alpha, because its entries may be transparent.
    hasAlpha_ = loaded->format->Amask != 0 || loaded->format->palette != nullptr;
}

PictureFile::~PictureFile()
{
    delete png_;
    delete jpeg_;
}

bool PictureFile::readJpeg(Uint8* at, int pitch, RowSink sink, void* context)
{
    // Owned locally from here, so the decoder is destroyed and the file closed on either outcome.
    std::unique_ptr<Jpeg> jpeg(jpeg_);
    jpeg_ = nullptr;
    // Lives in this frame and not in `readJpegRows`, where a longjmp would pass over its
    // destructor. It stays empty when the rows go straight to `at`.
    std::vector<uint32_t> row(at ? 0 : static_cast<size_t>(width_));
    if (readJpegRows(*jpeg, width_, height_, at, pitch, row.data(), sink, context)) return true;
    error_ = jpeg->error.message;
    width_ = 0;
    return false;
}

bool PictureFile::readSimplified(void* pixels, int pitch)
{
    png_image& image = png_->image;
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // The stride counts components, a byte each in this format, so the pitch in bytes is passed as
    // it is.
    const bool read = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
    // `image` lies inside `*png_`, so its message is copied before the delete.
    if (!read) error_ = image.message;
    delete png_;
    png_ = nullptr;
    width_ = read ? width_ : 0;
    return read;
}

bool PictureFile::readInto(void* pixels, int pitch)
{
    // `pitch` is in bytes and must hold a full row of four-byte pixels; padding beyond that is
    // left untouched.
    if (!ok() || pitch < width_ * 4) return false;
    if (jpeg_) return readJpeg(static_cast<Uint8*>(pixels), pitch, nullptr, nullptr);
    if (png_) {
        struct Into {
            Uint8* to;
            int pitch;
            int width;
            static void row(void* self, int y, const uint32_t* row)
            {
                auto* into = static_cast<Into*>(self);
                std::memcpy(into->to + size_t(y) * size_t(into->pitch), row, size_t(into->width) * 4);
            }
        } into{static_cast<Uint8*>(pixels), pitch, width_};
        const Rows rows = readPlain(&Into::row, &into);
        // No row has been written at this point, and `png_` is still as the constructor left it.
        if (rows == Rows::notPlain) return readSimplified(pixels, pitch);
        delete png_;
        png_ = nullptr;
        if (rows == Rows::failed) width_ = 0;
        return rows == Rows::read;
    }
    // `other_` is also null once the pixels have been read, by whichever reader, so a second call
    // returns false here.
    if (!other_ || SDL_LockSurface(other_.get()) != 0) return false;
    for (int y = 0; y < height_; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + y * pitch,
                    static_cast<const Uint8*>(other_->pixels) + y * other_->pitch, size_t(width_) * 4);
    SDL_UnlockSurface(other_.get());
    other_.reset();
    return true;
}

// One mutex for the whole process, made on first use; the language makes that first use safe
// between threads.
std::mutex& imageLibraryLock()
{
    static std::mutex lock;
    return lock;
}

// Opens the path again and leaves `png_` alone, so after `notPlain` the simplified reader can
// still go on from its header. The row and the `RowReader` are kept here, outside the frame that a
// longjmp leaves. `error_` changes only on `failed`, which includes a file that no longer opens.
PictureFile::Rows PictureFile::readPlain(RowSink sink, void* context)
{
    std::vector<uint32_t> row(static_cast<size_t>(width_));
    RowReader reader;
    Rows read = Rows::failed;
    if (FILE* file = std::fopen(path_.c_str(), "rb")) {
        read = readPlainPngRows(file, width_, height_, row.data(), sink, context, reader);
        std::fclose(file);
    } else {
        std::snprintf(reader.message, sizeof reader.message, "cannot open the file");
    }
    if (read == Rows::failed) error_ = reader.message;
    return read;
}

// Rows reach the sink from the top down, numbered from 0. On false the sink may have had some rows
// already, so the caller must throw away what it gathered, as `decodeOrdered` does with its parts.
bool PictureFile::readRows(RowSink sink, void* context)
{
    if (!ok()) return false;
    if (jpeg_) return readJpeg(nullptr, 0, sink, context);
    if (png_) {
        const Rows read = readPlain(sink, context); // the file again, a row at a time
        if (read != Rows::notPlain) {
            delete png_;
            png_ = nullptr;
            if (read == Rows::failed) width_ = 0;
            return read == Rows::read;
        }
        // Converted by the simplified reader, held whole.
        std::vector<uint32_t> pixels(size_t(width_) * size_t(height_));
        if (!readSimplified(pixels.data(), width_ * 4)) return false;
        for (int y = 0; y < height_; ++y) sink(context, y, pixels.data() + size_t(y) * size_t(width_));
        // The width is gone after this path though the read succeeded, so a caller that needs the
        // size must take it beforehand.
        width_ = 0;
        return true;
    }
    if (!other_ || SDL_LockSurface(other_.get()) != 0) return false;
    for (int y = 0; y < height_; ++y)
        sink(
            context, y,
            reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(other_->pixels) + y * other_->pitch));
    SDL_UnlockSurface(other_.get());
    other_.reset();
    return true;
}

// Finds how far in from all four sides a rectangle must start to hold only pixels of alpha 0xff.
// In an opaque 10x10 picture with one clear pixel at x 2, y 5 the nearest side is 2 away, so the
// inset becomes 3 and the 4x4 middle remains.
int opaqueInset(const void* pixels, int pitch, int width, int height)
{
    // Each pixel that lets light through pushes the inside in past it. Rows and columns
    // already outside are not read; runs of eight opaque pixels are passed at once.
    int inset = 0;
    for (int y = 0; y < height; ++y) {
        const int dy = std::min(y, height - 1 - y);
        if (dy < inset) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        for (int x = inset; x < width - inset;) {
            // The run of eight must end before the right border, or clear pixels already outside
            // would spoil it.
            if (x + 8 <= width - inset) {
                // ANDed together, the top byte stays 0xff only if all eight alphas are 0xff.
                Uint32 all = 0xff000000u;
                for (int k = 0; k < 8; ++k) all &= row[x + k];
                if ((all >> 24) == 0xff) {
                    x += 8;
                    continue;
                }
            }
            if ((row[x] >> 24) != 0xff) {
                inset = std::min({dy, x, width - 1 - x}) + 1;
                // Nothing is left inside: with a shorter side of 10, an inset of 5 takes it all.
                if (2 * inset >= std::min(width, height)) return kOpaqueNowhere;
                if (inset > dy) break; // the rest of the row is outside now
            }
            ++x;
        }
    }
    return inset;
}

} // namespace engine::sdl
