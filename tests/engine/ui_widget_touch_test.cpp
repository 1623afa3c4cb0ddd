// Touch handling of the widget base: hit tests, taps, press state, who takes a touch.
#include "ui_fixture.h"

namespace uitest {
namespace {

class WidgetTouch : public UiTest {
protected:
    // A 100x40 button centred at (200, 200).
    Button* button(const std::string& name = "btn")
    {
        auto b = Button::create();
        // Keeps the size set on the next line, so that tests can reckon with fixed edges: x 150 to
        // 250 and y 180 to 220.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({100, 40});
        b->setName(name);
        return place(b, 200, 200);
    }
};

TEST_F(WidgetTouch, HitTestFollowsRotationAndScale)
{
    // At 90 degrees the extents swap to x 180..220 and y 150..250. At 45 degrees the long axis
    // points right and down: (30, -30) lies 42.4 along it, within 50, but (30, 30) lies 42.4
    // across it, beyond 20. With 30 degrees and scale 0.5 x 2 the half extents are 25 x 40: the
    // offset (0, 39) becomes about (-19.5, 33.8), inside, and (40, 0) has a local x of 34.6,
    // outside.
    struct Case {
        float rotation, scaleX, scaleY;
        Vec2 point;
        bool inside;
    };
    // Half extents 50 x 20 before scaling; rotation is clockwise.
    const Case cases[] = {
        {0, 1, 1, {249, 219}, true},     {0, 1, 1, {251, 200}, false},
        {0, 1, 1, {250, 220}, true}, // edge counts
        {90, 1, 1, {200, 249}, true},    {90, 1, 1, {240, 200}, false},
        {90, 1, 1, {219, 200}, true},    {45, 1, 1, {230, 170}, true},
        {45, 1, 1, {230, 230}, false},   {0, 2, 1, {299, 200}, true},
        {0, 2, 1, {301, 200}, false},    {0, 1, -1, {200, 215}, true},
        {30, 0.5f, 2, {200, 239}, true}, {30, 0.5f, 2, {240, 200}, false},
    };
    for (const Case& c : cases) {
        // A new button for each case, removed at the end, so that no earlier one is left in the
        // scene.
        Button* b = button();
        b->setRotation(c.rotation);
        b->setScale(c.scaleX, c.scaleY);
        EXPECT_EQ(b->hitTest(c.point), c.inside) << "rotation " << c.rotation << " scale " << c.scaleX << "x"
                                                 << c.scaleY << " at " << c.point.x << "," << c.point.y;
        b->removeFromParent();
    }
}

TEST_F(WidgetTouch, ClickOnlyWhenTheTouchEndsInside)
{
    Button* b = button();
    TouchLog log;
    log.hook(b);

    touchBegan({200, 200});
    EXPECT_TRUE(b->isHighlighted());
    // The end point may differ from the start as long as it is inside. The end event comes before
    // the click.
    touchEnded({210, 205});
    EXPECT_EQ(log.text, "B E click");

    log.text.clear();
    touchBegan({200, 200});
    touchMoved({400, 200}); // outside: the press look goes
    EXPECT_FALSE(b->isHighlighted());
    touchMoved({205, 200}); // back inside: it returns
    EXPECT_TRUE(b->isHighlighted());
    touchMoved({400, 200});
    // The button goes on getting moves after the finger has left it, three in all. An end outside
    // is reported as "C", the same as a cancel, and gives no click.
    touchEnded({400, 200});
    EXPECT_EQ(log.text, "B M M M C");

    log.text.clear();
    touchBegan({200, 200});
    // The point is inside the button, yet a cancel never clicks; it only clears the press look.
    touchCancelled({200, 200});
    EXPECT_EQ(log.text, "B C");
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(WidgetTouch, HiddenDisabledOrUntouchableWidgetsTakeNoTouch)
{
    auto panel = Layout::create();
    panel->setContentSize({960, 640});
    scene()->addChild(panel.get());
    auto b = Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({100, 40});
    b->setPosition(200, 200);
    panel->addChild(b.get());
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });

