// Picture files read into ARGB rows, decoded ahead on workers; files read by blocks.
#include "engine/render/PictureDecoder.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlFileReader.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlTextures.h"
#include "platform_temp_folder.h"

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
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
        EXPECT_EQ(decoded.opaque, c.opaque);
        EXPECT_EQ(decoded.pixels[7], c.right);
    }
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
    // Named as a PNG, written as another format: decoded where other formats are.
    SurfacePtr bmp(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(bmp.get(), nullptr, 0x80000006u);
    ASSERT_EQ(SDL_SaveBMP(bmp.get(), (dir / "p6.png").c_str()), 0);
    names.push_back(dir / "p6.png");
    names.push_back(dir / "absent.png");
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    TextureCache ahead(renderer.get(), nullptr, 1 << 20, 3), inTurn(renderer.get(), nullptr, 1 << 20, 0);
    for (const std::string& n : names) ahead.prepare(n, {}, false);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const TextureCache::Texture a = ahead.get(n, {}, false), b = inTurn.get(n, {}, false);
        EXPECT_EQ(a.texture != nullptr, b.texture != nullptr);
        if (!a.texture || !b.texture) continue;
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.opaque, b.opaque);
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
    std::string bytes(3 * 4096 * 32 + 123, '\0'); // more than the cache holds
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
    for (const Read& r : reads) {
        SCOPED_TRACE(r.at);
        ASSERT_EQ(SDL_RWseek(rw, r.at, RW_SEEK_SET), r.at);
        std::string out(r.size * r.count, '?');
        EXPECT_EQ(SDL_RWread(rw, out.data(), r.size, r.count), r.got);
        EXPECT_EQ(out.substr(0, r.got * r.size), bytes.substr(size_t(r.at), r.got * r.size));
        EXPECT_EQ(SDL_RWtell(rw), r.at + Sint64(r.got * r.size));
    }
    EXPECT_EQ(SDL_RWseek(rw, -4, RW_SEEK_END), Sint64(bytes.size()) - 4);
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
    SDL_RWclose(rw);
    EXPECT_FALSE(openBlockReader(dir / "absent.ttc"));
    EXPECT_FALSE(openBlockReader(dir.path()));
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
    cache.prepare(sheet, slice, false);
    ASSERT_TRUE(cache.get(sheet, slice, false).texture);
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
    EXPECT_EQ(cache.bytes(), size_t(40 * 20 * 4 * 2 + 300 * 300 * 4));
}

// With no frame drawn to take them in, pictures decoded ahead do not pile up:
// no more than a few are ever waiting.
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
    EXPECT_GE(cache.entries(), 92u);
}
