/*
 * Builds a reward tile from a layout file the first time it enters the stage. init only stores the
 * values; onEnter loads the layout, fills in picture, frame and count, and lays a repeating shine
 * over the frame. Each part is looked up separately, so a missing widget skips just its own step.
 */
#include "src/app/views/common/ItemBriefInfoView.h"

#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::ImageView;
using engine::ui::TextureResType;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/ItemBriefInfoView", [] {});
}

RefPtr<ItemBriefInfoView> ItemBriefInfoView::create(int iconID, int quality, long long count, bool showCount)
{
    return engine::createNode<ItemBriefInfoView>(iconID, quality, count, showCount);
}

bool ItemBriefInfoView::init(int iconID, int quality, long long count, bool showCount)
{
    if (!Layer::init()) return false;
    iconID_ = iconID;
    quality_ = quality;
    count_ = count;
    showCount_ = showCount;
    return true;
}

void ItemBriefInfoView::onEnter()
{
    Layer::onEnter();
    engine::logInfo("ItemBriefInfoView onEnter.");
    if (built_) return;
    // Set before loading, so a failed load is not tried again and a second entry adds no second
    // layout.
    built_ = true;
    auto layout = engine::LayoutLoader::createNode("csb/common/itemBriefInfo.csb");
    if (!layout) return;
    addChild(layout.get());
    // The tile takes the layout's size only here, so a parent that measures it for a row must do
    // so after it has entered.
    setContentSize(layout->getContentSize());

    Node* root = engine::childOf(layout.get(), "Panel_Root");
    if (!root) return;
    if (auto* icon = engine::childOf<ImageView>(root, "Image_ItemIcon")) {
        icon->ignoreContentAdaptWithSize(true);
        icon->loadTexture(Widget_ItemIcon::getEquipIconTexturePath(iconID_), TextureResType::Plist);
    }
    auto* frame = engine::childOf<ImageView>(root, "Image_Quality");
    // Quality 3 gives "img_equipQuality_3.png"; the number is not range-checked.
    if (frame)
        frame->loadTexture("img_equipQuality_" + std::to_string(quality_) + ".png", TextureResType::Plist);
    if (auto* count = engine::childOf<engine::ui::Text>(root, "Text_ItemCnt")) {
        count->setString(std::to_string(count_));
        count->setVisible(showCount_);
    }
    if (frame) {
        if (auto shine = createTimeline_repeatePlay("csb/Animation/daojuliuguang/daojuliuguang.csb")) {
            shine->setName("shine");
            // The frame sits inside Panel_Root while the shine is added to the layout itself, so
            // the position is converted through world space.
            shine->setPosition(layout->convertToNodeSpace(frame->getWorldPosition()));
            layout->addChild(shine.get());
        }
    }
}

void ItemBriefInfoView::onExit()
{
    engine::logInfo("ItemBriefInfoView onExit.");
    Layer::onExit();
}
