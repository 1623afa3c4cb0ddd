// One frame over a still screen, through the real SDL renderer into a software
// frame: the login screen and the in-game screen as their layouts build them,
// with nothing changing, and with one label changing each frame.
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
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

void idle(benchmark::State& state, const std::vector<std::string>& layouts)
{
    StillScreen screen(layouts);
    if (!screen.error().empty()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    Director* d = Director::getInstance();
    for (auto _ : state) d->tick(1.f / 60);
    state.counters["nodes"] = screen.nodes();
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
    for (auto _ : state) {
        label->setString(texts[i ^= 1]);
        d->tick(1.f / 60);
    }
    state.counters["nodes"] = screen.nodes();
}

void BM_IdleFrameLogin(benchmark::State& state) { idle(state, kLogin); }
void BM_IdleFrameInGame(benchmark::State& state) { idle(state, kInGame); }
void BM_OneLabelFrameLogin(benchmark::State& state) { oneLabel(state, kLogin); }
void BM_OneLabelFrameInGame(benchmark::State& state) { oneLabel(state, kInGame); }
BENCHMARK(BM_IdleFrameLogin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameInGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneLabelFrameLogin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneLabelFrameInGame)->Unit(benchmark::kMicrosecond);

} // namespace
