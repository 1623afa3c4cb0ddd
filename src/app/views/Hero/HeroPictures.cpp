/*
 * Turns the ids on a hero card into picture names and puts them, with the hero's name, on the
 * sprites and label a view passes in. The name builders are plain string functions; the two show
 * functions skip a null target, so a layout that lacks one picture still draws the rest.
 */
#include "src/app/views/Hero/HeroPictures.h"

#include "core/game/HeroManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"

#include <cstdio>

namespace heropics {

std::string qualityFrame(int quality)
{
    return "mainUI_hero_quality" + std::to_string(quality) + "_little.png";
}

std::string jobFrame(int job)
{
    return "common_job_" + std::to_string(job) + ".png";
}

std::string avatarFile(int heroID)
{
    return "image/ui/Hero/HeroAvatar/hero_" + std::to_string(heroID) + ".png";
}

std::string skillIconFile(int magicID)
{
    return "image/ui/SkillIcon/" + std::to_string(magicID) + ".png";
}

std::string itemIconFrame(int iconID)
{
    char name[32];
    // Pads to four digits: icon 42 gives ui_itm0042.png, while 12345 keeps its five digits and
    // still fits the buffer.
    std::snprintf(name, sizeof name, "ui_itm%04d.png", iconID);
    return name;
}

void showCardPictures(const tolv::HeroCardInfo& card, engine::ui::Sprite* quality, engine::ui::Sprite* avatar,
                      engine::ui::Sprite* job)
{
    if (quality) quality->setSpriteFrame(qualityFrame(card.getQuality()));
    if (avatar) avatar->setTexture(avatarFile(card.getHeroID()));
    if (job) job->setSpriteFrame(jobFrame(card.getJob()));
}

void showHeroName(engine::ui::Text* label, const tolv::HeroCardInfo& card)
{
    if (!label) return;
    label->setString(card.getHeroName());
    // A quality without an entry leaves the label's colour as it was.
    if (auto colour = EquipColor::at(card.getQuality())) label->setTextColor(*colour);
}

} // namespace heropics
