/*
 * Draws an item cell as a stack of child layers: quality background, icon, count, strengthen
 * level, bind lock and stars. A layer's enum value is both its tag and its depth, so a setter
 * finds what an earlier call made and updates it instead of adding a second one. Pictures come
 * from the sprite frame cache, so their atlases have to be loaded before the setters run.
 * quickCreateEquipIcon fills a cell from an owned item and createItemIcon from the static tables.
 * The latter also stores the item id as the icon's tag, which onClick_prop passes to the one
 * function installed for showing item details.
 */
#include "src/app/views/Widget_ItemIcon.h"

#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"

#include <algorithm>
#include <climits>
#include <cstdio>

using engine::RefPtr;
using engine::Vec2;
using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::SpriteFrameCache;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Widget_ItemIcon", [] {});

constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kMarkFontSize = 16;
const Vec2 kCentre{40, 40};
constexpr const char* kStarBarFrame = "img_equipStar_di.png";
constexpr const char* kStarFrameTier1 = "img_equipStar_1.png";
constexpr const char* kStarFrameTier2 = "img_equipStar_2.png";
constexpr int kStarPositions = 5;
constexpr int kStarDepth = 4;

// The value of one layer for quickCreateEquipIcon: absent leaves the layer unset.
std::optional<int> pick(const std::optional<std::vector<int>>& field, int own)
{
    if (!field) return std::nullopt;
    // Three cases: an absent field gives no value, an empty list gives the item's own value, and
    // {3} gives 3. Entries after the first are ignored.
    return field->empty() ? own : field->front();
}
} // namespace

RefPtr<Widget_ItemIcon> Widget_ItemIcon::create()
{
    return engine::createNode<Widget_ItemIcon>();
}

bool Widget_ItemIcon::init()
{
    if (!Layout::init()) return false;
    setContentSize(Widget_ItemIcon_ContentSize);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

std::string Widget_ItemIcon::getEquipQualityTexturePath(int quality)
{
    // Qualities count from 0 but the pictures from 1, so quality 0 uses "img_equipQuality_1.png".
    return "img_equipQuality_" + std::to_string(quality + 1) + ".png";
}

std::string Widget_ItemIcon::getEquipIconTexturePath(int iconID)
{
    char name[32];
    std::snprintf(name, sizeof name, "itm%04d.png", iconID);
    return name;
}

engine::ui::SpriteFrame* Widget_ItemIcon::getEquipIconSpriteFrame(int iconID)
{
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(getEquipIconTexturePath(iconID));
}

std::string Widget_ItemIcon::getSmallIconFrameName(long long itemID)
{
    // The range is checked before narrowing to int, since an id such as 4294967297 could otherwise
    // wrap to 1 and find the wrong item.
    const auto* record = itemID > 0 && itemID <= INT_MAX
                             ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
                             : nullptr;
    if (!record) return "";
    char name[32];
    // The number in the name is the record's picture id, not the item id, so items can share a
    // picture.
    std::snprintf(name, sizeof name, "ui_itm%04d.png", record->getPicID());
    return name;
}

void Widget_ItemIcon::setPictureLayer(Layer layer, const std::string& frameName)
{
    // Looked up before any child is touched, so a failed lookup changes nothing; if the layer did
    // not exist yet, it stays absent.
    engine::ui::SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return; // a missing picture keeps the old one
    if (auto* sprite = dynamic_cast<Sprite*>(getChildByTag(layer))) {
        sprite->setSpriteFrame(frame);
        return;
    }
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(kCentre);
    addChild(sprite.get(), layer, layer);
}

void Widget_ItemIcon::setTextLayer(Layer layer, const std::string& text, bool shown, const Vec2& anchor,
                                   const Vec2& position)
{
    // An existing label gets the new text and visibility but keeps the anchor and position it was
    // made with.
    if (auto* label = dynamic_cast<Label*>(getChildByTag(layer))) {
        label->setString(text);
        label->setVisible(shown);
        return;
    }
    // A label is not made until there is something to show, so plain icons carry no hidden ones.
    if (!shown) return;
    auto label = Label::createWithTTF(text, kFont, kMarkFontSize);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label.get(), layer, layer);
}

