/*
 * Fills a fixed square cell with three layers: the quality background at depth 1, the icon at 2
 * and the count label at 3. resetByItemID turns an item id into a picture id and a quality and
 * hands over to reset, which draws the layers. The children are found again by name, so a cell can
 * be reset repeatedly without piling up nodes.
 */
#include "src/app/views/roleBag/BagItemView.h"

#include "core/game/LocalDataManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"

#include <algorithm>

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleBag/BagItemView", [] {});
constexpr float kCellSize = 80;
} // namespace

engine::RefPtr<BagItemView> BagItemView::create()
{
    return engine::createNode<BagItemView>();
}

bool BagItemView::init()
{
    if (!Layout::init()) return false;
    setContentSize({kCellSize, kCellSize});
    return true;
}

bool BagItemView::resetByItemID(int itemID, long long count)
{
    const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    if (!entry) return false;
    return reset(entry->getPicID(), entry->getQuality(), count);
}

void BagItemView::setPicture(const char* name, int depth, const std::string& frameName)
{
    engine::ui::SpriteFrame* frame = engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return; // the old picture stays
    // The first call finds no child of this name and creates the sprite below; later calls swap
    // the frame on the existing one.
    if (auto* sprite = dynamic_cast<engine::ui::Sprite*>(getChildByName(name))) {
        sprite->setSpriteFrame(frame);
        return;
    }
    auto sprite = engine::ui::Sprite::createWithSpriteFrame(frame);
    sprite->setName(name);
    sprite->setPosition(kCellSize / 2, kCellSize / 2);
    addChild(sprite.get(), depth);
}

bool BagItemView::reset(int picID, int quality, long long count)
{
    // Qualities outside 0 to 4 take the nearest frame: 7 becomes 4 and -1 becomes 0.
    quality = std::clamp(quality, 0, kMaxFrameQuality);
    setPicture("itemBG", 1, Widget_ItemIcon::getEquipQualityTexturePath(quality));
    setPicture("itemIcon", 2, Widget_ItemIcon::getEquipIconTexturePath(picID));
    auto* label = dynamic_cast<engine::ui::Label*>(getChildByName("PileCount"));
    if (!label) {
        auto created = engine::ui::Label::createWithTTF("", "fonts/msyh.ttf", 18);
        created->setName("PileCount");
        created->setAnchorPoint({1, 0.5f});
        created->setPosition(75, 13);
        addChild(created.get(), 3);
        label = created.get();
    }
    // For a count of 1 or less the label is hidden and keeps its old text.
    label->setVisible(count > 1);
    if (count > 1) label->setString(game_convertCount(count));
    return true;
}
