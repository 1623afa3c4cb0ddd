#pragma once
// Bars that fill from their left edge with a picture: the HUD's experience and
// collection bars and the loading bar.
#include "engine/base/Ref.h"

#include <string>

namespace engine::ui {
class ProgressTimer;
class Sprite;
} // namespace engine::ui

// A bar of the picture, empty.
engine::RefPtr<engine::ui::ProgressTimer> createSpriteBar(engine::ui::Sprite* picture, const std::string& name);

// Puts a bar of the layout sprite's picture, whether a frame or a file, in the
// sprite's place (parent, depth, anchor, position) and removes the sprite. None when
// the sprite is missing or has no parent.
engine::ui::ProgressTimer* replaceSpriteByBar(engine::ui::Sprite* sprite, const std::string& name);
