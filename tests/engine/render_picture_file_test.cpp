// Picture files read into ARGB rows, decoded ahead on workers; files read by blocks.
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlFileReader.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlTextures.h"
#include "platform_temp_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <thread>
#include <vector>
#include <zlib.h>

using namespace engine::sdl;

namespace {

constexpr uint32_t kRed = 0xffff0000u, kClearBlue = 0x400000ffu;

// 4x2: the left half red, the right half `right`, written as `format`.
std::string writePng(const platform_test::TempFolder& dir, const std::string& name, png_uint_32 format,
                     uint32_t right)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 2;
    image.format = PNG_FORMAT_BGRA; // what the ARGB words are in memory
    std::vector<uint32_t> pixels(8);
    for (int i = 0; i < 8; ++i) pixels[size_t(i)] = i % 4 < 2 ? kRed : right;
    // Written in the file's own layout: libpng converts on the way out.
    std::vector<uint8_t> converted;
    if (format == PNG_FORMAT_RGB) {
        for (uint32_t p : pixels)
            for (int shift : {16, 8, 0}) converted.push_back(uint8_t(p >> shift));
        image.format = PNG_FORMAT_RGB;
    } else if (format == PNG_FORMAT_RGBA_COLORMAP) {
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        image.colormap_entries = 2;
        const uint32_t colours[2] = {kRed, right};
        std::vector<uint8_t> map;
        for (uint32_t c : colours)
            for (int shift : {16, 8, 0, 24}) map.push_back(uint8_t(c >> shift));
        for (int i = 0; i < 8; ++i) converted.push_back(i % 4 < 2 ? 0 : 1);
        const std::string path = dir / name;
        EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, converted.data(), 0, map.data()), 0);
        return path;
    }
    const std::string path = dir / name;
    const void* data = converted.empty() ? static_cast<const void*>(pixels.data()) : converted.data();
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, data, 0, nullptr), 0) << image.message;
    return path;
}

// One colour, `width` x `height`.
std::string writePlainPng(const platform_test::TempFolder& dir, const std::string& name, int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    const std::vector<uint32_t> pixels(size_t(width) * size_t(height), kClearBlue);
    const std::string path = dir / name;
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
    return path;
}

// 4x2 RGB through libpng's own writer: interlaced, or with a file gamma, which the
// simplified reader converts; or with a colour key, the first pixel's colour.
std::string writeRgbPng(const platform_test::TempFolder& dir, const std::string& name, bool interlaced, double gamma,
                        bool colourKey = false)
{
    const std::string path = dir / name;
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "cannot write " << name;
    } else {
        png_init_io(png, file);
        png_set_IHDR(png, info, 4, 2, 8, PNG_COLOR_TYPE_RGB,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (gamma > 0) png_set_gAMA(png, info, gamma);
        png_color_16 key{0, 20, 40, 128, 0};
        if (colourKey) png_set_tRNS(png, info, nullptr, 0, &key);
        png_write_info(png, info);
        png_set_interlace_handling(png);
        for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass)
            for (int y = 0; y < 2; ++y) {
                png_byte row[12];
                for (int x = 0; x < 4; ++x) {
                    row[x * 3] = png_byte(60 * x + 20);
                    row[x * 3 + 1] = png_byte(90 * y + 40);
                    row[x * 3 + 2] = 128;
                }
                png_write_row(png, row);
            }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// 1024 x 600, each pixel telling where it lies.
uint32_t gradient(int x, int y)
{
    return 0xff000000u | uint32_t(x & 0xff) << 16 | uint32_t(y & 0xff) << 8 | uint32_t((x >> 8) + (y >> 8) * 4);
}

std::string writeGradientSheet(const platform_test::TempFolder& dir, const std::string& name)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 1024;
    image.height = 600;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(1024 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1024; ++x) pixels[size_t(y) * 1024 + size_t(x)] = gradient(x, y);
    const std::string path = dir / name;
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
    return path;
}

std::vector<uint32_t> texturePixels(SDL_Texture* t)
{
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    void* pixels = nullptr;
    int pitch = 0;
    std::vector<uint32_t> out;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + y * pitch);
        out.insert(out.end(), row, row + w);
    }
    SDL_UnlockTexture(t);
    return out;
}

