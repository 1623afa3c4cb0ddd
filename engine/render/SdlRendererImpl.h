#pragma once
// What the SDL renderer keeps between frames: the frame's recorded commands, the
// last frame's, the covers and the damage found between them. Only the renderer's
// own files include it.
#include "engine/render/SdlBackdrops.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTexts.h"
#include "engine/render/SdlTextures.h"
#include "engine/render/SdlViewport.h"
#include "engine/scene/Director.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

namespace sdl {

// Corners of a quad in drawing order: bottom-left, bottom-right, top-right, top-left.
using Quad = std::array<Vec2, 4>;

int64_t area(const SDL_Rect& r);
int64_t area(const std::vector<SDL_Rect>& rects);
// Separate changes stay separate rectangles: two merge only when their union is
// not much larger than the two apart, and too many at once become their union.
void addDamage(std::vector<SDL_Rect>& rects, SDL_Rect r);

} // namespace sdl

struct SdlRenderer::Impl {
    SdlRendererOptions options;
    Size pixels;
    bool video = false; // this renderer started SDL video
    sdl::WindowPtr window;
    sdl::SurfacePtr frame; // off-screen: the frame itself
    sdl::RendererPtr renderer;
    bool softwareWindow = false; // drawn into the window's own pixels
    int windowW = 0, windowH = 0; // its size at the last frame: new pixels after a resize
    std::unique_ptr<sdl::TextureCache> textures;
    std::unique_ptr<sdl::TextCache> texts;

    SdlViewport view;
    std::vector<SDL_Rect> clips;
    bool clippedOut = false; // the innermost clip is empty
    uint64_t finished = 0;
    std::multimap<uint64_t, std::string> shots;
    // A window's frame being drawn again for saveScreenshot: read before it is shown.
    const std::string* capture = nullptr;
    bool captured = false;

    // The tree is visited once and what it draws is recorded, then drawn from the
    // record. A target that keeps its pixels between frames (a software one) is
    // drawn again only where the record differs from the last frame's, clipped to
    // those rectangles, and only they are presented. A GPU's back buffer is not
    // kept, so there every frame is drawn whole.
    struct Cmd {
        SDL_Texture* texture = nullptr;
        uint64_t identity = 0; // what the texture shows: a recycled texture address is not the same picture
        int count = 0; // 4 vertices: two triangles; 5: a fan around the centre; 12: a box with its edge
        SDL_Vertex v[12]{};
        SDL_Rect clip{};
        bool clipped = false;
        SDL_Rect bounds{}; // pixels it may touch
        bool copy = false; // a plain copy of `src` to `dst` (the vertices still tell it apart)
        SDL_Rect src{}, dst{};
        size_t order = 0; // its place among the frame's commands as recorded
        bool sameAs(const Cmd& o) const
        {
            return texture == o.texture && identity == o.identity && count == o.count && clipped == o.clipped &&
                   copy == o.copy && (!copy || (SDL_RectEquals(&src, &o.src) && SDL_RectEquals(&dst, &o.dst))) &&
                   (!clipped || SDL_RectEquals(&clip, &o.clip)) &&
                   std::memcmp(v, o.v, sizeof(SDL_Vertex) * size_t(count)) == 0;
        }
    };
    // An opaque area: commands recorded before it that lie wholly inside are hidden.
    struct Cover {
        size_t before; // commands recorded before it
        SDL_Rect rect;
    };
    bool keepsPixels = false;
    bool direct = false; // drawing straight to the target (a cached picture), not recording
    SDL_Rect sheet{};    // the pixels of the target being drawn
    bool fullNext = true;
    Color4B clearColor, lastClear;
    uint64_t identity = 0; // of the texture being drawn now
    TextCacheStats reported; // what the frame report was last handed
    std::vector<Cmd> cmds, last;
    std::vector<Cover> covers;
    std::vector<SDL_Rect> coversAbove; // room for dropCovered, kept between frames
    // The frame's commands as recorded, before dropCovered, and the last frame's.
    std::vector<Cmd> recorded, lastRecorded;
    // A frame that only added commands over the last one draws just those, over the
    // pixels already there: the recorded commands from this one on (none: not such a frame).
    size_t overlayFrom = SIZE_MAX;
    std::vector<SDL_Rect> damage; // of the frame being finished
    // Nodes unchanged since the last frame are drawn again from its record: their
    // commands and covers, as recorded (before covers were merged).
    uint64_t recordFrame = 0;       // counts the frames begun
    uint64_t lastRecordFrame = 0;   // the frame lastRecorded holds
    bool replayable = false;        // the last frame's record may be drawn from in this one
    bool recordBroken = false;      // a texture it draws went
    int freshDepth = 0;             // inside nodes that changed: nothing drawn again
    uint64_t recordEverything = 0, recordFonts = 0; // what the record was drawn under
    SdlViewport recordView;
    std::vector<Cover> recordedCovers, lastRecordedCovers;
    // The textures the last frame's record draws: kept while the next frame may draw from it.
    std::vector<SDL_Texture*> recordTextures;
    void startRecord();
    void keepRecord();
    bool sameClip(const DrawRecord& record) const;
    std::vector<SDL_Rect> drawn, lastDrawn; // the rectangles drawn and presented, this frame and the last
    sdl::Backdrops backdrops;
    uint64_t pixelsPresented = 0;
    // Lives as long as the SDL renderer: a cached picture freed later has gone with it.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    ~Impl() { close(); }
    void close()
    {
        // Textures belong to the renderer, the renderer to the window, the window to video.
        alive.reset();
        texts.reset();
        textures.reset();
        renderer.reset();
        softwareWindow = false;
        window.reset();
        frame.reset();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video = false;
    }

