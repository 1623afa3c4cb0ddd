#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SdlBlend.h"
#include "engine/render/SdlRendererImpl.h"
#include "engine/scene/FrameStats.h"

#include <SDL_image.h>
#include <png.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

using namespace sdl;

namespace {

Quad corners(const Rect& r)
{
    return {Vec2{r.getMinX(), r.getMinY()}, Vec2{r.getMaxX(), r.getMinY()}, Vec2{r.getMaxX(), r.getMaxY()},
            Vec2{r.getMinX(), r.getMaxY()}};
}

// Points this far out come only from broken transforms; they are not drawn.
constexpr float kFar = 1e6f;
bool onSheet(Vec2 p)
{
    return std::fabs(p.x) < kFar && std::fabs(p.y) < kFar;
} // false for NaN too

// Two pixel coordinates that are the same but for float rounding.
bool same(float a, float b)
{
    return std::fabs(a - b) < 1e-3f;
}

// A quad (bottom-left, bottom-right, top-right, top-left) that lies on the screen as
// it does in its image: not turned, not mirrored.
bool isUpright(const SDL_Vertex* v)
{
    const bool placed = same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y) &&
                        same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x) &&
                        v[1].position.x > v[0].position.x && v[3].position.y < v[0].position.y;
    const bool mapped = v[0].tex_coord.x == v[3].tex_coord.x && v[1].tex_coord.x == v[2].tex_coord.x &&
                        v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y &&
                        v[1].tex_coord.x >= v[0].tex_coord.x && v[3].tex_coord.y <= v[0].tex_coord.y;
    return placed && mapped;
}

// The pixels whose centres an upright quad covers, as SDL's rasteriser takes them:
// a fill blended here meets the same shape drawn by SDL (into a cached picture).
SDL_Rect rasterBox(const SDL_Vertex* v)
{
    const auto edge = [](float p) { return int(std::ceil(p - 0.5f)); };
    const int left = edge(v[3].position.x), right = edge(v[1].position.x);
    const int top = edge(v[3].position.y), bottom = edge(v[0].position.y);
    return {left, top, right - left, bottom - top};
}

// All four corners of a quad in one colour.
bool oneColour(const SDL_Vertex* v)
{
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    return true;
}

SDL_Color sdlColor(const Color4B& c)
{
    return {c.r, c.g, c.b, c.a};
}

Color4B withAlpha(Color4B c, float factor)
{
    c.a = static_cast<uint8_t>(std::clamp(c.a * factor, 0.f, 255.f));
    return c;
}

bool displayPresent()
{
#ifdef __linux__
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

bool isRealVideoDriver()
{
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::string(d) != "dummy" && std::string(d) != "offscreen";
}

} // namespace

namespace {

// A render node is what a GPU driver offers; without one, OpenGL is a software rasteriser.
bool gpuPresent()
{
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// The OpenGL renderer's own name, "" when the renderer is not OpenGL.
std::string glRendererName(SDL_Renderer* r)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool softwareGl(const std::string& name)
{
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}

} // namespace

bool SdlRenderer::Impl::openWindow()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logInfo("sdl: no video (", SDL_GetError(), ")");
        return false;
    }
    video = true;
    if (!isRealVideoDriver()) {
        logInfo("sdl: video driver \"", SDL_GetCurrentVideoDriver(), "\" shows nothing");
        return false;
    }
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  int(pixels.width), int(pixels.height), SDL_WINDOW_SHOWN));
    if (!window) {
        logInfo("sdl: no window (", SDL_GetError(), ")");
        return false;
    }
    if (!createWindowRenderer()) {
        logInfo("sdl: no renderer for the window (", SDL_GetError(), ")");
        return false;
    }
    return true;
}

bool SdlRenderer::Impl::createWindowRenderer()
{
    using Backend = SdlRendererOptions::Backend;
    const char* why = "asked for";
    bool accelerated = options.backend == Backend::Accelerated;
    if (options.backend == Backend::Auto) {
        accelerated = gpuPresent();
        why = accelerated ? "a GPU is there" : "no GPU";
    }
    if (accelerated) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
        const std::string gl = renderer ? glRendererName(renderer.get()) : "";
        if (renderer && options.backend == Backend::Auto && softwareGl(gl)) {
            renderer.reset();
            why = "OpenGL runs in software";
        } else if (!renderer) {
            logInfo("sdl: no accelerated renderer (", SDL_GetError(), ")");
            why = "no accelerated renderer";
        }
    }
    if (!renderer) {
        // The window's own pixels, without an OpenGL stack behind them.
        // Only the changed rectangles of them are sent to the display.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        softwareWindow = renderer != nullptr;
    }
    if (!renderer) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    const bool soft = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    logInfo("sdl: ", soft ? "software" : "accelerated", " renderer (", info.name ? info.name : "?", ") for the window: ",
            why);
    return true;
}

