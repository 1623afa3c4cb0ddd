/*
 * Composes ARGB8888 pixels on the CPU, reading a streaming texture's pixels and blending them into
 * a 32-bit surface. Under a software renderer createTexture makes textures of the kind that
 * readTexture and blendCopy accept; for other kinds those two return false and touch nothing.
 * blendCopy and blendFill clip first, then hand one row at a time to blendRow, which takes eight,
 * four or one pixel per step as the processor and the remaining count allow. Each width rounds
 * alike, so a pixel's result does not depend on which one handled it.
 */
#include "engine/render/SdlBlend.h"

#include "engine/render/SdlHandles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BLEND_WIDE 1 // 256-bit lanes, taken where the processor has them
#include <immintrin.h>
#endif

namespace engine::sdl {

namespace {

// The modulation of one copy, as 16-bit lanes in the order of a pixel's bytes (B, G, R, A).
struct Modulation {
    explicit Modulation(SDL_Color c) : b(c.b), g(c.g), r(c.r), a(c.a), plain(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {}
    // Each is at most 255, so a product with a colour byte fits in 16 bits; the lane versions rely
    // on that.
    uint32_t b, g, r, a;
    bool plain;
};

// x / 255, rounded, for x up to 255 * 255.
inline uint32_t div255(uint32_t x)
{
    // Adding 128 rounds to nearest, and the second shift corrects for dividing by 256 instead of
    // 255. For 25600 (200 * 128): 25728 + 100 = 25828, shifted down to 100, where the exact
    // quotient is 100.39.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Source over destination; the destination's alpha (an off-screen frame's) is blended too.
inline uint32_t blendPixel(uint32_t s, uint32_t d, const Modulation& m)
{
    uint32_t b = s & 0xff, g = (s >> 8) & 0xff, r = (s >> 16) & 0xff, a = s >> 24;
    // Modulation comes before the blend, so a faded copy also lets more of the destination
    // through: alpha 255 under a modulation of 128 becomes 128 and keeps 127 parts of what was
    // there.
    if (!m.plain) b = div255(b * m.b), g = div255(g * m.g), r = div255(r * m.r), a = div255(a * m.a);
    const uint32_t keep = 255 - a;
    // Colours are not premultiplied, so the source is weighted by its alpha here. Source 200 at
    // alpha 128 over 100 gives (25600 + 12700) / 255, rounded to 150.
    b = div255(b * a + (d & 0xff) * keep);
    g = div255(g * a + ((d >> 8) & 0xff) * keep);
    r = div255(r * a + ((d >> 16) & 0xff) * keep);
    // The source contributes its full coverage: alpha 128 over an empty destination gives 128, and
    // over an opaque one stays 255.
    const uint32_t top = div255(255 * a + (d >> 24) * keep);
    return (top << 24) | (r << 16) | (g << 8) | b;
}

#ifdef __SSE2__
// div255 on 16-bit lanes: (x + 128) * 257 >> 16 is the same for every x up to 255 * 255,
// in one multiply.
inline __m128i div255(__m128i x)
{
    // The largest sum, 65025 + 128, still fits an unsigned lane; the high half of the product must
    // be the unsigned one, since lanes above 32767 would otherwise count as negative.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels, one per half, as 16-bit lanes: the same arithmetic as blendPixel.
inline __m128i blendTwo(__m128i s, __m128i d, const Modulation& m, __m128i mod)
{
    if (!m.plain) s = div255(_mm_mullo_epi16(s, mod));
    // Copies lane 3 of each half, the alpha, over that pixel's four lanes. It must happen before
    // the alpha lane is overwritten with 255 below.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // Arguments run from the highest lane down, so the set lanes are 7 and 3, the two alphas.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // The alpha lane blends 255 (what the source adds of itself), not its own alpha.
    s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The two weights add up to 255, so the sum never passes 65025 and cannot wrap in its lane.
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep)));
}
#endif

#ifdef __SSE2__
// Four pixels: left alone when wholly clear (the rim of a glow, most of an icon's
// corners), copied when wholly solid and not modulated, blended otherwise.
inline void blendFour(uint32_t* to, const uint32_t* from, const Modulation& m, __m128i mod)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    // The mask has one bit a byte, so 0xffff means all four comparisons held. A clear pixel stays
    // clear under any modulation, so this test comes before it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) return;
    // Only without modulation is the source already the result; the destination is then not even
    // loaded.
    if (m.plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), s);
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    // Interleaving with zero widens bytes to 16-bit lanes, pixels 0 and 1 in the low part, 2 and 3
    // in the high. Packing below puts them back in order, and its saturation never acts, as div255
    // leaves at most 255.
    const __m128i lo = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), m, mod);
    const __m128i hi = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), m, mod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(lo, hi));
}

