#include "core/game/ItemInfo.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace tolv {

void ItemInfo::setQuality(int quality)
{
    quality_ = std::clamp(quality, kMinQuality, kMaxQuality);
    if (quality_ != quality) engine::logWarn("item ", itemId_, ": quality ", quality, " out of range");
}

void ItemInfo::setStarNum(int stars)
{
    hasStarNum_ = true;
    starNum_ = std::max(stars, 0);
}

} // namespace tolv
