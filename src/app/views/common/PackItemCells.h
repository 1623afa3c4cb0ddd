#pragma once
// What the level-pack and material-bag windows share: the item cells of a pack, laid
// out in one centred row of up to four or in rows of four, and the discount picture.
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>
#include <string>

namespace packcells {

inline constexpr float kCell = 80;
inline constexpr float kGap = 115; // cell plus 35 points

// Where item k (from 0) of n stands in an area of w x h (the cell's lower-left corner).
engine::Vec2 cellPosition(int k, int n, float w, float h);
// Clears the area and puts one touchable cell per item, tagged with its item id: the
// item's icon (count and strengthening level when given), its shine when `hot` is 1; an
// item missing from the item table leaves its cell empty. A tap opens the item brief.
void fillItemCells(engine::Node* area, const nlohmann::json& items);
// "taozhuang_zhekou_" + the discount digit (2 when absent) + ".png".
std::string discountPicture(const nlohmann::json& record);
// Today's date in the form of the day records ("%x" of local time).
std::string todayText();

} // namespace packcells
