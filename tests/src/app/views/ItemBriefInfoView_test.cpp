/*
 * Builds item tiles under the shared UI root and checks what they show: the frame picture chosen
 * by quality, the icon chosen by id, the count text and the shine over the frame. Each case gets
 * its tile from show() and then finds the layout's parts by node name through part().
 */
#include "SharedWidgetsFixture.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/views/common/ItemBriefInfoView.h"

namespace widgetstest {
namespace {

using engine::ui::ImageView;

class ItemTileTest : public SharedWidgetsTest {
protected:
    // The returned pointer owns nothing: the local reference ends with this call, so the tile
    // lives on through its parent or through a RefPtr the caller takes.
    ItemBriefInfoView* show(int iconID, int quality, long long count, bool showCount)
    {
        auto tile = ItemBriefInfoView::create(iconID, quality, count, showCount);
        uiRoot->addChild(tile.get());
        return tile.get();
    }
    template <class T = engine::Node> static T* part(engine::Node* tile, const std::string& name)
    {
        return engine::seekChild<T>(tile, name);
    }
};

TEST_F(ItemTileTest, TheTileShowsTheQualityLevelAsGivenThePictureAndTheCount)
{
    auto* tile = show(6031, 5, 150000, true);
    EXPECT_EQ(tile->getContentSize(), engine::Size(85, 85)) << "the layout's size, for placing in rows";

    auto* frame = part<ImageView>(tile, "Image_Quality");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTextureName(), "img_equipQuality_5.png") << "a 1-based level, unlike the item icon";
    EXPECT_TRUE(frame->hasImage());
    auto* picture = part<ImageView>(tile, "Image_ItemIcon");
    EXPECT_EQ(picture->getTextureName(), "itm6031.png");
    EXPECT_TRUE(picture->hasImage());
    auto* count = part<engine::ui::Text>(tile, "Text_ItemCnt");
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getString(), "150000") << "the whole number";

    engine::Node* shine = part(tile, "shine");
    ASSERT_NE(shine, nullptr) << "the looping shine";
    EXPECT_EQ(shine->getWorldPosition(), frame->getWorldPosition()) << "over the quality frame";
}

TEST_F(ItemTileTest, WithoutCountOrPictureTheTileKeepsItsFrame)
{
    auto* tile = show(9999, 2, 3, false);
    EXPECT_FALSE(part(tile, "Text_ItemCnt")->isVisible());
    auto* picture = part<ImageView>(tile, "Image_ItemIcon");
    EXPECT_EQ(picture->getTextureName(), "itm9999.png");
    // The id goes into the texture name even when no picture loads, so hasImage() is what tells
    // the two cases apart.
    EXPECT_FALSE(picture->hasImage()) << "drawn as the labelled box of a missing picture";
    EXPECT_EQ(part<ImageView>(tile, "Image_Quality")->getTextureName(), "img_equipQuality_2.png");
}

TEST_F(ItemTileTest, MovingTheTileKeepsOneLayout)
{
    auto* tile = show(140, 1, 1, true);
    // Removing the tile drops the parent's hold on it; without this reference it could be
    // destroyed before it is added again.
    engine::RefPtr<ItemBriefInfoView> keep(tile);
    tile->removeFromParent();
    uiRoot->addChild(tile);
    // One child shows that entering the scene a second time did not add the layout again.
    EXPECT_EQ(tile->getChildrenCount(), 1u);
}

} // namespace
} // namespace widgetstest
