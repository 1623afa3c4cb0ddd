// Long lists and many texts: opening a list of N rows, a still frame and a
// scrolling frame over it, and a screen of 2,000 distinct texts. Frames are drawn
// through the SDL renderer into an off-screen frame, where drawing costs what it
// costs in the client; opening a list is measured headless.
#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

RefPtr<ui::Layout> rowTemplate()
{
    auto row = ui::Layout::create();
    row->setContentSize({400, 56});
    row->setBackGroundColorType(ui::Layout::BackGroundColorType::Solid);
    row->setBackGroundColor({40, 50, 70});
    const char* names[] = {"lab_name", "lab_count", "lab_price"};
    for (int i = 0; i < 3; ++i) {
        auto t = ui::Text::create("", "fonts/msyh.ttf", 18);
        t->setName(names[i]);
        t->setPosition(60.f + 110.f * i, 28);
        row->addChild(t.get());
    }
    return row;
}

RefPtr<ui::ListView> buildList(const ui::Layout& tmpl, int rows)
{
    auto list = ui::ListView::create();
    list->setContentSize({400, 500});
    list->setPosition(280, 70);
    for (int i = 0; i < rows; ++i) {
        auto row = refCast<ui::Widget>(tmpl.clone());
        row->getChildByName<ui::Text>("lab_name")->setString("物品 " + std::to_string(i));
        row->getChildByName<ui::Text>("lab_count")->setString(std::to_string(i * 7));
        row->getChildByName<ui::Text>("lab_price")->setString(std::to_string(i * 13 % 997) + " 金");
        list->pushBackCustomItem(row.get());
    }
    return list;
}

RefPtr<Scene> freshDirector(bool sdl)
{
    Director::reset();
    Director* d = Director::getInstance();
    d->setFrameSize({960, 640});
    d->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    if (sdl) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlRendererOptions options;
        options.mode = SdlRendererOptions::Mode::Offscreen;
        d->setRenderer(SdlRenderer::create(options));
    } else {
        d->setRenderer(std::make_unique<HeadlessRenderer>());
    }
    auto scene = Scene::create("bench");
    d->runWithScene(scene.get());
    return scene;
}

SdlRenderer& sdlRenderer()
{
    return *static_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
}

// Texts rasterised per frame and the share of texts drawn from the cache, over the timed frames.
void countTexts(benchmark::State& state, const TextCacheStats& before)
{
    const TextCacheStats after = sdlRenderer().textCacheStats();
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double hits = double(after.hits - before.hits), misses = double(after.misses - before.misses);
    state.counters["rendered/frame"] = double(after.rendered - before.rendered) / frames;
    state.counters["hit_ratio"] = hits + misses > 0 ? hits / (hits + misses) : 1;
}

// Building the rows, adding them one by one, and the first frame (headless).
void BM_ListOpen(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto scene = freshDirector(false);
    auto tmpl = rowTemplate();
    for (auto _ : state) {
        auto list = buildList(*tmpl, rows);
        scene->addChild(list.get());
        Director::getInstance()->tick(1.f / 60.f);
        state.PauseTiming();
        list->removeFromParent();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    Director::reset();
}
BENCHMARK(BM_ListOpen)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A list of `rows` on an SDL-drawn screen, scrolled half way and drawn once.
RefPtr<ui::ListView> listOnScreen(int rows)
{
    auto scene = freshDirector(true);
    auto list = buildList(*rowTemplate(), rows);
    scene->addChild(list.get());
    list->jumpToPercentVertical(50);
    Director::getInstance()->drawFrame();
    return list;
}

// A frame over a list that does not move: its visible texts are cached after the first.
void BM_ListStillFrame(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto list = listOnScreen(rows);
    const TextCacheStats before = sdlRenderer().textCacheStats();
    for (auto _ : state) Director::getInstance()->drawFrame();
    countTexts(state, before);
    state.counters["rows"] = rows;
    Director::reset();
}
BENCHMARK(BM_ListStillFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame while the list moves by a few units, to and fro over a page.
void BM_ListScrollFrame(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    auto list = listOnScreen(rows);
    float step = 7;
    int moved = 0;
    const TextCacheStats before = sdlRenderer().textCacheStats();
    for (auto _ : state) {
        if (++moved % 80 == 0) step = -step;
        const Vec2 p = list->getInnerContainerPosition();
        list->setInnerContainerPosition({p.x, p.y + step});
        Director::getInstance()->drawFrame();
    }
    countTexts(state, before);
    state.counters["rows"] = rows;
    Director::reset();
}
BENCHMARK(BM_ListScrollFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

RefPtr<Scene> screenOfTexts(int count)
{
    auto scene = freshDirector(true);
    // 40 columns of 50 lines fill the 960x640 screen.
    for (int i = 0; i < count; ++i) {
        auto t = ui::Text::create("T" + std::to_string(i), "fonts/msyh.ttf", 11);
        t->setPosition(12.f + 24.f * (i % 40), 6.f + 12.8f * (i / 40 % 50));
        scene->addChild(t.get());
    }
    return scene;
}

// The first frame of a screen of 2,000 texts: every text rendered once.
void BM_Texts2000FirstFrame(benchmark::State& state)
{
    auto scene = screenOfTexts(2000);
    const TextCacheStats before = sdlRenderer().textCacheStats();
    for (auto _ : state) {
        state.PauseTiming();
        sdlRenderer().purgeCaches();
        state.ResumeTiming();
        Director::getInstance()->drawFrame();
    }
    countTexts(state, before);
    Director::reset();
}
BENCHMARK(BM_Texts2000FirstFrame)->Unit(benchmark::kMillisecond);

// The same screen once it has been drawn: nothing changes.
void BM_Texts2000StillFrame(benchmark::State& state)
{
    auto scene = screenOfTexts(2000);
    Director::getInstance()->drawFrame();
    const TextCacheStats before = sdlRenderer().textCacheStats();
    for (auto _ : state) Director::getInstance()->drawFrame();
    countTexts(state, before);
    Director::reset();
}
BENCHMARK(BM_Texts2000StillFrame)->Unit(benchmark::kMillisecond);

} // namespace
