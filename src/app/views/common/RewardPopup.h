#pragma once
// The prize pop-up and the item row that several panels share: a row of item cells
// centred across a panel, and the dialog of the single-copy reward layout that shows
// such a row with one button.
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Widget;
}

struct RewardItem {
    long long itemId = 0;
    long long num = 0;
};

// Empties the panel and adds one item cell per item, numbered with its item id, item i of
// n centred at (width × i / (n + 1), height / 2); hidden when asked. A tap on a cell shows
// the item's brief when `tappable`. Returns the cells in item order.
std::vector<engine::ui::Widget*> refresh_propListView(engine::Node* panel, const std::vector<RewardItem>& items,
                                                      bool hidden, bool tappable = true);

struct RewardPopupButton {
    std::string name;
    bool enabled = true;
    std::function<void()> action; // optional
};
// The pop-up in the UI root's top layer; nothing outside the game. Its button plays the
// button sound, runs the action and closes it; a tap beside it closes it.
void showRewardPopup(const std::vector<RewardItem>& items, const RewardPopupButton& button);

// The prize preview: {id, num} prizes in the pop-up, its button reading "确  认".
void showBoxItems(const nlohmann::json& prizes);
