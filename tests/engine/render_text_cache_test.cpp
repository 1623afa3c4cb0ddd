// The rendered-text cache: bounded by the bytes of its textures, least recently
// drawn dropped first, and a text that did not change is never rendered again.
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TextCacheTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    static std::unique_ptr<SdlRenderer> renderer(size_t cacheBytes)
    {
        SdlRendererOptions options;
        options.mode = SdlRendererOptions::Mode::Offscreen;
        options.textCacheBytes = cacheBytes;
        auto r = SdlRenderer::create(options);
        EXPECT_NE(r, nullptr);
        return r;
    }
    // One frame drawing these texts, one after the other.
    static void draw(SdlRenderer& r, std::initializer_list<const char*> texts)
    {
        r.beginFrame({0, 0, 0, 255});
        for (const char* t : texts) r.drawText(AffineTransform(), Rect(0, 0, 200, 40), t, TextStyle());
        r.endFrame();
    }
    // Bytes one single-glyph text takes in the cache.
    static size_t bytesOfOneGlyph()
    {
        auto probe = renderer(1 << 20);
        draw(*probe, {"甲"});
        EXPECT_EQ(probe->textCacheStats().rendered, 1u);
        return probe->textCacheStats().bytes;
    }
};

TEST_F(TextCacheTest, TheLeastRecentlyDrawnTextsGoFirstOnceTheBytesRunOut)
{
    const size_t one = bytesOfOneGlyph();
    ASSERT_GT(one, 0u);
    // Room for three glyph-sized texts (CJK glyphs are all one em wide).
    auto r = renderer(one * 3 + one / 2);
    auto stats = [&] { return r->textCacheStats(); };
    draw(*r, {"甲", "乙", "丙", "甲", "丁"});
    EXPECT_EQ(stats().rendered, 4u);
    EXPECT_EQ(stats().hits, 1u);
    EXPECT_EQ(stats().entries, 3u);
    EXPECT_LE(stats().bytes, stats().capacity);

    // 乙 was the least recently drawn when 丁 came.
    draw(*r, {"甲", "丙", "丁"});
    EXPECT_EQ(stats().rendered, 4u) << "a cached text was rendered again";
    draw(*r, {"乙"});
    EXPECT_EQ(stats().rendered, 5u);
    EXPECT_EQ(stats().misses, 5u);

    // A wide text makes room by dropping as many of the oldest as it needs.
    draw(*r, {"甲乙"});
    EXPECT_EQ(stats().rendered, 6u);
    EXPECT_LE(stats().bytes, stats().capacity);
    EXPECT_LE(stats().entries, 2u);
    draw(*r, {"乙"});
    EXPECT_EQ(stats().hits, 5u) << "the newest text before the wide one was dropped";

    // One text larger than the whole cache is still drawn, and alone.
    auto tiny = renderer(one / 2);
    draw(*tiny, {"甲", "乙"});
    EXPECT_EQ(tiny->textCacheStats().rendered, 2u);
    EXPECT_EQ(tiny->textCacheStats().entries, 1u);
}

TEST_F(TextCacheTest, AMeasureKeptForATextIsNotHandedToAnotherSizeOrText)
{
    auto r = renderer(1 << 20);
    TextStyle small, large = small;
    large.size = small.size * 2;
    const Size first = r->measureText("甲乙丙", small);
    ASSERT_GT(first.width, 0);
    EXPECT_GT(r->measureText("甲乙丙", large).width, first.width * 1.5f);
    EXPECT_GT(r->measureText("甲乙丙丁", small).width, first.width);
    EXPECT_EQ(r->measureText("甲乙丙", small).width, first.width);
    EXPECT_EQ(r->measureText("甲乙丙", small).height, first.height);
    // Far past the bound, a text measured again measures the same.
    for (int i = 0; i < 5000; ++i) r->measureText(std::to_string(i), small);
    EXPECT_EQ(r->measureText("甲乙丙", small).width, first.width);
    // More sizes in turn than fonts are kept open: each closed and opened again measures alike.
    std::vector<float> widths;
    for (int round = 0; round < 2; ++round)
        for (int px = 10; px <= 40; px += 3) {
            TextStyle sized = small;
            sized.size = float(px);
            const float w = r->measureText("甲乙丙" + std::to_string(round), sized).width;
            if (round == 0) {
                EXPECT_TRUE(widths.empty() || w > widths.back()) << px;
                widths.push_back(w);
            } else {
                EXPECT_EQ(w, widths[size_t(px - 10) / 3]) << px;
            }
        }
}

TEST_F(TextCacheTest, ATextDrawnAgainInAnotherLookOrFontIsRenderedAnew)
{
    auto r = renderer(1 << 20);
    auto drawIn = [&](const TextStyle& style) {
        r->beginFrame({0, 0, 0, 255});
        r->drawText(AffineTransform(), Rect(0, 0, 200, 40), "甲乙", style);
        r->endFrame();
        return r->textCacheStats().rendered;
    };
    const TextStyle plain;
    ASSERT_EQ(drawIn(plain), 1u);
    TextStyle faded = plain;
    faded.color.a = 90;
    EXPECT_EQ(drawIn(faded), 1u) << "alpha is applied when drawing";
    TextStyle red = plain, outlined = plain, larger = plain;
    red.color.g = 0;
    outlined.outlineSize = 2;
    larger.size = plain.size + 4;
    size_t rendered = 1;
    for (const TextStyle* s : {&red, &outlined, &larger}) {
        EXPECT_EQ(drawIn(*s), ++rendered);
        EXPECT_EQ(drawIn(*s), rendered) << "drawn again alike";
    }
    EXPECT_EQ(drawIn(plain), rendered);
    // The name comes to stand for another file: what was drawn with the old one is not handed out.
    const FontFile now = FontRegistry::getInstance().lookup(plain.font);
    FontFile other = now;
    other.bold = !now.bold;
    FontRegistry::getInstance().registerFont(plain.font, other);
    EXPECT_EQ(drawIn(plain), ++rendered);
    FontRegistry::getInstance().registerFont(plain.font, now);
}

class SdlTextFrames : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlRendererOptions options;
        options.mode = SdlRendererOptions::Mode::Offscreen;
        auto r = SdlRenderer::create(options);
        ASSERT_NE(r, nullptr);
        sdl_ = r.get();
        Director::getInstance()->setRenderer(std::move(r));
    }
    SdlRenderer* sdl_ = nullptr;
};

TEST_F(SdlTextFrames, AnUnchangedLabelIsRenderedOnceOverManyFrames)
{
    std::vector<ui::Text*> labels;
    for (int i = 0; i < 300; ++i) {
        auto t = ui::Text::create("行 " + std::to_string(i), "fonts/msyh.ttf", 10);
        t->setPosition(20.f + static_cast<float>(i % 10) * 30, 10.f + static_cast<float>(i / 10) * 7);
        scene()->addChild(t.get());
        labels.push_back(t.get());
    }
    advanceFrames(1);
    const TextCacheStats first = sdl_->textCacheStats();
    EXPECT_EQ(first.rendered, 300u);
    // A still screen draws nothing; these frames are asked for.
    for (int i = 0; i < 5; ++i) {
        Director::markDirty();
        advanceFrames(1);
    }
    EXPECT_EQ(sdl_->textCacheStats().rendered, 300u);
    EXPECT_EQ(sdl_->textCacheStats().hits, first.hits + 5 * 300);

    labels[7]->setString("新的一行");
    advanceFrames(3);
    EXPECT_EQ(sdl_->textCacheStats().rendered, 301u);
}

} // namespace
