/*
 * Looks up the two host nodes by tag, uiRoot through mainView, so a missing scene or root yields
 * null and callers must check for it.
 */
#include "src/app/views/common/ViewHosts.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/app/Const.h"

namespace ViewHosts {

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