// 16 x 1 at 4 bits an index, each index its own colour, the first eight see-through.
std::string writeSixteenColours(const platform_test::TempFolder& dir, const std::string& name)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = 16;
    std::vector<uint8_t> map, indices;
    for (int i = 0; i < 16; ++i) {
        for (int c : {i * 16, 255 - i * 16, i * 8, i < 8 ? i * 30 : 255}) map.push_back(uint8_t(c));
        indices.push_back(uint8_t(i));
    }
    const std::string path = dir / name;
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, map.data()), 0) << image.message;
    return path;
}

// What libpng's simplified reader makes of a PNG, as ARGB words.
std::vector<uint32_t> libpngPixels(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> out;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return out;
    image.format = PNG_FORMAT_BGRA;
    out.resize(size_t(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) == 0) out.clear();
    png_image_free(&image);
    return out;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(PictureFile, ReadsEachLayoutIntoArgbRows)
{
    platform_test::TempFolder dir;
    SurfacePtr bmp(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_XRGB8888));
    SDL_FillRect(bmp.get(), nullptr, 0xff0000u);
    SDL_Rect right{2, 0, 2, 2};
    SDL_FillRect(bmp.get(), &right, 0x0000ffu);
    ASSERT_EQ(SDL_SaveBMP(bmp.get(), (dir / "opaque.bmp").c_str()), 0);
    struct Case {
        const char* what;
        std::string path;
        uint32_t right;
        bool alpha, opaque;
    };
    const std::vector<Case> cases = {
        {"RGBA", writePng(dir, "rgba.png", PNG_FORMAT_RGBA, kClearBlue), kClearBlue, true, false},
        {"RGB", writePng(dir, "rgb.png", PNG_FORMAT_RGB, 0xff0000ffu), 0xff0000ffu, false, true},
        {"palette with alpha", writePng(dir, "pal.png", PNG_FORMAT_RGBA_COLORMAP, kClearBlue), kClearBlue, true, false},
        {"palette, all solid", writePng(dir, "solid.png", PNG_FORMAT_RGBA_COLORMAP, 0xff0000ffu), 0xff0000ffu, false,
         true},
        {"not a PNG", dir / "opaque.bmp", 0xff0000ffu, false, true},
    };
    // Row by row and whole, each PNG reads as libpng's own reader makes it: those the
    // row reader converts itself and those it leaves to libpng (interlaced, a file
    // gamma, a colour key).
    std::vector<std::string> pngs = {writeRgbPng(dir, "interlaced.png", true, 0),
                                     writeRgbPng(dir, "linear.png", false, 1.0),
                                     writeRgbPng(dir, "plain.png", false, 0),
                                     writeRgbPng(dir, "keyed.png", false, 0, true),
                                     writeSixteenColours(dir, "sixteen.png")};
    for (const Case& c : cases)
        if (c.path.ends_with(".png")) pngs.push_back(c.path);
    for (const std::string& path : pngs) {
        SCOPED_TRACE(path);
        const std::vector<uint32_t> expected = libpngPixels(path);
        ASSERT_FALSE(expected.empty());
        PictureFile whole(path), rows(path);
        ASSERT_EQ(size_t(whole.width()) * size_t(whole.height()), expected.size());
        std::vector<uint32_t> read(expected.size()), got;
        ASSERT_TRUE(whole.readInto(read.data(), whole.width() * 4));
        EXPECT_EQ(read, expected);
        struct Sink {
            std::vector<uint32_t>& out;
            int width;
        } sink{got, rows.width()};
        ASSERT_TRUE(rows.readRows(
            [](void* to, int y, const uint32_t* row) {
                auto& s = *static_cast<Sink*>(to);
                EXPECT_EQ(s.out.size(), size_t(y) * size_t(s.width));
                s.out.insert(s.out.end(), row, row + s.width);
            },
            &sink));
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(libpngPixels(dir / "keyed.png")[0] >> 24, 0u) << "the key is see-through";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureFile file(c.path);
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_EQ(file.width(), 4);
        EXPECT_EQ(file.height(), 2);
        EXPECT_EQ(file.hasAlpha(), c.alpha);
        // Rows wider than the picture: the padding stays as it was.
        std::vector<uint32_t> rows(2 * 6, 0x12345678u);
        ASSERT_TRUE(file.readInto(rows.data(), 6 * 4));
        EXPECT_EQ(rows[0], kRed);
        EXPECT_EQ(rows[3], c.right);
        EXPECT_EQ(rows[6 + 2], c.right);
        EXPECT_EQ(rows[4], 0x12345678u);
        EXPECT_FALSE(file.readInto(rows.data(), 6 * 4)) << "read once";

        const DecodedPicture decoded = decodePicture(c.path);
        ASSERT_TRUE(decoded.pixels);
        EXPECT_EQ(decoded.opaqueInset == 0, c.opaque);
        EXPECT_EQ(decoded.pixels[7], c.right);
    }
}

