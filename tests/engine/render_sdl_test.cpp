// The SDL backend drawing off-screen: what lands in the PNG, not how pretty it is.
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlViewport.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawRequest.h"
#include "engine/scene/Scene.h"
#include "engine/ui/DrawNode.h"
#include "support/TestApp.h"
#include "platform_temp_folder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;

namespace {

// A node that draws whatever the test asks, in its own frame.
class Painter : public Node {
public:
    std::function<void(Renderer&, const AffineTransform&, float)> paint;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override
    {
        if (paint) paint(r, world, opacity);
    }
};

// A PNG read back into 32-bit pixels, origin top-left.
class Picture {
public:
    explicit Picture(const std::string& path)
    {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Color4B at(int x, int y) const
    {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                          y * surface_->pitch);
        const Uint32 p = row[x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    }
    // Pixels matching `pred` inside [x0,x1) x [y0,y1), with their bounding box.
    struct Found {
        int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    };
    Found find(int x0, int y0, int x1, int y1, const std::function<bool(Color4B)>& pred) const
    {
        Found f;
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
                if (pred(at(x, y))) {
                    ++f.count;
                    f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
                    f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
                }
        return f;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

bool near(Color4B c, Color4B want, int tolerance = 12)
{
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

constexpr Color4B kBackground{20, 40, 80, 255};
constexpr Color4B kYellow{255, 230, 0, 255};

class SdlOffscreen : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // No display is needed, and none is opened even when there is one.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::getInstance()->setFrameSize({960, 640});
        Director::getInstance()->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
        useRenderer({});
    }

    void useRenderer(SdlRendererOptions options)
    {
        options.mode = SdlRendererOptions::Mode::Offscreen;
        auto r = SdlRenderer::create(options);
        ASSERT_NE(r, nullptr);
        renderer_ = r.get();
        Director::getInstance()->setRenderer(std::move(r));
    }

    SdlRenderer& renderer() { return *renderer_; }

    Painter* addPainter(std::function<void(Renderer&, const AffineTransform&, float)> paint)
    {
        auto p = createNode<Painter>();
        p->paint = std::move(paint);
        scene()->addChild(p.get());
        return p.get();
    }

    void addBackground(Color4B c = kBackground) { scene()->addChild(LayerColor::create(c).get(), -1); }
    // A coloured box at (x, y) in `parent` (the scene when null).
    Node* addLayer(Color4B c, float x, float y, float w, float h, Node* parent = nullptr, int z = 0)
    {
        auto l = LayerColor::create(c, w, h);
        l->setPosition(x, y);
        (parent ? parent : scene())->addChild(l.get(), z);
        return l.get();
    }

    // Draws one frame and reads it back.
    std::unique_ptr<Picture> shoot(const std::string& name = "frame.png")
    {
        advanceFrames(1);
        const std::string path = (writableDir() / name).string();
        EXPECT_TRUE(renderer().saveScreenshot(path));
        return std::make_unique<Picture>(path);
    }

    // Draws the next frame as it comes (in part, where it changed) and the same frame
    // whole with a fresh renderer: the pixels that differ between the two.
    int pixelsDifferingFromAWholeFrame()
    {
        const auto partial = shoot("partial.png");
        useRenderer({});
        const auto whole = shoot("whole.png");
        EXPECT_TRUE(partial->valid() && whole->valid());
        if (!partial->valid() || !whole->valid()) return -1;
        int differing = 0;
        for (int y = 0; y < whole->height(); ++y)
            for (int x = 0; x < whole->width(); ++x) differing += near(partial->at(x, y), whole->at(x, y), 0) ? 0 : 1;
        return differing;
    }

    // Writes a PNG of w x h split in two colours, left and right (or top and bottom).
    std::string writeTwoColourPng(const std::string& name, int w, int h, bool splitVertically, Color4B first,
                                  Color4B second)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const SDL_Rect a = splitVertically ? SDL_Rect{0, 0, w / 2, h} : SDL_Rect{0, 0, w, h / 2};
        const SDL_Rect b =
            splitVertically ? SDL_Rect{w / 2, 0, w - w / 2, h} : SDL_Rect{0, h / 2, w, h - h / 2};
        SDL_FillRect(s, &a, SDL_MapRGBA(s->format, first.r, first.g, first.b, first.a));
        SDL_FillRect(s, &b, SDL_MapRGBA(s->format, second.r, second.g, second.b, second.a));
        const std::string path = (writableDir() / name).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

private:
    SdlRenderer* renderer_ = nullptr;
};

TEST_F(SdlOffscreen, ChineseTextOverALayerLandsInAPngOfTheFrameSize)
{
    addBackground();
    const Rect box(100, 400, 500, 80); // design units; pixels 100..600 x 160..240
    addPainter([&](Renderer& r, const AffineTransform& world, float) {
        TextStyle style;
        style.font = "fonts/msyh.ttf";
        style.size = 40;
        style.color = kYellow;
        r.drawText(world, box, "中文测试 OK", style);
    });
    EXPECT_FALSE(renderer().isWindowed());
    auto pic = shoot("chinese.png");
    ASSERT_TRUE(pic->valid());
    EXPECT_EQ(pic->width(), 960);
    EXPECT_EQ(pic->height(), 640);

    auto yellow = [](Color4B c) { return near(c, kYellow, 40); };
    const auto inBox = pic->find(100, 160, 600, 240, yellow);
    EXPECT_GT(inBox.count, 300) << "the text is not drawn in its box";
    EXPECT_EQ(pic->find(0, 0, 960, 640, yellow).count, inBox.count) << "text drawn outside its box";
    EXPECT_TRUE(near(pic->at(800, 500), kBackground));
    EXPECT_TRUE(near(pic->at(5, 5), kBackground));
}

struct AlignCase {
    int hAlign, vAlign;
    int wantMinX, wantMaxX, wantMinY, wantMaxY; // -1: not checked
};

TEST_F(SdlOffscreen, TextIsAlignedInsideItsBox)
{
    // Box in pixels: x 100..700, y 100..300; the text is about 4 ems wide.
    const Rect box(100, 340, 600, 200);
    const AlignCase cases[] = {
        {0, 0, 100, 260, 100, 150}, // left, top
        {1, 1, 320, 480, 175, 225}, // centre, centre
        {2, 2, 540, 700, 250, 300}, // right, bottom
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hAlign " << c.hAlign << " vAlign " << c.vAlign);
        scene()->removeAllChildren();
        addBackground();
        addPainter([&](Renderer& r, const AffineTransform& world, float) {
            TextStyle style;
            style.size = 32;
            style.color = kYellow;
            style.hAlign = c.hAlign;
            style.vAlign = c.vAlign;
            r.drawText(world, box, "中文测试", style);
        });
        auto pic = shoot();
        const auto f = pic->find(0, 0, 960, 640, [](Color4B px) { return near(px, kYellow, 60); });
        ASSERT_GT(f.count, 100);
        EXPECT_GE(f.minX, c.wantMinX);
        EXPECT_LE(f.maxX, c.wantMaxX);
        EXPECT_GE(f.minY, c.wantMinY);
        EXPECT_LE(f.maxY, c.wantMaxY);
    }
}

// A missing picture is a plain box by default and a labelled one for artists; either
// way it stays inside its box and its name is logged once a run.
TEST_F(SdlOffscreen, MissingOrUnreadableImagesDrawAsBoxes)
{
    std::ofstream(writableDir() / "not-an-image.png") << "plain text";
    const ImageRef cases[] = {
        {"", "missing_frame.png", {}, false},
        {(writableDir() / "no-such-file.png").string(), "", {}, false},
        {(writableDir() / "not-an-image.png").string(), "", {}, false},
    };
    for (bool labelled : {false, true}) {
        SdlRendererOptions options;
        options.labelMissing = labelled;
        useRenderer(options);
        platform_test::LogCatcher log;
        for (const ImageRef& image : cases) {
            SCOPED_TRACE(image.texture + image.label + (labelled ? " labelled" : " plain"));
            scene()->removeAllChildren();
            addBackground({0, 0, 0, 255});
            // Pixels 200..400 x 340..440, drawn twice: still one log line.
            for (int i = 0; i < 2; ++i)
                addPainter([&](Renderer& r, const AffineTransform& world, float) {
                    r.drawImage(world, Rect(200, 200, 200, 100), image, {255, 255, 255, 255}, false);
                });
            auto pic = shoot();
            shoot();
            auto black = [](Color4B c) { return c.r == 0 && c.g == 0 && c.b == 0; };
            EXPECT_TRUE(black(pic->at(150, 390))) << "drawn outside the box";
            EXPECT_TRUE(black(pic->at(200, 339))) << "drawn outside the box";
            EXPECT_FALSE(black(pic->at(220, 350))) << "no translucent fill";
            const int fill = pic->at(220, 350).r;
            EXPECT_GT(pic->find(250, 337, 350, 344, [&](Color4B c) { return c.r > fill + 60; }).count, 50)
                << "no border";
            EXPECT_GT(pic->find(198, 380, 203, 400, [&](Color4B c) { return c.r > fill + 60; }).count, 10)
                << "no left border";
            const auto label = pic->find(202, 342, 398, 438, [](Color4B c) { return c.r > 200 && c.g > 200; });
            if (labelled)
                EXPECT_GT(label.count, 20) << "no label";
            else
                EXPECT_EQ(label.count, 0) << "a plain box shows no name";
            const std::string name =
                image.label.empty() ? std::filesystem::path(image.texture).filename().string() : image.label;
            EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                    [&](const std::string& l) {
                                        return l == "picture missing: " + name;
                                    }),
                      1);
        }
    }
}

TEST_F(SdlOffscreen, ImagesFollowTheNodeTransformRegionTintAndGrey)
{
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const std::string file = writeTwoColourPng("lr.png", 40, 20, true, red, blue);
    // The same picture stored a quarter turn clockwise, as an atlas keeps rotated frames.
    const std::string turned = writeTwoColourPng("tb.png", 20, 40, false, red, blue);

    struct Case {
        const char* what;
        ImageRef image;
        float rotation;
        float scaleX;
        bool grey;
        Color4B tint;
        // Probe points in pixels and the colour each must have.
        std::vector<std::pair<SDL_Point, Color4B>> probes;
    };
    const Color4B white{255, 255, 255, 255};
    // The node sits at design (300, 300) = pixel (300, 340), size 80x40, anchor at its origin.
    const std::vector<Case> cases = {
        {"straight", {file, "", {}, false}, 0, 1, false, white, {{{310, 320}, red}, {{370, 320}, blue}}},
        {"right half only", {file, "", Rect(20, 0, 20, 20), false}, 0, 1, false, white, {{{310, 320}, blue}}},
        {"stored rotated",
         {turned, "", Rect(0, 0, 20, 40), true},
         0,
         1,
         false,
         white,
         {{{310, 320}, red}, {{370, 320}, blue}}},
        // A quarter turn clockwise takes the node's +x downwards: red ends up above blue.
        {"rotated node", {file, "", {}, false}, 90, 1, false, white, {{{320, 350}, red}, {{320, 410}, blue}}},
        // Mirrored about the node's origin at x = 300: drawn over 220..300, red on the right.
        {"mirrored node",
         {file, "", {}, false},
         0,
         -1,
         false,
         white,
         {{{290, 320}, red}, {{230, 320}, blue}}},
        {"tinted", {file, "", {}, false}, 0, 1, false, {0, 255, 0, 255}, {{{310, 320}, {0, 0, 0, 255}}}},
        {"half transparent",
         {file, "", {}, false},
         0,
         1,
         false,
         {255, 255, 255, 128},
         {{{310, 320}, {128, 0, 0, 255}}}},
        {"grey", {file, "", {}, false}, 0, 1, true, white, {{{310, 320}, {76, 76, 76, 255}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        addBackground({0, 0, 0, 255});
        Painter* p = addPainter([&](Renderer& r, const AffineTransform& world, float) {
            r.drawImage(world, Rect(0, 0, 80, 40), c.image, c.tint, c.grey);
        });
        p->setContentSize({80, 40});
        p->setPosition(300, 300);
        p->setRotation(c.rotation);
        p->setScaleX(c.scaleX);
        auto pic = shoot();
        for (const auto& [at, want] : c.probes)
            EXPECT_TRUE(near(pic->at(at.x, at.y), want, 16))
                << "at " << at.x << "," << at.y << ": " << int(pic->at(at.x, at.y).r) << " "
                << int(pic->at(at.x, at.y).g) << " " << int(pic->at(at.x, at.y).b);
    }
}

TEST_F(SdlOffscreen, ClipsNestAsIntersections)
{
    addBackground({0, 0, 0, 255});
    addPainter([](Renderer& r, const AffineTransform& world, float) {
        const Rect whole(0, 0, 960, 640);
        r.pushClip(world, Rect(100, 100, 200, 200)); // pixels 100..300 x 340..540
        r.pushClip(world, Rect(250, 250, 200, 200)); // pixels 250..450 x 190..390
        r.fillRect(world, whole, {255, 255, 255, 255});
        r.pushClip(world, Rect(700, 700, 10, 10)); // off the frame: nothing passes
        r.fillRect(world, whole, {255, 0, 0, 255});
        r.popClip();
        r.popClip();
        r.popClip();
        r.popClip(); // one too many is ignored
        r.fillRect(world, Rect(800, 0, 100, 100), {0, 255, 0, 255});
    });
    auto pic = shoot();
    EXPECT_TRUE(near(pic->at(275, 365), {255, 255, 255, 255})) << "inside both";
    EXPECT_TRUE(near(pic->at(150, 500), {0, 0, 0, 255})) << "inside the outer only";
    EXPECT_TRUE(near(pic->at(400, 250), {0, 0, 0, 255})) << "inside the inner only";
    EXPECT_EQ(pic->find(0, 0, 960, 640, [](Color4B c) { return c.r > 200 && c.g < 50; }).count, 0);
    EXPECT_TRUE(near(pic->at(850, 600), {0, 255, 0, 255})) << "clipping outlived its pops";
}

TEST_F(SdlOffscreen, AlphaBlendsAndTheFrameScaleShrinksAndFlips)
{
    // Half the design size: every design unit is half a pixel; y grows upwards.
    Director::getInstance()->setFrameSize({480, 320});
    useRenderer({});
    addBackground({0, 0, 0, 255});
    addPainter([](Renderer& r, const AffineTransform& world, float) {
        r.fillRect(world, Rect(0, 0, 100, 100), {255, 0, 0, 255});
        r.fillRect(world, Rect(0, 0, 100, 100), {0, 0, 255, 128});
    });
    auto pic = shoot();
    EXPECT_EQ(pic->width(), 480);
    EXPECT_TRUE(near(pic->at(10, 310), {127, 0, 128, 255}, 3));
    EXPECT_TRUE(near(pic->at(60, 310), {0, 0, 0, 255})) << "wider than 50 pixels";
    EXPECT_TRUE(near(pic->at(10, 260), {0, 0, 0, 255})) << "taller than 50 pixels, or not at the bottom";
}

TEST(SdlViewportMapping, FollowsThePolicyBarsAndVisibleOrigin)
{
    struct Case {
        Size frame, pixels;
        ResolutionPolicy policy;
        Vec2 design, wantPixel;
    };
    const Case cases[] = {
        {{960, 640}, {960, 640}, ResolutionPolicy::ShowAll, {0, 0}, {0, 640}},
        {{1136, 640}, {1136, 640}, ResolutionPolicy::ShowAll, {0, 0}, {88, 640}}, // bars left and right
        {{1136, 640}, {1136, 640}, ResolutionPolicy::FixedHeight, {960, 640}, {960, 0}}, // wider design area
        {{1136, 640}, {1136, 640}, ResolutionPolicy::NoBorder, {480, 320}, {568, 320}},
        {{960, 640}, {480, 320}, ResolutionPolicy::ShowAll, {960, 640}, {480, 0}}, // smaller frame
    };
    for (const Case& c : cases) {
        Director::reset();
        Director* d = Director::getInstance();
        d->setFrameSize(c.frame);
        d->setDesignResolutionSize(960, 640, c.policy);
        const SdlViewport v = SdlViewport::fromDirector(*d, c.pixels);
        const Vec2 px = v.toPixels(c.design);
        EXPECT_NEAR(px.x, c.wantPixel.x, 0.01) << int(c.policy);
        EXPECT_NEAR(px.y, c.wantPixel.y, 0.01) << int(c.policy);
        const Vec2 back = v.toWorld(px);
        EXPECT_NEAR(back.x, c.design.x, 0.01);
        EXPECT_NEAR(back.y, c.design.y, 0.01);
    }
    Director::reset();
}

TEST_F(SdlOffscreen, ScreenshotsAfterChosenFramesAndNotBeforeTheFirst)
{
    EXPECT_FALSE(renderer().saveScreenshot((writableDir() / "early.png").string()));
    const auto second = writableDir() / "second.png";
    renderer().screenshotAfterFrame(2, second.string());
    addBackground();
    advanceFrames(1);
    EXPECT_FALSE(std::filesystem::exists(second));
    advanceFrames(1);
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_TRUE(Picture(second.string()).valid());
    EXPECT_EQ(renderer().framesFinished(), 2u);
    // A screenshot into a folder that does not exist fails and says so.
    EXPECT_FALSE(renderer().saveScreenshot((writableDir() / "no" / "such" / "dir.png").string()));
}

// Only the area that changed is drawn again; the frame must be the one a whole redraw gives.
TEST_F(SdlOffscreen, AFrameDrawnWhereItChangedEqualsOneDrawnWhole)
{
    addBackground();
    auto make = [&](Color4B c, float x, float y) {
        auto layer = LayerColor::create(c, 80, 60);
        layer->setPosition(x, y);
        scene()->addChild(layer.get());
        return layer.get();
    };
    Node* moved = make({200, 0, 0, 255}, 100, 100);
    Node* recoloured = make({0, 200, 0, 255}, 300, 100);
    Node* far = make({0, 0, 200, 255}, 500, 100);
    make({200, 200, 0, 128}, 120, 120); // over the moved one, half transparent
    addPainter([](Renderer& r, const AffineTransform& world, float) {
        r.pushClip(world, Rect(600, 300, 100, 100));
        r.drawLine(world, {550, 250}, {750, 450}, 6, {255, 255, 255, 255});
        r.popClip();
    });
    const std::string png = writeTwoColourPng("two.png", 40, 40, true, {250, 0, 250, 255}, {0, 250, 250, 255});
    Painter* picture = addPainter([png](Renderer& r, const AffineTransform& world, float) {
        ImageRef image;
        image.texture = png;
        r.drawImage(world, Rect(0, 0, 60, 60), image, {255, 255, 255, 255}, false);
    });
    picture->setPosition(200, 400);
    shoot("before.png");
    moved->setPosition(140, 130);
    picture->setPosition(260, 420); // a plain copy of a picture, moved
    recoloured->setColor({0, 90, 250});
    far->setPosition(700, 500); // moved away in one step: both places are damaged
    const auto partial = shoot("partial.png");
    useRenderer({}); // a fresh renderer draws its first frame whole
    const auto whole = shoot("whole.png");
    ASSERT_TRUE(partial->valid() && whole->valid());
    int differing = 0;
    for (int y = 0; y < whole->height(); ++y)
        for (int x = 0; x < whole->width(); ++x) differing += near(partial->at(x, y), whole->at(x, y), 0) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(near(partial->at(345, 640 - 130), {0, 90, 250, 255})) << "the new colour";
    EXPECT_TRUE(near(partial->at(540, 640 - 130), kBackground)) << "the moved box is gone from its old place";
}

// A panel opened on top is drawn over the pixels already there, and closing it
// draws again only where it was; both frames equal ones drawn whole.
TEST_F(SdlOffscreen, APanelOpenedAndClosedDrawsAsAWholeFrameDoes)
{
    addBackground();
    addLayer({0, 120, 0, 255}, 80, 80, 300, 200);
    addLayer({200, 0, 0, 255}, 500, 300, 100, 100);
    auto compare = [&](const char* what) { EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0) << what; };
    advanceFrames(2);
    auto panel = Node::create();
    scene()->addChild(panel.get());
    addLayer({0, 0, 0, 120}, 0, 0, 960, 640, panel.get()); // the mask
    Node* frame = addLayer({90, 60, 30, 255}, 100, 100, 400, 300, panel.get());
    frame->setOpaque(true); // hides the green box where it lies over it
    addLayer({250, 250, 250, 128}, 150, 150, 100, 50, panel.get());
    compare("the panel opened");
    advanceFrames(1);
    panel->removeFromParent();
    compare("the panel closed");
}

// A tip opened and closed beneath the screen's top layer (its commands inside the
// list, not at its end) draws only where it lies, and each frame equals one drawn whole.
TEST_F(SdlOffscreen, ATipBeneathTheTopLayerDrawsOnlyWhereItLies)
{
    addBackground();
    addLayer({0, 120, 0, 255}, 80, 80, 600, 400);
    addLayer({250, 250, 0, 200}, 0, 600, 960, 40, nullptr, 10); // the top layer, over everything
    auto compare = [&](const char* what) {
        const uint64_t before = renderer().pixelsPresented();
        advanceFrames(1);
        const uint64_t presented = renderer().pixelsPresented() - before;
        // The tip's box, a pixel around it and the margin kept around a busy spot.
        EXPECT_LE(presented, uint64_t(146 * 106)) << what << ": only where the tip lies";
        EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0) << what;
        advanceFrames(1);
    };
    advanceFrames(2);
    auto tip = Node::create();
    scene()->addChild(tip.get());
    addLayer({30, 30, 90, 230}, 200, 200, 120, 80, tip.get());
    addLayer({250, 250, 250, 255}, 210, 210, 40, 20, tip.get());
    compare("the tip opened");
    tip->removeFromParent();
    compare("the tip closed");
}

// A mark that comes and goes low in the list while a spot above it changes in the same
// frame: only the two are drawn again, not all that lies between them in the list.
TEST_F(SdlOffscreen, AMarkComingAndGoingWithAnotherChangeDrawsOnlyThoseTwo)
{
    addBackground();
    Node* mark = addLayer({250, 0, 0, 255}, 100, 100, 40, 40);
    for (int i = 0; i < 6; ++i) addLayer({0, 90, 0, 255}, 200 + 100 * float(i), 300, 80, 200); // between them
    Node* spot = addLayer({0, 0, 250, 255}, 800, 500, 40, 40);
    advanceFrames(2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        mark->setVisible(round == 1);
        spot->setColor(round == 0 ? Color3B{250, 250, 0} : Color3B{0, 250, 250});
        const uint64_t before = renderer().pixelsPresented();
        advanceFrames(1);
        EXPECT_LE(renderer().pixelsPresented() - before, uint64_t(2 * 66 * 66));
        EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0);
        advanceFrames(1);
    }
}

// A spot that changes every frame keeps what lies beneath it; the frames still
// equal ones drawn whole, also after a layer beneath changes under the spot.
TEST_F(SdlOffscreen, ALoopOverLayersDrawsAsAWholeFrameDoes)
{
    addBackground();
    addLayer({0, 120, 0, 255}, 80, 80, 200, 200);
    addLayer({120, 0, 120, 160}, 120, 120, 60, 60);
    Node* beneath = addLayer({200, 90, 0, 255}, 150, 150, 8, 8);
    Node* pulse = addLayer({250, 250, 250, 100}, 140, 140, 30, 30);
    addLayer({0, 0, 200, 128}, 150, 100, 20, 120); // over the spot
    int step = 0;
    auto pulseFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++step) {
            pulse->setOpacity(uint8_t(100 + 10 * (step % 12)));
            pulse->setScale(1.f + 0.1f * float(step % 3));
            advanceFrames(1);
        }
    };
    // The last frame drawn in part, against a fresh renderer's whole first frame.
    auto compare = [&](const char* what) { EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0) << what; };
    pulseFrames(6);
    compare("the spot over kept layers");
    pulseFrames(6);
    beneath->setColor({200, 200, 0}); // inside what the spot keeps
    pulseFrames(1);
    compare("a layer beneath the spot changed");
}

