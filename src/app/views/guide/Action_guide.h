#pragma once
// The client's 40 beginner guides as data: 12 forced step scripts that lead the
// player through real widgets under the guide overlay, and 28 quick guides, each an
// unlock notice for a feature that has just opened. The server names guides by id.
#include "src/app/views/guide/GuideInfo.h"

#include <memory>
#include <vector>

// A new list of the 40 definitions in id order (id = position), every state 0.
std::vector<std::shared_ptr<GuideInfo>> Action_guide();
