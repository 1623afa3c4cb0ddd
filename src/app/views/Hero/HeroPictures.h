#pragma once
// The pictures and the name of a hero card, as the card grid, the slots and the
// hero info area draw them.
#include "engine/base/Types.h"

#include <string>

namespace engine::ui {
class Sprite;
class Text;
} // namespace engine::ui
namespace tolv {
class HeroCardInfo;
} // namespace tolv

namespace heropics {
inline constexpr const char* kSheet = "res/image/ui/ui_hero.plist";

std::string qualityFrame(int quality);
std::string jobFrame(int job);
std::string avatarFile(int heroID);
std::string skillIconFile(int magicID);
// "ui_itm%04d.png" of an item's icon id.
std::string itemIconFrame(int iconID);

// Colours of the hero tabs: a need met or a gain, and a need not met.
inline constexpr engine::Color4B kGreen{19, 199, 82, 255};
inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};
// Any of the sprites may be missing.
void showCardPictures(const tolv::HeroCardInfo& card, engine::ui::Sprite* quality, engine::ui::Sprite* avatar,
                      engine::ui::Sprite* job);
// The name in the colour of the card's quality (hero qualities count from 1).
void showHeroName(engine::ui::Text* label, const tolv::HeroCardInfo& card);
} // namespace heropics