// How far in a picture is wholly opaque: a pixel that lets light through keeps the
// inside clear of it, wherever it lies; rows padded past the picture are not read.
TEST(PictureFile, TheOpaqueInsideStopsShortOfEverySeeThroughPixel)
{
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::pair<int, int>> clear; // pixels at alpha 238
        int inset;
    };
    const std::vector<Case> cases = {
        {"all opaque", 20, 11, {}, 0},
        {"a corner", 20, 11, {{0, 0}}, 1},
        {"rounded corners", 20, 11, {{0, 0}, {1, 0}, {0, 1}, {19, 10}, {18, 10}, {19, 9}, {1, 1}}, 2},
        {"the middle of the top edge", 20, 11, {{10, 0}}, 1},
        {"past a run of eight, near the right", 20, 11, {{15, 5}}, 5},
        {"the middle", 20, 11, {{10, 5}}, kOpaqueNowhere},
        {"one pixel, see-through", 1, 1, {{0, 0}}, kOpaqueNowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int pitchPixels = c.width + 3;
        std::vector<uint32_t> rows(size_t(pitchPixels) * size_t(c.height), 0x00000000u); // padding: clear
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) rows[size_t(y * pitchPixels + x)] = 0xff808080u;
        for (auto [x, y] : c.clear) rows[size_t(y * pitchPixels + x)] = 0xee808080u;
        EXPECT_EQ(opaqueInset(rows.data(), pitchPixels * 4, c.width, c.height), c.inset);
    }
}

TEST(PictureFile, AJpegReadsAsSdlImageDecodesIt)
{
    platform_test::TempFolder dir;
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] =
                0xff000000u | uint32_t(x * 4) << 16 | uint32_t(y * 8) << 8 | uint32_t((x + y) * 2);
    const std::string path = dir / "map.jpg";
    ASSERT_EQ(IMG_SaveJPG(picture.get(), path.c_str(), 90), 0) << IMG_GetError();
    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    std::vector<uint32_t> expected;
    for (int y = 0; y < 32; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        expected.insert(expected.end(), row, row + 64);
    }

    PictureFile whole(path), rows(path);
    ASSERT_TRUE(whole.ok()) << whole.error();
    EXPECT_FALSE(whole.hasAlpha());
    std::vector<uint32_t> read(64 * 32), got;
    ASSERT_TRUE(whole.readInto(read.data(), 64 * 4));
    EXPECT_EQ(read, expected);
    ASSERT_TRUE(rows.readRows(
        [](void* to, int, const uint32_t* row) {
            auto& out = *static_cast<std::vector<uint32_t>*>(to);
            out.insert(out.end(), row, row + 64);
        },
        &got));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(decodePicture(path).opaqueInset, 0);

    // Cut in its header it is refused; cut in its pixels it reads, the rest grey, as before.
    const std::string bytes = bytesOf(path);
    dir.write("head.jpg", bytes.substr(0, 40));
    PictureFile head(dir / "head.jpg");
    EXPECT_FALSE(head.ok());
    EXPECT_FALSE(head.error().empty());
    dir.write("cut.jpg", bytes.substr(0, bytes.size() * 2 / 3));
    PictureFile cut(dir / "cut.jpg");
    ASSERT_TRUE(cut.ok());
    EXPECT_TRUE(cut.readInto(read.data(), 64 * 4));
}

