#pragma once
// Scenario-test fixture: virtual clock, headless drawing, a fresh writable
// folder per test, and helpers to drive the real scene graph by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace testsupport {

class TestApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr float kFrame = 1.f / 60.f;
    // Runs whole frames of the director with a fixed step.
    void advanceFrames(int frames, float dt = kFrame);
    // Runs frames until `seconds` of virtual time have passed (the last frame may be shorter).
    void advanceSeconds(float seconds, float dt = kFrame);
    double now() const;

    // The running scene; one is created on first use.
    engine::Scene* scene();
    // Anywhere below the running scene (or below `root`).
    engine::Node* find(const std::string& name, engine::Node* root = nullptr);
    template <class T> T* find(const std::string& name, engine::Node* root = nullptr)
    {
        return dynamic_cast<T*>(find(name, root));
    }
    // A began and an ended touch at the node's centre through the real dispatcher.
    // Fails the test when the node is missing.
    void tap(engine::Node* node);
    void tap(const std::string& name);
    void tapAt(const engine::Vec2& world);
    void pressKey(engine::KeyCode code);  // pressed then released
    std::string dumpTree(engine::Node* root = nullptr);

    const std::filesystem::path& writableDir() const { return writable_; }

private:
    std::filesystem::path writable_;
};

} // namespace testsupport