void Widget_ItemIcon::setEquipQualityBg(int quality)
{
    setPictureLayer(QualityBg, getEquipQualityTexturePath(quality));
}

void Widget_ItemIcon::setEquipIcon(int iconID)
{
    setPictureLayer(Icon, getEquipIconTexturePath(iconID));
}

void Widget_ItemIcon::setEquipCount(long long count)
{
    // A count of 1 or less hides the number. Anchored at its right edge, the text grows leftwards
    // as it gets longer.
    setTextLayer(Count, game_convertCount(count), count > 1, {1, 0.5f}, {72, 16});
}

void Widget_ItemIcon::setStrengthen(int level)
{
    // Level 1 is hidden like level 0; the mark first appears at level 2.
    setTextLayer(Strengthen, "+" + game_convertCount(level), level > 1, {0, 1}, {6, 74});
}

void Widget_ItemIcon::setBindStatus(bool bound)
{
    // The lock is made the first time it is needed and afterwards just shown or hidden.
    if (Node* lock = getChildByTag(Bind)) {
        lock->setVisible(bound);
        return;
    }
    if (!bound) return;
    if (auto sprite = Sprite::createWithSpriteFrameName("suo_1.png")) {
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition(0, 80);
        addChild(sprite.get(), Bind, Bind);
    }
}

void Widget_ItemIcon::setEquipStars(int stars)
{
    Node* bar = getChildByTag(Star);
    if (!bar) {
        if (stars <= 0) return;
        auto made = game_getSprite(kStarBarFrame, true);
        if (!made) return;
        made->setAnchorPoint({0.5f, 0});
        made->setPosition(40, 5);
        addChild(made.get(), Star, Star);
        bar = made.get();
    } else {
        // The stars are rebuilt from nothing on each change. Hiding the bar here means a count of
        // 0 or less can return below and leave no empty bar showing.
        bar->removeAllChildren();
        bar->setVisible(false);
    }
    if (stars <= 0) return;
    bar->setVisible(true);

    // Ten stars in two tiers of five: beyond five, second-tier stars replace
    // first-tier ones from the left. Counts above ten show five second-tier stars.
    const int positions = std::min(stars, kStarPositions);
    // For 7 stars this is 2, giving two second-tier stars and then three first-tier ones. For 3
    // stars the difference of -2 is clamped to 0, and for 12 the 7 is clamped to 5.
    const int secondTier = std::clamp(stars - kStarPositions, 0, kStarPositions);
    auto* tier2 = SpriteFrameCache::getInstance()->getSpriteFrameByName(kStarFrameTier2);
    const float w = tier2 ? tier2->getOriginalSize().width : 0;
    const engine::Size barSize = bar->getContentSize();
    // Centre of the first star in a row centred on the bar: on a bar 80 wide with three stars of
    // width 12 it is 40 - 18 + 6 = 28, followed by 40 and 52. Both tiers are spaced by the
    // second-tier frame's width.
    float x = barSize.width / 2 - w * positions / 2 + w / 2;
    for (int i = 0; i < positions; ++i, x += w) {
        auto star = Sprite::createWithSpriteFrameName(i < secondTier ? kStarFrameTier2 : kStarFrameTier1);
        // The loop header still advances x, so a star without a frame leaves a gap and the others
        // keep their places.
        if (!star) continue;
        star->setPosition(x, barSize.height / 2);
        bar->addChild(star.get(), kStarDepth);
    }
}

