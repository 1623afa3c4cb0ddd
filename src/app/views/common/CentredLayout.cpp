/*
 * Loads a layout centred on its view's origin, and works out the middle of the visible area for
 * callers that place nodes themselves.
 */
#include "src/app/views/common/CentredLayout.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"

engine::RefPtr<engine::Node> loadCentredLayout(engine::Node* view, const std::string& layoutName)
{
    auto layout = engine::LayoutLoader::createNode(layoutName);
    if (!layout) return nullptr;
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(0, 0);
    view->addChild(layout.get());
    return layout;
}

engine::Vec2 screenCentre()
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The origin counts because the visible area may not start at 0: from 40 with a width of 800,
    // the centre is 440.
    return {origin.x + visible.width / 2, origin.y + visible.height / 2};
}
