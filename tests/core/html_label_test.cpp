/*
 * Checks a label that turns marked-up text into placed runs, draws them and reacts to taps on
 * links. The fixture gives the director a renderer that records draw calls, and listens for the
 * message posted when a link is followed. A test makes a label, puts it on the scene if it needs
 * touches, and then compares the layout, the recorded calls or the posted link data. The renderer
 * has to be in place before a label is made, because emoji pictures are prepared at that moment.
 * Fixed character widths make the expected sizes exact.
 */
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/ui/ClickLinkNodeMsg.h"
#include "core/ui/HTMLLabel.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "support/TestApp.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using tolv::HTMLLabel;

// Keeps what was drawn; measures like the headless backend (ASCII half an em, the
// rest a full em, lines 1.25 em high).
class RecordingRenderer : public engine::HeadlessRenderer {
public:
    struct Text {
        std::string text;
        engine::TextStyle style;
        engine::Rect box;
    };
    // The transform is ignored, so recorded boxes are in the label's own coordinates and can be
    // compared with each other directly.
    void drawText(const engine::AffineTransform&, const engine::Rect& box, const std::string& s,
                  const engine::TextStyle& style) override
    {
        texts.push_back({s, style, box});
    }
    void drawImage(const engine::AffineTransform&, const engine::Rect&, const engine::ImageRef& image,
                   const Color4B&, bool) override
    {
        images.push_back(image.label);
    }
    void drawLine(const engine::AffineTransform&, const Vec2&, const Vec2&, float, const Color4B&) override
    {
        ++lines;
    }
    void prepareImage(const engine::ImageRef& image, bool) override { prepared.push_back(image.label); }

    std::vector<Text> texts;
    std::vector<std::string> images;
    std::vector<std::string> prepared;
    int lines = 0;
};

class HtmlLabelTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        tolv::MsgCenter::resetInstance();
        tolv::LocalDataManager::destroyInstance();
        auto r = std::make_unique<RecordingRenderer>();
        // The plain pointer is taken before ownership moves to the director, and stays usable as
        // long as the director keeps this renderer.
        renderer = r.get();
        engine::Director::getInstance()->setRenderer(std::move(r));
        // Added after the message centre was reset, or the listener would be lost. A message
        // without the expected payload is recorded as a marker text, so it fails the comparison
        // instead of being dropped.
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            tolv::CoreLocalMsg::LM_CLICK_LINK_NODE, watcher.get(), [this](int, tolv::MsgObject* msg) {
                auto* click = tolv::msgCast<tolv::LM_ClickLinkNode>(msg);
                posted.push_back(click ? click->getextData() : "<no payload>");
            });
    }
    void TearDown() override
    {
        tolv::MsgCenter::resetInstance();
        tolv::LocalDataManager::destroyInstance();
        TestApp::TearDown();
    }

    // A label on the stage with its top-left corner at (100, 400).
    engine::RefPtr<HTMLLabel> placed(const std::string& markup, Size size = {})
    {
        // The label's anchor is (0, 1), so the position set here is its top-left corner. The scene
        // holds a second reference beside the one returned.
        auto label = HTMLLabel::create(markup, size, 20);
        label->setPosition(100, 400);
        scene()->addChild(label.get());
        return label;
    }
    // The world centre of the n-th placed run.
    Vec2 centreOfRun(const HTMLLabel& label, size_t n)
    {
        // boxOf gives the run's box in the label's coordinates, which convertToWorldSpace turns
        // into a point to tap. An index past the last run makes at() throw.
        const engine::Rect box = label.boxOf(label.getTextLayout().runs.at(n));
        return label.convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    // Visits the label directly, so the recorder sees this label's drawing and nothing else from
    // the scene.
    void draw(HTMLLabel& label) { label.visit(*renderer, engine::AffineTransform::identity(), 1); }

    RecordingRenderer* renderer = nullptr;
    engine::RefPtr<engine::Node> watcher = engine::Node::create();
    std::vector<std::string> posted;
};

TEST_F(HtmlLabelTest, GrowsToFitItsText)
{
    auto label = HTMLLabel::create("hello", Size(0, 0), 20);
    // Five ASCII letters of half an em at size 20 are 5 * 10 = 50 wide, and one line is 20 * 1.25
    // = 25 high.
    EXPECT_EQ(label->getContentSize(), Size(50, 25));
    EXPECT_EQ(label->getRealContentSize(), Size(50, 25));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 1));

    EXPECT_EQ(HTMLLabel::create("", Size(0, 0), 20)->getContentSize(), Size(0, 0));
}

