#pragma once
// The speaker portraits of the task dialogues, shared by the talk and the state views.
#include "engine/scene/Node.h"

#include <string>

namespace TaskPortrait {

// The portrait file of a speaker: "image/ui/NpcIcon/<icon>.png", and for icon 0 the
// player's own "image/ui/NpcIcon/<sex>_<career>.png".
std::string portraitFile(int talkerIcon);
// A sprite of the portrait, or none when its file does not exist.
engine::RefPtr<engine::Node> createPortrait(int talkerIcon);

} // namespace TaskPortrait
