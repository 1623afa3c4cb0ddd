#pragma once
// The pictures and the name of a hero card, as the card grid, the slots and the
// hero info area draw them.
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
// Any of the sprites may be missing.
void showCardPictures(const tolv::HeroCardInfo& card, engine::ui::Sprite* quality, engine::ui::Sprite* avatar,
                      engine::ui::Sprite* job);
// The name in the colour of the card's quality (hero qualities count from 1).
void showHeroName(engine::ui::Text* label, const tolv::HeroCardInfo& card);
} // namespace heropics
