/*
 * Draws one award into a slot and works out how far a reward list should scroll. showRewardSlot
 * clears the slot first, so it can be called again on the same node, then adds frame, icon and
 * count in that drawing order. rewardListScrollY is plain arithmetic and leaves the scrolling to
 * its caller.
 */
#include "src/app/views/common/RewardSlot.h"

#include "core/game/LocalDataManager.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"

#include <climits>

bool showRewardSlot(engine::Node* slot, const nlohmann::json& award)
{
    if (!slot) return false;
    slot->removeAllChildren();
    const long long id = JsonMsg_int(award, "id").value_or(0);
    // The range is tested before narrowing to int; a larger id could otherwise turn into that of a
    // different item.
    const auto* item = id > 0 && id <= INT_MAX
                           ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(id))
                           : nullptr;
    if (!item) return false;
    auto frame = engine::ui::ImageView::create(Widget_ItemIcon::getEquipQualityTexturePath(item->getQuality()),
                                               engine::ui::TextureResType::Plist);
    frame->setTouchEnabled(true);
    frame->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
    slot->addChild(frame.get());
    auto icon = engine::ui::ImageView::create(Widget_ItemIcon::getEquipIconTexturePath(item->getPicID()),
                                              engine::ui::TextureResType::Plist);
    slot->addChild(icon.get());
    // json::value throws on anything but an object, hence the test before it.
    const auto num = award.is_object() ? award.value("num", nlohmann::json()) : nlohmann::json();
    if (num != 1) {
        auto count = engine::ui::Label::createWithTTF(game_convertCount(num), "fonts/msyh.ttf", 18);
        // Anchored at its lower right corner, so longer counts grow to the left and stay within
        // the frame's corner.
        count->setAnchorPoint({1, 0});
        count->setPosition(33, -36);
        slot->addChild(count.get());
    }
    return true;
}

std::optional<float> rewardListScrollY(int p, int n, float top, float rowHeight)
{
    // No value means leave the list alone, while 0 is a real target. With n 10, top -600 and rows
    // of 100, row 5 gives -300 and row 9 gives 0. This test comes first, so row 2 of 3 does not
    // move the list.
    if (p <= 2) return std::nullopt;
    if (p > n - 2) return 0.f;
    return top + static_cast<float>(p - 2) * rowHeight;
}