// A spot kept while a layer beneath it changed too (a panel opening over a glow)
// takes that layer in once it has stood still a while; every frame still equals one
// drawn whole, also when the layer changes again.
TEST_F(SdlOffscreen, ALoopKeptWhileALayerBeneathChangedTakesItInOnceItStops)
{
    addBackground();
    addLayer({0, 120, 0, 255}, 80, 80, 200, 200);
    Node* panel = addLayer({120, 0, 120, 160}, 110, 110, 80, 80);
    Node* pulse = addLayer({250, 250, 250, 100}, 140, 140, 30, 30);
    addLayer({0, 0, 200, 128}, 150, 100, 20, 120); // over the spot
    int step = 0;
    auto pulseFrames = [&](int frames, bool panelToo) {
        for (int i = 0; i < frames; ++i, ++step) {
            pulse->setOpacity(uint8_t(100 + 10 * (step % 12)));
            if (panelToo) panel->setOpacity(uint8_t(120 + 10 * (step % 4)));
            advanceFrames(1);
        }
    };
    auto compare = [&](const char* what) { EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0) << what; };
    pulseFrames(6, true);
    pulseFrames(45, false); // long enough for the panel to be taken in
    compare("the panel taken in");
    pulseFrames(6, true); // a fresh renderer from here
    pulseFrames(45, false);
    panel->setColor({200, 200, 0});
    pulseFrames(1, false);
    compare("the panel changed again");
}