RefPtr<Widget_ItemIcon> Widget_ItemIcon::quickCreateEquipIcon(const tolv::ItemInfo* item,
                                                              const LayerOptions* options)
{
    if (!item) return nullptr;
    auto icon = create();
    const bool bound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
    LayerOptions own{std::vector<int>{}, std::vector<int>{}, std::vector<int>{1},
                     std::vector<int>{}, std::vector<int>{}, std::vector<int>{}};
    // Options from the caller replace the defaults as a whole and are not merged with them: a
    // field left absent there means that layer is not drawn.
    const LayerOptions& o = options ? *options : own;
    if (auto v = pick(o.quality, item->getQuality())) icon->setEquipQualityBg(*v);
    if (auto v = pick(o.icon, item->getIconID())) icon->setEquipIcon(*v);
    if (auto v = pick(o.count, 1)) icon->setEquipCount(*v);
    if (auto v = pick(o.stars, item->getStarNum())) icon->setEquipStars(*v);
    // The bind flag travels as 0 or 1 so that it can go through pick like the other layers.
    if (auto v = pick(o.bind, bound ? 1 : 0)) icon->setBindStatus(*v != 0);
    if (auto v = pick(o.strengthen, item->getStrengthLv())) icon->setStrengthen(*v);
    return icon;
}

void Widget_ItemIcon::createItemIcon(engine::Node* panel, int itemID, std::optional<long long> count,
                                     bool touchable)
{
    if (!panel) {
        engine::logInfo("panelNode is nil");
        return;
    }
    // Empties the panel first, so calling this again refreshes the cell; anything else placed in
    // the panel goes too.
    panel->removeAllChildren();
    auto icon = create();
    // An id the tables lack still gives the tappable, empty icon, so the cell keeps its shape.
    if (const tolv::ItemStaticInfo* info = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID)) {
        icon->setEquipQualityBg(info->getQuality());
        icon->setEquipIcon(info->getPicID());
    } else {
        engine::logWarn("createItemIcon: no item ", itemID);
    }
    if (count && *count > 1) icon->setEquipCount(*count);
    // The tag is how onClick_prop learns the item, so it must remain the item id for as long as
    // the icon can be tapped.
    icon->setTag(itemID);
    icon->setTouchEnabled(touchable);
    icon->setEnabled(touchable);
    icon->setContentSize(Widget_ItemIcon_ContentSize);
    // Replaces the centred anchor from init, so the icon's lower left corner sits on the panel's
    // origin.
    icon->setAnchorPoint({0, 0});
    icon->addClickEventListener(&Widget_ItemIcon::onClick_prop);
    panel->addChild(icon.get());
}

namespace {
// One hook shared by the icons. While it is null a tap logs a warning, and installing another
// function replaces the previous one.
void (*g_showItemInfo)(int itemID) = nullptr;
} // namespace

void Widget_ItemIcon::installShowItemInfo(void (*show)(int itemID))
{
    g_showItemInfo = show;
}

void Widget_ItemIcon::onClick_prop(engine::Ref* sender)
{
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    if (g_showItemInfo)
        g_showItemInfo(icon->getTag());
    else
        engine::logWarn("Widget_ItemIcon: no item brief installed for item ", icon->getTag());
}

// --- the item icon factories of the widget helpers

RefPtr<Widget_ItemIcon> game_getEquipIconEx(int iconID, int quality, int stars, bool withQualityFrame)
{
    auto icon = Widget_ItemIcon::create();
    if (withQualityFrame) icon->setEquipQualityBg(quality);
    icon->setEquipIcon(iconID);
    // With 0 stars or fewer no star bar is made at all.
    icon->setEquipStars(stars);
    return icon;
}

RefPtr<Widget_ItemIcon> game_getEquipIcon(const tolv::ItemInfo* item, bool withQualityFrame)
{
    if (!item) return nullptr;
    return game_getEquipIconEx(item->getIconID(), item->getQuality(), item->getStarNum(), withQualityFrame);
}

RefPtr<Widget_ItemIcon> game_getEquipView(int iconID, int quality, long long count)
{
    auto icon = Widget_ItemIcon::create();
    icon->setEquipQualityBg(quality);
    icon->setEquipIcon(iconID);
    icon->setEquipCount(count);
    return icon;
}

