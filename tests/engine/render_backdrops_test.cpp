// What lies beneath spots that change every frame, kept between frames.
#include "engine/render/SdlBackdrops.h"
#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using engine::sdl::Backdrops;

namespace {

TEST(Backdrops, TwoSpotsWhoseMarginsOverlapKeepOneEach)
{
    // Two looping glows side by side, as on the game screen: each keeps its own backdrop.
    engine::sdl::SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888));
    const SDL_Rect screen{0, 0, 960, 640};
    const SDL_Rect left{640, 240, 160, 160}, right{815, 205, 100, 100};
    Backdrops backdrops;
    backdrops.beginFrame();
    for (const SDL_Rect& spot : {left, right}) {
        const std::optional<SDL_Rect> keep = backdrops.worthKeeping(spot, {left, right}, screen);
        ASSERT_TRUE(keep);
        backdrops.keep(frame.get(), *keep, spot.x == left.x ? 100 : 90);
    }
    EXPECT_EQ(backdrops.count(), 2u);
    backdrops.beginFrame();
    EXPECT_EQ(backdrops.restore(frame.get(), left), std::optional<size_t>(100));
    EXPECT_EQ(backdrops.restore(frame.get(), right), std::optional<size_t>(90));

    // A change beneath one drops only that one.
    backdrops.changed(95, SDL_Rect{650, 250, 10, 10}, SDL_Rect{650, 250, 10, 10});
    EXPECT_EQ(backdrops.count(), 1u);
    EXPECT_FALSE(backdrops.restore(frame.get(), left));
    EXPECT_EQ(backdrops.restore(frame.get(), right), std::optional<size_t>(90));
}

} // namespace
