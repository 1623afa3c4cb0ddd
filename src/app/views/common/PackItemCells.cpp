/*
 * Lays out a pack's items as touchable cells and supplies two small texts for the same windows.
 * fillItemCells rebuilds the area from JSON, asking cellPosition for each cell's corner and the
 * item table for what to draw in it. discountPicture and todayText stand apart from that and keep
 * no state.
 */
#include "src/app/views/common/PackItemCells.h"

#include "core/base/Numbers.h"
#include "core/game/LocalDataManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Layout.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"

#include <ctime>

namespace packcells {

namespace {
constexpr const char* kShine = "csb/Animation/daojuliuguang/daojuliuguang.csb";
} // namespace

engine::Vec2 cellPosition(int k, int n, float w, float h)
{
    // The first four cells run along the top edge and the later ones along the bottom, with three
    // equal steps filling the width. In an area 440 wide the step is 120, so item 5 stands at
    // (120, 0).
    if (n > 4) {
        const bool top = k < 4;
        return {(top ? k : k - 4) * (w - kCell) / 3, top ? h - kCell : 0};
    }
    const float y = (h - kCell) / 2;
    // An even count leaves the middle of the area in a gap: 17.5 is half of the 35 points between
    // cells. With w 400 and n 2 the cells start at 102.5 and 217.5, either side of 200.
    if (n % 2 == 0) return {w / 2 + (k + 1 - n / 2.0f) * kGap - 17.5f - kCell, y};
    // An odd count puts its middle cell on the centre: with w 400 and n 3 the cells start at 45,
    // 160 and 275.
    return {w / 2 + (2 * k + 1 - n) / 2.0f * kGap - kCell / 2, y};
}

void fillItemCells(engine::Node* area, const nlohmann::json& items)
{
    if (!area) return;
    // Clearing comes before the array test, so malformed items leave an empty area, not the
    // previous pack.
    area->removeAllChildren();
    if (!items.is_array()) return;
    const engine::Size size = area->getContentSize();
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        const nlohmann::json& entry = items[k];
        const int itemId = tolv::clampInt(JsonMsg_int(entry, "id").value_or(0));
        auto cell = engine::ui::Layout::create();
        cell->setContentSize({kCell, kCell});
        cell->setPosition(cellPosition(k, n, size.width, size.height));
        cell->setTag(itemId);
        cell->setTouchEnabled(true);
        cell->addClickEventListener([itemId](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(itemId, true); });
        area->addChild(cell.get());
        // The cell is already placed, tagged and listening here, so an unknown item keeps its
        // place in the row and still answers a tap.
        if (!tolv::LocalDataManager::getInstance()->lookupItemInfo(itemId)) continue;
        auto icon = Widget_ItemIcon::create();
        const auto* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemId);
        icon->setEquipQualityBg(item->getQuality());
        icon->setEquipIcon(item->getPicID());
        if (auto num = JsonMsg_int(entry, "num"); num && *num != 0) icon->setEquipCount(*num);
        if (auto lv = JsonMsg_int(entry, "strengthlv"); lv && *lv != 0) icon->setStrengthen(tolv::clampInt(*lv));
        icon->setAnchorPoint({0.5f, 0.5f});
        icon->setPosition(kCell / 2, kCell / 2);
        cell->addChild(icon.get());
        // The optional is compared directly: an absent "hot" is unequal to 1 and gives no shine.
        if (JsonMsg_int(entry, "hot") == 1)
            if (auto shine = createTimeline_repeatePlay(kShine)) {
                shine->setPosition(kCell / 2, kCell / 2);
                cell->addChild(shine.get());
            }
    }
}

std::string discountPicture(const nlohmann::json& record)
{
    return "taozhuang_zhekou_" + std::to_string(JsonMsg_int(record, "discount").value_or(2)) + ".png";
}

std::string todayText()
{
    // The time comes from the application, not from the system clock directly. "%x" follows the C
    // locale in force, so two of these texts compare reliably only under the same locale.
    const std::time_t now = static_cast<std::time_t>(engine::Application::getInstance().getTime());
    std::tm local{};
    char today[64] = {};
    if (localtime_r(&now, &local)) std::strftime(today, sizeof today, "%x", &local);
    return today;
}

} // namespace packcells