inline __m128i modulationLanes(const Modulation& m)
{
    // Highest lane first again: blue ends up in lane 0, where unpacking a pixel puts its lowest
    // byte.
    return _mm_set_epi16(short(m.a), short(m.r), short(m.g), short(m.b), short(m.a), short(m.r), short(m.g),
                         short(m.b));
}
#endif

#ifdef BLEND_WIDE
// Lets single functions use AVX2 instructions while the rest is built for the plain target. They
// may run only after hasWideLanes() said yes, or the processor faults on them.
#define WIDE __attribute__((target("avx2")))
WIDE inline __m256i div255(__m256i x)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// blendTwo on four pixels, two in each 128-bit half.
WIDE inline __m256i blendTwo(__m256i s, __m256i d, const Modulation& m, __m256i mod)
{
    if (!m.plain) s = div255(_mm256_mullo_epi16(s, mod));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i full = _mm256_set1_epi16(255);
    s = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, s), _mm256_and_si256(alphaLanes, full));
    const __m256i keep = _mm256_sub_epi16(full, a);
    return div255(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, keep)));
}

// Eight pixels at a time where the processor has 256-bit integer lanes, as blendFour
// does four. Returns how many pixels it left at the end.
WIDE int blendEights(uint32_t* to, const uint32_t* from, int count, const Modulation& m)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i solid = _mm256_set1_epi32(255);
    const __m256i mod = _mm256_set_epi16(short(m.a), short(m.r), short(m.g), short(m.b), short(m.a), short(m.r),
                                         short(m.g), short(m.b), short(m.a), short(m.r), short(m.g), short(m.b),
                                         short(m.a), short(m.r), short(m.g), short(m.b));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        // All 32 bytes matching fills the whole int, hence -1 here where blendFour compares with
        // 0xffff.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        if (m.plain && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, solid)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + x));
        // Unpacking works within each 128-bit half: lo holds pixels 0, 1, 4, 5 and hi holds 2, 3,
        // 6, 7. Packing is split the same way, so the order comes out right without a permute.
        const __m256i lo = blendTwo(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), m, mod);
        const __m256i hi = blendTwo(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), m, mod);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_packus_epi16(lo, hi));
    }
    return count - x;
}

#undef WIDE

