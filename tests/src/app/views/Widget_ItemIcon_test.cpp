/*
 * Checks the item icon widget as a stack of optional layers, each a child node whose tag is the
 * layer's enum value. The setters create a layer when it is first needed and afterwards update or
 * hide that same node, so the tests look layers up by tag and treat a null result as a layer never
 * built. The later tests cover the factories that set several layers at once, including the one
 * that fills a panel and opens an item brief on a tap. That last step is checked by searching the
 * UI root for the brief view.
 */
#include "SharedWidgetsFixture.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"

using engine::ui::Label;
using engine::ui::Sprite;

namespace widgetstest {
namespace {

class ItemIconTest : public SharedWidgetsTest {
protected:
    // The layer value doubles as the child's tag. The result is null both when the layer has not
    // been created and when it is not a Label, so a test that goes on to use the pointer should
    // assert it first.
    Label* label(Widget_ItemIcon* icon, int layer)
    {
        return dynamic_cast<Label*>(icon->getChildByTag(layer));
    }
    Sprite* sprite(Widget_ItemIcon* icon, int layer)
    {
        return dynamic_cast<Sprite*>(icon->getChildByTag(layer));
    }
    // Lists the star pictures in child order, which is also their order from left to right.
    // Without a star bar the list is empty; each child of the bar has to be a Sprite, since the
    // cast is used unchecked.
    std::vector<std::string> starFrames(Widget_ItemIcon* icon)
    {
        std::vector<std::string> names;
        if (auto* bar = icon->getChildByTag(Widget_ItemIcon::Star))
            for (const auto& s : bar->getChildren())
                names.push_back(dynamic_cast<Sprite*>(s.get())->getResourceName());
        return names;
    }
    // The brief a tap opened on the UI root: its item id and comparison flag.
    struct BriefRequest {
        int itemID = 0;
        bool compare = false;
        bool operator==(const BriefRequest&) const = default;
    };
    // Gives the first brief found on uiRoot, or nothing. The view's item id is turned into text by
    // cacheKey and parsed back into a number, so the key must begin with the numeric id.
    std::optional<BriefRequest> brief()
    {
        for (const auto& c : uiRoot->getChildren())
            if (auto* b = dynamic_cast<ServerItemInfoView*>(c.get()))
                return BriefRequest{std::stoi(ServerItemInfoView::cacheKey(b->getItemID())), b->isCompareWithMainPlayer()};
        return std::nullopt;
    }
    void closeBriefs()
    {
        // The briefs are gathered first and removed afterwards, because removing a child while
        // walking getChildren would change the list under the loop.
        std::vector<engine::Node*> briefs;
        for (const auto& c : uiRoot->getChildren())
            if (dynamic_cast<ServerItemInfoView*>(c.get())) briefs.push_back(c.get());
        for (auto* b : briefs) b->removeFromParent();
    }
};

TEST_F(ItemIconTest, PictureLayersUseTheFrameOfQualityPlusOneAndKeepTheOldOnAMiss)
{
    auto icon = Widget_ItemIcon::create();
    EXPECT_EQ(icon->getContentSize(), Widget_ItemIcon_ContentSize);
    EXPECT_EQ(icon->getChildrenCount(), 0u);
    // Frame names count from 1 while qualities count from 0, so quality 0 uses
    // img_equipQuality_1.png and quality 5 uses img_equipQuality_6.png.
    icon->setEquipQualityBg(0);
    EXPECT_EQ(sprite(icon, Widget_ItemIcon::QualityBg)->getResourceName(), "img_equipQuality_1.png");
    icon->setEquipQualityBg(5);
    EXPECT_EQ(sprite(icon, Widget_ItemIcon::QualityBg)->getResourceName(), "img_equipQuality_6.png");
    // Draw order equals the tag, so the order of the layer enum decides which layer covers which;
    // reordering the enum changes the picture.
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::QualityBg)->getLocalZOrder(), Widget_ItemIcon::QualityBg);

