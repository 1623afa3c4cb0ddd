/*
 * Gives each test fresh engine services and a small node tree, and takes them down afterwards. The
 * order in SetUp matters: old services are destroyed first, then the resource root is set, and
 * only then can the frame list be loaded by its relative path. Derived fixtures call this SetUp
 * before adding their widgets under uiRoot. mainView and uiRoot are plain pointers to nodes owned
 * by the tree.
 */
#pragma once
// Scenario fixture for the shared widgets: the project's resources, the widget frame
// list, the item and colour tables, a main scene root with an in-game UI root, and a
// main player with a name.
#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "support/TestApp.h"

#include <filesystem>
#include <string>

namespace widgetstest {

class SharedWidgetsTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        resetServices();
        // The reference is taken after resetServices, because that call destroys the earlier
        // FileUtils instance.
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(TEST_RES_DIR);
        files.setWritablePath(writableDir().string());
        engine::Director::getInstance()->setFrameSize({960, 640});
        engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frames/ui_common_widgets.json");
        tolv::LocalDataManager::getInstance()->loadTables(TEST_RES_DIR);
        tolv::MainPlayerModel::createInstance()->setName("阿飞");
        // The audio manager is not among the services reset here, so its log is emptied for
        // played().
        tolv::AudioManager::getInstance()->clearRequests();

        auto main = engine::Layer::create();
        main->setName("MainView");
        scene()->addChild(main.get(), 0, 1);
        mainView = main.get();
        auto root = engine::Layer::create();
        root->setName("UIRootView");
        mainView->addChild(root.get(), ViewZOrder::UIRootViewZOrder, ViewTag::UIRootViewTag);
        uiRoot = root.get();
    }

    void TearDown() override
    {
        // The base goes first, so whatever it tears down can still reach the player model and the
        // sprite frames.
        TestApp::TearDown();
        tolv::MainPlayerModel::destroyInstance();
        engine::ui::SpriteFrameCache::destroyInstance();
        resetServices();
    }

    static void resetServices()
    {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Application::destroyInstance();
    }

    // A tap on a widget that must be there.
    void tapWidget(engine::Node* node)
    {
        // A failed ASSERT returns only from this helper; the calling test goes on.
        ASSERT_NE(node, nullptr);
        tap(node);
    }

    bool played(const std::string& sound) const
    {
        for (const auto& r : tolv::AudioManager::getInstance()->getRequests())
            if (r.path == sound) return true;
        return false;
    }

    engine::Node* mainView = nullptr;
    engine::Node* uiRoot = nullptr;
};

} // namespace widgetstest