TEST_F(SdlOffscreen, MeasuresTextWithTheFont)
{
    TextStyle style;
    style.font = "fonts/msyh.ttf";
    style.size = 20;
    const Size shortText = renderer().measureText("中文", style);
    const Size longText = renderer().measureText("中文测试中文", style);
    EXPECT_GT(shortText.width, 0);
    EXPECT_GT(longText.width, shortText.width * 2);
    EXPECT_NEAR(longText.height, shortText.height, 0.5);

    TextStyle wrapped = style;
    wrapped.wrapWidth = 50;
    const Size lines = renderer().measureText("中文测试中文", wrapped);
    EXPECT_LE(lines.width, 50.5);
    EXPECT_GT(lines.height, longText.height * 2);

    TextStyle outlined = style;
    outlined.outlineSize = 2;
    EXPECT_NEAR(renderer().measureText("中文", outlined).width, shortText.width + 4, 1);

    EXPECT_EQ(renderer().measureText("", style).width, 0);
}

TEST_F(SdlOffscreen, RenderedTextsAreReusedAndTheirCacheIsBounded)
{
    SdlRendererOptions small;
    small.textCacheBytes = 16 << 10; // a few short lines
    useRenderer(small);
    int variant = 0;
    addPainter([&](Renderer& r, const AffineTransform& world, float) {
        TextStyle style;
        for (int i = 0; i < 20; ++i)
            r.drawText(world, Rect(0, 0, 100, 30), "行 " + std::to_string(variant + i), style);
    });
    advanceFrames(1);
    EXPECT_GE(renderer().textCacheSize(), 1u);
    EXPECT_LT(renderer().textCacheSize(), 20u);
    EXPECT_LE(renderer().textCacheStats().bytes, 16u << 10);

    renderer().purgeCaches();
    scene()->removeAllChildren();
    addPainter([](Renderer& r, const AffineTransform& world, float opacity) {
        TextStyle style;
        style.color.a = static_cast<uint8_t>(255 * opacity);
        r.drawText(world, Rect(0, 0, 100, 30), "同一行", style);
    });
    advanceFrames(2);
    EXPECT_EQ(renderer().textCacheSize(), 1u);
    scene()->getChildren().front()->setOpacity(100); // fading keeps the rendered text
    advanceFrames(2);
    EXPECT_EQ(renderer().textCacheSize(), 1u);
}

