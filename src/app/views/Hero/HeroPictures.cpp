#include "src/app/views/Hero/HeroPictures.h"

#include "core/game/HeroManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"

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
    if (auto colour = EquipColor::at(card.getQuality())) label->setTextColor(*colour);
}

} // namespace heropics
