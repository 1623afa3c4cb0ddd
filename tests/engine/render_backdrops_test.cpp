// What lies beneath spots that change every frame, kept between frames.
#include "engine/render/SdlBackdrops.h"
#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using engine::sdl::Backdrops;

namespace {

// A game screen's frame in memory and its backdrops, a frame begun.
struct BackdropsTest : ::testing::Test {
    BackdropsTest() { backdrops.beginFrame(); }
    engine::sdl::SurfacePtr frame{SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888)};
    const SDL_Rect screen{0, 0, 960, 640};
    Backdrops backdrops;
};

TEST_F(BackdropsTest, TwoSpotsWhoseMarginsOverlapKeepOneEach)
{
    // Two looping glows side by side, as on the game screen: each keeps its own backdrop.
    const SDL_Rect left{640, 240, 160, 160}, right{815, 205, 100, 100};
    for (const SDL_Rect& spot : {left, right}) {
        const std::optional<SDL_Rect> keep = backdrops.worthKeeping(spot, {left, right}, screen);
        ASSERT_TRUE(keep);
        backdrops.keep(frame.get(), *keep, spot.x == left.x ? 100 : 90);
    }
    EXPECT_EQ(backdrops.count(), 2u);
    backdrops.beginFrame();
    EXPECT_EQ(backdrops.restore(frame.get(), left).value_or(Backdrops::Held{}).below, 100u);
    EXPECT_EQ(backdrops.restore(frame.get(), right).value_or(Backdrops::Held{}).below, 90u);

    // A change beneath one drops only that one.
    backdrops.changed(95, SDL_Rect{650, 250, 10, 10}, SDL_Rect{650, 250, 10, 10});
    EXPECT_EQ(backdrops.count(), 1u);
    EXPECT_FALSE(backdrops.restore(frame.get(), left));
    EXPECT_EQ(backdrops.restore(frame.get(), right).value_or(Backdrops::Held{}).below, 90u);
}

TEST_F(BackdropsTest, ASpotBesideALargeBackdropKeepsItsOwnWhenBothWouldPassTheShare)
{
    // A panel's fading edge kept a large backdrop; a glow overlapping its corner still keeps one.
    const SDL_Rect panel{583, 232, 260, 221}, glow{805, 205, 100, 100};
    backdrops.keep(frame.get(), panel, 107);
    const std::optional<SDL_Rect> keep = backdrops.worthKeeping(glow, {glow}, screen);
    ASSERT_TRUE(keep);
    const SDL_Rect around{793, 193, 124, 124};
    EXPECT_TRUE(SDL_RectEquals(&*keep, &around));
    backdrops.keep(frame.get(), *keep, 105);
    EXPECT_EQ(backdrops.count(), 2u);
    backdrops.beginFrame();
    EXPECT_EQ(backdrops.restore(frame.get(), glow).value_or(Backdrops::Held{}).below, 105u);
    const SDL_Rect inPanel{600, 250, 100, 100};
    EXPECT_EQ(backdrops.restore(frame.get(), inPanel).value_or(Backdrops::Held{}).below, 107u);
}

TEST_F(BackdropsTest, AChangeThatStoppedBeneathASpotIsTakenInAfterAWhile)
{
    // Kept while a panel opened over a glow (its commands from 40 changed); the glow at 60 goes on alone.
    const SDL_Rect spot{300, 300, 100, 100};
    backdrops.keep(frame.get(), spot, 40);
    auto frames = [&](int n, size_t firstChange) {
        std::optional<size_t> raise;
        for (int i = 0; i < n && !raise; ++i) {
            backdrops.beginFrame();
            const std::optional<Backdrops::Held> held = backdrops.restore(frame.get(), spot);
            if (!held) return std::optional<size_t>{};
            raise = backdrops.worthRaising(*held, firstChange);
            EXPECT_FALSE(backdrops.worthRaising(*held, firstChange + 1)) << "counted once a frame";
        }
        return raise;
    };
    EXPECT_FALSE(frames(29, 60)) << "not at once: the change may come back";
    EXPECT_FALSE(frames(1, 40)) << "it came back: counted from naught";
    EXPECT_FALSE(frames(20, 60));
    EXPECT_EQ(frames(20, 55).value_or(0), 55u) << "the lowest first change of those frames";
}

} // namespace
