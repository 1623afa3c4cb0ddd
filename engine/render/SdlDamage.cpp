// Where a frame differs from the last one, and what of it is hidden by what lies over it.
#include "engine/render/SdlRendererImpl.h"

#include <algorithm>

namespace engine {

using namespace sdl;

namespace sdl {

int64_t area(const SDL_Rect& r)
{
    return int64_t(r.w) * r.h;
}

int64_t area(const std::vector<SDL_Rect>& rects)
{
    int64_t n = 0;
    for (const SDL_Rect& r : rects) n += area(r);
    return n;
}

void addDamage(std::vector<SDL_Rect>& rects, SDL_Rect r)
{
    constexpr size_t kMostRects = 16;
    for (size_t i = 0; i < rects.size();) {
        SDL_Rect u{};
        SDL_UnionRect(&rects[i], &r, &u);
        if (4 * area(u) <= 5 * (area(rects[i]) + area(r))) {
            r = u;
            rects.erase(rects.begin() + std::ptrdiff_t(i));
            i = 0; // the larger one may now take in another
        } else {
            ++i;
        }
    }
    rects.push_back(r);
    if (rects.size() <= kMostRects) return;
    SDL_Rect all = rects.front();
    for (const SDL_Rect& x : rects) SDL_UnionRect(&all, &x, &all);
    rects.assign(1, all);
}

} // namespace sdl

namespace {

// Two covers side by side along a whole edge (the pieces of an opaque nine-slice frame,
// a row of ground tiles) make one; `into` becomes their union.
bool tiles(SDL_Rect& into, const SDL_Rect& r)
{
    const bool row = r.y == into.y && r.h == into.h && r.x <= into.x + into.w && into.x <= r.x + r.w;
    const bool column = r.x == into.x && r.w == into.w && r.y <= into.y + into.h && into.y <= r.y + r.h;
    if (!row && !column) return false;
    SDL_UnionRect(&into, &r, &into);
    return true;
}

bool inside(const SDL_Rect& b, const SDL_Rect& r)
{
    return b.x >= r.x && b.y >= r.y && b.x + b.w <= r.x + r.w && b.y + b.h <= r.y + r.h;
}

} // namespace

void SdlRenderer::Impl::mergeCovers()
{
    // Runs of covers recorded one after another that tile, first along rows, then the
    // rows into columns; each union hides from where its first piece was recorded.
    std::vector<Cover> merged;
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Cover>& from = pass == 0 ? covers : merged;
        std::vector<Cover> runs;
        for (const Cover& c : from) {
            if (!runs.empty() && tiles(runs.back().rect, c.rect)) continue;
            runs.push_back(c);
        }
        merged = std::move(runs);
    }
    const size_t count = covers.size();
    for (const Cover& m : merged)
        if (std::none_of(covers.begin(), covers.begin() + long(count),
                         [&](const Cover& c) { return SDL_RectEquals(&c.rect, &m.rect); }))
            covers.push_back(m);
    // The walk below takes them in the order of what they hide.
    std::stable_sort(covers.begin(), covers.end(), [](const Cover& a, const Cover& b) { return a.before < b.before; });
}

void SdlRenderer::Impl::dropCovered()
{
    // What was recorded stays for the next frame to compare with; cmds keeps what shows.
    std::swap(recorded, cmds);
    if (covers.empty()) {
        cmds.assign(recorded.begin(), recorded.end());
        return;
    }
    mergeCovers();
    // Walking back from the last command, the covers recorded after it are the ones in force.
    size_t cover = covers.size();
    std::vector<SDL_Rect>& above = coversAbove;
    above.clear();
    cmds.clear();
    // Each command is tried against the covers over it: small ones (an opaque button or
    // icon) hide too little to be worth the trying, and only large commands are cut.
    constexpr int64_t kLeastCover = 96 * 96, kLeastCut = 256 * 256;
    for (size_t i = recorded.size(); i-- > 0;) {
        while (cover > 0 && covers[cover - 1].before > i)
            if (const SDL_Rect& r = covers[--cover].rect; area(r) >= kLeastCover) above.push_back(r);
        const Cmd& c = recorded[i];
        const SDL_Rect& b = c.bounds;
        if (std::any_of(above.begin(), above.end(), [&](const SDL_Rect& r) { return inside(b, r); })) continue;
        if (area(b) < kLeastCut) {
            cmds.push_back(c);
            continue;
        }
        // Mostly hidden (a dim mask under a panel): drawn only in the bands around the
        // largest cover over it, each its own clipped copy.
        const SDL_Rect* most = nullptr;
        long long hidden = 0;
        for (const SDL_Rect& r : above) {
            SDL_Rect in{};
            if (SDL_IntersectRect(&b, &r, &in) && (long long)in.w * in.h > hidden) {
                hidden = (long long)in.w * in.h;
                most = &r;
            }
        }
        if (!most || 2 * hidden < (long long)b.w * b.h) {
            cmds.push_back(c);
            continue;
        }
        const SDL_Rect& r = *most;
        const int top = std::max(b.y, std::min(r.y, b.y + b.h)), bottom = std::min(b.y + b.h, std::max(r.y + r.h, b.y));
        const SDL_Rect bands[4] = {{b.x, b.y, b.w, top - b.y},
                                   {b.x, bottom, b.w, b.y + b.h - bottom},
                                   {b.x, top, std::max(0, r.x - b.x), bottom - top},
                                   {r.x + r.w, top, std::max(0, b.x + b.w - r.x - r.w), bottom - top}};
        for (int k = 4; k-- > 0;) { // reversed with the rest below
            SDL_Rect band = bands[k];
            if (c.clipped && !SDL_IntersectRect(&band, &c.clip, &band)) continue;
            if (band.w <= 0 || band.h <= 0) continue;
            Cmd part = c;
            part.clipped = true;
            part.clip = band;
            part.bounds = band;
            cmds.push_back(part);
        }
    }
    std::reverse(cmds.begin(), cmds.end());
}