TEST_F(HtmlLabelTest, WrapsAtTheWidthAndKeepsAtLeastTheHeight)
{
    const std::string text = "一二三四五六七八九十"; // ten characters of 20
    // The text is 200 wide in one line. A width of 100 takes five characters per line and gives
    // two lines, 50 takes two and gives five, and 0 means no wrapping.
    auto wide = HTMLLabel::create(text, Size(100, 0), 20);
    EXPECT_EQ(wide->getLineCount(), 2);
    EXPECT_EQ(wide->getContentSize(), Size(100, 50));
    EXPECT_EQ(HTMLLabel::create(text, Size(50, 0), 20)->getLineCount(), 5);
    EXPECT_EQ(HTMLLabel::create(text, Size(0, 0), 20)->getLineCount(), 1);

    // Taller than its text: the label keeps the height and the text its top.
    auto tall = HTMLLabel::create(text, Size(100, 200), 20);
    EXPECT_EQ(tall->getContentSize(), Size(100, 200));
    EXPECT_EQ(tall->getRealContentSize(), Size(100, 50));
    // Node coordinates grow upwards, so a run at the top of a label 200 high ends at y = 200.
    EXPECT_EQ(tall->boxOf(tall->getTextLayout().runs.at(0)).getMaxY(), 200);
}

TEST_F(HtmlLabelTest, DefaultColourComesFromTheColourTable)
{
    std::filesystem::create_directories(writableDir() / "data");
    // Id 0 is the colour used when a label names none.
    std::ofstream(writableDir() / "data/colors.json")
        << R"({"colors": [{"id": 0, "rgb": "102030"}, {"id": 5, "rgb": "405060"}, {"id": 28, "rgb": "1DE0F7"}]})";
    tolv::LocalDataManager::getInstance()->loadTables(writableDir().string());

    struct Row {
        engine::RefPtr<HTMLLabel> label;
        Color4B expected;
    };
    // In the third row the last 5 is the line spacing, not a colour id, so the label still takes
    // the colour of id 0. An id missing from the table gives white.
    const Row rows[] = {
        {HTMLLabel::create("x", Size(), 20), {0x10, 0x20, 0x30, 255}},
        {HTMLLabel::create("x", Size(), 20, 5), {0x40, 0x50, 0x60, 255}},
        {HTMLLabel::create("x", Size(), 20, HTMLLabel::kNoColorId, 5), {0x10, 0x20, 0x30, 255}},
        {HTMLLabel::create("x", Size(), 20, 77), {255, 255, 255, 255}}, // not in the table
        {HTMLLabel::create("x", Size(), 20, engine::Color3B(1, 2, 3)), {1, 2, 3, 255}},
    };
    for (const auto& row : rows) EXPECT_EQ(row.label->getTextLayout().runs.at(0).color, row.expected);

    // The text after the closing tag must return to the default colour.
    auto named = HTMLLabel::create("<font color='28'>名字</font>想加你为好友", Size(), 18);
    EXPECT_EQ(named->getTextLayout().runs.at(0).color, Color4B(0x1D, 0xE0, 0xF7, 255));
    EXPECT_EQ(named->getTextLayout().runs.at(1).color, Color4B(0x10, 0x20, 0x30, 255));
}

TEST_F(HtmlLabelTest, LineSpacingAddsBetweenLines)
{
    // Three lines have two gaps between them, so the height is 75 + 10 = 85; no spacing is added
    // after the last line.
    EXPECT_EQ(HTMLLabel::create("a</br>b</br>c", Size(), 20, 0, 5)->getContentSize().height, 3 * 25 + 2 * 5);
}

TEST_F(HtmlLabelTest, TreeDumpShowsThePlainText)
{
    placed("<font color='0xFFFF0000'>当前</font> Sword");
    EXPECT_NE(dumpTree().find("HTMLLabel \"当前 Sword\""), std::string::npos) << dumpTree();
}

