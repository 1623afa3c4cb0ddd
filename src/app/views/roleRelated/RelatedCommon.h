#pragma once
// What the social panel's friend tabs share: names from other players made safe to show,
// the tab layouts moved into their views, row templates, the underline of a tappable
// name, and the friend operation request.
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <string>
#include <string_view>
#include <vector>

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

// Makes the label take touches and open the action menu with the keys for the name.
void hookName(engine::Node* label, std::vector<std::string> keys, const std::string& name);
// A straight line 1 wide from `from`, `length` long, in the parent's space.
void drawUnderline(engine::Node* parent, engine::Vec2 from, float length, engine::Color4B colour);

// The text of the named text widget below the node, when there is one.
void setText(engine::Node* in, const char* name, const std::string& text);
void playSound(const char* path);
// CM_FRIEND_OP with the operation and name.
void sendFriendOp(int op, const std::string& name);
// "n/limit".
std::string counterText(std::size_t n, int limit);

} // namespace RelatedCommon