bool hasWideLanes()
{
    // The processor is asked once; later calls only read the answer.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void blendRow(uint32_t* to, const uint32_t* from, int count, const Modulation& m)
{
    int x = 0;
#ifdef BLEND_WIDE
    // Turns the leftover count into the position to go on from. Of 21 pixels, 16 are done here,
    // four by blendFour and the last by blendPixel.
    if (hasWideLanes() && count >= 8) x = count - blendEights(to, from, count, m);
#endif
#ifdef __SSE2__
    const __m128i mod = modulationLanes(m);
    for (; x + 4 <= count; x += 4) blendFour(to + x, from + x, m, mod);
#endif
    // Skipping a clear pixel equals blending it: with alpha 0 the destination is multiplied by 255
    // and divided by it again.
    for (; x < count; ++x)
        if (from[x] >> 24) to[x] = blendPixel(from[x], to[x], m);
}

bool softwareRenderer(SDL_Renderer* renderer)
{
    // A failed query counts as not software, which leads to the ordinary SDL path.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The frame formats whose colour sits where ARGB8888 keeps it: XRGB (a window) and ARGB.
bool readableTarget(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    // An alpha mask of 0 is XRGB: the blend still writes a top byte there, which that format
    // ignores.
    return f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u && f->Bmask == 0xffu &&
           (f->Amask == 0 || f->Amask == 0xff000000u);
}

} // namespace

SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface)
{
    if (surface && softwareRenderer(renderer)) {
        // The renderer would convert it too: a picture file comes in its own format.
        SurfacePtr converted(surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        // If the conversion failed this is the unconverted surface, and the format test below
        // sends it on to SDL's own upload.
        SDL_Surface* argb = converted ? converted.get() : surface;
        const bool lock = SDL_MUSTLOCK(argb);
        if (argb->format->format == SDL_PIXELFORMAT_ARGB8888 && (!lock || SDL_LockSurface(argb) == 0)) {
            SDL_Texture* t = createTexture(renderer, argb->w, argb->h, [argb](void* pixels, int pitch) {
                // Row by row, because the texture's pitch and the surface's may differ.
                for (int y = 0; y < argb->h; ++y)
                    std::memcpy(static_cast<Uint8*>(pixels) + y * pitch,
                                static_cast<const Uint8*>(argb->pixels) + y * argb->pitch, size_t(argb->w) * 4);
                return true;
            });
            if (lock) SDL_UnlockSurface(argb);
            if (t) return t;
        }
    }
    // Reached by other renderers and when the streaming route failed. SDL makes a static texture
    // here, which blendCopy refuses.
    return SDL_CreateTextureFromSurface(renderer, surface);
}

SDL_Texture* createTexture(SDL_Renderer* renderer, int width, int height,
                           const std::function<bool(void* pixels, int pitch)>& fill)
{
    if (width <= 0 || height <= 0) return nullptr;
    if (softwareRenderer(renderer)) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            // The result is kept so that the texture is unlocked either way; one that was not
            // filled is destroyed rather than returned.
            const bool filled = fill(pixels, pitch);
            SDL_UnlockTexture(t);
            if (filled) return t;
        }
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    // Other renderers get the pixels by way of a surface, so `fill` sees the same layout in both
    // cases: ARGB8888 rows, `pitch` bytes apart.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s || SDL_LockSurface(s.get()) != 0) return nullptr;
    const bool filled = fill(s->pixels, s->pitch);
    SDL_UnlockSurface(s.get());
    return filled ? SDL_CreateTextureFromSurface(renderer, s.get()) : nullptr;
}

