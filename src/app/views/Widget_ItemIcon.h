#pragma once
// The square item picture of the whole client: a quality frame, the item's icon and
// small marks for the stack count, the star level, the bound state and the strengthen
// level. Each layer is a child whose tag equals its depth; setters create a layer on
// demand and then update it in place, so a grid can keep one icon per cell.
#include "engine/ui/Layout.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class SpriteFrame;
}
namespace tolv {
class ItemInfo;
}

inline const engine::Size Widget_ItemIcon_ContentSize{80, 80};

class Widget_ItemIcon : public engine::ui::Layout {
public:
    // Layer tags, equal to their depths.
    enum Layer { QualityBg = 2, Icon = 4, Count = 8, Star = 16, Bind = 32, Strengthen = 64 };

    // For quickCreateEquipIcon: an absent field leaves its layer unset, an empty list
    // takes the item's own value, a list with elements its first element.
    struct LayerOptions {
        std::optional<std::vector<int>> quality, icon, count, stars, bind, strengthen;
    };

    static engine::RefPtr<Widget_ItemIcon> create();
    bool init() override;

    void setEquipQualityBg(int quality);
    void setEquipIcon(int iconID);
    void setEquipCount(long long count);
    void setEquipStars(int stars);
    void setBindStatus(bool bound);
    void setStrengthen(int level);

    // "img_equipQuality_" + (quality + 1) + ".png".
    static std::string getEquipQualityTexturePath(int quality);
    // "itm" + the number in at least four digits + ".png".
    static std::string getEquipIconTexturePath(int iconID);
    static engine::ui::SpriteFrame* getEquipIconSpriteFrame(int iconID);
    // The small sheet frame of an item: "ui_itm" and its picture id in four digits;
    // "" for an item the table does not know.
    static std::string getSmallIconFrameName(long long itemID);

    // None without an item.
    static engine::RefPtr<Widget_ItemIcon> quickCreateEquipIcon(const tolv::ItemInfo* item,
                                                                const LayerOptions* options = nullptr);
    // Empties the panel and fills it with one icon for the item id, tagged with the id;
    // a count below 2 shows none. Taps open the item brief when touchable.
    static void createItemIcon(engine::Node* panel, int itemID, std::optional<long long> count,
                               bool touchable);
    // Opens the item brief, with comparison, for the tapped icon's tag.
    static void onClick_prop(engine::Ref* sender);
    // The item brief stands above the icon; the game entry installs how to open it.
    static void installShowItemInfo(void (*show)(int itemID));

    std::string typeName() const override { return "Widget_ItemIcon"; }

private:
    void setPictureLayer(Layer layer, const std::string& frameName);
    void setTextLayer(Layer layer, const std::string& text, bool shown, const engine::Vec2& anchor,
                      const engine::Vec2& position);
};
