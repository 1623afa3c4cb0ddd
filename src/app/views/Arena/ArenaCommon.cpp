/*
 * Lays out prize strips and computes count steps for the arena's screens. The functions keep no
 * state: the strip is a new node owned by the caller, and the next count follows from the
 * arguments alone.
 */
#include "src/app/views/Arena/ArenaCommon.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/roleChat/ChatLine.h"

#include <algorithm>
#include <cstdio>

namespace arena {

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

engine::RefPtr<engine::Node> itemStrip(const nlohmann::json& list, const StripStyle& style)
{
    auto strip = engine::Node::create();
    if (!list.is_array()) return strip;
    // x is the left edge of the next free space. For an icon 100 wide in the day prize style, the
    // scaled icon covers 0 to 60 with its centre at 30, the count starts at 57, and the next icon
    // follows one unit after the count's end.
    float x = 0;
    for (const nlohmann::json& entry : list) {
        const nlohmann::json id = entry.is_object() ? entry.value("id", nlohmann::json()) : nlohmann::json();
        // The type test comes first because get<int>() throws on a string or null.
        const tolv::ItemStaticInfo* item =
            id.is_number_integer() ? tolv::LocalDataManager::getInstance()->lookupItemInfo(id.get<int>()) : nullptr;
        if (!item) continue;
        char frame[40];
        std::snprintf(frame, sizeof frame, "ui_itm%04d.png", item->getPicID());
        // A missing picture takes no room, and the count still shows.
        auto icon = engine::ui::Sprite::createWithSpriteFrameName(frame);
        const float width = icon ? icon->getContentSize().width : 0;
        if (icon) {
            icon->setScale(0.6f);
            icon->setPosition(x + 0.3f * width, 0);
            strip->addChild(icon.get());
        }
        x += 0.6f * width - style.iconOverlap;
        auto count = engine::ui::Text::create(game_convertCount(entry.value("num", nlohmann::json())), kFont,
                                              style.fontSize);
        count->setAnchorPoint({0, 0.5f});
        count->setPosition(x, 0);
        strip->addChild(count.get());
        x += count->getContentSize().width + style.gap;
    }
    return strip;
}

// The steps of ten stop at the bound, the steps of one stay put when they would cross it. With
// least 1 and limit 99, SubTen takes 15 to 5 and 5 to 1, and AddTen takes 95 to 99. If the limit
// is 0, AddTen still gives 1, because least wins over limit.
int stepCount(CountStep step, int count, int limit, int least)
{
    switch (step) {
    case CountStep::SubTen: return count - 10 >= least ? count - 10 : least;
    case CountStep::SubOne: return count - 1 >= least ? count - 1 : count;
    case CountStep::AddOne: return count + 1 <= limit ? count + 1 : count;
    case CountStep::AddTen: return std::max(count + 10 <= limit ? count + 10 : limit, least);
    }
    return count;
}

} // namespace arena
