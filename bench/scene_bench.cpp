// One frame of the director over an idle tree and over running actions.
#include <benchmark/benchmark.h>

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Builds exactly `nodes` nodes beneath the scene, which is not counted itself. A full panel takes
// 1 + 20 * (1 + 9) = 201 of them, so 2000 gives nine full panels (1809) and a tenth with 19 full
// rows (191).
RefPtr<Scene> makeTree(int nodes)
{
    auto scene = Scene::create("bench");
    // Ten panels of rows of leaves: roughly the shape of a busy screen.
    int made = 0;
    while (made < nodes) {
        auto panel = Node::create();
        scene->addChild(panel.get());
        ++made;
        for (int r = 0; r < 20 && made < nodes; ++r) {
            auto row = Node::create();
            row->setPosition(0, r * 30.f);
            row->setContentSize({300, 30});
            panel->addChild(row.get(), r);
            ++made;
            // `made` is checked before each leaf, so the last row may be cut short: with 200 nodes
            // the twentieth row gets 8 leaves.
            for (int l = 0; l < 9 && made < nodes; ++l, ++made) {
                auto leaf = Node::create();
                leaf->setContentSize({30, 30});
                leaf->setPosition(l * 32.f, 0);
                row->addChild(leaf.get());
            }
        }
    }
    return scene;
}

void BM_IdleTick2000Nodes(benchmark::State& state)
{
    // Clears what an earlier benchmark left in the director, which would otherwise be ticked and
    // timed here too.
    Director::reset();
    auto scene = makeTree(2000);
    Director::getInstance()->runWithScene(scene.get());
    for (auto _ : state) Director::getInstance()->tick(1.f / 60.f);
    state.counters["nodes"] = 2000;
    Director::reset();
}
BENCHMARK(BM_IdleTick2000Nodes);

void BM_Tick200Actions(benchmark::State& state)
{
    Director::reset();
    auto scene = makeTree(200);
    Director::getInstance()->runWithScene(scene.get());
    int n = 0;
    std::vector<Node*> all{scene.get()};
    // Breadth-first walk over a vector that grows as it is read: an index stays valid when
    // push_back reallocates, an iterator would not.
    for (size_t i = 0; i < all.size(); ++i)
        for (auto& c : all[i]->getChildren()) all.push_back(c.get());
    for (Node* node : all) {
        // The list holds 201 nodes with the scene, so the last leaf gets no action.
        if (n++ >= 200) break;
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {10, 0}), FadeTo::create(0.5f, 100), RotateBy::create(0.5f, 90))
                .get()));
    }
    for (auto _ : state) Director::getInstance()->tick(1.f / 60.f);
    state.counters["actions"] = static_cast<double>(Director::getInstance()->getActionManager().size());
    Director::reset();
}
BENCHMARK(BM_Tick200Actions);

} // namespace
