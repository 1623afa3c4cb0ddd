#pragma once
// What the forging window knows of the widget of a tab: created with no arguments,
// added as the only child of the window's content area, then told its window. With
// the drawing that several tabs share.
#include "engine/scene/Scene.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {
class ListView;
} // namespace engine::ui
namespace tolv {
class ItemInfo;
} // namespace tolv
class View_Equip;

class EquipTab : public engine::Layer {
public:
    // Set after the widget entered: a tab reads it only in later handlers.
    View_Equip* view_equip = nullptr;
    // The same window as a node, for what a tab puts over the whole window.
    engine::Node* windowNode = nullptr;

    // Sets a text widget's text, and its colour when one is given; other nodes are left alone.
    static void setText(engine::Node* label, const std::string& text,
                        std::optional<engine::Color4B> colour = std::nullopt);
    // Replaces what the holder shows by the node, centred in it (emptied without one).
    static void showInHolder(engine::Node* holder, const engine::RefPtr<engine::Node>& node);
    // Plays the animation layout once in the middle of the holder (depth 200), then
    // onEnd; without the holder or the layout onEnd runs at once.
    static void playIn(engine::Node* holder, const std::string& layout, std::function<void()> onEnd = {});
    // The worn weapon's area: "当前武器：" and its name in its quality colour (or "无"), its
    // strengthen level, the no-weapon note and the weapon's picture or animation.
    static void drawWeapon(engine::Node* layout, const tolv::ItemInfo* weapon);
    // Shows img_sel on the list row tagged with the index and img_unsel on the others.
    static void markSelection(engine::ui::ListView* list, int index);
    // The help popup over the host: a rich text of the help at the place of its lab_rule.
    static void showHelp(engine::Node* host, std::string_view help);
    // The row of "equip_dlg_canShengxingEquips_item.csb", loaded once per dialog; none without the layout.
    static engine::RefPtr<engine::Node> equipRowTemplate();
    // A copy of the row template for a bag piece: its icon, name in its quality colour,
    // strengthen level and bind state; none without a template.
    static engine::RefPtr<engine::Node> equipRow(const engine::Node* rowTemplate, const tolv::ItemInfo& item);
    // The item's name in its quality colour (another quality keeps the label's colour).
    static void showName(engine::Node* label, const tolv::ItemInfo& item);
    static constexpr const char* kRowLayout = "equip_dlg_canShengxingEquips_item.csb";
    static constexpr const char* kHelpLayout = "Activity/Castle_dlg_desc.csb";
};
