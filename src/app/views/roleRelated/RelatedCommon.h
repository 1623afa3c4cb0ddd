#pragma once
// What the social panel's friend tabs share: names from other players made safe to show,
// the tab layouts moved into their views, row templates, the underline of a tappable
// name, and the friend and guild operation requests.
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class TableView;
class TableViewCell;
} // namespace engine::ui

namespace RelatedCommon {

// The friend limit the counters show.
inline constexpr int kFriendLimit = 50;

// A name another player chose, as a plain label: control characters removed, cut long.
std::string shownName(std::string_view name);

// Loads the layout and moves its child into the view, anchored at its lower-left corner
// at the view's origin; none (logged) when either is missing.
engine::Node* adoptPanel(engine::Node* view, const char* layout, const char* child);
// The child "layout" of the layout, detached, to copy rows from; none when missing.
engine::RefPtr<engine::ui::Widget> rowTemplate(const char* layout);
// A copy of the template (none without one).
engine::RefPtr<engine::ui::Widget> copyRow(const engine::ui::Widget* rowTemplate);

// Puts a vertical table, filled from the top, of fixed cells in the placeholder's place
// (the placeholder goes); none without a placeholder in a parent.
engine::ui::TableView* replaceWithTable(engine::ui::Widget* placeholder, const char* name, engine::Size cell,
                                        std::function<int()> count,
                                        std::function<engine::RefPtr<engine::ui::TableViewCell>(int index)> cellAt);
// A cell of the table for a row: a recycled one, or a new one holding a copy of the row
// template named "layout" (taking no touches itself), on which `hook` wires the touches once.
engine::RefPtr<engine::ui::TableViewCell> rowCell(engine::ui::TableView* table, const engine::ui::Widget* rowTemplate,
                                                 const std::function<void(engine::ui::Widget* row,
                                                                          engine::ui::TableViewCell* cell)>& hook);

// Makes the row's child take touches: a tap calls onTap with the index the cell shows.
void hookCellChild(engine::ui::Widget* row, const char* child, engine::ui::TableViewCell* cell,
                   std::function<void(int index, engine::Node* sender)> onTap);

// Makes the label take touches and open the action menu with the keys for the name.
void hookName(engine::Node* label, std::vector<std::string> keys, const std::string& name);
// A straight line 1 wide from `from`, `length` long, in the parent's space.
void drawUnderline(engine::Node* parent, engine::Vec2 from, float length, engine::Color4B colour);

// The text of the named text widget below the node, when there is one.
void setText(engine::Node* in, const char* name, const std::string& text);
void playSound(const char* path);
// CM_FRIEND_OP with the operation and name.
void sendFriendOp(int op, const std::string& name);
// CM_GUILD_OP with the operation and, when given, the number and the text; a field not
// given keeps the message's default.
void sendGuildOp(int op, std::optional<int> param = std::nullopt, std::optional<std::string> content = std::nullopt);
// The names each followed by "|" ("a|b|c|"; "" for none). A name holding "|" would split
// into two: it is left out, with a log line.
std::string nameList(const std::vector<std::string>& names);
// "n/limit".
std::string counterText(std::size_t n, int limit);

} // namespace RelatedCommon
