/*
 * Turns a speaker's icon number into a portrait path, then into a sprite; callers must handle a
 * null result.
 */
#include "src/app/views/roleTask/TaskPortrait.h"

#include "core/game/MainPlayerModel.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Sprite.h"

namespace TaskPortrait {

std::string portraitFile(int talkerIcon)
{
    if (talkerIcon != 0) return "image/ui/NpcIcon/" + std::to_string(talkerIcon) + ".png";
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Without a player both numbers fall back to 0, which gives "0_0.png".
    const int sex = player ? player->getSex() : 0, career = player ? player->getCareer() : 0;
    return "image/ui/NpcIcon/" + std::to_string(sex) + "_" + std::to_string(career) + ".png";
}

engine::RefPtr<engine::Node> createPortrait(int talkerIcon)
{
    const std::string file = portraitFile(talkerIcon);
    if (!engine::FileUtils::getInstance().isFileExist(file)) return nullptr;
    auto sprite = engine::ui::Sprite::create(file);
    sprite->setName("portrait");
    // The anchor is the bottom centre, so portraits of different heights stand on the same base
    // line.
    sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

} // namespace TaskPortrait