TEST(PictureFile, BrokenFilesAreRefusedWithAReason)
{
    platform_test::TempFolder dir;
    const std::string good = bytesOf(writePng(dir, "good.png", PNG_FORMAT_RGBA, kClearBlue));
    std::string huge = good;
    // A width of 10,000 in a header whose check sum holds.
    huge[16] = 0, huge[17] = 0, huge[18] = char(10000 >> 8), huge[19] = char(10000 & 0xff);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int i = 0; i < 4; ++i) huge[size_t(29 + i)] = char(crc >> (24 - 8 * i));
    struct Case {
        const char* what;
        std::string bytes;
        bool headerReads;
    };
    const std::vector<Case> cases = {
        {"cut in its pixels", good.substr(0, good.size() - 20), true},
        {"not a picture", "hello, world", false},
        {"empty", "", false},
        {"a side too large", huge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("bad.png", c.bytes);
        PictureFile file(dir / "bad.png");
        EXPECT_EQ(file.ok(), c.headerReads);
        std::vector<uint32_t> rows(8);
        EXPECT_FALSE(file.ok() && file.readInto(rows.data(), 16));
        EXPECT_FALSE(file.error().empty());
        const DecodedPicture decoded = decodePicture(dir / "bad.png");
        EXPECT_FALSE(decoded.pixels);
        EXPECT_FALSE(decoded.error.empty());
    }
    EXPECT_FALSE(PictureFile(dir / "absent.png").ok());
}

// Pictures prepared ahead are decoded on workers and come out as those decoded
// when first drawn; one asked for while still being decoded waits for it.
TEST(PictureDecoder, PreparedPicturesMatchThoseDecodedWhenDrawn)
{
    platform_test::TempFolder dir;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
        names.push_back(writePng(dir, "p" + std::to_string(i) + ".png", PNG_FORMAT_RGBA, 0x80000000u + uint32_t(i)));
    // Named as a PNG, written as another format: decoded by the image library, on a worker too.
    SurfacePtr bmp(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(bmp.get(), nullptr, 0x80000006u);
    ASSERT_EQ(SDL_SaveBMP(bmp.get(), (dir / "p6.png").c_str()), 0);
    names.push_back(dir / "p6.png");
    names.push_back(dir / "absent.png");
    // JPEGs beside them, several decoded at once by the workers.
    SurfacePtr photo(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(photo.get(), nullptr, 0xff336699u);
    std::vector<std::string> jpegs;
    for (int i = 0; i < 4; ++i) {
        jpegs.push_back(dir / ("photo" + std::to_string(i) + ".jpg"));
        ASSERT_EQ(IMG_SaveJPG(photo.get(), jpegs.back().c_str(), 90), 0) << IMG_GetError();
    }
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    TextureCache ahead(renderer.get(), nullptr, 1 << 20, 3), inTurn(renderer.get(), nullptr, 1 << 20, 0);
    for (const std::string& n : jpegs) ahead.prepare(n, {}, false);
    for (const std::string& n : names) ahead.prepare(n, {}, false);
    for (const std::string& n : jpegs) {
        SCOPED_TRACE(n);
        const TextureCache::Texture a = ahead.get(n, {}, false), b = inTurn.get(n, {}, false);
        ASSERT_TRUE(a.texture && b.texture);
        EXPECT_EQ(a.opaqueInset, 0);
        EXPECT_EQ(texturePixels(a.texture), texturePixels(b.texture));
    }
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const TextureCache::Texture a = ahead.get(n, {}, false), b = inTurn.get(n, {}, false);
        EXPECT_EQ(a.texture != nullptr, b.texture != nullptr);
        if (!a.texture || !b.texture) continue;
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.opaqueInset, b.opaqueInset);
        for (SDL_Texture* t : {a.texture, b.texture}) {
            void* pixels = nullptr;
            int pitch = 0;
            ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
            EXPECT_EQ(static_cast<const uint32_t*>(pixels)[3], 0x80000000u + uint32_t(&n - names.data()));
            SDL_UnlockTexture(t);
        }
    }
    EXPECT_EQ(ahead.bytes(), inTurn.bytes());
    ahead.endFrame();
    EXPECT_TRUE(ahead.holds(names[0]));
    EXPECT_FALSE(ahead.holds(names.back()));
}

