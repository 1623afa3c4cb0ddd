// A still stay in the game: the screen's looping pictures draw only their own frames.
#include "engine/scene/Director.h"
#include "support/GameScenario.h"

namespace {

class StillGame : public testsupport::GameScenario {};

TEST_F(StillGame, TheLoopsDrawOnlyTheirOwnFrames)
{
    enterGame();
    advance(3); // the entry's answers and first pictures settle
    engine::Director* d = engine::Director::getInstance();
    d->setCollectFrameStats(true);
    d->getFrameStats().reset();
    advance(3);
    d->setCollectFrameStats(false);
    // The screen's loops run at 20 frames a second on one grid: about 60 draws in 3 s, not 180.
    const uint64_t drawn = d->getFrameStats().drawn();
    EXPECT_GT(drawn, 0u) << "the loops draw";
    EXPECT_LT(drawn, 100u);
}

TEST_F(StillGame, NothingButTheLoopsKeepsTheLoopAwake)
{
    enterGame();
    advance(3);
    engine::Director* d = engine::Director::getInstance();
    // Between the loops' frames the loop may sleep: no per-frame update, draw or
    // timer asks for the very next tick. Each update that ran every frame made 60 a second.
    int busy = 0;
    for (int i = 0; i < 120; ++i) {
        advanceFrames(1);
        if (d->timeUntilWork() == 0) ++busy;
    }
    EXPECT_LT(busy, 10);
}

} // namespace
