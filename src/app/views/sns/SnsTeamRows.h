#pragma once
// What the team views share to draw their rows: showing and hiding, list filling,
// row templates, and the name colours of the team style.
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class RadioButton;
class RadioButtonGroup;
} // namespace engine::ui

// The texts and colours all team views share (kept in g_gameData and g_gameUiStyle).
namespace SnsTeamStyle {
std::string text(const std::string& key);
engine::Color3B colour(const std::string& key);
} // namespace SnsTeamStyle

namespace snsrows {

void click(const char* sound);
// Hides every child of the parent and makes it untouchable.
void hideChildren(engine::Node* parent);
void show(engine::Node* node, bool touchable = false);
// Empties a list view (or any node).
void empty(engine::Node* list);
// Adds the row: as a list item when asItem and the list is a list view.
void append(engine::Node* list, engine::Node* row, bool asItem);
// The row "action" of a freshly loaded row layout, detached and named; none without it.
engine::RefPtr<engine::Node> loadRow(const char* layout, const std::string& name);
void colourText(engine::Node* label, const engine::Color3B& c);
// The visited or unvisited colour of a player's (or a team's) name.
engine::Color3B visitColour(const std::string& name, bool team = false);
engine::Node* rowNamed(engine::Node* list, const std::string& name);
void removeRowNamed(engine::Node* list, const std::string& name);

struct TeamTab {
    std::string name;  // the button's name
    std::string frame; // its frames: this followed by "1.png" (unselected) and "2.png"
    std::string caption;
};
// Empties the panel and fills it with a row of radio tabs anchored at their bottom
// centre, 3 points apart from x 0, the first selected; a selection calls onSelect
// with its index.
engine::RefPtr<engine::ui::RadioButtonGroup> makeTabs(engine::Node* panel, const std::vector<TeamTab>& tabs,
                                                      std::function<void(int)> onSelect);

} // namespace snsrows
