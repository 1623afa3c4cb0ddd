#include "src/app/views/common/ViewHosts.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/app/Const.h"
#include "src/app/views/MainView.h"
#include "src/app/views/UIRootView.h"

namespace ViewHosts {

static_assert(kMainViewTag == MainView::kRootTag);
static_assert(kTopViewZOrder == UIRootZOrder::topViewZOrder);
static_assert(kMessageBoxContainerZOrder == UIRootZOrder::messageBoxContainerZOrder);
static_assert(kMessageBoxContainerTag == UIRootChildTag::messageBoxContainerTag);

engine::Node* mainView()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(kMainViewTag) : nullptr;
}

engine::Node* uiRoot()
{
    engine::Node* root = mainView();
    return root ? root->getChildByTag(ViewTag::UIRootViewTag) : nullptr;
}

} // namespace ViewHosts
