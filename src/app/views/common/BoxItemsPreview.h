#pragma once
// The prize preview dialog: one cell per prize {id, num}, tappable for the item brief, in
// the UI root's top layer; its button or a tap beside it closes it.
#include <nlohmann/json.hpp>

inline constexpr const char* kBoxItemsLayout = "singleCopy/SC_Reward";

void showBoxItems(const nlohmann::json& prizes);