// Reads of every size from anywhere, across blocks and past the end, return the file's bytes.
TEST(BlockReader, ReadsWhatTheFileHoldsFromAnywhere)
{
    platform_test::TempFolder dir;
    std::string bytes(3 * 4096 * 128 + 123, '\0'); // more than the cache holds
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919) >> 3);
    dir.write("font.ttc", bytes);
    SDL_RWops* rw = openBlockReader(dir / "font.ttc");
    ASSERT_TRUE(rw);
    EXPECT_EQ(SDL_RWsize(rw), Sint64(bytes.size()));
    struct Read {
        Sint64 at;
        size_t size, count, got;
    };
    const std::vector<Read> reads = {
        {0, 1, 12, 12},         {4090, 1, 20, 20},        {100000, 4, 3, 3},
        {5000, 1, 20000, 20000}, {Sint64(bytes.size()) - 10, 4, 5, 2}, {Sint64(bytes.size()), 1, 8, 0},
        {4090, 1, 20, 20},      {370000, 1, 9000, 9000},
    };
    // A reader sharing the blocks keeps its own place, and the file outlives the first.
    SDL_RWops* other = shareBlockReader(rw);
    ASSERT_TRUE(other);
    EXPECT_EQ(SDL_RWtell(other), 0);
    for (const Read& r : reads) {
        SCOPED_TRACE(r.at);
        ASSERT_EQ(SDL_RWseek(rw, r.at, RW_SEEK_SET), r.at);
        std::string out(r.size * r.count, '?');
        EXPECT_EQ(SDL_RWread(rw, out.data(), r.size, r.count), r.got);
        EXPECT_EQ(out.substr(0, r.got * r.size), bytes.substr(size_t(r.at), r.got * r.size));
        EXPECT_EQ(SDL_RWtell(rw), r.at + Sint64(r.got * r.size));
        std::string head(3, '?');
        EXPECT_EQ(SDL_RWread(other, head.data(), 1, 3), 3u);
        EXPECT_EQ(head, bytes.substr(size_t(SDL_RWtell(other)) - 3, 3));
    }
    // Small reads from more blocks than are held, twice over: blocks go and come back.
    for (int round = 0; round < 2; ++round)
        for (Sint64 at = 4094; at + 4 < Sint64(bytes.size()); at += 3 * 4096 - 1) {
            std::string out(4, '?');
            ASSERT_EQ(SDL_RWseek(rw, at, RW_SEEK_SET), at);
            ASSERT_EQ(SDL_RWread(rw, out.data(), 1, 4), 4u);
            ASSERT_EQ(out, bytes.substr(size_t(at), 4)) << at;
        }
    EXPECT_EQ(SDL_RWseek(rw, -4, RW_SEEK_END), Sint64(bytes.size()) - 4);
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
    SDL_RWclose(rw);
    std::string out(9000, '?');
    ASSERT_EQ(SDL_RWseek(other, 370000, RW_SEEK_SET), 370000);
    EXPECT_EQ(SDL_RWread(other, out.data(), 1, out.size()), out.size());
    EXPECT_EQ(out, bytes.substr(370000, out.size()));
    SDL_RWclose(other);
    EXPECT_FALSE(openBlockReader(dir / "absent.ttc"));
    EXPECT_FALSE(openBlockReader(dir.path()));
    SDL_RWops* plain = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    EXPECT_FALSE(shareBlockReader(plain)) << "only a block reader is shared";
    SDL_RWclose(plain);
}

// A large sheet drawn by its parts holds those parts; asked for whole again (a
// panel built once more), it is not decoded whole beside them. A file asked for
// whole before any part is held whole.
TEST(PictureDecoder, ASheetAskedForWholeKeepsToItsParts)
{
    platform_test::TempFolder dir;
    const std::string sheet = writePlainPng(dir, "sheet.png", 1024, 600);
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    TextureCache cache(renderer.get(), nullptr, 64 << 20, 2);
    const engine::Rect slice(10, 10, 40, 20);
    cache.prepare(sheet, slice, false);
    EXPECT_TRUE(cache.get(sheet, slice, false).texture);
    EXPECT_EQ(cache.bytes(), size_t(40 * 20 * 4));
    for (uint64_t i = 0; i <= TextureCache::kSheetKeepFrames + 1; ++i) cache.endFrame(); // its pixels go
    cache.prepare(sheet, {}, false);
    cache.endFrame();
    EXPECT_TRUE(cache.get(sheet, slice, false).texture);
    EXPECT_EQ(cache.bytes(), size_t(40 * 20 * 4));

    // Prepared whole first (a nine-slice frame's file), it is held whole, drawn by parts.
    TextureCache whole(renderer.get(), nullptr, 64 << 20, 2);
    whole.prepare(sheet, {}, false);
    EXPECT_TRUE(whole.get(sheet, slice, false).texture);
    EXPECT_EQ(whole.bytes(), size_t(1024 * 600 * 4));
}