    // An id without a picture creates no layer on an empty icon, and on a filled one, as seen
    // below, it leaves the earlier picture in place.
    icon->setEquipIcon(9999);
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::Icon), nullptr);
    icon->setEquipIcon(142);
    EXPECT_EQ(sprite(icon, Widget_ItemIcon::Icon)->getResourceName(), "itm0142.png");
    icon->setEquipIcon(9999);
    EXPECT_EQ(sprite(icon, Widget_ItemIcon::Icon)->getResourceName(), "itm0142.png");
    EXPECT_EQ(sprite(icon, Widget_ItemIcon::Icon)->getPosition(), engine::Vec2(40, 40));
    // The id is padded with zeros to four digits, so 7 becomes itm0007.png.
    EXPECT_EQ(Widget_ItemIcon::getEquipIconTexturePath(7), "itm0007.png");
    EXPECT_EQ(Widget_ItemIcon::getEquipIconSpriteFrame(9999), nullptr);
}

TEST_F(ItemIconTest, CountAndStrengthenMarksAppearAboveOneAndUpdateInPlace)
{
    auto icon = Widget_ItemIcon::create();
    // One piece needs no number, so the label is not even created; it first appears with a count
    // above one.
    icon->setEquipCount(1);
    EXPECT_EQ(label(icon, Widget_ItemIcon::Count), nullptr);
    icon->setEquipCount(12);
    Label* count = label(icon, Widget_ItemIcon::Count);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "12");
    EXPECT_EQ(count->getPosition(), engine::Vec2(72, 16));
    // Falling back to one hides the label but keeps the node. The pointer held in count therefore
    // stays valid and is the same label when the number grows again.
    icon->setEquipCount(1);
    EXPECT_FALSE(count->isVisible());
    // Large counts are shortened in units of 万, ten thousand: 150000 / 10000 gives 15万.
    icon->setEquipCount(150000);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getString(), "15万");
    EXPECT_EQ(label(icon, Widget_ItemIcon::Count), count);

    // The strengthen mark follows the same rule as the count: nothing at 1, created above it, then
    // hidden and shown again in place.
    icon->setStrengthen(1);
    EXPECT_EQ(label(icon, Widget_ItemIcon::Strengthen), nullptr);
    icon->setStrengthen(5);
    Label* mark = label(icon, Widget_ItemIcon::Strengthen);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getString(), "+5");
    EXPECT_EQ(mark->getPosition(), engine::Vec2(6, 74));
    icon->setStrengthen(1);
    EXPECT_FALSE(mark->isVisible());
    icon->setStrengthen(8);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getString(), "+8");

    // Clearing a bind mark that was never set creates nothing, while clearing one that exists only
    // hides it.
    icon->setBindStatus(false);
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::Bind), nullptr);
    icon->setBindStatus(true);
    engine::Node* lock = icon->getChildByTag(Widget_ItemIcon::Bind);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getPosition(), engine::Vec2(0, 80));
    icon->setBindStatus(false);
    EXPECT_FALSE(lock->isVisible());
}

// A second-tier star stands for a star above five and replaces a first-tier one from the left.
// Seven stars give 7 - 5 = 2 second-tier frames followed by 3 first-tier ones, three stars give 3
// first-tier frames, and 12 is held to five second-tier frames.
TEST_F(ItemIconTest, StarsComeInTwoTiersOfFiveCentredInTheBar)
{
    auto icon = Widget_ItemIcon::create();
    icon->setEquipStars(0);
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::Star), nullptr);
    icon->setEquipStars(7);
    const std::vector<std::string> seven{"img_equipStar_2.png", "img_equipStar_2.png", "img_equipStar_1.png",
                                         "img_equipStar_1.png", "img_equipStar_1.png"};
    EXPECT_EQ(starFrames(icon), seven);
    icon->setEquipStars(3);
    EXPECT_EQ(starFrames(icon), std::vector<std::string>(3, "img_equipStar_1.png"));
    engine::Node* bar = icon->getChildByTag(Widget_ItemIcon::Star);
    // The spacing comes from the second-tier frame even when only first-tier stars are shown. In a
    // bar 90 wide, three stars 14 apart have their centres at 45 - 21 + 7 = 31, then 45, then 45 +
    // 14 = 59.
    const float w = 14; // the second-tier frame's width
    EXPECT_FLOAT_EQ(bar->getChildren()[0]->getPositionX(), 90.f / 2 - w * 3 / 2 + w / 2);
    EXPECT_FLOAT_EQ(bar->getChildren()[2]->getPositionX(), 90.f / 2 + w);
    icon->setEquipStars(12);
    EXPECT_EQ(starFrames(icon), std::vector<std::string>(5, "img_equipStar_2.png"));
    // Zero stars empties and hides the bar but does not remove it, so the bar pointer taken
    // earlier can still be used here.
    icon->setEquipStars(0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getChildrenCount(), 0u);
}