TEST_F(HtmlLabelTest, DrawsEachRunInItsStyle)
{
    // The markup gives one run of each kind: plain text, styled text, a link and an emoji. Three
    // of them are text, and the emoji goes through drawImage.
    auto label = placed("a<font size='30' color='0x80FF0000'>b</font><a href='x'>c</a><emoji name='#012'/>");
    label->setOpacity(127);
    draw(*label);
    ASSERT_EQ(renderer->texts.size(), 3u);
    EXPECT_EQ(renderer->texts[0].text, "a");
    EXPECT_EQ(renderer->texts[0].style.font, "fonts/msyh.ttf");
    EXPECT_EQ(renderer->texts[0].style.size, 20);
    EXPECT_EQ(renderer->texts[1].style.size, 30);
    // The markup colour has its alpha first: 0x80 is 128, and 128 * 127 / 255 = 63.75, which is
    // kept as 64.
    EXPECT_EQ(renderer->texts[1].style.color, Color4B(255, 0, 0, 64)); // its alpha times the label's opacity
    EXPECT_EQ(renderer->lines, 1);                                     // the link's underline
    EXPECT_EQ(renderer->images, std::vector<std::string>{"emoji_#012.png"});
    // Runs stand on one bottom line.
    EXPECT_EQ(renderer->texts[0].box.getMinY(), renderer->texts[1].box.getMinY());
}

// An emoji's picture is decoded as the label is made, not in the frame that first shows it.
TEST_F(HtmlLabelTest, EmojiPicturesArePreparedWhenTheLabelIsMade)
{
    // Just one of the two emoji gets a sprite frame, so the test also shows that a name without a
    // frame is skipped when pictures are prepared.
    auto* frames = engine::ui::SpriteFrameCache::getInstance();
    frames->addSpriteFrame(
        engine::ui::SpriteFrame::create("emoji_#003.png", "emoji.png", engine::Rect(0, 0, 24, 24)).get(),
        "emoji_#003.png");
    auto label = placed("<emoji name='#003'/> and <emoji name='#012'/>");
    EXPECT_EQ(renderer->prepared, std::vector<std::string>{"emoji_#003.png"}); // #012 has no frame
    EXPECT_TRUE(renderer->images.empty());
    // The frame cache is shared and the fixture's own teardown does not clear it, so the frame is
    // taken out here to keep it from other tests.
    frames->removeSpriteFrameByName("emoji_#003.png");
}

TEST_F(HtmlLabelTest, TappingALinkCallsBackAndPosts)
{
    auto label = placed("go <a href='npc:3'>there</a>");
    std::vector<std::string> called;
    label->setLinkCallback([&](HTMLLabel* l, const std::string& data) {
        EXPECT_EQ(l, label.get());
        called.push_back(data);
    });
    int below = 0;
    auto underneath = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and then claims it. The counter shows which touches the label let through
    // to listeners behind it.
    underneath->onTouchBegan = [&](engine::Touch&) { return ++below, true; };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(underneath.get(),
                                                                                            1);

    // Run 0 is the text "go " and run 1 is the link. One tap must reach both the callback and the
    // message listener.
    tapAt(centreOfRun(*label, 1));
    EXPECT_EQ(called, std::vector<std::string>{"npc:3"});
    EXPECT_EQ(posted, std::vector<std::string>{"npc:3"});
    EXPECT_EQ(below, 0) << "a touch on a link stays with the label";

    tapAt(centreOfRun(*label, 0)); // plain text: not the label's
    EXPECT_EQ(called.size(), 1u);
    EXPECT_EQ(below, 1);

    // A touch that leaves the link before it ends follows nothing.
    auto& ev = engine::Director::getInstance()->getEventDispatcher();
    // The touch begins on the link and ends far outside it, so the number of calls stays at one.
    ev.dispatchTouch(engine::TouchPhase::Began, 0, centreOfRun(*label, 1));
    ev.dispatchTouch(engine::TouchPhase::Ended, 0, {900, 50});
    EXPECT_EQ(called.size(), 1u);

    // A hidden label must not react, even though its link is still at the same place.
    label->setVisible(false);
    tapAt(centreOfRun(*label, 1));
    EXPECT_EQ(called.size(), 1u);
}