// A sheet's pixels, kept while its parts are cut, count within the cache's bound
// and are the first to go past it; when the game rests they go, the parts stay.
TEST(PictureDecoder, ASheetsPixelsAreBoundedWithTheTexturesAndGoFirst)
{
    platform_test::TempFolder dir;
    const std::string sheet = writePlainPng(dir, "sheet.png", 1024, 600);
    const std::string picture = writePlainPng(dir, "picture.png", 300, 300);
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    const size_t sheetBytes = size_t(1024) * 600 * 4;
    TextureCache cache(renderer.get(), nullptr, sheetBytes + 100 * 1024, 2);
    const engine::Rect slice(10, 10, 40, 20);
    ASSERT_TRUE(cache.get(sheet, slice, false).texture); // not prepared: decoded whole here
    cache.endFrame();
    EXPECT_EQ(cache.sheetBytes(), sheetBytes); // within the bound: kept for the next parts

    // A picture that takes the cache past its bound: the sheet's pixels go, not a texture.
    ASSERT_TRUE(cache.get(picture, {}, false).texture);
    cache.endFrame();
    EXPECT_EQ(cache.sheetBytes(), 0u);
    EXPECT_TRUE(cache.holds(picture));
    EXPECT_TRUE(cache.holds(sheet));

    // Another part decodes the sheet again; resting lets it go and keeps the parts.
    const engine::Rect other(100, 100, 40, 20);
    ASSERT_TRUE(cache.get(sheet, other, false).texture);
    EXPECT_EQ(cache.sheetBytes(), sheetBytes);
    cache.releaseUnused();
    EXPECT_EQ(cache.sheetBytes(), 0u);
    // Past the bound with the sheet's pixels held, the first part (two frames old) made room.
    EXPECT_EQ(cache.bytes(), size_t(40 * 20 * 4 + 300 * 300 * 4));
}

// Past the bound, what neither this frame nor the last one drew goes as soon as a new
// texture needs the room, not once the frame is over; what the last frame drew from
// its record without asking stays, and so does what this frame made.
TEST(PictureDecoder, ANewTextureMakesRoomFromWhatNoRecentFrameDrew)
{
    platform_test::TempFolder dir;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    const size_t one = size_t(300) * 300 * 4;
    TextureCache cache(renderer.get(), nullptr, 2 * one + one / 2, 2);
    std::vector<std::string> p;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) p.push_back(writePlainPng(dir, name, 300, 300));
    ASSERT_TRUE(cache.get(p[0], {}, false).texture);
    SDL_Texture* b = cache.get(p[1], {}, false).texture;
    ASSERT_TRUE(b);
    cache.endFrame();
    cache.endFrame({b}); // b drawn again from the record, not asked for

    ASSERT_TRUE(cache.get(p[2], {}, false).texture);
    EXPECT_FALSE(cache.holds(p[0]));
    EXPECT_TRUE(cache.holds(p[1]));
    EXPECT_EQ(cache.bytes(), 2 * one);
    ASSERT_TRUE(cache.get(p[3], {}, false).texture); // nothing more can go: past the bound
    EXPECT_TRUE(cache.holds(p[1]) && cache.holds(p[2]));
    EXPECT_EQ(cache.bytes(), 3 * one);
    cache.endFrame();
    EXPECT_FALSE(cache.holds(p[1]));
    EXPECT_EQ(cache.bytes(), 2 * one);
}

// With no frame drawn to take them in, pictures decoded ahead do not pile up:
// no more than a few (16) are ever waiting.
TEST(PictureDecoder, PicturesPreparedWithNoFrameAreTakenInPastABound)
{
    platform_test::TempFolder dir;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    TextureCache cache(renderer.get(), nullptr, 64 << 20, 2);
    const std::string one = writePng(dir, "one.png", PNG_FORMAT_RGBA, kClearBlue);
    for (int i = 0; i < 100; ++i) {
        const std::string name = dir / ("p" + std::to_string(i) + ".png");
        std::filesystem::copy_file(one, name);
        cache.prepare(name, {}, false);
    }
    EXPECT_GE(cache.entries(), 84u);
}

