#pragma once
// Design coordinates (origin bottom-left, y up) to the pixels of a frame
// (origin top-left, y down) and back, after the director's scale policy.
#include "engine/base/Types.h"

namespace engine {

class Director;

struct SdlViewport {
    Vec2 scale{1, 1}; // pixels per design unit
    Vec2 offset;      // pixels left of and below the visible area (letterbox bars)
    Vec2 origin;      // design point shown at the visible area's bottom-left
    float pixelHeight = 0;
    bool operator==(const SdlViewport&) const = default;

    // The director's frame size may differ from `pixels` (a window that was
    // resized, a smaller off-screen frame): the frame is stretched to fit.
    static SdlViewport fromDirector(const Director& d, const Size& pixels);

    Vec2 toPixels(Vec2 world) const
    {
        return {offset.x + (world.x - origin.x) * scale.x,
                pixelHeight - offset.y - (world.y - origin.y) * scale.y};
    }
    Vec2 toWorld(Vec2 px) const
    {
        return {origin.x + (px.x - offset.x) / scale.x, origin.y + (pixelHeight - offset.y - px.y) / scale.y};
    }
    // Pixels per design unit for rasterising text (the vertical scale keeps line heights right).
    float textScale() const { return scale.y; }
};

} // namespace engine