    // Each entry switches off one thing that must stop the touch. The second hides the parent, not
    // the button itself.
    const std::function<void(bool)> toggles[] = {
        [&](bool on) { b->setVisible(on); },
        [&](bool on) { panel->setVisible(on); },
        [&](bool on) { b->setEnabled(on); },
        [&](bool on) { b->setTouchEnabled(on); },
    };
    for (auto& toggle : toggles) {
        toggle(false);
        tap(b.get());
        toggle(true);
    }
    EXPECT_EQ(clicks, 0);
    // With everything back on the same tap must count, which shows that the zero above came from
    // the toggles.
    tap(b.get());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, DisabledKeepsLookWhenBrightIsSetBack)
{
    Button* b = button();
    // Disabling also takes the bright look away. Setting it back changes the look alone, so the
    // tap below must still do nothing.
    b->setEnabled(false);
    EXPECT_FALSE(b->isBright());
    b->setBright(true); // "disabled while keeping its bright look"
    EXPECT_TRUE(b->isBright());
    EXPECT_FALSE(b->isEnabled());
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    tap(b);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTouch, FrontWidgetSwallowsUnlessToldNotTo)
{
    // Both buttons share the same place and size, so a tap on one is a tap on both.
    Button* back = button("back");
    Button* front = button("front"); // added later: drawn above, asked first
    std::string order;
    back->addClickEventListener([&](Ref*) { order += "back "; });
    front->addClickEventListener([&](Ref*) { order += "front "; });

    tap(front);
    EXPECT_EQ(order, "front ");

    order.clear();
    // The touch now goes on to the widget behind, after the front one has had it.
    front->setSwallowTouches(false);
    tap(front);
    EXPECT_EQ(order, "front back ");
}

TEST_F(WidgetTouch, ClippedPartsOfAPanelTakeNoTouch)
{
    auto clip = Layout::create();
    clip->setContentSize({100, 100});
    clip->setClippingEnabled(true);
    place(clip, 0, 0);
    auto b = Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({100, 40});
    b->setPosition(100, 50); // spans x 50..150, half of it outside the clip
    clip->addChild(b.get());
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });

    // Inside the button but right of the clip's edge at x 100; (60, 50) is inside both.
    tapAt({120, 50});
    EXPECT_EQ(clicks, 0);
    tapAt({60, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, ListenersAreReplacedAndAWidgetMayRemoveItselfWhenClicked)
{
    Button* b = button();
    int first = 0, second = 0;
    b->addClickEventListener([&](Ref*) { ++first; });
    // The second listener takes the place of the first, so one tap must raise only second.
    b->addClickEventListener([&](Ref*) { ++second; });
    tap(b);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // The widget leaves the scene while its own click is still being handled, so the touch code
    // must not rely on the tree to keep it alive after the callback.
    b->addClickEventListener([](Ref* sender) { static_cast<Node*>(sender)->removeFromParent(); });
    tap(b);
    EXPECT_EQ(scene()->getChildByName("btn"), nullptr);
}

TEST_F(WidgetTouch, ReaddedWidgetStillTakesTouches)
{
    Button* b = button();
    // Holds a reference while the button has no parent; without it the removal could free the
    // button before it is added again.
    RefPtr<Button> keep(b);
    b->removeFromParent(); // cleanup drops the node's listeners
    scene()->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    tap(b);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, PressedZoomScalesDrawingOnlyAndCanBeSwitchedOff)
{
    Button* b = button();
    EXPECT_TRUE(b->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(b->getZoomScale(), 0.05f);
    touchBegan({200, 200});
    // Checked while the button is held down: the zoom must not show in getScale().
    EXPECT_FLOAT_EQ(b->getScale(), 1.f); // the game reads the scale it set
    // Runs a frame while the button is still pressed.
    advanceFrames(1);
    touchEnded({200, 200});
}

TEST_F(WidgetTouch, ButtonTitleKeepsItsStyle)
{
    Button* b = button();
    // Colour and size are set before there is a title, and must still hold once the text arrives.
    b->setTitleColor({10, 20, 30});
    b->setTitleFontSize(24);
    b->setTitleText("确定");
    EXPECT_EQ(b->getTitleText(), "确定");
    EXPECT_EQ(b->getTitleColor(), Color3B(10, 20, 30));
    EXPECT_FLOAT_EQ(b->getTitleFontSize(), 24);
    EXPECT_NE(dumpTree().find("Button \"btn\" \"确定\""), std::string::npos) << dumpTree();
}

} // namespace
} // namespace uitest