TEST_F(SdlOffscreen, AutoModeWithoutARealDisplayDrawsOffscreen)
{
    SdlRendererOptions options;
    options.mode = SdlRendererOptions::Mode::Auto;
    auto r = SdlRenderer::create(options); // the dummy driver set up for the test shows nothing
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isWindowed());
    options.mode = SdlRendererOptions::Mode::Window;
    EXPECT_EQ(SdlRenderer::create(options), nullptr);
}

// Runs only where a display is there (for instance under xvfb-run).
TEST_F(SdlOffscreen, WindowModeDrawsAndReadsBackWhenADisplayIsThere)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    unsetenv("SDL_VIDEODRIVER");
    SdlRendererOptions options;
    options.mode = SdlRendererOptions::Mode::Window;
    auto r = SdlRenderer::create(options);
    if (!r) GTEST_SKIP() << "the display does not open windows";
    SdlRenderer* window = r.get();
    Director::getInstance()->setRenderer(std::move(r));
    EXPECT_TRUE(window->isWindowed());
    addBackground({0, 200, 0, 255});
    advanceFrames(2);
    const std::string path = (writableDir() / "window.png").string();
    ASSERT_TRUE(window->saveScreenshot(path));
    Picture pic(path);
    ASSERT_TRUE(pic.valid());
    EXPECT_EQ(pic.width(), 960);
    EXPECT_TRUE(near(pic.at(480, 320), {0, 200, 0, 255}));
}

} // namespace

