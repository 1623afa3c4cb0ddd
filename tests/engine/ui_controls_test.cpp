// Sliders, loading bars, the web view's address hook and greying a subtree.
#include "ui_fixture.h"

#include <cmath>

namespace uitest {
namespace {

// Drives single controls through touches or direct calls and checks the value they end up with and
// the events they send. Out-of-range input must be clamped, a refused address must leave the web
// view unchanged, and greying must pass down a mixed tree of widgets and sprites.
class ControlsTest : public UiTest {};

TEST_F(ControlsTest, SliderFollowsTheFingerWithinItsRange)
{
    auto s = Slider::create("bar.png", "ball.png");
    s->ignoreContentAdaptWithSize(false);
    s->setContentSize({200, 20});
    s->setMaxPercent(99);
    place(s, 200, 100); // spans x 100..300
    std::vector<Slider::EventType> events;
    s->addEventListener([&](Ref*, Slider::EventType t) { events.push_back(t); });

    touchBegan({150, 100});
    // (150 - 100) / 200 is 0.25, and 0.25 * 99 = 24.75 rounds to 25.
    EXPECT_EQ(s->getPercent(), 25); // a quarter of 0..99, rounded
    touchMoved({400, 100});         // past the end: the maximum
    EXPECT_EQ(s->getPercent(), 99);
    touchEnded({400, 100});
    using E = Slider::EventType;
    // Touching down sends two events, since the ball also jumps to the finger. Lifting at the last
    // position changes no value, so only the ball-up event follows.
    EXPECT_EQ(events, (std::vector<E>{E::OnSlideBallDown, E::OnPercentageChanged, E::OnPercentageChanged,
                                      E::OnSlideBallUp}));
    s->setPercent(500);
    EXPECT_EQ(s->getPercent(), 99);
}

TEST_F(ControlsTest, LoadingBarPercentIsClamped)
{
    auto bar = LoadingBar::create("bar.png");
    // NaN compares false with every number, so a clamp made of plain comparisons can let it
    // through. It has to become 0.
    const std::pair<float, float> cases[] = {{50, 50}, {-5, 0}, {150, 100}, {NAN, 0}, {12.34f, 12.34f}};
    for (auto [in, out] : cases) {
        bar->setPercent(in);
        EXPECT_FLOAT_EQ(bar->getPercent(), out) << in;
    }
    // Reads the value left by the last case, 12.34, shown to one decimal place. Reordering the
    // table would break this.
    EXPECT_EQ(bar->describe(), "12.3%");
}

TEST_F(ControlsTest, WebViewHookMayRefuseAnAddressBeforeItLoads)
{
    auto web = WebView::create();
    web->setContentSize({960, 560});
    place(web, 480, 320);
    std::vector<std::string> seen, finished;
    web->setOnShouldStartLoading([&](WebView*, const std::string& url) {
        seen.push_back(url);
        return url.starts_with("https://pay.example/");
    });
    web->setOnDidFinishLoading([&](WebView*, const std::string& url) { finished.push_back(url); });

    EXPECT_FALSE(web->loadURL("http://evil.example/"));
    // The refused address is not stored.
    EXPECT_EQ(web->getURL(), "");
    EXPECT_TRUE(web->loadURL("https://pay.example/order?token=secret"));
    EXPECT_TRUE(finished.empty()); // loads on the next frame
    advanceFrames(1);
    EXPECT_EQ(finished, (std::vector<std::string>{"https://pay.example/order?token=secret"}));
    // The hook was asked once per loadURL call, and not again when the page loaded on the next
    // frame.
    EXPECT_EQ(seen.size(), 2u);
    // The tree dump never shows the query.
    const std::string dump = dumpTree();
    EXPECT_EQ(dump.find("secret"), std::string::npos) << dump;
    EXPECT_NE(dump.find("https://pay.example/order"), std::string::npos) << dump;

    web->removeFromParent();
    advanceFrames(1);
}

TEST_F(ControlsTest, GreyReachesWidgetsAndSpritesBelow)
{
    auto panel = Layout::create();
    auto img = ImageView::create("a.png");
    auto sprite = Sprite::create("b.png");
    auto text = Text::create("x", "fonts/msyh.ttf", 16);
    panel->addChild(img.get());
    // The sprite hangs below a widget, so greying has to carry on past the image and handle both
    // kinds of node.
    img->addChild(sprite.get());
    panel->addChild(text.get());
    setGrayInTree(panel.get(), true);
    EXPECT_TRUE(img->isGray());
    EXPECT_TRUE(sprite->isGray());
    setGrayInTree(panel.get(), false);
    EXPECT_FALSE(sprite->isGray());
}

} // namespace
} // namespace uitest
