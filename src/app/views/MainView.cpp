#include "src/app/views/MainView.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
int g_showCount = 0;
}

void ShowMainView()
{
    ++g_showCount;
    engine::logInfo("MainView: ShowMainView reached (stand-in root)");
    auto scene = engine::Scene::create("MainScene");
    auto root = engine::Layer::create();
    root->setName("MainView");
    root->setTag(1);
    scene->addChild(root.get());
    engine::Director::getInstance()->replaceScene(scene.get());
}

namespace MainViewStandIn {
int showCount()
{
    return g_showCount;
}
void resetShowCount()
{
    g_showCount = 0;
}
} // namespace MainViewStandIn