TEST_F(ItemIconTest, QuickCreateTakesTheItemOrTheOptions)
{
    EXPECT_EQ(Widget_ItemIcon::quickCreateEquipIcon(nullptr), nullptr);
    // The icon id, quality, stars, strengthening and bind flag are what the factory reads when no
    // options are given. The pile count is left alone, and no count layer appears.
    auto item = tolv::ItemInfo::create();
    item->setIconID(2001);
    item->setQuality(3);
    item->setStarNum(2);
    item->setStrengthLv(3);
    item->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, true);

    auto own = Widget_ItemIcon::quickCreateEquipIcon(item.get());
    EXPECT_EQ(sprite(own, Widget_ItemIcon::QualityBg)->getResourceName(), "img_equipQuality_4.png");
    EXPECT_EQ(sprite(own, Widget_ItemIcon::Icon)->getResourceName(), "itm2001.png");
    EXPECT_EQ(starFrames(own).size(), 2u);
    EXPECT_NE(own->getChildByTag(Widget_ItemIcon::Bind), nullptr);
    EXPECT_EQ(label(own, Widget_ItemIcon::Strengthen)->getString(), "+3");
    EXPECT_EQ(label(own, Widget_ItemIcon::Count), nullptr);

    // With options, only the layers named are built. An empty list means the layer is wanted with
    // the item's own value, a filled list supplies the value, and a field left unset drops the
    // layer. So quality and stars come from the item, the count is the given 5, and the bind and
    // strengthen marks are missing although the item has both.
    Widget_ItemIcon::LayerOptions options;
    options.quality = std::vector<int>{};
    options.icon = std::vector<int>{};
    options.stars = std::vector<int>{};
    options.count = std::vector<int>{5};
    auto chosen = Widget_ItemIcon::quickCreateEquipIcon(item.get(), &options);
    EXPECT_NE(chosen->getChildByTag(Widget_ItemIcon::QualityBg), nullptr);
    EXPECT_EQ(label(chosen, Widget_ItemIcon::Count)->getString(), "5");
    EXPECT_EQ(starFrames(chosen).size(), 2u);
    EXPECT_EQ(chosen->getChildByTag(Widget_ItemIcon::Bind), nullptr);
    EXPECT_EQ(chosen->getChildByTag(Widget_ItemIcon::Strengthen), nullptr);
}

TEST_F(ItemIconTest, CreateItemIconFillsThePanelAndOpensTheBriefWhenTouchable)
{
    Widget_ItemIcon::createItemIcon(nullptr, 140, 3, true); // logs, nothing else
    for (bool touchable : {false, true}) {
        SCOPED_TRACE(touchable);
        auto panel = engine::Layer::create();
        // This child stands for old content: createItemIcon clears the panel before it adds the
        // icon, so exactly one child remains.
        panel->addChild(engine::Node::create().get());
        uiRoot->addChild(panel.get());
        Widget_ItemIcon::createItemIcon(panel.get(), 6002, 3, touchable);
        ASSERT_EQ(panel->getChildrenCount(), 1u);
        auto* icon = dynamic_cast<Widget_ItemIcon*>(panel->getChildren()[0].get());
        ASSERT_NE(icon, nullptr);
        // The icon carries its item id as its own tag; this is separate from the tags of the
        // layers inside it.
        EXPECT_EQ(icon->getTag(), 6002);
        // By the plus-one rule, frame 5 means that the item tables give 6002 the quality 4.
        EXPECT_EQ(sprite(icon, Widget_ItemIcon::QualityBg)->getResourceName(), "img_equipQuality_5.png");
        EXPECT_EQ(label(icon, Widget_ItemIcon::Count)->getString(), "3");
        tap(icon);
        // Both passes tap the icon, but only a touchable one opens a brief, and that brief has the
        // comparison with the player's own gear switched on.
        if (touchable)
            EXPECT_EQ(brief(), (BriefRequest{6002, true}));
        else
            EXPECT_FALSE(brief());
        panel->removeFromParent();
        // brief() reports the first brief it meets, so one left on uiRoot could be mistaken for
        // the result of a later tap.
        closeBriefs();
    }
}