namespace {
// A picture as large as the frame takes the copy path of the software renderer.
TEST_F(SdlOffscreen, PicturesAsLargeAsTheFrameDraw)
{
    const std::string file = writeTwoColourPng("full.png", 960, 640, true, {255, 0, 0, 255}, {0, 0, 255, 255});
    addBackground({0, 0, 0, 255});
    addPainter([&](Renderer& r, const AffineTransform& world, float) {
        r.drawImage(world, Rect(0, 0, 960, 640), ImageRef{file, "", {}, false}, {255, 255, 255, 255}, false);
    });
    auto pic = shoot();
    EXPECT_EQ(pic->at(10, 10).r, 255);
    EXPECT_EQ(pic->at(950, 630).b, 255);
}
} // namespace

namespace {
// A picture node: draws the file `png` (or its `region`) over `size`.
Painter* picturePainter(Node* parent, const std::string& png, float size, Rect region = {})
{
    auto p = createNode<Painter>();
    p->paint = [png, size, region](Renderer& r, const AffineTransform& world, float) {
        ImageRef image;
        image.texture = png;
        image.region = region;
        r.drawImage(world, Rect(0, 0, size, size), image, {255, 255, 255, 255}, false);
    };
    parent->addChild(p.get());
    return p.get();
}
} // namespace

