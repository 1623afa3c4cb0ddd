#pragma once
// One slot cell of the equipment panel: the worn item's icon, which opens the
// worn-equipment tip when tapped, and the glow of an active suit.
#include "engine/scene/Scene.h"

namespace tolv {
class EquipInfo;
}
class Widget_ItemIcon;

class EquipItemView : public engine::Layer {
public:
    static constexpr int kGlowTag = 0;
    static constexpr int kGlowDepth = 3;
    static constexpr const char* kGlowLayout = "csb/Animation/taozhuangliuguang/taozhuangliuguang.csb";

    static engine::RefPtr<EquipItemView> create();
    bool init() override;

    // Shows the worn item; a record without an item leaves the cell empty.
    void createEquipItem(tolv::EquipInfo* equipInfo);
    void removeEquipItem();
    void changeIcon(tolv::EquipInfo* equipInfo);
    void createSuitEffect();
    void removeSuitEffect();

    Widget_ItemIcon* getEquipItem() const { return equipItem; }
    bool hasSuitEffect() const { return getChildByTag(kGlowTag) != nullptr; }
    std::string typeName() const override { return "EquipItemView"; }

private:
    Widget_ItemIcon* equipItem = nullptr;
};
