// Copies and fills blended into a frame in memory: the arithmetic, the stretch, and the clip.
#include "engine/render/SdlBlend.h"
#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

using namespace engine::sdl;

namespace {

using Surface = SurfacePtr;

// With this format a pixel reads as one 0xAARRGGBB number, which at(), expected() and the painted
// patterns rely on.
Surface argb(int w, int h)
{
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Converting to its own format yields a separate copy of the pixels, so the snapshot does not
// change when s is drawn on later.
Surface copyOf(SDL_Surface* s)
{
    return Surface(SDL_ConvertSurface(s, s->format, 0));
}

// Gives a reference for reading and writing. The pitch counts bytes and may exceed 4 * w, so the
// row is found in bytes and only then indexed in pixels. The surface must be 32-bit and x, y
// inside it, as nothing is checked.
uint32_t& at(SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A picture whose every pixel differs: colour by place, alpha from clear to solid.
Surface picture(int w, int h)
{
    Surface s = argb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha grows with the pixel's index: in an 8x6 picture the first gets 0, index 8 gets
            // 8 * 255 / 47 = 43, and the last, 47, gets 255. A 1x1 picture would divide by zero.
            // Red stays within its byte up to x = 10 and green up to y = 20; beyond that they
            // would spill into other channels.
            const uint32_t a = uint32_t((x + y * w) * 255 / (w * h - 1));
            at(s.get(), x, y) = (a << 24) | (uint32_t(40 + 20 * x) << 16) | (uint32_t(200 - 10 * y) << 8) | 90u;
        }
    return s;
}

// The textbook blend in floating point.
uint32_t expected(uint32_t s, uint32_t d, SDL_Color m)
{
    auto ch = [](uint32_t p, int shift) { return double((p >> shift) & 0xff); };
    // The source's alpha and the modulating alpha multiply as fractions: a solid pixel with m.a =
    // 180 gives 180 / 255, about 0.706.
    const double a = ch(s, 24) * m.a / 255.0 / 255.0;
    // Listed blue, green, red to match shifts 0, 8 and 16 in the loop below.
    const double mod[3] = {m.b / 255.0, m.g / 255.0, m.r / 255.0};
    // Alpha is blended too: 0.706 over a background alpha of 128 gives 180 + 37.6, rounded to 218.
    uint32_t out = uint32_t(std::lround(255 * a + ch(d, 24) * (1 - a))) << 24;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t(std::lround(ch(s, 8 * c) * mod[c] * a + ch(d, 8 * c) * (1 - a))) << (8 * c);
    return out;
}

// Returns the largest difference in one channel, 0 to 255. Comparing whole pixels would not do,
// since a rounding step of 1 in the alpha byte changes the number by 16777216.
int worstChannel(uint32_t p, uint32_t q)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
    return worst;
}

class Blend : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = argb(64, 48);
        renderer.reset(SDL_CreateSoftwareRenderer(frame.get()));
        ASSERT_TRUE(renderer);
        source = picture(8, 6);
        // Made with createTexture, because blendCopy turns down a texture made directly by SDL, as
        // the last test shows.
        texture.reset(createTexture(renderer.get(), source.get()));
        ASSERT_TRUE(texture);
    }
    void paintBackground(SDL_Surface* s) const
    {
        // Half-clear, with red following x and green following y, so a pixel read from or written
        // to the wrong place shows. It fits the 64x48 frame: red reaches 63 * 4 = 252 and green 47
        // * 5 = 235.
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                at(s, x, y) = 0x80000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x33u;
    }
    // Members are destroyed in reverse order: the texture goes before the renderer that made it,
    // and the renderer before the frame it draws into.
    Surface frame;
    RendererPtr renderer;
    Surface source;
    TexturePtr texture;
};

TEST_F(Blend, AFadedTintedCopyBlendsEachPixelAsTheFormulaSays)
{
    paintBackground(frame.get());
    // Blending overwrites the background it reads, so the formula needs this copy taken
    // beforehand.
    Surface before = copyOf(frame.get());
    const SDL_Color mod{200, 255, 120, 180};
    const SDL_Rect src{0, 0, 8, 6}, dst{5, 7, 8, 6};
    ASSERT_TRUE(blendCopy(frame.get(), nullptr, texture.get(), src, dst, mod));
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The whole frame is compared, so a pixel written outside the 8x6 target counts as an
            // error too.
            const bool inside = x >= dst.x && x < dst.x + dst.w && y >= dst.y && y < dst.y + dst.h;
            const uint32_t want = inside ? expected(at(source.get(), x - dst.x, y - dst.y), at(before.get(), x, y), mod)
                                         : at(before.get(), x, y);
            worst = std::max(worst, worstChannel(at(frame.get(), x, y), want));
        }
    EXPECT_LE(worst, 1); // rounding only
}

TEST_F(Blend, ARowBlendedAtOnceEqualsEachOfItsPixelsBlendedAlone)
{
    // A row is blended several pixels at a time, with runs wholly clear or wholly solid
    // taken apart: 45 columns meet every width of step and the pixels left at the end.
    const int w = 45, h = 3;
    Surface wide = argb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Columns 0 to 7 are clear, 8 to 23 solid, 24 to 27 clear again, and the last 17
            // mixed: at x = 30, y = 1 alpha is 1121 % 256 = 97.
            const uint32_t a = x < 8 ? 0 : x < 24 ? 255 : x < 28 ? 0 : uint32_t((x * 37 + y * 11) % 256);
            at(wide.get(), x, y) = a << 24 | uint32_t(x * 5) << 16 | uint32_t(250 - x * 3) << 8 | uint32_t(y * 60);
        }
    TexturePtr row(createTexture(renderer.get(), wide.get()));
    ASSERT_TRUE(row);
    // The first modulation leaves solid pixels solid; the second, with alpha 170, makes them
    // partly clear, so they take the blending path of mixed pixels.
    for (const SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 90, 255, 170}}) {
        paintBackground(frame.get());
        ASSERT_TRUE(blendCopy(frame.get(), nullptr, row.get(), {0, 0, w, h}, {7, 5, w, h}, mod));
        Surface atOnce = copyOf(frame.get());
        // Painted afresh, or the second round would blend over the result of the first.
        paintBackground(frame.get());
        for (int x = 0; x < w; ++x) ASSERT_TRUE(blendCopy(frame.get(), nullptr, row.get(), {x, 0, 1, h}, {7 + x, 5, 1, h}, mod));
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) differing += at(frame.get(), x, y) != at(atOnce.get(), x, y);
        // No rounding difference is allowed here, unlike in the comparison with the formula: a
        // pixel's result must not depend on how many are drawn with it.
        EXPECT_EQ(differing, 0) << int(mod.a);
    }
}