// An id unknown to the item tables must not leave a hole in a grid. The icon keeps its size, count
// and tap, and only the quality and picture layers are missing.
TEST_F(ItemIconTest, AnItemTheTablesLackStillFillsTheCellAndOpensItsBrief)
{
    auto panel = engine::Layer::create();
    uiRoot->addChild(panel.get());
    Widget_ItemIcon::createItemIcon(panel.get(), 777, 5, true);
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    auto* icon = dynamic_cast<Widget_ItemIcon*>(panel->getChildren()[0].get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Widget_ItemIcon_ContentSize) << "the cell keeps its shape";
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::QualityBg), nullptr);
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::Icon), nullptr);
    EXPECT_EQ(label(icon, Widget_ItemIcon::Count)->getString(), "5");
    tap(icon);
    EXPECT_EQ(brief(), (BriefRequest{777, true}));

    // The same panel is filled again twice, once with a count of 1 and once with none. Neither
    // draws a number, and each call replaces the icon before it.
    for (std::optional<long long> single : {std::optional<long long>(1), std::optional<long long>()}) {
        Widget_ItemIcon::createItemIcon(panel.get(), 140, single, false);
        auto* gold = dynamic_cast<Widget_ItemIcon*>(panel->getChildren()[0].get());
        EXPECT_EQ(panel->getChildrenCount(), 1u) << "the old icon goes";
        EXPECT_EQ(gold->getChildByTag(Widget_ItemIcon::Count), nullptr) << "no count for one or none";
        EXPECT_EQ(sprite(gold, Widget_ItemIcon::QualityBg)->getResourceName(), "img_equipQuality_1.png");
        EXPECT_EQ(sprite(gold, Widget_ItemIcon::Icon)->getResourceName(), "itm0140.png");
    }
}

TEST_F(ItemIconTest, AQualityWithoutAFrameKeepsTheFrameShown)
{
    auto icon = Widget_ItemIcon::create();
    // Quality 9 would need a tenth frame, which does not exist. A fresh icon then gets no
    // background, and one that already shows quality 2 keeps frame 3.
    icon->setEquipQualityBg(9);
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::QualityBg), nullptr);
    icon->setEquipQualityBg(2);
    icon->setEquipQualityBg(9);
    EXPECT_EQ(sprite(icon, Widget_ItemIcon::QualityBg)->getResourceName(), "img_equipQuality_3.png");
}

TEST_F(ItemIconTest, HelperShortcutsBuildTheirLayers)
{
    // With 0 as the second argument this helper leaves the background out, unlike
    // setEquipQualityBg(0), which draws the first frame. Six stars still take only five places,
    // one of them second tier.
    auto icon = game_getEquipIconEx(140, 0, 6, false);
    EXPECT_EQ(icon->getChildByTag(Widget_ItemIcon::QualityBg), nullptr);
    EXPECT_NE(icon->getChildByTag(Widget_ItemIcon::Icon), nullptr);
    EXPECT_EQ(starFrames(icon).size(), 5u);

    auto item = tolv::ItemInfo::create();
    item->setIconID(140);
    EXPECT_EQ(game_getEquipIcon(nullptr, true), nullptr);
    auto noStars = game_getEquipIcon(item.get(), true);
    EXPECT_EQ(noStars->getChildByTag(Widget_ItemIcon::Star), nullptr) << "an item without a star number";

    auto view = game_getEquipView(140, 1, 20);
    EXPECT_EQ(label(view, Widget_ItemIcon::Count)->getString(), "20");

    // A boot counts as equipment either way, a hero item only when the second argument is true,
    // and a missing item never does.
    item->setRace(tolv::TItemRace::ITEM_RACE_BOOT);
    EXPECT_TRUE(game_isEquip(item.get(), false));
    item->setRace(tolv::TItemRace::ITEM_RACE_HERO2);
    EXPECT_FALSE(game_isEquip(item.get(), false));
    EXPECT_TRUE(game_isEquip(item.get(), true));
    EXPECT_FALSE(game_isEquip(nullptr, true));
}

} // namespace
} // namespace widgetstest