// Parts of a large sheet prepared ahead are cut from its rows as the worker reads
// them: the sheet is never held whole, and each part holds its own pixels. A part
// asked for once the rows it covers were read takes a second pass on a worker, not
// a whole decoding here.
TEST(PictureDecoder, ASheetPreparedByPartsIsCutAsItIsDecoded)
{
    platform_test::TempFolder dir;
    const std::string sheet = writeGradientSheet(dir, "sheet.png");
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    TextureCache cache(renderer.get(), nullptr, 64 << 20, 2);
    const std::vector<engine::Rect> parts = {{300.5f, 500, 40, 20}, {1000, 590, 40, 20}, {0, 0, 24, 24}};
    cache.prepare(sheet, parts[0], false);
    cache.prepare(sheet, parts[1], false); // off the sheet's edge: clipped
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the first pass is past the top rows
    cache.prepare(sheet, parts[2], false);
    const std::vector<SDL_Rect> within = {{300, 500, 41, 20}, {1000, 590, 24, 10}, {0, 0, 24, 24}};
    size_t bytes = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        const TextureCache::Texture t = cache.get(sheet, parts[i], false);
        ASSERT_TRUE(t.texture);
        EXPECT_EQ(t.width, 1024); // the file's size, the part's place
        EXPECT_EQ(t.partX, within[i].x);
        EXPECT_EQ(t.partY, within[i].y);
        ASSERT_EQ(t.partW, within[i].w);
        ASSERT_EQ(t.partH, within[i].h);
        EXPECT_EQ(t.opaqueInset, 0);
        const std::vector<uint32_t> got = texturePixels(t.texture);
        ASSERT_EQ(got.size(), size_t(t.partW * t.partH));
        for (int y = 0; y < t.partH; ++y)
            for (int x = 0; x < t.partW; ++x)
                ASSERT_EQ(got[size_t(y * t.partW + x)], gradient(t.partX + x, t.partY + y)) << x << "," << y;
        bytes += got.size() * 4;
        EXPECT_EQ(cache.sheetBytes(), 0u);
    }
    EXPECT_EQ(cache.bytes(), bytes);
    // A part drawn grey is greyed from its own pixels: the sheet is not decoded for it.
    const TextureCache::Texture grey = cache.get(sheet, parts[0], true);
    ASSERT_TRUE(grey.texture);
    const std::vector<uint32_t> greyed = texturePixels(grey.texture);
    ASSERT_EQ(greyed.size(), size_t(41 * 20));
    const uint32_t p = gradient(300 + 40, 500 + 19);
    const uint32_t l = (((p >> 16) & 0xff) * 77 + ((p >> 8) & 0xff) * 150 + (p & 0xff) * 29) >> 8;
    EXPECT_EQ(greyed.back(), 0xff000000u | l << 16 | l << 8 | l);
    EXPECT_EQ(cache.sheetBytes(), 0u);
    EXPECT_EQ(cache.bytes(), bytes + greyed.size() * 4);

    // The order itself: a whole or a large part makes the picture decoded whole.
    struct Order {
        const char* what;
        SDL_Rect part;
        bool cut;
    };
    for (const Order& o : {Order{"a small part", {8, 8, 16, 16}, true}, Order{"the whole", {0, 0, 0, 0}, false},
                           Order{"a third of it", {0, 0, 1024, 200}, false}}) {
        SCOPED_TRACE(o.what);
        PartsOrder order(TextureCache::kSheetPixels);
        EXPECT_TRUE(order.add(o.part));
        const DecodedPicture picture = decodeOrdered(sheet, order);
        EXPECT_EQ(picture.asParts, o.cut);
        EXPECT_EQ(picture.pixels != nullptr, !o.cut);
        EXPECT_EQ(picture.parts.size(), o.cut ? 1u : 0u);
        // Once decoded, a cut picture serves no more parts; a whole one serves any.
        EXPECT_EQ(order.add({100, 100, 8, 8}), !o.cut);
    }
    PartsOrder unreadable(TextureCache::kSheetPixels);
    unreadable.add({0, 0, 8, 8});
    EXPECT_FALSE(decodeOrdered(dir / "absent.png", unreadable).error.empty());
}

namespace {
// A gradient sheet and a picture that fills the cache's bound alone, on a software renderer.
struct BoundedSheet {
    static constexpr size_t kBound = 300 * 300 * 4 + 1024;
    platform_test::TempFolder dir;
    std::string sheet = writeGradientSheet(dir, "sheet.png");
    std::string picture = writePlainPng(dir, "picture.png", 300, 300);
    SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
};
} // namespace

