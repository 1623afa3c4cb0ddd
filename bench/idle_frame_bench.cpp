// One frame over a still screen, through the real SDL renderer into a software
// frame: the login screen and the in-game screen as their layouts build them,
// with nothing changing, with one label changing each frame, and the game
// screen with the two loops it always runs (the task tracker's arrow and the
// level gift's glow). Each reports the pixels presented per frame.
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

#ifndef BENCH_SOURCE_ROOT
#define BENCH_SOURCE_ROOT "."
#endif

// The game's layouts under the director with an off-screen SDL renderer of the design size.
class StillScreen {
public:
    explicit StillScreen(const std::vector<std::string>& layouts)
    {
        Director::reset();
        quiet_ = logging::setSink([](LogLevel, const std::string&) {}); // missing pictures are logged
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(BENCH_SOURCE_ROOT);
        for (const char* p : {"res/", "res/image/ui/", "res/csb/"}) files.addSearchPath(p);
        auto resolve = [](const std::string& name) { return FileUtils::getInstance().fullPathForFilename(name); };
        FontRegistry::getInstance().setResolver(resolve);
        Director* d = Director::getInstance();
        d->setFrameSize({960, 640});
        d->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
        SdlRendererOptions o;
        o.mode = SdlRendererOptions::Mode::Offscreen;
        o.resolve = resolve;
        if (auto r = SdlRenderer::create(o)) d->setRenderer(std::move(r));
        else error_ = "no SDL renderer";
        scene_ = Scene::create("bench");
        for (auto& name : layouts) {
            RefPtr<Node> n = LayoutLoader::createNode(name);
            if (!n) {
                error_ = "layout " + name + " did not load";
                continue;
            }
            scene_->addChild(n.get());
        }
        d->runWithScene(scene_.get());
        for (int i = 0; i < 3; ++i) d->tick(1.f / 60); // textures and texts loaded, first frames drawn
    }
    ~StillScreen()
    {
        Director::reset();
        FileUtils::destroyInstance();
        logging::setSink(quiet_);
    }
    const std::string& error() const { return error_; }
    // A looping animation layout at a point of the screen, as the game places it.
    void addLoop(const std::string& layout, Vec2 at)
    {
        RefPtr<Node> n = LayoutLoader::createNode(layout);
        RefPtr<Timeline> t = LayoutLoader::createTimeline(layout);
        if (!n || !t) {
            error_ = "animation " + layout + " did not load";
            return;
        }
        n->setPosition(at);
        scene_->addChild(n.get());
        n->runAction(t.get());
        t->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 3; ++i) Director::getInstance()->tick(1.f / 60);
    }
    uint64_t pixelsPresented() const
    {
        auto* r = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
        return r ? r->pixelsPresented() : 0;
    }
    Scene* scene() const { return scene_.get(); }
    int nodes() const
    {
        int n = 0;
        std::function<void(Node*)> count = [&](Node* node) {
            ++n;
            for (auto& c : node->getChildren()) count(c.get());
        };
        count(scene_.get());
        return n;
    }
    // The first visible text of the screen.
    ui::Text* firstText() const
    {
        std::function<ui::Text*(Node*)> find = [&](Node* node) -> ui::Text* {
            if (auto* t = dynamic_cast<ui::Text*>(node); t && t->isVisibleInTree()) return t;
            for (auto& c : node->getChildren())
                if (auto* t = find(c.get())) return t;
            return nullptr;
        };
        return find(scene_.get());
    }

private:
    logging::Sink quiet_;
    std::string error_;
    RefPtr<Scene> scene_;
};

const std::vector<std::string> kLogin = {"csb/Login/LoginBG.csb", "csb/Login/Login_Init.csb"};
const std::vector<std::string> kInGame = {"csb/MainUIView.csb", "csb/UpperButtonGroup.csb"};

// The game's two loops, where the task tracker and the reward group put them.
const char* const kTaskArrow = "csb/Animation/kejierenwujiantou/kejierenwujiantou.csb";
const char* const kGiftGlow = "csb/Animation/zhizuntaozhuang/zhizuntaozhuang.csb";

void countPixels(benchmark::State& state, const StillScreen& screen, uint64_t before)
{
    state.counters["nodes"] = screen.nodes();
    state.counters["px/frame"] =
        benchmark::Counter(static_cast<double>(screen.pixelsPresented() - before), benchmark::Counter::kAvgIterations);
}

void idle(benchmark::State& state, const std::vector<std::string>& layouts, bool loops = false)
{
    StillScreen screen(layouts);
    if (loops) {
        screen.addLoop(kTaskArrow, {200, 420});
        screen.addLoop(kGiftGlow, {700, 590});
    }
    if (!screen.error().empty()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    Director* d = Director::getInstance();
    const uint64_t before = screen.pixelsPresented();
    for (auto _ : state) d->tick(1.f / 60);
    countPixels(state, screen, before);
}

void oneLabel(benchmark::State& state, const std::vector<std::string>& layouts)
{
    StillScreen screen(layouts);
    ui::Text* label = screen.firstText();
    if (!screen.error().empty() || !label) {
        state.SkipWithError(label ? screen.error().c_str() : "no text on the screen");
        return;
    }
    Director* d = Director::getInstance();
    // Two strings in turn: what changes is the picture, not the text cache's work.
    const std::string texts[2] = {label->getString() + "1", label->getString() + "2"};
    int i = 0;
    const uint64_t before = screen.pixelsPresented();
    for (auto _ : state) {
        label->setString(texts[i ^= 1]);
        d->tick(1.f / 60);
    }
    countPixels(state, screen, before);
}

void BM_IdleFrameLogin(benchmark::State& state) { idle(state, kLogin); }
void BM_IdleFrameInGame(benchmark::State& state) { idle(state, kInGame); }
void BM_IdleFrameInGameWithLoops(benchmark::State& state) { idle(state, kInGame, true); }
void BM_OneLabelFrameLogin(benchmark::State& state) { oneLabel(state, kLogin); }
void BM_OneLabelFrameInGame(benchmark::State& state) { oneLabel(state, kInGame); }
BENCHMARK(BM_IdleFrameLogin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameInGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameInGameWithLoops)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneLabelFrameLogin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneLabelFrameInGame)->Unit(benchmark::kMicrosecond);

} // namespace