    bool openWindow();
    void emit(SDL_Texture* texture, const SDL_Vertex* v, int count, const SDL_Rect* src = nullptr,
              const SDL_Rect* dst = nullptr);
    void dropCovered();
    // Pixels of `r` (inside the clip) hide the commands before the `before`-th.
    void cover(SDL_Rect r, size_t before);
    void mergeCovers();
    // How far in from its sides the picture being drawn hides what it is drawn over.
    int opaqueInset = sdl::kOpaqueNowhere;
    void findDamage();
    // Where the frame's commands differ from the last frame's, the lists matched in order.
    void alignedDamage(std::vector<SDL_Rect>& out) const;
    void draw(const Cmd& c, const SDL_Rect* area);
    // Draws the damaged `area` of a target that keeps its pixels; the rectangle drawn.
    SDL_Rect drawArea(const SDL_Rect& area);
    void clearArea(const SDL_Rect& area);
    // The pixels drawn into, when they are in memory (off-screen, or a software window).
    SDL_Surface* memoryFrame() const
    {
        return frame ? frame.get() : softwareWindow ? SDL_GetWindowSurface(window.get()) : nullptr;
    }
    void present();
    bool createWindowRenderer();
    bool openOffscreen();
    bool writePng(SDL_Surface* s, const std::string& path);

    SdlViewport currentView() const { return SdlViewport::fromDirector(*Director::getInstance(), pixels); }
    void quad(SDL_Texture* texture, const AffineTransform& world, const sdl::Quad& local, const SDL_FPoint* uv,
              const Color4B& color, bool snap = false);
    void pixelLine(Vec2 a, Vec2 b, float widthPx, const Color4B& color);
    void placeholder(const AffineTransform& world, const Rect& local, const std::string& label, float alpha);
    void plainBox(const AffineTransform& world, const Rect& local, const Color4B& fill, const Color4B& edge);
    void noteMissing(const std::string& label);
    std::unordered_set<std::string> missingNoted;
    void text(const AffineTransform& world, const Rect& local, const std::string& utf8,
              const TextStyle& style);
    void pushClip(const AffineTransform& world, const Rect& local);
    void popClip();
    void applyClip();
    sdl::SurfacePtr readFrame();
};

} // namespace engine
