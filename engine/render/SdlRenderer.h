#pragma once
// The SDL2 drawing backend: straight into a window when a display is there,
// else into an off-screen frame of the same size. Both modes draw the same way
// and can write a frame to a PNG; a window's frame is read back only for that.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct SdlRendererOptions {
    enum class Mode {
        Auto,      // a window when video starts with a real display, else off-screen
        Window,    // a window or nothing
        Offscreen, // never a window
    };
    Mode mode = Mode::Auto;
    // How a window is drawn. Auto takes the GPU when the machine has one and
    // SDL's software renderer when it has none (a software OpenGL stack costs
    // far more than drawing into the window's own pixels).
    enum class Backend { Auto, Software, Accelerated };
    Backend backend = Backend::Auto;
    std::string title = "client";
    // Frame size in pixels; 0 takes the director's frame size.
    int width = 0, height = 0;
    // Resource name -> full path, "" when missing; used for texture files that are not
    // already full paths. Without one, names are taken as paths.
    std::function<std::string(const std::string&)> resolve;
    // Bytes of rendered texts kept for reuse, least recently drawn dropped first;
    // enough for the texts of a busy screen.
    size_t textCacheBytes = size_t(3) << 20;
    // Bytes of decoded pictures kept (textures and sheets being cut), least recently drawn dropped first:
    // the game screen's with the largest panel's over it (a bound is passed while one frame needs more).
    size_t textureCacheBytes = size_t(8) << 20;
    // A missing picture draws as a plain box; with this, as a box labelled with its name.
    bool labelMissing = false;
};

// What the rendered-text cache has done since the renderer was made.
struct TextCacheStats {
    uint64_t hits = 0;     // texts drawn from the cache
    uint64_t misses = 0;   // texts that were not there, each rendered (or failed) once
    uint64_t rendered = 0; // texts rasterised
    size_t entries = 0;
    size_t bytes = 0, capacity = 0;
    double hitRatio() const { return hits + misses ? double(hits) / double(hits + misses) : 1.0; }
};

// "auto", "software" or "accelerated"; none for anything else.
std::optional<SdlRendererOptions::Backend> rendererBackendFromName(const std::string& name);

class SdlRenderer : public Renderer {
public:
    // Empty when SDL cannot draw in the mode asked for; the reason is logged.
    static std::unique_ptr<SdlRenderer> create(const SdlRendererOptions& options = {});
    ~SdlRenderer() override;

    bool isWindowed() const;
    Size getPixelSize() const;

    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void fillRect(const AffineTransform& world, const Rect& local, const Color4B& color) override;
    void drawImage(const AffineTransform& world, const Rect& local, const ImageRef& image,
                   const Color4B& tint, bool grey) override;
    void drawText(const AffineTransform& world, const Rect& local, const std::string& utf8,
                  const TextStyle& style) override;
    void drawLine(const AffineTransform& world, const Vec2& from, const Vec2& to, float width,
                  const Color4B& color) override;
    void pushClip(const AffineTransform& world, const Rect& local) override;
    void popClip() override;
    void coverRect(const AffineTransform& world, const Rect& local) override;
    bool drawAgain(DrawRecord& record, const AffineTransform& world, float opacity) override;
    void beginRecord(DrawRecord& record, const AffineTransform& world, float opacity, bool fresh) override;
    void endRecord(DrawRecord& record, bool fresh) override;
    void drawCached(CachedDrawing& cache, uint64_t version, const AffineTransform& world, const Rect& local,
                    float opacity, const Paint& paint) override;
    Size measureText(const std::string& utf8, const TextStyle& style) override;
    // Between frames this is the last finished frame; false before the first one.
    // A window's frame is drawn again to be read back.
    bool saveScreenshot(const std::string& path) override;

    // Writes a PNG to `path` right after the n-th frame this renderer finishes (from 1).
    // Until then every tick draws.
    void screenshotAfterFrame(uint64_t frame, const std::string& path);
    bool wantsFrame() const override;
    uint64_t framesFinished() const;
    // Pixels sent to the display (or the off-screen frame) since the renderer was made.
    uint64_t pixelsPresented() const;
    void prepareImage(const ImageRef& image, bool grey) override;
    void screenReplaced() override;
    void releaseUnused() override;
    // Decoded pictures held now, in bytes; whether the one of that name is among them.
    size_t textureCacheBytes() const;
    bool holdsTexture(const std::string& texture) const;

    // Drops loaded textures and rendered texts, and looks resource names up again.
    void purgeCaches();
    size_t textCacheSize() const;
    TextCacheStats textCacheStats() const;

private:
    struct Impl;
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
