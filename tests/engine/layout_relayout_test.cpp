// Relayout rules: stretch, margins and percent positions against the parent's size.
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "layout_fixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks how relayout() turns a node's rule into a position and a size measured against its
// parent. A table runs one parent and child pair per row, a three-level tree shows that sizes
// settle from the top down, and a loaded layout is resized and laid out again. The parent's size
// is set before relayout() runs, because the expected numbers derive from it.
struct Case {
    const char* what;
    RelayoutRule rule;
    Vec2 anchor, scale;
    Rect expected; // position, then content size
};

TEST(Relayout, RulesPlaceAndSizeAChildInAParentOf400x300)
{
    // Starts from a default rule, so a row sets just the fields it is about and the others stay
    // unset.
    auto rule = [](auto fill) {
        RelayoutRule r;
        fill(r);
        return r;
    };
    // Margins run from the parent's edges to the child's scaled box, with y growing upwards. With
    // a centred anchor and a right margin of 10, x is 400 - 10 - 25 = 365, and a bottom margin of
    // 5 gives y = 5 + 10 = 15. At scale 2 the box is 40 high, so top 0 puts y at 300 - 40 = 260.
    // At scale -1 the box lies left of its position, so x must be 50 to bring its low edge to 0.
    const Case cases[] = {
        {"no rule moves nothing", {}, {0, 0}, {1, 1}, {7, 9, 50, 20}},
        {"stretch both",
         rule([](auto& r) { r.stretchWidth = r.stretchHeight = true; }),
         {0, 0},
         {1, 1},
         {7, 9, 400, 300}},
        {"stretch between margins",
         rule([](auto& r) { r.stretchWidth = true, r.left = 10.f, r.right = 30.f; }),
         {0, 0},
         {1, 1},
         {10, 9, 360, 20}},
        {"stretch never below zero",
         rule([](auto& r) { r.stretchHeight = true, r.top = 200.f, r.bottom = 200.f; }),
         {0, 0},
         {1, 1},
         {7, 200, 50, 0}},
        {"right and top edges",
         rule([](auto& r) { r.right = 10.f, r.top = 10.f; }),
         {1, 1},
         {1, 1},
         {390, 290, 50, 20}},
        {"edges with a centred anchor",
         rule([](auto& r) { r.right = 10.f, r.bottom = 5.f; }),
         {0.5f, 0.5f},
         {1, 1},
         {365, 15, 50, 20}},
        {"edges of a scaled box",
         rule([](auto& r) { r.left = 0.f, r.top = 0.f; }),
         {0, 0},
         {2, 2},
         {0, 260, 50, 20}},
        {"a flipped box extends the other way",
         rule([](auto& r) { r.left = 0.f; }),
         {0, 0},
         {-1, 1},
         {50, 9, 50, 20}},
        {"percent position",
         rule([](auto& r) { r.percentX = 0.5f, r.percentY = 0.25f; }),
         {0.5f, 0.5f},
         {1, 1},
         {200, 75, 50, 20}},
        {"a margin wins over a percent",
         rule([](auto& r) { r.left = 4.f, r.percentX = 0.5f; }),
         {0, 0},
         {1, 1},
         {4, 9, 50, 20}},
        {"the low edge wins over the high one",
         rule([](auto& r) { r.left = 4.f, r.right = 4.f; }),
         {0, 0},
         {1, 1},
         {4, 9, 50, 20}},
    };
    for (const Case& c : cases) {
        auto parent = Node::create();
        parent->setContentSize({400, 300});
        auto child = Node::create();
        child->setContentSize({50, 20});
        child->setPosition(7, 9);
        child->setAnchorPoint(c.anchor);
        child->setScale(c.scale.x, c.scale.y);
        setRelayoutRule(child, c.rule);
        parent->addChild(child.get());
        relayout(parent);
        EXPECT_EQ(child->getPosition(), c.expected.origin) << c.what;
        // The content size is the unscaled one: the row at scale 2 still expects 50 x 20.
        EXPECT_EQ(child->getContentSize(), c.expected.size) << c.what;
    }
}

TEST(Relayout, TheNodeItselfKeepsItsSizeAndChildrenFollowTopDown)
{
    auto root = Node::create();
    auto panel = Node::create();
    auto corner = Node::create();
    RelayoutRule stretch;
    stretch.stretchWidth = stretch.stretchHeight = true;
    RelayoutRule topRight;
    topRight.right = 0.f;
    topRight.top = 0.f;
    setRelayoutRule(root, stretch); // not applied: the root is the node laid out
    setRelayoutRule(panel, stretch);
    setRelayoutRule(corner, topRight);
    corner->setContentSize({10, 10});
    root->addChild(panel.get());
    panel->addChild(corner.get());

    root->setContentSize({1136, 640});
    relayout(root);
    EXPECT_EQ(root->getContentSize(), Size(1136, 640));
    EXPECT_EQ(panel->getContentSize(), Size(1136, 640));
    // 1136 - 10 and 640 - 10: right only if the panel took its new size before its own child was
    // placed.
    EXPECT_EQ(corner->getPosition(), Vec2(1126, 630));

    // An empty rule removes the rule.
    setRelayoutRule(corner, {});
    EXPECT_EQ(getRelayoutRule(corner), nullptr);
    applyRelayoutRule(nullptr);
    relayout(nullptr);
}

// GoogleTest wants one fixture class per suite, so tests on loaded layouts can't share the plain
// Relayout suite.
class RelayoutLayouts : public layouttest::LayoutTest {};

TEST_F(RelayoutLayouts, ALayoutSizedToTheScreenIsLaidOutAgain)
{
    auto root = LayoutLoader::createNode("fixture/Panel.csb");
    ASSERT_TRUE(root);
    // Loading keeps the file's own positions.
    EXPECT_EQ(seekChild(root, "btn_close")->getPosition(), Vec2(950, 630));

    root->setContentSize({1136, 768});
    relayout(root);
    EXPECT_EQ(seekChild(root, "Panel_Root")->getContentSize(), Size(1136, 768));
    // Still 10 short of the right and top edges, now at 1136 and 768.
    EXPECT_EQ(seekChild(root, "btn_close")->getPosition(), Vec2(1126, 758));
    // Half of the new width and a quarter of the new height.
    EXPECT_EQ(seekChild(root, "Text_1")->getPosition(), Vec2(568, 192));
    EXPECT_EQ(seekChild(root, "icon_bg")->getPosition(), Vec2(100, 100));
}

} // namespace
