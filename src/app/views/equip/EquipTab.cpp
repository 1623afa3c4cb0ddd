#include "src/app/views/equip/EquipTab.h"

#include "core/game/ItemInfo.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/equip/EquipTab", [] {});

constexpr int kAnimationDepth = 200;
const engine::Color4B kPlain{230, 211, 180, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
} // namespace

void EquipTab::setText(Node* label, const std::string& text, std::optional<engine::Color4B> colour)
{
    auto* widget = dynamic_cast<engine::ui::Text*>(label);
    if (!widget) return;
    widget->setString(text);
    if (colour) widget->setTextColor(*colour);
}

void EquipTab::showInHolder(Node* holder, const RefPtr<Node>& node)
{
    if (!holder) return;
    holder->removeAllChildren();
    if (!node) return;
    const engine::Size s = holder->getContentSize();
    node->setPosition(s.width / 2, s.height / 2);
    holder->addChild(node.get());
}

void EquipTab::playIn(Node* holder, const std::string& layout, std::function<void()> onEnd)
{
    RefPtr<Node> played = holder ? createTimeline_autoRmoveSelf(layout, onEnd) : RefPtr<Node>();
    if (!played) {
        if (onEnd) onEnd();
        return;
    }
    const engine::Size s = holder->getContentSize();
    played->setPosition(s.width / 2, s.height / 2);
    holder->addChild(played.get(), kAnimationDepth);
}

void EquipTab::drawWeapon(Node* layout, const tolv::ItemInfo* weapon)
{
    if (!layout) return;
    if (Node* name = engine::seekChild(layout, "weapon_name")) {
        std::vector<ColorSegment> segments = {{"当前武器：", kPlain}};
        if (weapon)
            segments.push_back({weapon->getName(), EquipColor::at(weapon->getQuality() + 1).value_or(kPlain)});
        else
            segments.push_back({"无", kWhite});
        Label_setColorString(name, segments);
    }
    if (Node* lv = engine::seekChild(layout, "weapon_lv")) {
        lv->setVisible(weapon != nullptr);
        if (weapon) Label_setColorString(lv, {{"强化等级：", kPlain}, {std::to_string(weapon->getStrengthLv()), kWhite}});
    }
    if (Node* note = engine::seekChild(layout, "noEquip_Info")) note->setVisible(!weapon);
    if (Node* panel = engine::seekChild(layout, "panel_weapon")) panel->setVisible(weapon != nullptr);
    if (Node* holder = engine::seekChild(layout, "equip_icon"))
        showInHolder(holder, weapon ? getWeaponAnimation(weapon->getIconID()) : RefPtr<Node>());
}