bool readTexture(SDL_Renderer* renderer, SDL_Texture* texture,
                 const std::function<void(const void* pixels, int pitch)>& read)
{
    Uint32 format = 0;
    int access = 0;
    void* pixels = nullptr;
    int pitch = 0;
    // SDL offers this lock for writing; reading through it works because the software renderer
    // hands out the texture's own pixels, hence the test for that renderer.
    if (!texture || !softwareRenderer(renderer) || SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    read(pixels, pitch);
    SDL_UnlockTexture(texture);
    return true;
}

bool blendCopy(SDL_Surface* target, const SDL_Rect* clip, SDL_Texture* texture, const SDL_Rect& src,
               const SDL_Rect& dst, SDL_Color mod)
{
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!target || !readableTarget(target) || SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    // The source must lie wholly within the texture: the sampling below stays inside `src` and
    // checks no pixel by itself.
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    // From here on true also means that there was nothing to draw; false means that the copy was
    // not done.
    if (dst.w <= 0 || dst.h <= 0 || mod.a == 0) return true;

    SDL_Rect area{0, 0, target->w, target->h};
    if (clip && !SDL_IntersectRect(clip, &area, &area)) return true;
    SDL_Rect out{};
    if (!SDL_IntersectRect(&dst, &area, &out)) return true;

    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const bool lockTarget = SDL_MUSTLOCK(target);
    if (lockTarget && SDL_LockSurface(target) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }

    // Each pixel takes the source pixel under its centre: the same for any clip, so
    // a damaged rectangle drawn again matches the whole frame drawn at once.
    const bool stretched = src.w != dst.w;
    // Kept between calls to save allocations, one pair per thread. Entries left from a wider copy
    // do no harm, as the first out.w are rewritten before being read.
    thread_local std::vector<int> columns;
    thread_local std::vector<uint32_t> row;
    if (stretched) {
        columns.resize(size_t(out.w));
        row.resize(size_t(out.w));
        // Measured from dst.x, not from the clipped edge. Two source pixels over four give columns
        // 0, 0, 1, 1; four over two give 1 and 3. The last centre falls short of src.w, so the
        // index stays in range.
        for (int x = 0; x < out.w; ++x)
            columns[size_t(x)] = src.x + int((int64_t(2 * (out.x + x - dst.x) + 1) * src.w) / (2 * int64_t(dst.w)));
    }
    const Modulation m(mod);
    for (int y = out.y; y < out.y + out.h; ++y) {
        // The same rule for rows; at equal heights it reduces to y - dst.y.
        const int sy = src.y + int((int64_t(2 * (y - dst.y) + 1) * src.h) / (2 * int64_t(dst.h)));
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + ptrdiff_t(sy) * pitch);
        if (stretched) {
            // Gathers the sampled pixels side by side, since blendRow loads neighbours together.
            for (int x = 0; x < out.w; ++x) row[size_t(x)] = from[columns[size_t(x)]];
            from = row.data();
        } else {
            // Skips what the clip cut off on the left: with dst.x at -5 and out.x at 0, the row
            // starts five pixels into the source.
            from += src.x + (out.x - dst.x);
        }
        // The pitch counts bytes, so the row is found on a byte pointer before columns are added
        // as pixels.
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ptrdiff_t(y) * target->pitch) + out.x;
        blendRow(to, from, out.w, m);
    }
    if (lockTarget) SDL_UnlockSurface(target);
    SDL_UnlockTexture(texture);
    return true;
}

bool blendFill(SDL_Surface* target, const SDL_Rect* clip, const SDL_Rect& rect, SDL_Color color)
{
    if (!target || !readableTarget(target)) return false;
    SDL_Rect area{0, 0, target->w, target->h};
    if (clip && !SDL_IntersectRect(clip, &area, &area)) return true;
    SDL_Rect out{};
    // A clear colour or an empty overlap counts as done, before anything is locked.
    if (color.a == 0 || !SDL_IntersectRect(&rect, &area, &out)) return true;
    const bool lockTarget = SDL_MUSTLOCK(target);
    if (lockTarget && SDL_LockSurface(target) != 0) return false;
    const uint32_t pixel = (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    thread_local std::vector<uint32_t> row;
    // A translucent fill is blended as a picture of one colour; a single row serves for every
    // line.
    if (color.a < 255) row.assign(size_t(out.w), pixel);
    // The colour and its alpha are already in `pixel`, so modulating by them again would apply
    // them twice.
    const Modulation plain(SDL_Color{255, 255, 255, 255});
    for (int y = out.y; y < out.y + out.h; ++y) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ptrdiff_t(y) * target->pitch) + out.x;
        // At full alpha the blend would give the colour itself, so the row is written without
        // reading the target.
        if (color.a == 255)
            std::fill(to, to + out.w, pixel);
        else
            blendRow(to, row.data(), out.w, plain);
    }
    if (lockTarget) SDL_UnlockSurface(target);
    return true;
}

} // namespace engine::sdl
