#include "engine/render/SdlViewport.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

SdlViewport SdlViewport::fromDirector(const Director& d, const Size& pixels)
{
    const Size frame = d.getFrameSize();
    const Vec2 fs = d.getFrameScale();
    const Size visible = d.getVisibleSize();
    SdlViewport v;
    v.scale = {fs.x * pixels.width / std::max(1.f, frame.width),
               fs.y * pixels.height / std::max(1.f, frame.height)};
    // Only a policy that shows all of the design area leaves bars; they are shared equally.
    v.offset = {(pixels.width - visible.width * v.scale.x) / 2,
                (pixels.height - visible.height * v.scale.y) / 2};
    v.origin = d.getVisibleOrigin();
    v.pixelHeight = pixels.height;
    return v;
}

} // namespace engine