TEST_F(SdlOffscreen, DecodedPicturesAreBoundedAndAReplacedScreensGo)
{
    SdlRendererOptions small;
    small.textureCacheBytes = 3 * 100 * 100 * 4; // three pictures of 100 x 100
    useRenderer(small);
    std::vector<std::string> pngs;
    for (int i = 0; i < 6; ++i)
        pngs.push_back(writeTwoColourPng("p" + std::to_string(i) + ".png", 100, 100, true, kYellow, kBackground));
    // One picture shown at a time, each in turn: the least recently drawn go first.
    Painter* shown = nullptr;
    for (int i = 0; i < 5; ++i) {
        if (shown) shown->removeFromParent();
        shown = picturePainter(scene(), pngs[size_t(i)], 100);
        advanceFrames(1);
        EXPECT_LE(renderer().textureCacheBytes(), small.textureCacheBytes) << i;
        EXPECT_TRUE(renderer().holdsTexture(pngs[size_t(i)])) << "the picture on screen stays";
    }
    EXPECT_TRUE(renderer().holdsTexture(pngs[3]));
    EXPECT_FALSE(renderer().holdsTexture(pngs[0]));
    // A screen's pictures go with it, under the bound or not.
    RefPtr<Scene> next = Scene::create();
    picturePainter(next.get(), pngs[5], 100);
    renderer().prepareImage(ImageRef{pngs[0], "", {}}, false); // prepared for the new screen before it shows
    Director::getInstance()->replaceScene(next.get());
    advanceFrames(2);
    EXPECT_TRUE(renderer().holdsTexture(pngs[5]));
    EXPECT_TRUE(renderer().holdsTexture(pngs[0]));
    EXPECT_FALSE(renderer().holdsTexture(pngs[4])) << "the old screen's picture";
    EXPECT_FALSE(renderer().holdsTexture(pngs[3]));
    EXPECT_EQ(renderer().textureCacheBytes(), size_t(2 * 100 * 100 * 4));
}