void SdlRenderer::Impl::alignedDamage(std::vector<SDL_Rect>& out) const
{
    // The two lists matched in order, looking a little ahead for where they meet again:
    // a pixel that no unmatched command touches is drawn by the same commands in the
    // same order as before.
    const SDL_Rect whole{0, 0, int(pixels.width), int(pixels.height)};
    auto damaged = [&](const SDL_Rect& r) {
        SDL_Rect in{};
        if (SDL_IntersectRect(&r, &whole, &in)) addDamage(out, in);
    };
    constexpr size_t kLookAhead = 16;
    size_t i = 0, j = 0; // in last, in cmds
    while (i < last.size() || j < cmds.size()) {
        if (i < last.size() && j < cmds.size() && cmds[j].sameAs(last[i])) {
            ++i, ++j;
            continue;
        }
        size_t gone = 0, came = 0;
        for (size_t k = 1; k <= kLookAhead && !gone && !came; ++k) {
            if (i < last.size() && j + k < cmds.size() && cmds[j + k].sameAs(last[i]))
                came = k;
            else if (j < cmds.size() && i + k < last.size() && last[i + k].sameAs(cmds[j]))
                gone = k;
        }
        if (!gone && !came) { // replaced, or the rest of one list
            gone = i < last.size() ? 1 : 0;
            came = j < cmds.size() ? 1 : 0;
        }
        for (; gone; --gone, ++i) damaged(last[i].bounds);
        for (; came; --came, ++j) damaged(cmds[j].bounds);
    }
}

void SdlRenderer::Impl::findDamage()
{
    const SDL_Rect whole{0, 0, int(pixels.width), int(pixels.height)};
    damage.clear();
    backdrops.beginFrame();
    overlayFrom = SIZE_MAX;
    auto damaged = [&](const SDL_Rect& r) {
        SDL_Rect in{};
        if (SDL_IntersectRect(&r, &whole, &in)) addDamage(damage, in);
    };
    const bool full = fullNext || clearColor.r != lastClear.r || clearColor.g != lastClear.g ||
                      clearColor.b != lastClear.b;
    if (full) {
        backdrops.clear();
        damage.push_back(whole);
        return;
    }
    // Added on top (a panel opened): the pixels outside what changed beneath already
    // show what lies beneath, and the new commands are drawn over them.
    // Under a top layer that stayed, they are inside the list: see below.
    const bool topStayed = !lastRecorded.empty() && !recorded.empty() && recorded.back().sameAs(lastRecorded.back());
    if (recorded.size() > lastRecorded.size() && !topStayed) {
        for (size_t i = 0; i < lastRecorded.size(); ++i)
            if (!recorded[i].sameAs(lastRecorded[i])) {
                damaged(lastRecorded[i].bounds);
                damaged(recorded[i].bounds);
            }
        // Unless the new commands came inside the list (a mark beneath the top layer
        // shown again), shifting the rest: then matching the lists costs less.
        std::vector<SDL_Rect> aligned;
        if (2 * area(damage) <= area(whole)) alignedDamage(aligned);
        if (2 * area(damage) <= area(whole) && area(damage) <= area(aligned)) {
            overlayFrom = lastRecorded.size();
            backdrops.clear(); // their commands may have moved in the list
            return;
        }
        damage.clear();
    }
    // Where a command differs from the one in its place last frame, or has none, the
    // pixels change; elsewhere every pixel is drawn by the same commands as before.
    const SDL_Rect none{};
    const size_t common = std::min(cmds.size(), last.size());
    for (size_t i = 0; i < std::max(cmds.size(), last.size()); ++i) {
        if (i < common && cmds[i].sameAs(last[i])) continue;
        const SDL_Rect& was = i < last.size() ? last[i].bounds : none;
        const SDL_Rect& now = i < cmds.size() ? cmds[i].bounds : none;
        backdrops.changed(i, was, now);
        damaged(was);
        damaged(now);
    }
    if (cmds.size() != last.size()) {
        // Commands came or went inside the list (a tip beneath the screen's top layer, a
        // blinking mark), moving those above them. The smaller damage is drawn.
        std::vector<SDL_Rect> byPlace;
        std::swap(byPlace, damage);
        alignedDamage(damage);
        if (area(byPlace) < area(damage)) std::swap(byPlace, damage);
    }
    // Past half the screen, one rectangle costs less than many.
    if (2 * area(damage) > area(whole)) damage.assign(1, whole);
}

} // namespace engine
