/*
 * Fills one cell with the icon of a worn item and, apart from that, with a looping glow. Icon and
 * glow are separate children, so either can be replaced or removed without touching the other. A
 * tap on the icon looks the slot up anew and hands a fresh tip to the UI root.
 */
#include "src/app/views/roleEquip/EquipItemView.h"

#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleEquip/EquipItemView", [] {});
// The icon's centre in the 82 × 82 cell.
constexpr engine::Vec2 kCellCentre{41, 41};
} // namespace

engine::RefPtr<EquipItemView> EquipItemView::create()
{
    return engine::createNode<EquipItemView>();
}

bool EquipItemView::init()
{
    if (!Layer::init()) return false;
    setName("EquipItemView");
    return true;
}

// Adds an icon without clearing an earlier one; changeIcon() is the call for a cell that may
// already be filled.
void EquipItemView::createEquipItem(tolv::EquipInfo* equipInfo)
{
    tolv::ItemInfo* item = equipInfo ? equipInfo->getItemInfo() : nullptr;
    if (!item) return;
    Widget_ItemIcon::LayerOptions layers;
    layers.quality = std::vector<int>{};
    layers.icon = std::vector<int>{};
    layers.stars = std::vector<int>{};
    auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &layers);
    if (!icon) return;
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(kCellCentre);
    icon->setTouchEnabled(true);
    // The tip reads the slot again when tapped: the record may have been replaced since.
    const int pos = equipInfo->getPos();
    // Only the slot number is captured, not the record, so the handler holds no pointer that could
    // outlive its item. An emptied slot opens nothing.
    icon->addClickEventListener([pos](engine::Ref*) {
        auto* player = tolv::MainPlayerModel::getInstance();
        tolv::EquipInfo* worn = player ? player->getEquipInfoWithPos(pos) : nullptr;
        UIRootView* root = UIRootView::getInstance();
        if (!worn || !root) return;
        auto tip = EquipItemInfoView::create(worn, player->getLevel(), player->getCareer(), player->getSex());
        if (!tip) return;
        // At (0, 0) the tip centres itself on the screen.
        root->addEquipItemInfoView(tip.get());
    });
    addChild(icon.get());
    // A bare pointer to a child the cell owns; removeEquipItem() resets it together with the
    // child.
    equipItem = icon.get();
}

void EquipItemView::removeEquipItem()
{
    if (equipItem) equipItem->removeFromParent();
    equipItem = nullptr;
}

void EquipItemView::changeIcon(tolv::EquipInfo* equipInfo)
{
    // Clearing comes first, so null or a record without an item empties the cell.
    removeEquipItem();
    createEquipItem(equipInfo);
}

void EquipItemView::createSuitEffect()
{
    // Keeps the cell at one glow when called repeatedly; the animation then starts over.
    removeSuitEffect();
    auto glow = engine::LayoutLoader::createNode(kGlowLayout);
    if (!glow) return;
    glow->setPosition(kCellCentre);
    addChild(glow.get(), kGlowDepth, kGlowTag);
    // Without a timeline the glow is still shown, but does not move.
    if (auto timeline = engine::LayoutLoader::createTimeline(kGlowLayout)) {
        glow->runAction(timeline.get());
        timeline->play("animation0", true);
    }
}

void EquipItemView::removeSuitEffect()
{
    if (engine::Node* glow = getChildByTag(kGlowTag)) glow->removeFromParent();
}