// What did not change since the last frame is drawn again from its record, not
// walked: one pulsing glow redraws only itself, and every frame equals one drawn
// whole, whether the change came through a setter, an action or the pictures and
// texts it draws going with their bounds.
TEST_F(SdlOffscreen, UnchangedNodesAreDrawnFromTheLastFrameAndEachFrameEqualsAWholeOne)
{
    SdlRendererOptions small;
    small.textureCacheBytes = 2 * 100 * 100 * 4; // two pictures of 100 x 100
    small.textCacheBytes = 16 << 10;             // a few short lines
    auto redo = [&] { useRenderer(small); };
    redo();
    addBackground();
    auto panel = Node::create();
    scene()->addChild(panel.get());
    for (int i = 0; i < 12; ++i) addLayer({uint8_t(20 * i), 90, 40, 255}, 40.f + 30 * i, 300, 25, 25, panel.get());
    const std::string a = writeTwoColourPng("a.png", 100, 100, true, kYellow, kBackground);
    const std::string b = writeTwoColourPng("b.png", 100, 100, false, kYellow, {200, 0, 0, 255});
    const std::string c = writeTwoColourPng("c.png", 100, 100, false, {0, 0, 200, 255}, kYellow);
    picturePainter(panel.get(), a, 100)->setPosition(500, 400);
    Node* glow = addLayer({250, 250, 250, 128}, 700, 100, 80, 80);
    auto compare = [&](const char* what) {
        EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0) << what;
        redo();
        advanceFrames(2);
    };
    advanceFrames(2);

    DrawRequest::nodesVisited = 0;
    glow->setOpacity(200);
    advanceFrames(1);
    EXPECT_LT(DrawRequest::nodesVisited, 12u) << "the panel is drawn from its record, its boxes not walked";
    glow->setPosition(720, 110);
    compare("the glow moved");

    // An action's own step, not a setter: the node it runs on is drawn anew.
    Color4B painted{0, 200, 200, 255};
    Painter* painter = addPainter([&](Renderer& r, const AffineTransform& world, float) {
        r.fillRect(world, Rect(100, 100, 50, 50), painted);
    });
    advanceFrames(2);
    painter->runAction(CallFunc::create([&] { painted = {200, 0, 200, 255}; }).get());
    glow->setOpacity(150);
    compare("a colour an action changed");

    // Pictures drawn from the record stay, as those asked for do, past the bound.
    picturePainter(scene(), b, 100)->setPosition(300, 450);
    picturePainter(scene(), c, 100)->setPosition(150, 450);
    advanceFrames(2);
    glow->setOpacity(100);
    advanceFrames(1);
    for (const std::string& png : {a, b, c}) EXPECT_TRUE(renderer().holdsTexture(png)) << "drawn from the record";
    glow->setOpacity(90);
    compare("pictures drawn from the record past the bound");

    // Texts past their bound within one frame go: the next frame renders them again.
    Painter* lines = addPainter([](Renderer& r, const AffineTransform& world, float) {
        for (int i = 0; i < 20; ++i)
            r.drawText(world, Rect(0, 20.f * i, 200, 20), "行 " + std::to_string(i), TextStyle());
    });
    lines->setPosition(40, 40);
    advanceFrames(1);
    const uint64_t rendered = renderer().textCacheStats().rendered;
    glow->setOpacity(50);
    advanceFrames(1);
    EXPECT_GT(renderer().textCacheStats().rendered, rendered) << "the texts that went are not drawn from the record";
    glow->setOpacity(40);
    compare("texts past their bound");
}

// A few icons of a big atlas are held as those icons: each region its own small
// texture, drawn as the atlas would draw it, in colour and in grey.
TEST_F(SdlOffscreen, RegionsOfALargeSheetAreHeldAsThoseRegions)
{
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const std::string sheet = writeTwoColourPng("sheet.png", 1024, 600, true, red, blue);
    struct Case {
        const char* what;
        Rect region;
        bool grey;
        std::vector<std::pair<SDL_Point, Color4B>> probes;
    };
    // The node sits at design (300, 300) = pixel (300, 340), size 80x40.
    const std::vector<Case> cases = {
        {"right half", Rect(600, 100, 40, 20), false, {{{320, 320}, blue}}},
        {"across the middle", Rect(492, 300, 40, 20), false, {{{310, 320}, red}, {{370, 320}, blue}}},
        {"grey", Rect(600, 100, 40, 20), true, {{{320, 320}, {28, 28, 28, 255}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        addBackground({0, 0, 0, 255});
        Painter* p = addPainter([&](Renderer& r, const AffineTransform& world, float) {
            r.drawImage(world, Rect(0, 0, 80, 40), ImageRef{sheet, "", c.region, false}, {255, 255, 255, 255}, c.grey);
        });
        p->setContentSize({80, 40});
        p->setPosition(300, 300);
        auto pic = shoot();
        for (const auto& [at, want] : c.probes)
            EXPECT_TRUE(near(pic->at(at.x, at.y), want, 16))
                << "at " << at.x << "," << at.y << ": " << int(pic->at(at.x, at.y).r) << " "
                << int(pic->at(at.x, at.y).g) << " " << int(pic->at(at.x, at.y).b);
    }
    EXPECT_TRUE(renderer().holdsTexture(sheet));
    // Two regions, one of them in grey too; not the 2.4 MB of the sheet.
    EXPECT_EQ(renderer().textureCacheBytes(), size_t(40 * 20 * 4 * 3));
}

// What an opaque panel hides is not drawn: a change under it presents nothing, and
// the frame is the one a whole redraw gives.
TEST_F(SdlOffscreen, WhatAnOpaquePanelCoversIsNotDrawn)
{
    addBackground();
    auto under = LayerColor::create({200, 0, 0, 255}, 80, 60);
    under->setPosition(100, 100);
    scene()->addChild(under.get());
    auto edge = LayerColor::create({0, 200, 0, 255}, 80, 60);
    edge->setPosition(380, 100); // half under the panel
    scene()->addChild(edge.get());
    auto panel = LayerColor::create({40, 40, 40, 255}, 350, 300);
    panel->setPosition(50, 50);
    panel->setOpaque(true);
    scene()->addChild(panel.get());
    shoot("first.png");
    const uint64_t before = renderer().pixelsPresented();
    under->setColor({0, 0, 255});
    under->setPosition(110, 110);
    advanceFrames(1);
    EXPECT_EQ(renderer().pixelsPresented(), before) << "a change wholly under the panel";
    edge->setColor({0, 0, 255});
    const auto partial = shoot("partial.png");
    EXPECT_GT(renderer().pixelsPresented(), before);
    EXPECT_TRUE(near(partial->at(420, 640 - 130), {0, 0, 255, 255})) << "the part beside the panel";
    EXPECT_TRUE(near(partial->at(150, 640 - 130), {40, 40, 40, 255}));
    panel->setOpacity(128); // a panel fading in or out covers nothing
    const auto faded = shoot("faded.png");
    EXPECT_FALSE(near(faded->at(150, 640 - 130), {40, 40, 40, 255}));
    // A picture without transparent pixels covers without being told.
    const std::string png = writeTwoColourPng("solid.png", 40, 40, false, kYellow, {0, 0, 0, 255});
    picturePainter(scene(), png, 200)->setPosition(80, 80);
    advanceFrames(1);
    const uint64_t covered = renderer().pixelsPresented();
    under->setColor({255, 255, 255});
    advanceFrames(1);
    EXPECT_EQ(renderer().pixelsPresented(), covered) << "under an opaque picture";
}

// A panel's picture with see-through rounded corners: what is drawn from its opaque
// inside covers (the picture drawn whole, a nine-slice frame's centre and the inner
// part of its edges), what is drawn from its rim does not.
TEST_F(SdlOffscreen, ThePartOfAPictureDrawnFromItsOpaqueMiddleCovers)
{
    addBackground();
    auto under = LayerColor::create({200, 0, 0, 255}, 80, 60);
    under->setPosition(110, 110);
    scene()->addChild(under.get());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 60, 60, 90, 255));
    for (SDL_Rect corner : {SDL_Rect{0, 0, 3, 3}, SDL_Rect{37, 0, 3, 3}, SDL_Rect{0, 37, 3, 3}, SDL_Rect{37, 37, 3, 3}})
        SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    const std::string png = (writableDir() / "rounded.png").string();
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    for (const auto& [what, region, covers] :
         {std::tuple{"the whole picture", Rect{}, true}, std::tuple{"its middle", Rect{4, 4, 32, 32}, true},
          std::tuple{"a piece from its left edge", Rect{0, 4, 32, 32}, true},
          std::tuple{"a corner piece, all rim", Rect{0, 0, 4, 4}, false}}) {
        SCOPED_TRACE(what);
        Painter* shown = picturePainter(scene(), png, 200, region);
        shown->setPosition(80, 80);
        advanceFrames(1);
        const uint64_t before = renderer().pixelsPresented();
        under->setColor(under->getColor().r == 200 ? Color3B{0, 0, 255} : Color3B{200, 0, 0});
        advanceFrames(1);
        EXPECT_EQ(renderer().pixelsPresented() == before, covers);
        EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0);
        shown->removeFromParent();
    }
}

