/*
 * Covers the main scene with a dim, touch-taking panel that is found again by its tag. Showing and
 * hiding must be paired, since each show adds one mask and each hide removes at most one.
 */
#include "src/app/views/common/MaskView.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/common/ViewHosts.h"

using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/MaskView", [] {});
}

RefPtr<MaskView> MaskView::create()
{
    return engine::createNode<MaskView>();
}

void MaskView::showMaskView()
{
    engine::Node* root = ViewHosts::mainView();
    if (!root) {
        engine::logWarn("MaskView: no main scene root");
        return;
    }
    root->addChild(create().get(), ViewZOrder::MaskViewZOrder, ViewTag::MaskViewTag);
}

void MaskView::hideMaskView()
{
    // Looks the mask up by tag, so no pointer to it needs keeping; without a main view nothing
    // happens.
    if (engine::Node* root = ViewHosts::mainView()) root->removeChildByTag(ViewTag::MaskViewTag);
}

void MaskView::onEnter()
{
    Layer::onEnter();
    // A mask that enters the stage again keeps its first panel instead of stacking a second one
    // and doubling the dimming.
    if (built_) return;
    built_ = true;
    auto panel = engine::ui::Layout::create();
    panel->setName("Panel_Mask");
    panel->setContentSize(engine::Director::getInstance()->getVisibleSize());
    panel->setTouchEnabled(true);
    panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({0, 0, 0});
    panel->setBackGroundColorOpacity(kOpacity);
    addChild(panel.get());
}
