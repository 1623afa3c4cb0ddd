/*
 * Fills the slots of a loaded layout with item pictures and the amounts the player owns. create()
 * settles the id list, onEnter() loads the layout once and calls changeIcon(), and that ends in
 * updateCount(). Slot n shows resources_[n - 1]. Nothing here listens for changed holdings, so the
 * amounts are only as fresh as the last call of updateCount() or changeIcon().
 */
#include "src/app/views/Widget_ResPlusList.h"

#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"

#include <cstdio>
#include <cstdlib>

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Widget_ResPlusList", [] {});

// Picture 37 gives "ui_itm0037.png". Numbers above four digits are written in full, and even the
// longest int fits the buffer.
std::string smallItemFrame(int picID)
{
    char name[32];
    std::snprintf(name, sizeof name, "ui_itm%04d.png", picID);
    return name;
}
} // namespace

RefPtr<Widget_ResPlusList> Widget_ResPlusList::create(std::optional<std::vector<int>> resources,
                                                      bool vertical)
{
    // Only an absent list takes the defaults; an empty one stays empty and hides every slot.
    std::vector<int> list =
        resources.value_or(std::vector<int>{CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_BindGold, 0, -1});
    // Ids beyond the fourth have no slot and are cut off.
    if (list.size() > kSlots) list.resize(kSlots);
    return engine::createNode<Widget_ResPlusList>(std::move(list), vertical);
}

bool Widget_ResPlusList::init(std::vector<int> resources, bool vertical)
{
    if (!Layer::init()) return false;
    resources_ = std::move(resources);
    vertical_ = vertical;
    return true;
}

Node* Widget_ResPlusList::getSlot(int number) const
{
    return layout_ ? layout_->findChildByName("res_" + std::to_string(number)) : nullptr;
}

void Widget_ResPlusList::onEnter()
{
    Layer::onEnter();
    engine::logInfo("Widget_ResPlusList:onEnter");
    if (layout_) return; // built once
    auto loaded = engine::LayoutLoader::createNode("shop_plusList.csb");
    // This reference keeps the panel alive while it moves from the loaded root to this node;
    // without it, removeFromParent() could free it. If loading fails, layout_ stays null and the
    // next entry tries again.
    RefPtr<Node> layout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!layout) return;
    layout->removeFromParent(false);
    layout->setPosition(0, 0);
    addChild(layout.get());
    layout_ = layout.get();
    changeIcon();
}

void Widget_ResPlusList::changeIcon()
{
    if (!layout_) return;
    engine::Vec2 first;
    float firstHeight = 0;
    for (size_t i = 0; i < kSlots; ++i) {
        const int number = static_cast<int>(i) + 1;
        Node* slot = engine::seekChild(layout_, "res_" + std::to_string(number));
        if (!slot) continue;
        const bool inList = i < resources_.size();
        // Set both ways, so a slot hidden by an earlier pass can come back.
        slot->setVisible(inList);
        if (Node* plus = engine::seekChild(slot, "btn")) plus->setVisible(false);
        if (!inList) continue;

        const int id = resources_[i];
        // The sign only matters for the amount: -1 looks up item 1 here, while updateCount()
        // passes on the -1 itself.
        const tolv::ItemStaticInfo* item =
            tolv::LocalDataManager::getInstance()->lookupItemInfo(std::abs(id));
        if (!item) {
            // The pass goes on to the placing below, so in a vertical list an unknown item leaves
            // a gap and the later slots keep their places.
            slot->setVisible(false);
            engine::logInfo("--------------------------- not find item[", id, "] icon");
        } else {
            if (auto* touchable = dynamic_cast<engine::ui::Widget*>(slot)) {
                touchable->setTouchEnabled(true);
                touchable->addClickEventListener(
                    [name = slot->getName()](engine::Ref*) { engine::logInfo("will buy res: ", name); });
            }
            Node* holder = engine::childOf(slot, "icon_bg");
            Node* icon = holder ? engine::childOf(holder, "icon") : nullptr;
            if (icon) {
                // changeIcon() may run again, and the old picture would otherwise stay under the
                // new one.
                icon->removeAllChildren();
                if (auto picture = game_getSprite(smallItemFrame(item->getPicID()), true)) {
                    const engine::Size s = icon->getContentSize();
                    picture->setPosition(s.width / 2, s.height / 2);
                    icon->addChild(picture.get());
                }
            }
        }

        if (!vertical_) continue;
        if (number == 1) {
            first = slot->getPosition();
            firstHeight = slot->getContentSize().height;
        } else {
            // Slot 1 never moves and is the base for the others: with it at y 200 and 50 high,
            // slot 3 goes to 200 - 50 * 2 = 100. Repeated passes therefore give the same column.
            slot->setPosition(first.x, first.y - firstHeight * static_cast<float>(number - 1));
        }
    }
    updateCount();
}

void Widget_ResPlusList::updateCount()
{
    if (!layout_) return;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Runs by position in the list, so the amounts land in the slots changeIcon() filled; a slot
    // lacking a part of the layout is passed over.
    for (size_t i = 0; i < resources_.size() && i < kSlots; ++i) {
        Node* slot = engine::seekChild(layout_, "res_" + std::to_string(i + 1));
        Node* holder = slot ? engine::childOf(slot, "icon_bg") : nullptr;
        auto* count = holder ? engine::childOf<engine::ui::Text>(holder, "count") : nullptr;
        if (count) count->setString(game_convertCount(player_getResCount(player, resources_[i])));
    }
}
