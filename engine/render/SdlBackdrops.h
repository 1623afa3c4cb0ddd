#pragma once
// What lies beneath a spot that changes frame after frame (a looping animation),
// kept as pixels of a frame drawn into memory: the next frame copies them back and
// draws only the commands from the first changed one upwards, instead of composing
// every layer under it again.
//
// A backdrop holds the composition of the commands [0, below) within its rectangle.
// It stays true while none of those commands changes where it touches the
// rectangle; the commands are told apart by their place in the frame's list, which
// holds only while the list keeps its length (a frame that changes it drops
// everything).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::sdl {

class Backdrops {
public:
    void clear();
    // A frame's changes, in the order of the commands: `index` touched `was` last
    // frame and touches `now`. Drops what the change makes untrue.
    void beginFrame();
    void changed(size_t index, const SDL_Rect& was, const SDL_Rect& now);

    struct Held {
        SDL_Rect rect;
        size_t below; // the first command still to draw
    };
    // Copies the pixels of `area` into `frame` from the backdrop that holds all of it; none holds it: empty.
    std::optional<Held> restore(SDL_Surface* frame, const SDL_Rect& area);
    // Told once a frame, with the first command this frame changed within `held`:
    // after a while without a change from its `below` up to that one (what changed
    // when it was kept has stopped: a panel opened over the spot), the command to keep
    // it up to, so that those between no longer draw each frame. Keeping it again is
    // the caller's.
    std::optional<size_t> worthRaising(const Held& held, size_t firstChange);
    // Whether `area`, changed last frame too, is small and busy enough to keep what
    // lies beneath it. The rectangle to keep then, a little larger than the area so
    // that a pulsing change stays inside it.
    std::optional<SDL_Rect> worthKeeping(const SDL_Rect& area, const std::vector<SDL_Rect>& lastDamage,
                                         const SDL_Rect& screen) const;
    // The first command changed this frame that touches `rect`, past the last one when none did.
    size_t firstChangeIn(const SDL_Rect& rect, size_t commands) const;
    // Takes the pixels of `rect` from `frame`, the commands [0, below) drawn there.
    void keep(SDL_Surface* frame, const SDL_Rect& rect, size_t below);

    size_t count() const { return kept_.size(); }
    size_t bytes() const;

private:
    struct Backdrop {
        SDL_Rect rect{};
        size_t below = 0;
        uint64_t used = 0;
        uint64_t told = 0;           // the frame worthRaising last counted
        int quiet = 0;               // frames in a row without a change from `below`
        size_t lowest = SIZE_MAX;    // the lowest first change in those frames
        std::vector<uint8_t> pixels; // rows of `rect` in the frame's own format
    };
    struct Change {
        size_t index;
        SDL_Rect was, now;
    };
    std::vector<Backdrop> kept_;
    std::vector<Change> changes_;
    uint64_t frame_ = 0;
};

} // namespace engine::sdl