bool SdlRenderer::Impl::openOffscreen()
{
    frame.reset(SDL_CreateRGBSurfaceWithFormat(0, int(pixels.width), int(pixels.height), 32,
                                               SDL_PIXELFORMAT_ARGB8888));
    if (frame) renderer.reset(SDL_CreateSoftwareRenderer(frame.get()));
    if (!renderer) {
        logError("sdl: no off-screen frame of ", pixels.width, "x", pixels.height, " (", SDL_GetError(), ")");
        return false;
    }
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::create(const SdlRendererOptions& options)
{
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    const Size frame = Director::getInstance()->getFrameSize();
    impl->pixels = {options.width > 0 ? float(options.width) : std::round(frame.width),
                    options.height > 0 ? float(options.height) : std::round(frame.height)};
    if (impl->pixels.width < 1 || impl->pixels.height < 1) {
        logError("sdl: frame size ", impl->pixels.width, "x", impl->pixels.height, " is empty");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    using Mode = SdlRendererOptions::Mode;
    bool ready = false;
    if (options.mode == Mode::Window || (options.mode == Mode::Auto && displayPresent())) {
        ready = impl->openWindow();
        if (!ready) impl->close(); // nothing half-open stays behind the fallback
    }
    if (!ready && (options.mode == Mode::Window || !impl->openOffscreen())) return nullptr;

    SDL_SetRenderDrawBlendMode(impl->renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo drawn{};
    SDL_GetRendererInfo(impl->renderer.get(), &drawn);
    impl->keepsPixels = impl->frame || (drawn.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl->textures = std::make_unique<TextureCache>(impl->renderer.get(), options.resolve, options.textureCacheBytes,
                                                    PictureDecoder::defaultWorkers());
    impl->texts = std::make_unique<TextCache>(impl->renderer.get(), options.textCacheBytes);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer.get(), &info);
    logInfo("sdl: drawing ", impl->window ? "in a window" : "off-screen", " at ", impl->pixels.width, "x",
            impl->pixels.height, " (", info.name ? info.name : "?", ")");
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::isWindowed() const
{
    return impl_->window != nullptr;
}
Size SdlRenderer::getPixelSize() const
{
    return impl_->pixels;
}
uint64_t SdlRenderer::framesFinished() const
{
    return impl_->finished;
}
uint64_t SdlRenderer::pixelsPresented() const
{
    return impl_->pixelsPresented;
}
size_t SdlRenderer::textCacheSize() const
{
    return impl_->texts->size();
}
TextCacheStats SdlRenderer::textCacheStats() const
{
    return impl_->texts->stats();
}
void SdlRenderer::prepareImage(const ImageRef& image, bool grey)
{
    if (!image.texture.empty()) impl_->textures->prepare(image.texture, image.region, grey);
}
void SdlRenderer::screenReplaced()
{
    impl_->textures->screenReplaced();
}
void SdlRenderer::releaseUnused()
{
    impl_->textures->releaseUnused();
}
size_t SdlRenderer::textureCacheBytes() const
{
    return impl_->textures->bytes();
}
bool SdlRenderer::holdsTexture(const std::string& texture) const
{
    return impl_->textures->holds(texture);
}

void SdlRenderer::purgeCaches()
{
    impl_->textures->clear();
    impl_->texts->clear();
    // New textures may take the old ones' addresses: the change finder cannot be trusted.
    impl_->fullNext = true;
    Director::markDirty();
}

void SdlRenderer::beginFrame(const Color4B& clear)
{
    Impl& m = *impl_;
    m.view = m.currentView();
    m.clips.clear();
    m.cmds.clear();
    m.covers.clear();
    m.startRecord();
    m.clearColor = clear;
    m.sheet = {0, 0, int(m.pixels.width), int(m.pixels.height)};
    m.applyClip();
}

void SdlRenderer::coverRect(const AffineTransform& world, const Rect& local)
{
    Impl& m = *impl_;
    // The whole pixels inside the area: an edge pixel partly covered still shows what is under it.
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    Vec2 p[4];
    const Quad c = corners(local);
    for (int i = 0; i < 4; ++i) {
        p[i] = m.view.toPixels(world.apply(c[i]));
        if (!onSheet(p[i])) return;
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    // Only a box that stays a box on the screen covers.
    if (!(same(p[0].y, p[1].y) && same(p[0].x, p[3].x)) && !(same(p[0].x, p[1].x) && same(p[0].y, p[3].y))) return;
    SDL_Rect r{int(std::ceil(minX)), int(std::ceil(minY)), 0, 0};
    r.w = int(std::floor(maxX)) - r.x;
    r.h = int(std::floor(maxY)) - r.y;
    m.cover(r, m.cmds.size());
}

void SdlRenderer::Impl::cover(SDL_Rect r, size_t before)
{
    if (direct || (!clips.empty() && !SDL_IntersectRect(&r, &clips.back(), &r))) return;
    if (r.w > 0 && r.h > 0) covers.push_back({before, r});
}

namespace {

// A cached drawing's picture and what it was painted for.
struct CachedPicture {
    TexturePtr texture;
    int width = 0, height = 0;
    Vec2 size, phase; // the drawing's size on screen and its place within a pixel, in pixels
};

} // namespace

void SdlRenderer::drawCached(CachedDrawing& cache, uint64_t version, const AffineTransform& world,
                             const Rect& local, float opacity, const Paint& paint)
{
    Impl& m = *impl_;
    Vec2 p[4];
    const Quad c = corners(local);
    for (int i = 0; i < 4; ++i) p[i] = m.view.toPixels(world.apply(c[i]));
    const bool upright = same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[0].x, p[3].x) &&
                         same(p[1].x, p[2].x) && p[1].x > p[0].x && p[3].y < p[0].y;
    if (m.direct || m.clippedOut || !upright || !onSheet(p[0]) || !onSheet(p[2]) || !(opacity > 0)) {
        if (!m.clippedOut && opacity > 0) paint(*this, world); // a turned drawing is drawn as it is
        return;
    }
    const SDL_Rect box{int(std::floor(p[3].x)), int(std::floor(p[3].y)), 0, 0};
    SDL_Rect at{box.x, box.y, int(std::ceil(p[1].x)) - box.x, int(std::ceil(p[1].y)) - box.y};
    SDL_Rect seen{};
    if (!SDL_IntersectRect(&at, &m.sheet, &seen)) return; // off screen: not even painted
    const Vec2 size{p[1].x - p[0].x, p[0].y - p[3].y}, phase{p[3].x - float(box.x), p[3].y - float(box.y)};
    auto* pic = static_cast<CachedPicture*>(cache.picture.get());
    const bool fresh = pic && cache.version == version && same(pic->size.x, size.x) && same(pic->size.y, size.y) &&
                       same(pic->phase.x, phase.x) && same(pic->phase.y, phase.y) && pic->width == at.w &&
                       pic->height == at.h;
    if (!fresh) {
        TexturePtr t(SDL_CreateTexture(m.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w,
                                       at.h));
        if (!t) {
            paint(*this, world);
            return;
        }
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        // Painted where it would land on the screen, moved by whole pixels into the picture.
        const SdlViewport screen = m.view;
        const SDL_Rect sheet = m.sheet;
        std::vector<SDL_Rect> clips = std::move(m.clips);
        m.clips.clear();
        m.view.offset.x -= float(at.x);
        m.view.pixelHeight -= float(at.y);
        m.sheet = {0, 0, at.w, at.h};
        m.direct = true;
        SDL_SetRenderTarget(m.renderer.get(), t.get());
        SDL_RenderSetClipRect(m.renderer.get(), nullptr);
        SDL_SetRenderDrawColor(m.renderer.get(), 0, 0, 0, 0);
        SDL_RenderClear(m.renderer.get());
        paint(*this, world);
        SDL_SetRenderTarget(m.renderer.get(), nullptr);
        m.direct = false;
        m.view = screen;
        m.sheet = sheet;
        m.clips = std::move(clips);
        m.applyClip();
        std::weak_ptr<int> alive = m.alive;
        auto* made = new CachedPicture{std::move(t), at.w, at.h, size, phase};
        cache.picture = std::shared_ptr<void>(made, [alive](void* v) {
            auto* c = static_cast<CachedPicture*>(v);
            // The renderer freed its textures when it went.
            if (alive.expired()) (void)c->texture.release();
            delete c;
        });
        cache.version = version;
        pic = made;
    }
    SDL_Vertex v[4];
    const Color4B tint(255, 255, 255, uint8_t(std::lround(std::clamp(opacity, 0.f, 1.f) * 255)));
    const float x0 = float(at.x), y0 = float(at.y), x1 = float(at.x + at.w), y1 = float(at.y + at.h);
    const Vec2 q[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, sdlColor(tint), uv[i]};
    m.identity = std::hash<const void*>{}(pic) ^ (version * 0x9e3779b97f4a7c15ull);
    const SDL_Rect src{0, 0, at.w, at.h};
    m.emit(pic->texture.get(), v, 4, &src, &at);
}

void SdlRenderer::endFrame()
{
    Impl& m = *impl_;
    m.clips.clear();
    m.recordedCovers.assign(m.covers.begin(), m.covers.end()); // before they are merged
    m.dropCovered();
    const SDL_Rect whole{0, 0, int(m.pixels.width), int(m.pixels.height)};
    if (m.softwareWindow) {
        // A resized window has a new surface, all of it to be drawn.
        int w = 0, h = 0;
        SDL_GetWindowSize(m.window.get(), &w, &h);
        if (w != m.windowW || h != m.windowH) m.fullNext = true;
        m.windowW = w, m.windowH = h;
    }
    if (m.keepsPixels) {
        m.findDamage();
    } else {
        m.damage.assign(1, whole);
        // The screen has no transparency: the clear colour is always opaque.
        SDL_RenderSetClipRect(m.renderer.get(), nullptr);
        SDL_SetRenderDrawColor(m.renderer.get(), m.clearColor.r, m.clearColor.g, m.clearColor.b, 255);
        SDL_RenderClear(m.renderer.get());
    }
    std::swap(m.lastDrawn, m.drawn);
    m.drawn.clear();
    if (m.overlayFrom != SIZE_MAX) {
        // Over everything, then what changed beneath is drawn again whole, the new commands with it.
        for (const Impl::Cmd& c : m.cmds) {
            SDL_Rect in{};
            if (c.order < m.overlayFrom || !SDL_IntersectRect(&c.bounds, &whole, &in)) continue;
            m.draw(c, nullptr);
            addDamage(m.drawn, in);
        }
    }
    for (const SDL_Rect& area : m.damage) {
        if (m.keepsPixels) {
            m.drawn.push_back(m.drawArea(area));
            continue;
        }
        for (const Impl::Cmd& c : m.cmds)
            if (SDL_HasIntersection(&c.bounds, &area)) m.draw(c, nullptr);
    }
    if (!m.keepsPixels) m.drawn = m.damage;
    m.fullNext = false;
    std::swap(m.last, m.cmds); // both keep their room for the next frame
    std::swap(m.lastRecorded, m.recorded);
    m.keepRecord();
    m.lastClear = m.clearColor;
    // The frame report's text figures come from the text cache's own counters.
    const TextCacheStats t = m.texts->stats();
    if (t.hits < m.reported.hits || t.misses < m.reported.misses || t.rendered < m.reported.rendered)
        m.reported = {}; // a cache made anew counts from zero
    TextCounters& counters = textCounters();
    counters.hits += t.hits - m.reported.hits;
    counters.misses += t.misses - m.reported.misses;
    counters.rendered += t.rendered - m.reported.rendered;
    m.reported = t;
    m.cmds.clear();
    m.applyClip();
    SDL_RenderFlush(m.renderer.get());
    // Only now: the frame's commands held the textures they draw.
    m.textures->endFrame(m.recordTextures);
    // A text this frame drew went (the frame alone held more than the bound): none is drawn again from it.
    m.recordBroken = m.texts->endFrame(m.recordTextures);
    ++m.finished;
    // A window's frame is read before it is shown: afterwards its pixels are the system's.
    auto [from, to] = m.shots.equal_range(m.finished);
    if (m.window && (m.capture || from != to)) {
        SurfacePtr s = m.readFrame();
        if (m.capture) m.captured = s && m.writePng(s.get(), *m.capture);
        for (auto it = from; it != to; ++it)
            if (!s || !m.writePng(s.get(), it->second)) logError("sdl: no screenshot for ", it->second);
    } else {
        for (auto it = from; it != to; ++it) saveScreenshot(it->second);
    }
    m.shots.erase(from, to);
    m.present();
}

void SdlRenderer::Impl::clearArea(const SDL_Rect& area)
{
    SDL_RenderSetClipRect(renderer.get(), &area);
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer.get(), clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderFillRect(renderer.get(), &area);
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
}

SDL_Rect SdlRenderer::Impl::drawArea(const SDL_Rect& area)
{
    const SDL_Rect whole{0, 0, int(pixels.width), int(pixels.height)};
    SDL_Surface* memory = memoryFrame();
    SDL_Rect at = area;
    size_t from = 0; // the first command to draw
    auto drawCommands = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            if (SDL_HasIntersection(&cmds[i].bounds, &at)) draw(cmds[i], &at);
    };
    // Draws on from `from` up to `below` and keeps what lies beneath `at` so far.
    auto keepUpTo = [&](size_t below) {
        drawCommands(from, below);
        SDL_RenderFlush(renderer.get());
        backdrops.keep(memory, at, below);
        from = below;
    };
    if (memory && overlayFrom == SIZE_MAX && !SDL_RectEquals(&area, &whole)) {
        // Pixels are written into the frame directly: what was queued lands first.
        SDL_RenderFlush(renderer.get());
        if (std::optional<Backdrops::Held> held = backdrops.restore(memory, area)) {
            from = held->below;
            if (std::optional<size_t> raise =
                    backdrops.worthRaising(*held, backdrops.firstChangeIn(held->rect, cmds.size()))) {
                // The whole backdrop is drawn once more, up to what still changes, and kept so.
                at = held->rect;
                backdrops.restore(memory, at);
                keepUpTo(*raise);
            }
        } else if (std::optional<SDL_Rect> keep = backdrops.worthKeeping(area, lastDrawn, whole)) {
            at = *keep;
            clearArea(at);
            keepUpTo(backdrops.firstChangeIn(at, cmds.size()));
        }
    }
    if (from == 0) clearArea(at);
    drawCommands(from, cmds.size());
    return at;
}

void SdlRenderer::Impl::present()
{
    uint64_t pixelsNow = 0;
    for (const SDL_Rect& r : drawn) pixelsNow += uint64_t(r.w) * uint64_t(r.h);
    pixelsPresented += pixelsNow;
    if (!window) return;
    if (!softwareWindow) {
        SDL_RenderPresent(renderer.get());
        return;
    }
    // Only what changed goes to the display.
    if (!drawn.empty()) SDL_UpdateWindowSurfaceRects(window.get(), drawn.data(), int(drawn.size()));
}

bool SdlRenderer::wantsFrame() const
{
    return !impl_->shots.empty();
}

void SdlRenderer::screenshotAfterFrame(uint64_t frame, const std::string& path)
{
    if (frame <= impl_->finished) {
        logWarn("sdl: frame ", frame, " is already drawn; no screenshot for ", path);
        return;
    }
    impl_->shots.emplace(frame, path);
}

void SdlRenderer::Impl::quad(SDL_Texture* texture, const AffineTransform& world, const Quad& local,
                             const SDL_FPoint* uv, const Color4B& color, bool snap)
{
    if (clippedOut || color.a == 0) return;
    SDL_Vertex v[5];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = view.toPixels(world.apply(local[i]));
        if (!onSheet(p)) return;
        v[i].position = {p.x, p.y};
        v[i].color = sdlColor(color);
        v[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
    }
    if (snap) {
        // Text drawn on whole pixels stays sharp.
        const float dx = std::round(v[3].position.x) - v[3].position.x;
        const float dy = std::round(v[3].position.y) - v[3].position.y;
        for (auto& vx : v) vx.position.x += dx, vx.position.y += dy;
    }
    if (isUpright(v) && texture) {
        // SDL 2.26's software renderer reads past the texture when it turns two
        // textured triangles into a copy (a whole-screen picture crashes it); a copy of
        // our own is exact.
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
        const SDL_Rect src{int(std::lround(v[0].tex_coord.x * tw)), int(std::lround(v[3].tex_coord.y * th)),
                           int(std::lround((v[1].tex_coord.x - v[0].tex_coord.x) * tw)),
                           int(std::lround((v[0].tex_coord.y - v[3].tex_coord.y) * th))};
        // Edges rounded on their own, so pieces that meet (nine slices) leave no gap.
        const int left = int(std::lround(v[3].position.x)), right = int(std::lround(v[1].position.x));
        const int top = int(std::lround(v[3].position.y)), bottom = int(std::lround(v[0].position.y));
        const SDL_Rect dst{left, top, right - left, bottom - top};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
        const size_t at = cmds.size();
        emit(texture, v, 4, &src, &dst);
        // What is copied from an opaque picture's pixels hides what lies beneath: a
        // full-screen frame's backdrop, all but the rim of a panel with rounded corners.
        // A pixel's margin keeps a filtering GPU from blending in one beside the inside.
        if (color.a == 255 && opaqueInset < sdl::kOpaqueNowhere) {
            const int in = opaqueInset == 0 ? 0 : opaqueInset + 1;
            const SDL_Rect inside{in, in, tw - 2 * in, th - 2 * in};
            SDL_Rect s{};
            if (SDL_IntersectRect(&src, &inside, &s)) {
                // The pixels whose nearest source pixel lies inside: from the first
                // reaching it to the last short of its end.
                const auto span = [](int from, int to, int srcAt, int srcLen, int dstAt, int dstLen) {
                    const long long a = ((long long)(from - srcAt) * dstLen + srcLen - 1) / srcLen;
                    const long long b = (long long)(to - srcAt) * dstLen / srcLen;
                    return std::pair<int, int>{dstAt + int(a), dstAt + int(b)};
                };
                const auto [x0, x1] = span(s.x, s.x + s.w, src.x, src.w, dst.x, dst.w);
                const auto [y0, y1] = span(s.y, s.y + s.h, src.y, src.h, dst.y, dst.h);
                cover({x0, y0, x1 - x0, y1 - y0}, at);
            }
        }
        return;
    }
    if (isUpright(v)) {
        emit(texture, v, 4);
        return;
    }
    // SDL's software renderer takes two triangles that make a screen-aligned rectangle
    // for a plain copy and loses a quarter turn on the way. Four triangles around the
    // centre never look like one.
    v[4] = v[0];
    for (int i = 1; i < 4; ++i) {
        v[4].position.x += v[i].position.x, v[4].position.y += v[i].position.y;
        v[4].tex_coord.x += v[i].tex_coord.x, v[4].tex_coord.y += v[i].tex_coord.y;
    }
    v[4].position.x /= 4, v[4].position.y /= 4, v[4].tex_coord.x /= 4, v[4].tex_coord.y /= 4;
    emit(texture, v, 5);
}

void SdlRenderer::Impl::emit(SDL_Texture* texture, const SDL_Vertex* v, int count, const SDL_Rect* src,
                             const SDL_Rect* dst)
{
    Cmd c;
    c.texture = texture;
    c.identity = texture ? identity : 0;
    c.count = count;
    c.order = cmds.size();
    std::memcpy(c.v, v, sizeof(SDL_Vertex) * size_t(count));
    float minX = kFar, maxX = -kFar, minY = kFar, maxY = -kFar;
    for (int i = 0; i < count; ++i) {
        // Clamped: a thick line far off the sheet must not overflow the pixel box.
        const float x = std::clamp(v[i].position.x, -kFar, kFar), y = std::clamp(v[i].position.y, -kFar, kFar);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // A pixel more on each side for filtering and edge coverage.
    c.bounds = {int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, 0, 0};
    c.bounds.w = int(std::ceil(maxX)) + 1 - c.bounds.x;
    c.bounds.h = int(std::ceil(maxY)) + 1 - c.bounds.y;
    if (src && dst) {
        c.copy = true;
        c.src = *src;
        c.dst = *dst;
        SDL_UnionRect(&c.bounds, dst, &c.bounds);
    }
    if (!clips.empty()) {
        c.clipped = true;
        c.clip = clips.back();
        SDL_Rect in{};
        if (!SDL_IntersectRect(&c.bounds, &c.clip, &in)) in = {};
        c.bounds = in;
    }
    // What falls outside the screen is neither drawn nor compared.
    if (!SDL_IntersectRect(&c.bounds, &sheet, &c.bounds)) return;
    if (direct) draw(c, nullptr);
    else cmds.push_back(c);
}

void SdlRenderer::Impl::draw(const Cmd& c, const SDL_Rect* area)
{
    SDL_Rect clip{};
    const SDL_Rect* to = area;
    if (c.clipped) {
        if (area && !SDL_IntersectRect(&c.clip, area, &clip)) return;
        if (!area) clip = c.clip;
        to = &clip;
    }
    SDL_RenderSetClipRect(renderer.get(), to);
    SDL_Texture* texture = c.texture;
    if (c.copy) {
        const SDL_Color& m = c.v[0].color;
        // Into a frame in memory, the blend made for it; SDL's own for a GPU and for pictures.
        if (SDL_Surface* memory = direct ? nullptr : memoryFrame()) {
            SDL_RenderFlush(renderer.get()); // what was queued lands first
            if (blendCopy(memory, to, texture, c.src, c.dst, m)) return;
        }
        SDL_SetTextureColorMod(texture, m.r, m.g, m.b);
        SDL_SetTextureAlphaMod(texture, m.a);
        SDL_RenderCopy(renderer.get(), texture, &c.src, &c.dst);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    // A plain rectangle into a frame in memory: blended in place, not through SDL's scratch surface.
    SDL_Surface* memory = !texture && c.count == 4 && !direct ? memoryFrame() : nullptr;
    if (memory && isUpright(c.v) && oneColour(c.v)) {
        SDL_RenderFlush(renderer.get()); // what was queued lands first
        if (blendFill(memory, to, rasterBox(c.v), c.v[0].color)) return;
    }
    static const int kTwo[6] = {0, 1, 2, 0, 2, 3};
    static const int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    // The ring between the outer (0-3) and inset (4-7) corners, then the inside (8-11).
    static const int kBox[30] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7,
                                 8, 9, 10, 8, 10, 11};
    const int* idx = c.count == 12 ? kBox : c.count == 5 ? kFan : kTwo;
    const int n = c.count == 12 ? 30 : c.count == 5 ? 12 : 6;
    SDL_RenderGeometry(renderer.get(), texture, c.v, c.count, idx, n);
}

void SdlRenderer::Impl::pixelLine(Vec2 a, Vec2 b, float widthPx, const Color4B& color)
{
    const Vec2 d = b - a;
    const float len = d.length();
    if (!(len > 0) || !onSheet(a) || !onSheet(b) || clippedOut || color.a == 0) return;
    const Vec2 n = Vec2(-d.y, d.x) * (std::max(1.f, widthPx) / 2 / len);
    SDL_Vertex v[4];
    const Vec2 p[4] = {a + n, b + n, b - n, a - n};
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, sdlColor(color), {0, 0}};
    emit(nullptr, v, 4);
}

void SdlRenderer::fillRect(const AffineTransform& world, const Rect& local, const Color4B& color)
{
    impl_->quad(nullptr, world, corners(local), nullptr, color);
}

// Names of missing pictures are logged once a run; this many at most, so that names
// made from server data cannot grow the set without end.
constexpr size_t kMissingNamesNoted = 1024;

void SdlRenderer::Impl::noteMissing(const std::string& label)
{
    if (missingNoted.size() >= kMissingNamesNoted || !missingNoted.insert(label).second) return;
    if (missingNoted.size() == kMissingNamesNoted)
        logWarn("picture missing: ", label, " (further missing pictures are not logged)");
    else
        logWarn("picture missing: ", label);
}

// A filled rectangle with a one-pixel edge in a single geometry call: the ring between
// the outer and the inset corners in the edge colour, the inside in the fill colour.
void SdlRenderer::Impl::plainBox(const AffineTransform& world, const Rect& local, const Color4B& fill,
                                 const Color4B& edge)
{
    if (clippedOut || (fill.a == 0 && edge.a == 0)) return;
    const Quad c = corners(local);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = view.toPixels(world.apply(c[i]));
        if (!onSheet(p[i])) return;
    }
    const Vec2 across = p[1] - p[0], up = p[3] - p[0];
    const float wide = across.length(), high = up.length();
    if (!(wide > 0) || !(high > 0)) return;
    const Vec2 u = across * (std::min(1.f, wide / 2) / wide), v = up * (std::min(1.f, high / 2) / high);
    const Vec2 q[4] = {p[0] + u + v, p[1] - u + v, p[2] - u - v, p[3] + u - v};
    SDL_Vertex vx[12];
    for (int i = 0; i < 4; ++i) {
        vx[i] = {{p[i].x, p[i].y}, sdlColor(edge), {0, 0}};
        vx[4 + i] = {{q[i].x, q[i].y}, sdlColor(edge), {0, 0}};
        vx[8 + i] = {{q[i].x, q[i].y}, sdlColor(fill), {0, 0}};
    }
    emit(nullptr, vx, 12);
}

void SdlRenderer::Impl::placeholder(const AffineTransform& world, const Rect& local, const std::string& label,
                                    float alpha)
{
    noteMissing(label);
    if (!options.labelMissing) {
        plainBox(world, local, withAlpha({34, 30, 40, 150}, alpha), withAlpha({150, 104, 52, 190}, alpha));
        return;
    }
    plainBox(world, local, withAlpha({110, 120, 160, 110}, alpha), withAlpha({210, 215, 235, 220}, alpha));
    // For artists: the name, when it is large enough to read.
    const float size = std::min(12.f, local.size.height * 0.8f);
    if (label.empty() || size < 6 || local.size.width < 12) return;
    TextStyle style;
    style.size = size;
    style.color = withAlpha({235, 235, 245, 230}, alpha);
    style.hAlign = style.vAlign = 1;
    style.wrapWidth = local.size.width;
    pushClip(world, local); // the name stays inside its box
    text(world, local, label, style);
    popClip();
}

void SdlRenderer::drawImage(const AffineTransform& world, const Rect& local, const ImageRef& image,
                            const Color4B& tint, bool grey)
{
    Impl& m = *impl_;
    const TextureCache::Texture t =
        image.texture.empty() ? TextureCache::Texture{} : m.textures->get(image.texture, image.region, grey);
    // The region is clamped to the part of the file the texture holds: an atlas entry
    // must not read outside its image.
    Rect r = image.region.size.width > 0 && image.region.size.height > 0
                 ? image.region
                 : Rect(0, 0, float(t.width), float(t.height));
    const float px = float(t.partX), py = float(t.partY);
    const float x0 = std::max(px, r.getMinX()) - px, y0 = std::max(py, r.getMinY()) - py;
    const float x1 = std::min(px + float(t.partW), r.getMaxX()) - px;
    const float y1 = std::min(py + float(t.partH), r.getMaxY()) - py;
    if (!t.texture || x1 <= x0 || y1 <= y0) {
        const std::string label =
            !image.label.empty() ? image.label : std::filesystem::path(image.texture).filename().string();
        m.placeholder(world, local, label, tint.a / 255.f);
        return;
    }
    const float u0 = x0 / float(t.partW), u1 = x1 / float(t.partW), v0 = y0 / float(t.partH), v1 = y1 / float(t.partH);
    m.identity = t.nameHash ^ (grey ? 0x9e3779b97f4a7c15ull : 0);
    // Texture rows run downwards, the node's y upwards. A rotated region holds the
    // image turned a quarter clockwise: its top edge is the region's right edge.
    const SDL_FPoint straight[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const SDL_FPoint rotated[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    m.opaqueInset = t.opaqueInset;
    m.quad(t.texture, world, corners(local), image.rotated ? rotated : straight, tint);
    m.opaqueInset = sdl::kOpaqueNowhere;
}

void SdlRenderer::Impl::text(const AffineTransform& world, const Rect& local, const std::string& utf8,
                             const TextStyle& style)
{
    const float scale = view.textScale();
    const TextCache::Text t = texts->get(utf8, style, scale);
    if (!t.texture) return;
    identity = t.identity;
    const float w = t.width / scale, h = t.height / scale;
    const float k[3] = {0, 0.5f, 1};
    const float x = local.getMinX() + (local.size.width - w) * k[std::clamp(style.hAlign, 0, 2)];
    // Top alignment puts the text against the box's upper edge; y runs upwards.
    const float y = local.getMaxY() - h - (local.size.height - h) * k[std::clamp(style.vAlign, 0, 2)];
    static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    quad(t.texture, world, corners(Rect(x, y, w, h)), uv, Color4B(255, 255, 255, style.color.a), true);
}

void SdlRenderer::drawText(const AffineTransform& world, const Rect& local, const std::string& utf8,
                           const TextStyle& style)
{
    impl_->text(world, local, utf8, style);
}

void SdlRenderer::drawLine(const AffineTransform& world, const Vec2& from, const Vec2& to, float width,
                           const Color4B& color)
{
    Impl& m = *impl_;
    // The line thickens with the node's scale, like everything else it draws.
    const float nodeScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    const float widthPx = width * nodeScale * (m.view.scale.x + m.view.scale.y) / 2;
    m.pixelLine(m.view.toPixels(world.apply(from)), m.view.toPixels(world.apply(to)), widthPx, color);
}

void SdlRenderer::Impl::applyClip()
{
    clippedOut = !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
}

void SdlRenderer::Impl::pushClip(const AffineTransform& world, const Rect& local)
{
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (const Vec2& q : corners(local)) {
        const Vec2 p = view.toPixels(world.apply(q));
        if (!onSheet(p)) continue;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    SDL_Rect r{int(std::floor(minX)), int(std::floor(minY)), 0, 0};
    r.w = int(std::ceil(maxX)) - r.x;
    r.h = int(std::ceil(maxY)) - r.y;
    const SDL_Rect outer =
        clips.empty() ? SDL_Rect{0, 0, int(pixels.width), int(pixels.height)} : clips.back();
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&r, &outer, &inside)) inside = {0, 0, 0, 0};
    clips.push_back(inside);
    applyClip();
}

void SdlRenderer::Impl::popClip()
{
    if (clips.empty()) return;
    clips.pop_back();
    applyClip();
}

void SdlRenderer::pushClip(const AffineTransform& world, const Rect& local)
{
    impl_->pushClip(world, local);
}
void SdlRenderer::popClip()
{
    impl_->popClip();
}

Size SdlRenderer::measureText(const std::string& utf8, const TextStyle& style)
{
    const float scale = impl_->currentView().textScale();
    if (auto px = impl_->texts->measure(utf8, style, scale)) return {px->width / scale, px->height / scale};
    return estimateTextSize(utf8, style);
}

SurfacePtr SdlRenderer::Impl::readFrame()
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, int(pixels.width), int(pixels.height), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    const int rc =
        SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    return rc == 0 ? std::move(s) : nullptr;
}

bool SdlRenderer::Impl::writePng(SDL_Surface* s, const std::string& path)
{
    // The frame's rows are written as they lie: no converted copy of the frame beside it.
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_BYTEORDER == SDL_LIL_ENDIAN && !SDL_MUSTLOCK(s)) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(s->w);
        image.height = png_uint_32(s->h);
        image.format = PNG_FORMAT_BGRA;
        if (png_image_write_to_file(&image, path.c_str(), 0, s->pixels, s->pitch, nullptr) == 0) {
            logError("sdl: cannot write screenshot ", path, ": ", image.message);
            png_image_free(&image);
            return false;
        }
    } else if (std::lock_guard lock(imageLibraryLock()); IMG_SavePNG(s, path.c_str()) != 0) {
        logError("sdl: cannot write screenshot ", path, ": ", SDL_GetError());
        return false;
    }
    logInfo("sdl: screenshot written to ", path);
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path)
{
    Impl& m = *impl_;
    if (m.finished == 0) {
        logWarn("sdl: no frame drawn yet; no screenshot for ", path);
        return false;
    }
    if (m.frame) return m.writePng(m.frame.get(), path);
    if (m.capture) return false; // asked for while drawing the capture itself
    // The window does not keep a copy of what it shows: the same frame is drawn again and read.
    Director* d = Director::getInstance();
    if (d->getRenderer() != this || !d->getRunningScene()) {
        logWarn("sdl: nothing to draw again; no screenshot for ", path);
        return false;
    }
    m.capture = &path;
    m.captured = false;
    d->drawFrame();
    m.capture = nullptr;
    return m.captured;
}

std::optional<SdlRendererOptions::Backend> rendererBackendFromName(const std::string& name)
{
    using Backend = SdlRendererOptions::Backend;
    if (name == "auto") return Backend::Auto;
    if (name == "software") return Backend::Software;
    if (name == "accelerated") return Backend::Accelerated;
    return std::nullopt;
}

} // namespace engine
