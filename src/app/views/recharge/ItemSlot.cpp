/*
 * Rebuilds a slot node from the item table, adding the quality frame first, then the picture, the
 * optional count and the optional shine, so that later children lie over earlier ones. Each call
 * starts from an empty slot, so it can be repeated on the same node.
 */
#include "src/app/views/recharge/ItemSlot.h"

#include "core/game/LocalDataManager.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"

namespace recharge {

namespace {
constexpr const char* kShine = "csb/Animation/daojuliuguang/daojuliuguang.csb";
} // namespace

bool fillItemSlot(engine::Node* slot, int itemId, long long count, bool hot, const SlotStyle& style)
{
    if (!slot) return false;
    // Cleared before the lookup, so an unknown id does not leave the previous item on show.
    slot->removeAllChildren();
    const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemId);
    if (!item) return false;
    auto frame = engine::ui::ImageView::create(Widget_ItemIcon::getEquipQualityTexturePath(item->getQuality()));
    frame->setName("img_quality");
    frame->setTouchEnabled(true);
    // Copied for the handlers below, which outlive the style reference.
    const bool compare = style.compare;
    if (style.briefAtTouchEnd)
        frame->addTouchEventListener([itemId, compare](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // The listener hears the other touch phases too; without the test the brief would open
            // more than once per tap.
            if (type == engine::ui::Widget::TouchEventType::Ended)
                ServerItemInfoView::showServerItemInfoView(itemId, compare);
        });
    else
        frame->addClickEventListener(
            [itemId, compare](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(itemId, compare); });
    slot->addChild(frame.get());
    auto picture = engine::ui::ImageView::create(Widget_ItemIcon::getEquipIconTexturePath(item->getPicID()));
    picture->setName("img_item");
    slot->addChild(picture.get());
    // A count of 0 gets a label as well.
    if (count != 1) {
        auto label = engine::ui::Text::create(game_convertCount(count), "fonts/msyh.ttf", 18);
        label->setName("text_count");
        // Anchored at its bottom right, a longer number grows to the left and the corner stays
        // put.
        label->setAnchorPoint({1, 0});
        label->setPosition(style.countCorner);
        slot->addChild(label.get());
    }
    if (hot)
        if (auto shine = createTimeline_repeatePlay(kShine)) slot->addChild(shine.get());
    return true;
}

} // namespace recharge
