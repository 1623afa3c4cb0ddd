#include "engine/render/SdlBackdrops.h"

#include <algorithm>
#include <cstring>

namespace engine::sdl {

namespace {

// Few and small: a screen's looping animations, not its panels.
constexpr size_t kMostBackdrops = 8;
constexpr int64_t kScreenShare = 8; // a backdrop holds at most this share of the screen
constexpr int kMargin = 12;         // pixels kept around a changing spot
// Frames drawn before what stopped changing beneath a spot is taken in: a change
// that comes back now and then keeps its backdrop.
constexpr int kQuietBeforeRaising = 30;

int64_t pixelCount(const SDL_Rect& r)
{
    return int64_t(r.w) * r.h;
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Copies the rows of `part` between the frame and a buffer holding `whole`.
void copyRows(SDL_Surface* frame, const SDL_Rect& whole, const SDL_Rect& part, uint8_t* buffer, bool toFrame)
{
    const bool lock = SDL_MUSTLOCK(frame);
    if (lock && SDL_LockSurface(frame) != 0) return;
    const int bpp = frame->format->BytesPerPixel;
    const size_t row = size_t(part.w) * size_t(bpp);
    for (int y = part.y; y < part.y + part.h; ++y) {
        uint8_t* onFrame = static_cast<uint8_t*>(frame->pixels) + ptrdiff_t(y) * frame->pitch + ptrdiff_t(part.x) * bpp;
        uint8_t* kept = buffer + (size_t(y - whole.y) * size_t(whole.w) + size_t(part.x - whole.x)) * size_t(bpp);
        if (toFrame) std::memcpy(onFrame, kept, row);
        else std::memcpy(kept, onFrame, row);
    }
    if (lock) SDL_UnlockSurface(frame);
}

} // namespace

void Backdrops::clear()
{
    kept_.clear();
    changes_.clear();
}

void Backdrops::beginFrame()
{
    changes_.clear();
    ++frame_;
}

void Backdrops::changed(size_t index, const SDL_Rect& was, const SDL_Rect& now)
{
    changes_.push_back({index, was, now});
    std::erase_if(kept_, [&](const Backdrop& b) {
        return index < b.below && (SDL_HasIntersection(&was, &b.rect) || SDL_HasIntersection(&now, &b.rect));
    });
}

std::optional<Backdrops::Held> Backdrops::restore(SDL_Surface* frame, const SDL_Rect& area)
{
    for (Backdrop& b : kept_) {
        if (!inside(area, b.rect)) continue;
        copyRows(frame, b.rect, area, b.pixels.data(), true);
        b.used = frame_;
        return Held{b.rect, b.below};
    }
    return std::nullopt;
}

std::optional<size_t> Backdrops::worthRaising(const Held& held, size_t firstChange)
{
    auto b = std::find_if(kept_.begin(), kept_.end(),
                          [&](const Backdrop& k) { return SDL_RectEquals(&k.rect, &held.rect); });
    if (b == kept_.end() || b->told == frame_) return std::nullopt;
    b->told = frame_;
    if (firstChange <= b->below) {
        b->quiet = 0;
        b->lowest = SIZE_MAX;
        return std::nullopt;
    }
    b->lowest = std::min(b->lowest, firstChange);
    if (++b->quiet < kQuietBeforeRaising) return std::nullopt;
    return b->lowest;
}

std::optional<SDL_Rect> Backdrops::worthKeeping(const SDL_Rect& area, const std::vector<SDL_Rect>& lastDamage,
                                                const SDL_Rect& screen) const
{
    const bool busy = std::any_of(lastDamage.begin(), lastDamage.end(),
                                  [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &area); });
    if (!busy) return std::nullopt;
    const SDL_Rect around{area.x - kMargin, area.y - kMargin, area.w + 2 * kMargin, area.h + 2 * kMargin};
    auto fits = [&](SDL_Rect r) -> std::optional<SDL_Rect> {
        if (!SDL_IntersectRect(&r, &screen, &r) || kScreenShare * pixelCount(r) > pixelCount(screen)) return std::nullopt;
        return r;
    };
    // A spot that outgrew its backdrop takes the old one in; a neighbour's, which only
    // its margin touches, stays its own.
    SDL_Rect rect = around;
    for (const Backdrop& b : kept_)
        if (SDL_HasIntersection(&b.rect, &area)) SDL_UnionRect(&b.rect, &rect, &rect);
    // Taking in a larger one (kept while a panel faded over the spot) would pass the
    // share: the spot keeps its own beside it.
    if (std::optional<SDL_Rect> joined = fits(rect)) return joined;
    return fits(around);
}

size_t Backdrops::firstChangeIn(const SDL_Rect& rect, size_t commands) const
{
    size_t first = commands;
    for (const Change& c : changes_)
        if (c.index < first && (SDL_HasIntersection(&c.was, &rect) || SDL_HasIntersection(&c.now, &rect)))
            first = c.index;
    return first;
}

void Backdrops::keep(SDL_Surface* frame, const SDL_Rect& rect, size_t below)
{
    if (below == 0) return; // nothing beneath
    // Overlapping backdrops may stand side by side: each is copied back only within its
    // own spot, which the commands from its `below` then draw over whole.
    std::erase_if(kept_, [&](const Backdrop& b) { return inside(b.rect, rect); });
    if (kept_.size() >= kMostBackdrops)
        kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                     [](const Backdrop& a, const Backdrop& b) { return a.used < b.used; }));
    Backdrop b;
    b.rect = rect;
    b.below = below;
    b.used = frame_;
    b.pixels.resize(size_t(pixelCount(rect)) * frame->format->BytesPerPixel);
    copyRows(frame, rect, rect, b.pixels.data(), false);
    kept_.push_back(std::move(b));
}

size_t Backdrops::bytes() const
{
    size_t n = 0;
    for (const Backdrop& b : kept_) n += b.pixels.size();
    return n;
}

} // namespace engine::sdl
