/*
 * Holds the drawing helpers that the forging tabs share, all static and without state of their
 * own. They take layout nodes that may be missing and skip what they do not find, so a layout
 * lacking a part still draws the rest. equipRowTemplate and equipRow work as a pair: the first
 * loads the row once, the second clones it for each item and fills the clone through showName and
 * setText.
 */
#include "src/app/views/equip/EquipTab.h"

#include "core/game/ItemInfo.h"
#include "core/ui/HTMLLabel.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"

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
    // The holder is emptied before the node is looked at, so passing none serves to clear it.
    holder->removeAllChildren();
    if (!node) return;
    const engine::Size s = holder->getContentSize();
    node->setPosition(s.width / 2, s.height / 2);
    holder->addChild(node.get());
}

// onEnd is handed over as a copy, so it is still there to be called here when no animation could
// be made. A caller's next step therefore does not depend on the layout being present.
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

// A null weapon is the empty state: level and panel are hidden, the note appears and the icon
// holder is cleared.
void EquipTab::drawWeapon(Node* layout, const tolv::ItemInfo* weapon)
{
    if (!layout) return;
    if (Node* name = engine::seekChild(layout, "weapon_name")) {
        std::vector<ColorSegment> segments = {{"当前武器：", kPlain}};
        // The colour table is read one place above the quality, so quality 4 takes entry 5; a
        // quality without an entry falls back to the plain colour.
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

void EquipTab::showHelp(Node* host, std::string_view help)
{
    const PopupDialog popup = GameView_AddPopupDialog(host, kHelpLayout, "layout", "dlg", std::nullopt, true);
    auto* rule = popup.root ? engine::seekChild<engine::ui::Text>(popup.root, "lab_rule") : nullptr;
    if (!rule || !rule->getParent()) return;
    // The layout's own label stays in the tree, hidden, and only lends its width, anchor and
    // position to the rich text.
    rule->setVisible(false);
    if (RefPtr<tolv::HTMLLabel> label = tolv::HTMLLabel::create(std::string(help), {rule->getContentSize().width, 0}, 18)) {
        label->setAnchorPoint(rule->getAnchorPoint());
        label->setPosition(rule->getPosition());
        rule->getParent()->addChild(label.get());
    }
}

void EquipTab::showName(Node* label, const tolv::ItemInfo& item)
{
    setText(label, item.getName(), EquipColor::at(item.getQuality() + 1));
}

RefPtr<Node> EquipTab::equipRowTemplate()
{
    RefPtr<Node> loaded = engine::LayoutLoader::createNode(kRowLayout);
    RefPtr<Node> row = loaded ? RefPtr<Node>(engine::childOf(loaded.get(), "layout")) : RefPtr<Node>();
    // The row is taken out of the loaded root, which is released on return; the RefPtr keeps the
    // row alive on its own.
    if (row) row->removeFromParent();
    return row;
}

RefPtr<Node> EquipTab::equipRow(const Node* rowTemplate, const tolv::ItemInfo& item)
{
    // Each row is a clone, so filling it leaves the template untouched for the next item.
    RefPtr<Node> row = rowTemplate ? rowTemplate->clone() : RefPtr<Node>();
    if (!row) return row;
    showName(engine::childOf(row.get(), "lab_name"), item);
    Label_setColorString(engine::childOf(row.get(), "lab_info"),
                         {{"强化等级：", kPlain}, {std::to_string(item.getStrengthLv()), {216, 171, 100, 255}}});
    const bool bound = item.checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
    setText(engine::childOf(row.get(), "lab_bind"), bound ? "已绑定" : "未绑定",
            bound ? TextColor::cl_bind : TextColor::cl_unbind);
    const Widget_ItemIcon::LayerOptions options{std::vector<int>{}, std::vector<int>{}, std::nullopt,
                                                std::vector<int>{}, std::nullopt, std::nullopt};
    if (RefPtr<Widget_ItemIcon> icon = Widget_ItemIcon::quickCreateEquipIcon(&item, &options)) {
        icon->setAnchorPoint({0.f, 0.5f});
        // With the anchor at the middle of its left edge, the icon starts 8 units inside the row
        // and is centred in its height.
        icon->setPosition(8, row->getContentSize().height / 2);
        row->addChild(icon.get());
    }
    return row;
}

// Rows are matched by tag, not by place in the list, so the caller must tag them first. An index
// that no row carries shows every row as unselected.
void EquipTab::markSelection(engine::ui::ListView* list, int index)
{
    if (!list) return;
    for (engine::ui::Widget* row : list->getItems()) {
        if (Node* sel = engine::childOf(row, "img_sel")) sel->setVisible(row->getTag() == index);
        if (Node* unsel = engine::childOf(row, "img_unsel")) unsel->setVisible(row->getTag() != index);
    }
}