TEST_F(HtmlLabelTest, ClickLinkNodeActsAsATap)
{
    auto label = HTMLLabel::create("<a href='task:1'>去找</a>和<a>他</a>", Size(), 20);
    EXPECT_EQ(label->getLinkCount(), 2u);
    // Without an index the first link is followed. The second has no href and posts an empty text,
    // and index 2 is past the last link and gives false. The label is not on the scene, so this
    // needs no touch.
    EXPECT_TRUE(label->clickLinkNode());
    EXPECT_TRUE(label->clickLinkNode(1));
    EXPECT_FALSE(label->clickLinkNode(2));
    EXPECT_EQ(posted, (std::vector<std::string>{"task:1", ""}));

    EXPECT_FALSE(HTMLLabel::create("no links", Size(), 20)->clickLinkNode());
    // The failed click must not have posted anything either.
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(HtmlLabelTest, LinkCallbackMayRemoveTheLabel)
{
    auto label = placed("<a href='close'>bye</a>");
    label->setLinkCallback([](HTMLLabel* l, const std::string&) { l->removeFromParent(); });
    // Worked out while the test still has its reference, since the label cannot be reached through
    // the variable after the reset.
    const Vec2 at = centreOfRun(*label, 0);
    label.reset(); // the scene holds the only reference
    // The callback removes the label from the scene and with it the last reference outside the tap
    // handling. The link data must still be posted afterwards, so it cannot depend on the label
    // staying in the scene.
    tapAt(at);
    EXPECT_EQ(posted, std::vector<std::string>{"close"});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(HtmlLabelTest, LinksStillWorkAfterMovingToAnotherParent)
{
    auto label = placed("<a href='x'>link</a>");
    label->removeFromParent(); // with cleanup, which drops the listener
    auto panel = engine::Node::create();
    scene()->addChild(panel.get());
    // Entering the scene again has to register the touch listener anew, or the tap below would
    // find nothing.
    panel->addChild(label.get());
    tapAt(centreOfRun(*label, 0));
    EXPECT_EQ(posted, std::vector<std::string>{"x"});
}

TEST_F(HtmlLabelTest, CloneKeepsTextAndLayout)
{
    auto label = HTMLLabel::create("<font size='30'>a</font>b</br><a href='q'>c</a>", Size(200, 0), 20);
    // clone() returns a more general type, so the result is cast and checked before use.
    auto copy = engine::refCast<HTMLLabel>(label->clone());
    ASSERT_TRUE(copy);
    // Plain text drops the tags and turns a line break into a newline.
    EXPECT_EQ(copy->getPlainText(), "ab\nc");
    EXPECT_EQ(copy->getContentSize(), label->getContentSize());
    EXPECT_EQ(copy->getTextLayout().runs.size(), label->getTextLayout().runs.size());
    // The copy must carry the link's data as well as its looks.
    EXPECT_TRUE(copy->clickLinkNode());
    EXPECT_EQ(posted, std::vector<std::string>{"q"});
}

// Markup soup from a fixed seed: every label builds, and no run crosses the wrap width
// (no single character or emoji here is wider than the narrowest width).
TEST_F(HtmlLabelTest, BadMarkupNeverBreaksTheLayout)
{
    // Whole tags are mixed with cut-off ones, lone brackets and quotes, an entity, and a byte that
    // is not valid UTF-8, so that they join into broken markup.
    const char* tokens[] = {"<font color='0xFFFF0000'>",
                            "</font>",
                            "<a href='x'>",
                            "</a>",
                            "</br>",
                            "<emoji name='#001'/>",
                            "<",
                            ">",
                            "&lt;",
                            "&",
                            "一",
                            "word ",
                            "\xFF",
                            "\n",
                            "<font size='",
                            "'>",
                            " ",
                            "<font size='30'>",
                            "<emoji",
                            "=\"",
                            "</"};
    uint32_t seed = 12345;
    // The generator is written out so that every platform gets the same sequence and a failure can
    // be repeated. Unsigned overflow wraps by definition, and the upper bits are used because the
    // low bits of such a generator repeat quickly.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % std::size(tokens); };
    for (int n = 0; n < 300; ++n) {
        std::string markup;
        for (int t = 0; t < 30; ++t) markup += tokens[next()];
        // Each markup is laid out without wrapping and at two widths. With width 0 there is no
        // edge to check, so building the label is the whole test.
        for (float wrap : {0.f, 40.f, 100.f}) {
            auto label = HTMLLabel::create(markup, Size(wrap, 0), 20);
            ASSERT_TRUE(label);
            if (wrap == 0) continue;
            // The small allowance covers float rounding when widths are added up; the markup and
            // width are printed so that a failing case can be rebuilt.
            for (const auto& run : label->getTextLayout().runs)
                ASSERT_LE(run.box.getMaxX(), wrap + 0.01f) << markup << " at " << wrap;
        }
    }
}

} // namespace