// A cached drawing lands on the same pixels as the shapes drawn one by one, moved,
// faded in part of the screen or changed.
// The opaque pieces of a panel (a nine-slice frame) hide together what lies under the
// seams between them, and a dim mask under the panel is drawn only around it.
TEST_F(SdlOffscreen, OpaquePiecesSideBySideCoverAsOneAndAMaskBeneathOnlyAroundThem)
{
    addBackground();
    Node* seam = addLayer({200, 0, 0, 255}, 230, 180, 40, 40); // across all four pieces
    Node* mask = addLayer({0, 0, 0, 120}, 0, 0, 960, 640);
    for (float y : {50.f, 200.f})
        for (float x : {50.f, 250.f}) addLayer({40, 40, 40, 255}, x, y, 200, 150)->setOpaque(true);
    advanceFrames(2);
    uint64_t before = renderer().pixelsPresented();
    seam->setColor({0, 0, 255});
    advanceFrames(1);
    EXPECT_EQ(renderer().pixelsPresented(), before) << "a change under the seams";
    mask->setOpacity(160);
    const auto partial = shoot("partial.png");
    EXPECT_EQ(pixelsDifferingFromAWholeFrame(), 0);
    EXPECT_TRUE(near(partial->at(300, 640 - 250), {40, 40, 40, 255})) << "the panel over the mask";
}

TEST_F(SdlOffscreen, ACachedDrawingDrawsAsItsShapesDo)
{
    auto tiles = [&](bool cached) {
        scene()->removeAllChildren();
        addBackground();
        auto d = ui::DrawNode::create();
        d->setCached(cached);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                d->drawSolidRect({x * 48.f, y * 32.f}, {x * 48.f + 48, y * 32.f + 32},
                                 (x + y) % 2 ? Color4B{110, 150, 110, 255} : Color4B{96, 84, 60, 255});
        // Straight: SDL rasterises a slanted edge cut by the screen's edge a pixel apart.
        d->drawLine({0, 100}, {384, 100}, {255, 255, 255, 255}, 3);
        d->setPosition(100.5f, 80);
        scene()->addChild(d.get());
        return d;
    };
    auto differing = [](const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += near(a.at(x, y), b.at(x, y), 0) ? 0 : 1;
        return n;
    };
    const std::vector<std::pair<std::string, std::function<void(ui::DrawNode&)>>> steps = {
        {"as made", [](ui::DrawNode&) {}},
        {"moved by a step", [](ui::DrawNode& d) { d.setPosition(d.getPositionX() + 48, d.getPositionY() - 32); }},
        {"half off screen", [](ui::DrawNode& d) { d.setPosition(-200, 500); }},
        {"changed", [](ui::DrawNode& d) { d.drawSolidRect({0, 0}, {20, 20}, {250, 0, 0, 255}); }},
    };
    for (size_t upTo = 0; upTo < steps.size(); ++upTo) {
        useRenderer({});
        auto plain = tiles(false);
        for (size_t i = 0; i <= upTo; ++i) steps[i].second(*plain);
        const auto want = shoot("plain.png");
        useRenderer({});
        auto cached = tiles(true);
        for (size_t i = 0; i <= upTo; ++i) {
            steps[i].second(*cached);
            advanceFrames(1); // each step drawn from the picture of the last
        }
        const auto got = shoot("cached.png");
        EXPECT_EQ(differing(*want, *got), 0) << steps[upTo].first;
    }
}
