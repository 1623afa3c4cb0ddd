#pragma once
// What nodes draw with. The headless backend counts and discards; the SDL
// backend rasterises. Every call takes the node's world transform and a
// rectangle in the node's own frame, so rotated and scaled nodes draw right.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace engine {

// An image to draw: a texture file (or atlas image) with an optional source region.
// A missing texture is drawn as a labelled box of the requested size.
struct ImageRef {
    std::string texture;   // resolved file name, or "" for a placeholder
    std::string label;     // shown on placeholders (usually the frame or file name)
    Rect region;           // region in the texture, in pixels; empty = whole texture
    bool rotated = false;  // region stored rotated in the atlas
};

struct TextStyle {
    std::string font;      // resource name of the font, e.g. "fonts/msyh.ttf"
    float size = 20;
    Color4B color{255, 255, 255, 255};
    int hAlign = 0;        // 0 left, 1 centre, 2 right
    int vAlign = 0;        // 0 top, 1 centre, 2 bottom
    float outlineSize = 0;
    Color4B outlineColor{0, 0, 0, 255};
    float wrapWidth = 0;   // 0 = no wrapping
};

// A drawing a node keeps as a picture: the backend paints it once and draws the
// picture again while the node's drawing (its version) and its scale stay the same.
// The picture goes with the node that holds this.
struct CachedDrawing {
    std::shared_ptr<void> picture; // the backend's; empty until painted
    uint64_t version = 0;          // of the drawing in `picture`
};

// What a node and everything under it drew in the last frame, kept by the node:
// a backend that records its frames draws it again from there while nothing in
// it changed and it stands where it stood.
struct DrawRecord {
    uint64_t frame = 0;                    // the backend's frame it was recorded in; 0: none
    uint32_t from = 0, to = 0;             // its commands in that frame
    uint32_t coversFrom = 0, coversTo = 0; // and what it covers
    AffineTransform world;
    float opacity = 0;
    bool clipped = false;                  // drawn inside a clip, this one
    int clip[4] = {0, 0, 0, 0};
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void endFrame() = 0;
    virtual void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) = 0;
    virtual void drawImage(const AffineTransform& world, const Rect& local, const ImageRef& image,
                           const Color4B& tint, bool grey) = 0;
    virtual void drawText(const AffineTransform& world, const Rect& local, const std::string& utf8,
                          const TextStyle& style) = 0;
    virtual void drawLine(const AffineTransform& world, const Vec2& from, const Vec2& to, float width,
                          const Color4B& color) = 0;
    // Clipping to a rectangle of a node's frame; nests.
    virtual void pushClip(const AffineTransform& world, const Rect& local) = 0;
    virtual void popClip() = 0;
    // Draws what `paint` draws inside `local`, from `cache` when it still shows
    // version `version` at this scale. A backend without pictures just paints.
    using Paint = std::function<void(Renderer&, const AffineTransform& world)>;
    virtual void drawCached(CachedDrawing& /*cache*/, uint64_t /*version*/, const AffineTransform& world,
                            const Rect& /*local*/, float /*opacity*/, const Paint& paint)
    {
        paint(*this, world);
    }
    // What was drawn before inside this rectangle of a node's frame is hidden by
    // what comes next (an opaque panel): a backend may leave it undrawn.
    virtual void coverRect(const AffineTransform& /*world*/, const Rect& /*local*/) {}
    // A node unchanged since the last frame, itself and all under it: true when the
    // backend drew it again from `record`. Else the node's drawing is recorded
    // between beginRecord and endRecord; `fresh` (the node itself changed) keeps
    // all under it from being drawn from their records.
    virtual bool drawAgain(DrawRecord& /*record*/, const AffineTransform& /*world*/, float /*opacity*/)
    {
        return false;
    }
    virtual void beginRecord(DrawRecord& /*record*/, const AffineTransform& /*world*/, float /*opacity*/,
                             bool /*fresh*/) {}
    virtual void endRecord(DrawRecord& /*record*/, bool /*fresh*/) {}
    // Measures text as it would be drawn; the headless backend estimates.
    virtual Size measureText(const std::string& utf8, const TextStyle& style) = 0;
    // Writes the last finished frame to a PNG; false when this backend cannot.
    virtual bool saveScreenshot(const std::string& /*path*/) { return false; }
    // True while the backend needs frames drawn whether or not anything changed
    // (a screenshot promised after a frame still to come).
    virtual bool wantsFrame() const { return false; }
    // A picture about to be shown (a panel being built): a backend that decodes
    // does it now rather than inside the frame that shows it.
    virtual void prepareImage(const ImageRef& /*image*/, bool /*grey*/) {}
    // The running screen was replaced by another: what only the old one showed may go.
    virtual void screenReplaced() {}
    // The game rests (between frames, a while after a screen change, then now and
    // again): what can be made again when next needed may go.
    virtual void releaseUnused() {}
};

// Draws nothing; counts calls so that benchmarks and tests can see the work.
class HeadlessRenderer : public Renderer {
public:
    void beginFrame(const Color4B&) override
    {
        calls_ = 0;
        ++frames_;
    }
    void endFrame() override {}
    void fillRect(const AffineTransform&, const Rect&, const Color4B&) override { ++calls_; }
    void drawImage(const AffineTransform&, const Rect&, const ImageRef&, const Color4B&, bool) override { ++calls_; }
    void drawText(const AffineTransform&, const Rect&, const std::string&, const TextStyle&) override { ++calls_; }
    void drawLine(const AffineTransform&, const Vec2&, const Vec2&, float, const Color4B&) override { ++calls_; }
    void pushClip(const AffineTransform&, const Rect&) override {}
    void popClip() override {}
    Size measureText(const std::string& utf8, const TextStyle& style) override;
    int drawCallsLastFrame() const { return calls_; }
    uint64_t framesDrawn() const { return frames_; }

private:
    int calls_ = 0;
    uint64_t frames_ = 0;
};

// Counts UTF-8 code points: CJK and other wide characters count as one full em.
Size estimateTextSize(const std::string& utf8, const TextStyle& style);

} // namespace engine
