/*
 * Sets up the bag window as one layer, with a shaded layout behind the equipment panel and the
 * cell grid. Entering the scene subscribes to the return to the main scene and then builds the
 * children once; leaving drops the subscription but keeps the children for a later entry. The
 * close button, that notification and a running guide all end in close(). Cell lookups from
 * outside pass through to the grid.
 */
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleBag/RoleBagView.h"
#include "src/app/views/roleEquip/RoleAttributeView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/ResolveItemView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include <climits>

using engine::Node;
using engine::RefPtr;
using json = nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleBag/RoleBagViewBg", [] {});
} // namespace

// --- the frame

RefPtr<RoleBagViewBg> RoleBagViewBg::create()
{
    return engine::createNode<RoleBagViewBg>();
}

bool RoleBagViewBg::init()
{
    if (!Layer::init()) return false;
    setName("RoleBagViewBg");
    return true;
}

Node* RoleBagViewBg::getCell(int pos) const
{
    // The grid exists only once onEnter has built it, so callers must expect none before that,
    // during a guide or when the layout failed to load.
    return bagView_ ? bagView_->getCell(pos) : nullptr;
}

void RoleBagViewBg::onEnter()
{
    Layer::onEnter();
    // Subscribed on each entry, ahead of the built_ test, because onExit unsubscribes each time;
    // behind the test, a re-entered window would no longer react.
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) {
        close();
        return;
    }
    if (built_) return;
    // Set before loading, so a missing layout is logged once and not tried again on re-entry.
    built_ = true;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("RoleBagViewBg: layout ", kLayout, " is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    layout_->setAnchorPoint({0.5f, 0.5f});
    layout_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    if (Node* shade = engine::seekChild(layout_.get(), "Panel_2")) {
        // Stretched over the whole screen, wherever the centred layout lies.
        shade->setContentSize(visible);
        // Needs the layout's final position: with a 1000 x 600 layout centred in a 1200 x 700
        // screen at origin (0, 0), the corner becomes (-100, -50).
        shade->setPosition(layout_->convertToNodeSpace(origin));
    }
    addChild(layout_.get());
    if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_close"))
        b->addClickEventListener([this](engine::Ref*) { close(); });
    addChild(RoleAttributeView::create().get());
    auto grid = RoleBagView::create();
    // Not owning: the child list filled by addChild keeps the grid alive.
    bagView_ = grid.get();
    addChild(grid.get());
}

void RoleBagViewBg::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void RoleBagViewBg::close()
{
    // The parent may hold the last reference, so this one keeps the object alive until the
    // function returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}
