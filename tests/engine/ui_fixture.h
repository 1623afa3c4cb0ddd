#pragma once
// Shared by the widget tests: fresh resource caches, files in the test's own folder
// found through the search paths, and touches in world coordinates.
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "support/TestApp.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        resetCaches();
        FileUtils::getInstance().addSearchPath(writableDir().string(), true);
    }
    void TearDown() override
    {
        Ime::attach(nullptr);
        resetCaches();
        TestApp::TearDown();
    }
    static void resetCaches()
    {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }

    void writeFile(const std::string& name, const std::string& content)
    {
        const auto path = writableDir() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Just enough of a PNG for its size to be read.
    void writePng(const std::string& name, uint32_t w, uint32_t h)
    {
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
        png += std::string("\x08\x06\0\0\0", 5);
        writeFile(name, png);
    }

    // Adds a node to the running scene at (x, y).
    template <class T> T* place(const RefPtr<T>& node, float x, float y)
    {
        node->setPosition(x, y);
        scene()->addChild(node.get());
        return node.get();
    }

    EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }
    void touchBegan(Vec2 p, int id = 0) { events().dispatchTouch(TouchPhase::Began, id, p); }
    void touchMoved(Vec2 p, int id = 0) { events().dispatchTouch(TouchPhase::Moved, id, p); }
    void touchEnded(Vec2 p, int id = 0) { events().dispatchTouch(TouchPhase::Ended, id, p); }
    void touchCancelled(Vec2 p, int id = 0) { events().dispatchTouch(TouchPhase::Cancelled, id, p); }
    // A drag from a to b in `steps` moves, one frame apart.
    void drag(Vec2 a, Vec2 b, int steps = 10)
    {
        touchBegan(a);
        for (int i = 1; i <= steps; ++i) {
            advanceFrames(1);
            touchMoved(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        touchEnded(b);
    }
};

// Records widget touch events as text, e.g. "B M E click".
struct TouchLog {
    std::string text;
    void hook(Widget* w)
    {
        w->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
            static const char* names[] = {"B", "M", "E", "C"};
            add(names[static_cast<int>(t)]);
        });
        w->addClickEventListener([this](Ref*) { add("click"); });
    }
    void add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
};

} // namespace uitest