// Parts of a sheet that went past the bound are cut again together, from one
// reading, when one of them is drawn: the sheet is not held whole for it. Those
// that left with their screen are not.
TEST(PictureDecoder, PartsThatWentAreCutAgainTogether)
{
    BoundedSheet f;
    const std::string &sheet = f.sheet, &picture = f.picture;
    TextureCache cache(f.renderer.get(), nullptr, BoundedSheet::kBound, 0);
    const engine::Rect a(20, 30, 40, 20), b(500, 400, 30, 30);
    ASSERT_TRUE(cache.get(sheet, a, false).texture);
    ASSERT_TRUE(cache.get(sheet, b, false).texture);
    cache.endFrame(); // past the bound: the sheet's pixels go
    ASSERT_TRUE(cache.get(picture, {}, false).texture);
    cache.endFrame(); // and the parts
    ASSERT_FALSE(cache.holds(sheet));

    const TextureCache::Texture t = cache.get(sheet, a, false);
    ASSERT_TRUE(t.texture);
    EXPECT_EQ(cache.sheetBytes(), 0u);
    EXPECT_EQ(cache.bytes(), size_t(300 * 300 * 4 + (40 * 20 + 30 * 30) * 4)); // b came back with it
    const std::vector<uint32_t> got = texturePixels(t.texture);
    ASSERT_EQ(got.size(), size_t(40 * 20));
    EXPECT_EQ(got[0], gradient(20, 30));
    EXPECT_EQ(got.back(), gradient(59, 49));
    const std::vector<uint32_t> gotB = texturePixels(cache.get(sheet, b, false).texture);
    ASSERT_EQ(gotB.size(), size_t(30 * 30));
    EXPECT_EQ(gotB[31], gradient(501, 401));
    EXPECT_EQ(cache.sheetBytes(), 0u);

    // A new screen that does not draw them: they are forgotten with it.
    cache.endFrame();
    cache.screenReplaced();
    ASSERT_TRUE(cache.get(picture, {}, false).texture);
    cache.endFrame();
    ASSERT_TRUE(cache.get(sheet, a, false).texture); // cut from the sheet decoded whole, as the first time
    EXPECT_GT(cache.sheetBytes(), 0u);
    EXPECT_EQ(cache.bytes(), size_t(300 * 300 * 4 + 40 * 20 * 4));
}

// A slice of a part cut from a sheet (a nine-slice's corner) is drawn from that
// part's texture: the sheet is not decoded whole for it, before or after the part went.
TEST(PictureDecoder, ASliceOfAPartIsDrawnFromThatPart)
{
    BoundedSheet f;
    const std::string &sheet = f.sheet, &picture = f.picture;
    TextureCache cache(f.renderer.get(), nullptr, BoundedSheet::kBound, 2);
    const engine::Rect frame(64, 100, 60, 60), corner(64, 100, 20.3f, 20.3f), centre(84, 120, 20, 20);
    cache.prepare(sheet, frame, false);
    const TextureCache::Texture whole = cache.get(sheet, frame, false);
    for (const engine::Rect& slice : {corner, centre}) {
        const TextureCache::Texture t = cache.get(sheet, slice, false);
        EXPECT_EQ(t.texture, whole.texture);
        EXPECT_EQ(t.partX, 64);
        EXPECT_EQ(t.partW, 60);
    }
    EXPECT_EQ(cache.sheetBytes(), 0u);
    EXPECT_EQ(cache.bytes(), size_t(60 * 60 * 4));

    cache.endFrame();
    ASSERT_TRUE(cache.get(picture, {}, false).texture);
    cache.endFrame(); // past the bound: the part goes
    ASSERT_FALSE(cache.holds(sheet));
    const TextureCache::Texture again = cache.get(sheet, centre, false);
    ASSERT_TRUE(again.texture);
    EXPECT_EQ(again.partY, 100);
    EXPECT_EQ(again.partH, 60);
    const std::vector<uint32_t> got = texturePixels(again.texture);
    ASSERT_EQ(got.size(), size_t(60 * 60));
    EXPECT_EQ(got[size_t(20 * 60 + 20)], gradient(84, 120));
    EXPECT_EQ(cache.sheetBytes(), 0u);
}