TEST_F(Blend, AStretchedCopyDrawnInPiecesEqualsItDrawnWhole)
{
    // Damaged rectangles are drawn again each clipped to itself: the pieces must meet.
    const SDL_Rect src{1, 1, 6, 4}, dst{3, 2, 41, 29};
    // Six source columns spread over 41 do not divide evenly, so the source pixel has to be chosen
    // from the place in dst, not from the left edge of the clip. An alpha of 230 makes a pixel
    // drawn twice show.
    const SDL_Color mod{255, 255, 255, 230};
    paintBackground(frame.get());
    ASSERT_TRUE(blendCopy(frame.get(), nullptr, texture.get(), src, dst, mod));
    Surface whole = copyOf(frame.get());

    paintBackground(frame.get());
    // The 9x7 pieces cover the frame without overlapping. The last ones reach past its edge, to x
    // = 72 and y = 49, and some miss dst altogether; blendCopy must still return true for them.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 9) {
            const SDL_Rect piece{x, y, 9, 7};
            ASSERT_TRUE(blendCopy(frame.get(), &piece, texture.get(), src, dst, mod));
        }
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) differing += at(frame.get(), x, y) != at(whole.get(), x, y);
    EXPECT_EQ(differing, 0);
    // Nearest pixel: the stretched copy's corners are the source's corners.
    const SDL_Color plain{255, 255, 255, 255};
    // SDL fills a new surface with zeros, which is why 0 is the background in the two checks
    // below. The corners of dst, (3, 2) and (43, 30), must show source pixels (1, 1) and (6, 4).
    Surface bare = argb(64, 48);
    ASSERT_TRUE(blendCopy(bare.get(), nullptr, texture.get(), src, dst, plain));
    EXPECT_LE(worstChannel(at(bare.get(), dst.x, dst.y), expected(at(source.get(), src.x, src.y), 0, plain)), 1);
    EXPECT_LE(worstChannel(at(bare.get(), dst.x + dst.w - 1, dst.y + dst.h - 1),
                           expected(at(source.get(), src.x + src.w - 1, src.y + src.h - 1), 0, plain)),
              1);
}

TEST_F(Blend, AFilledRectangleBlendsItsColourOnlyWithinItsClip)
{
    // rect covers x from -3 to 26 and y from 4 to 23, and clip covers x from 10 to 49 and y from 0
    // to 13. Together they leave x 10 to 26 and y 4 to 13, the bounds tested below.
    const SDL_Rect rect{-3, 4, 30, 20}, clip{10, 0, 40, 14};
    for (const SDL_Color colour : {SDL_Color{30, 200, 90, 140}, SDL_Color{30, 200, 90, 255}}) {
        paintBackground(frame.get());
        Surface before = copyOf(frame.get());
        ASSERT_TRUE(blendFill(frame.get(), &clip, rect, colour));
        // Packed like a source pixel, the colour can go through expected() with a white modulation
        // that changes nothing.
        const uint32_t pixel = uint32_t(colour.a) << 24 | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b;
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= 10 && x < 27 && y >= 4 && y < 14;
                const uint32_t want = inside ? expected(pixel, at(before.get(), x, y), SDL_Color{255, 255, 255, 255})
                                             : at(before.get(), x, y);
                worst = std::max(worst, worstChannel(at(frame.get(), x, y), want));
            }
        EXPECT_LE(worst, 1) << int(colour.a);
    }
    Surface narrow(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(blendFill(narrow.get(), nullptr, rect, SDL_Color{1, 2, 3, 4}));
}

TEST_F(Blend, WhatItCannotReadIsLeftToTheRenderer)
{
    paintBackground(frame.get());
    Surface before = copyOf(frame.get());
    TexturePtr fixed(SDL_CreateTextureFromSurface(renderer.get(), source.get()));
    const SDL_Rect src{0, 0, 8, 6}, dst{0, 0, 16, 12};
    // A false return promises an untouched frame. The caller can then draw the same copy through
    // the renderer without blending any pixel twice.
    EXPECT_FALSE(blendCopy(frame.get(), nullptr, fixed.get(), src, dst, SDL_Color{255, 255, 255, 128}));
    // A part outside the picture, and a 16-bit frame.
    EXPECT_FALSE(blendCopy(frame.get(), nullptr, texture.get(), SDL_Rect{4, 0, 8, 6}, dst, SDL_Color{255, 255, 255, 255}));
    // The earlier refusal came from the source: columns 4 to 11 of a picture 8 wide. Here the
    // source is valid and the 16-bit frame is the reason.
    Surface narrow(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(blendCopy(narrow.get(), nullptr, texture.get(), src, dst, SDL_Color{255, 255, 255, 255}));
    // Nothing drawn by the refusals.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(at(frame.get(), x, y), at(before.get(), x, y));
}

} // namespace
