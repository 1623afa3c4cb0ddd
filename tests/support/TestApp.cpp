/*
 * Drives a process-wide Director by hand for tests: time moves only when a helper ticks it, and
 * input goes in through its event dispatcher. Setup and teardown both reset that Director, so
 * scenes and clock don't carry over between tests. Lookups and dumps without a root start from the
 * running scene, creating an empty one if needed.
 */
#include "support/TestApp.h"

#include <atomic>
#include <chrono>
#include <unistd.h>

#include "core/net/NetManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/TreeDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace testsupport {

using namespace engine;

namespace {
// The process id keeps parallel test runs apart and the counter separates tests within one run.
// Clearing the path first drops leftovers from an earlier process that had the same id.
std::filesystem::path makeTempDir()
{
    static std::atomic<int> n{0};
    auto base = std::filesystem::temp_directory_path() /
                ("tolv-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}
} // namespace

void TestApp::SetUp()
{
    // A test pushes a few messages and reads the outcome after one poll, which a drain
    // budget would make hang on the machine's speed; the flood tests set their own.
    tolv::NetManager::setDrainBudget(0);
    Director::reset();
    writable_ = makeTempDir();
    Director::getInstance()->setRenderer(std::make_unique<HeadlessRenderer>());
}

void TestApp::TearDown()
{
    // The budget is static, so it would outlast this fixture if not put back.
    tolv::NetManager::setDrainBudget(tolv::NetManager::kDefaultDrainBudget);
    Director::reset();
    // With an error code, a failed removal is ignored instead of throwing out of teardown.
    std::error_code ec;
    std::filesystem::remove_all(writable_, ec);
}

void TestApp::advanceFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) Director::getInstance()->tick(dt);
}

void TestApp::advanceSeconds(float seconds, float dt)
{
    double end = now() + seconds;
    // The tolerance keeps a rounding remainder from costing an extra, almost empty frame. At the
    // default step, 0.04 seconds runs two full frames and one of about 0.0067.
    while (now() + 1e-9 < end) {
        float step = static_cast<float>(std::min<double>(dt, end - now()));
        Director::getInstance()->tick(step);
    }
}

double TestApp::now() const { return Director::getInstance()->getTotalTime(); }

Scene* TestApp::scene()
{
    auto* d = Director::getInstance();
    if (!d->getRunningScene()) {
        auto s = Scene::create("TestScene");
        d->runWithScene(s.get());
    }
    return d->getRunningScene();
}

Node* TestApp::find(const std::string& name, Node* root)
{
    if (!root) root = scene();
    // The root itself can match, before its descendants are searched.
    if (root->getName() == name) return root;
    return root->findChildByName(name);
}

void TestApp::tapAt(const Vec2& p)
{
    auto& ev = Director::getInstance()->getEventDispatcher();
    ev.dispatchTouch(TouchPhase::Began, 0, p);
    ev.dispatchTouch(TouchPhase::Ended, 0, p);
}

void TestApp::tap(Node* node)
{
    // A fatal assertion leaves only this function; the calling test carries on unless it checks
    // for the failure.
    ASSERT_NE(node, nullptr) << "no node to tap";
    const Size& s = node->getContentSize();
    // The centre is in the node's own space, so a 100 by 40 node gives (50, 20) before conversion.
    tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

void TestApp::tap(const std::string& name)
{
    Node* n = find(name);
    ASSERT_NE(n, nullptr) << "no node named " << name << "\n" << dumpTree();
    tap(n);
}

void TestApp::pressKey(KeyCode code)
{
    auto& ev = Director::getInstance()->getEventDispatcher();
    ev.dispatchKey(code, true);
    ev.dispatchKey(code, false);
}

std::string TestApp::dumpTree(Node* root) { return engine::dumpTree(root ? root : scene()); }

} // namespace testsupport
