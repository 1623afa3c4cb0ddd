/*
 * Checks that each fixed policy keeps its own side of the design size while the other side follows
 * the frame's proportions.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

class Viewport : public testsupport::TestApp {};

TEST_F(Viewport, FixedPoliciesKeepOneSideOfTheDesign)
{
    auto* d = Director::getInstance();
    d->setFrameSize({1920, 1080}); // wider than 960x640
    d->setDesignResolutionSize(960, 640, ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(d->getVisibleSize().height, 640);
    // 640 * 1920 / 1080 = 1137.78.
    EXPECT_NEAR(d->getVisibleSize().width, 1137.78, 0.01);

    d->setFrameSize({1024, 768}); // narrower
    d->setDesignResolutionSize(960, 640, ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(d->getVisibleSize().width, 960);
    // 960 * 768 / 1024 = 720.
    EXPECT_FLOAT_EQ(d->getVisibleSize().height, 720);
}

} // namespace

