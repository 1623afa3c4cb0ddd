// A screen of missing pictures drawn off-screen: plain boxes against labelled ones.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Draws straight through its own renderer, never handing it to the director, so beginFrame and
// endFrame are called here by hand.
void drawMissing(benchmark::State& state, bool labelled)
{
    Director::reset();
    Director::getInstance()->setFrameSize({960, 640});
    Director::getInstance()->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    SdlRendererOptions options;
    options.mode = SdlRendererOptions::Mode::Offscreen;
    options.labelMissing = labelled;
    auto r = SdlRenderer::create(options);
    if (!r) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    // 120 boxes of 80 x 48 in a grid, each a different missing name.
    std::vector<ImageRef> pictures;
    // A different name for each box keeps one label from serving all of them.
    for (int i = 0; i < 120; ++i) pictures.push_back({"", "missing_" + std::to_string(i) + ".png", {}, false});
    // The sink is shared by the whole process, so the previous one is kept and put back after the
    // loop.
    auto previous = logging::setSink([](LogLevel, const std::string&) {});
    const AffineTransform world;
    for (auto _ : state) {
        r->beginFrame({0, 0, 0, 255});
        // Twelve columns by ten rows: box 119 lies at x 880, y 576 and ends at 956, 624, inside
        // the 960 x 640 frame. The steps of 80 and 64 leave gaps, so no boxes overlap.
        for (int i = 0; i < 120; ++i)
            r->drawImage(world, Rect(float(i % 12) * 80, float(i / 12) * 64, 76, 48), pictures[i],
                         {255, 255, 255, 255}, false);
        r->endFrame();
    }
    logging::setSink(previous);
    // Counts boxes rather than frames, so the reported rate is boxes per second.
    state.SetItemsProcessed(state.iterations() * 120);
}

void BM_MissingPicturesPlain(benchmark::State& state) { drawMissing(state, false); }
void BM_MissingPicturesLabelled(benchmark::State& state) { drawMissing(state, true); }
BENCHMARK(BM_MissingPicturesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissingPicturesLabelled)->Unit(benchmark::kMillisecond);

} // namespace
