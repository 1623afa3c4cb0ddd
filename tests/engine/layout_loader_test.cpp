// Loading layouts by the game's resource names: the name rule, lookups, widgets made
// from their fields, nested layouts, and what happens with missing or broken files.
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "layout_fixture.h"
#include "platform_temp_folder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using layouttest::LayoutTest;

TEST(LayoutNames, ResourceNamesMapToOneFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"csb/Login/LoginBG.csb", "layouts/Login/LoginBG.json"},
        {"Login/LoginBG.csb", "layouts/Login/LoginBG.json"},
        {"Activity/ActivityInfo", "layouts/Activity/ActivityInfo.json"},
        {"MessageBox1.csb", "layouts/MessageBox1.json"},
        {"csb/common/MessageBox.csb", "layouts/common/MessageBox.json"},
        {"common/FloatMenuPanel.json", "layouts/common/FloatMenuPanel.json"},
        // Only one leading prefix is dropped, and only as a leading folder.
        {"csb/csb/a.csb", "layouts/csb/a.json"},
        {"mycsb/a.csb", "layouts/mycsb/a.json"},
        {"", ""},
        {"csb/", ""},
        {".csb", ""},
    };
    for (auto [name, file] : cases) EXPECT_EQ(LayoutLoader::fileNameFor(name), file) << name;
}

TEST_F(LayoutTest, NamesWithAndWithoutPrefixFindTheSameFile)
{
    EXPECT_TRUE(LayoutLoader::exists("csb/fixture/Panel.csb"));
    EXPECT_TRUE(LayoutLoader::exists("fixture/Panel.csb"));
    EXPECT_TRUE(LayoutLoader::exists("fixture/Panel"));
    EXPECT_FALSE(LayoutLoader::exists("fixture/Nothing.csb"));
    EXPECT_FALSE(LayoutLoader::exists(""));
    EXPECT_FALSE(LayoutLoader::exists("../data/layouts/fixture/Panel.csb"));
}

TEST_F(LayoutTest, MissingLayoutGivesNothingAndLogsTheName)
{
    EXPECT_EQ(LayoutLoader::createNode("csb/Animation/weapon/0042.csb"), nullptr);
    EXPECT_TRUE(logged({"layout not found", "csb/Animation/weapon/0042.csb"})) << allLogs();
    EXPECT_EQ(LayoutLoader::createTimeline("csb/Animation/weapon/0042.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createNode(""), nullptr);
}

TEST_F(LayoutTest, BrokenFileGivesNothingAndLogsFileAndProblem)
{
    EXPECT_EQ(LayoutLoader::createNode("fixture/Broken.csb"), nullptr);
    EXPECT_TRUE(logged({"Broken.json", "root/btn_ok", "'size' must be"})) << allLogs();
    EXPECT_EQ(LayoutLoader::createTimeline("fixture/Broken.csb"), nullptr);

    logs_.clear();
    EXPECT_EQ(LayoutLoader::createNode("fixture/NotJson.csb"), nullptr);
    EXPECT_TRUE(logged({"NotJson.json", "not valid JSON"})) << allLogs();
}

TEST_F(LayoutTest, DirectChildAndAnywhereBelowAreDifferentLookups)
{
    auto root = LayoutLoader::createNode("csb/fixture/Panel.csb");
    ASSERT_TRUE(root);
    Node* panel = childOf(root, "Panel_Root");
    ASSERT_TRUE(panel);

    // "icon_bg" is a child of the panel, not of the root.
    EXPECT_EQ(findDirectChild(root, "icon_bg"), nullptr);
    EXPECT_EQ(childOf(panel, "icon_bg"), seekChild(root, "icon_bg"));
    // Two nodes are named "btn": the root's own child, and one deeper that comes first.
    Node* direct = childOf(root, "btn");
    Node* below = seekChild(root, "btn");
    ASSERT_TRUE(direct && below);
    EXPECT_NE(direct, below);
    EXPECT_EQ(direct->getTag(), 20);
    EXPECT_EQ(below->getTag(), 12);
    EXPECT_NE(seekChild<ui::Button>(root, "btn"), nullptr);
    EXPECT_TRUE(logs_.empty()) << allLogs();
}

TEST_F(LayoutTest, MissingChildGivesNothingAndLogsTheName)
{
    auto root = LayoutLoader::createNode("fixture/Panel.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(childOf(root, "img_hasNew_1"), nullptr);
    EXPECT_TRUE(logged({"img_hasNew_1", "PanelRoot"})) << allLogs();
    EXPECT_EQ(seekChild(root, "btn_missing"), nullptr);
    EXPECT_TRUE(logged({"btn_missing"})) << allLogs();
    // A node of another type is reported too.
    EXPECT_EQ(seekChild<ui::Text>(root, "btn_close"), nullptr);
    EXPECT_TRUE(logged({"btn_close", "Button"})) << allLogs();
    EXPECT_EQ(childOf(nullptr, "x"), nullptr);
}

TEST_F(LayoutTest, EditorTagsAndPropertiesSurviveLoadingAndCloning)
{
    auto root = LayoutLoader::createNode("fixture/Panel.csb");
    ASSERT_TRUE(root);
    auto* panel = seekChild<ui::Layout>(root, "Panel_Root");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(root->getChildByTag(7), panel);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 120);
    EXPECT_EQ(seekChild(root, "icon_bg")->getTag(), 11);
    EXPECT_EQ(seekChild(root, "icon_bg")->getPosition(), Vec2(100, 100));

    auto* close = seekChild<ui::Button>(root, "btn_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(close->getContentSize(), Size(60, 60));

    auto copy = panel->clone();
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(seekChild(copy, "btn")->getTag(), 12);
    ASSERT_TRUE(getRelayoutRule(copy));
    EXPECT_TRUE(getRelayoutRule(copy)->stretchWidth);
}

TEST_F(LayoutTest, WidgetsTakeTheirFields)
{
    auto root = LayoutLoader::createNode("fixture/Widgets.csb");
    ASSERT_TRUE(root) << allLogs();

    auto* title = seekChild<ui::Text>(root, "Text_title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "标题");
    EXPECT_EQ(title->getFontName(), "fonts/msyh-bolt.ttf");
    EXPECT_EQ(title->getFontSize(), 24);
    EXPECT_EQ(title->getTextColor(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(title->getTextHorizontalAlignment(), ui::TextHAlignment::Center);

    auto* atlas = seekChild<ui::TextAtlas>(root, "AtlasLabel_CombatScore");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getString(), "1234");
    EXPECT_EQ(atlas->getCharMapFile(), "ui/num.png");
    EXPECT_EQ(seekChild<ui::TextBMFont>(root, "bm")->getFntFile(), "fonts/num.fnt");

    auto* ok = seekChild<ui::Button>(root, "btn_ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getTitleText(), "确定");
    EXPECT_EQ(ok->getTitleFontName(), "fonts/msyh.ttf");
    EXPECT_EQ(ok->getTitleFontSize(), 18);
    EXPECT_EQ(ok->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_EQ(ok->getNormalTextureName(), "btn_n.png");
    EXPECT_TRUE(ok->isScale9Enabled());
    EXPECT_EQ(ok->getCapInsets(), Rect(10, 10, 100, 20));
    EXPECT_FALSE(ok->isPressedActionEnabled());
    EXPECT_FALSE(ok->isTouchEnabled());
    EXPECT_FALSE(ok->isSwallowTouches());

    auto* img = seekChild<ui::ImageView>(root, "img");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getTextureName(), "ui/none.png");
    EXPECT_EQ(img->getTextureResType(), ui::TextureResType::Local);
    EXPECT_EQ(img->getCapInsets(), Rect(15, 15, 60, 60));
    EXPECT_EQ(img->getContentSize(), Size(360, 120));

    EXPECT_TRUE(seekChild<ui::CheckBox>(root, "CheckBox_1")->isSelected());
    auto* slider = seekChild<ui::Slider>(root, "slider");
    EXPECT_EQ(slider->getMaxPercent(), 99);
    EXPECT_EQ(slider->getPercent(), 40);
    auto* bar = seekChild<ui::LoadingBar>(root, "bar");
    EXPECT_EQ(bar->getPercent(), 35);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::Right);
    auto* input = seekChild<ui::TextField>(root, "input");
    EXPECT_EQ(input->getPlaceHolder(), "请输入");
    EXPECT_TRUE(input->isMaxLengthEnabled());
    EXPECT_EQ(input->getMaxLength(), 12);
    EXPECT_TRUE(input->isPasswordEnabled());
    EXPECT_TRUE(seekChild<ui::Sprite>(root, "spr")->isFlippedX());
    auto* s9 = seekChild<ui::Scale9Sprite>(root, "s9");
    EXPECT_EQ(s9->getCapInsets(), Rect(10, 10, 93, 40));
    EXPECT_EQ(s9->getPreferredSize(), Size(180, 30));

    // Containers hold their children the way the game reaches them.
    auto* scroll = seekChild<ui::ScrollView>(root, "scroll");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 800));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isScrollBarEnabled());
    EXPECT_NE(childOf(scroll, "inside"), nullptr);
    auto* list = seekChild<ui::ListView>(root, "list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItem(0)->getName(), "row_a");
    EXPECT_EQ(list->getItem(1)->getName(), "row_b");
    EXPECT_EQ(list->getItemsMargin(), 10);
    auto* pages = seekChild<ui::PageView>(root, "monst_page");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPageCount(), 2u);
    auto* clip = seekChild<ui::Layout>(root, "clip");
    EXPECT_TRUE(clip->isClippingEnabled());
    EXPECT_TRUE(clip->isTouchEnabled());
    EXPECT_EQ(clip->getBackGroundColorType(), ui::Layout::BackGroundColorType::Gradient);
}

TEST_F(LayoutTest, NestedLayoutCarriesItsOwnTimeline)
{
    auto root = LayoutLoader::createNode("fixture/WithProject.csb");
    ASSERT_TRUE(root) << allLogs();
    scene()->addChild(root.get());

    // The nested root takes the ProjectNode's name, tag and place; its children come along.
    Node* project = childOf(root, "ProjectNode_1");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->getTag(), 3);
    EXPECT_EQ(project->getPosition(), Vec2(50, 60));
    Node* glow = childOf(project, "glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(getTimeline(root), nullptr);

    Timeline* nested = getTimeline(project);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested, getTimeline(project));
    EXPECT_EQ(nested->getTarget(), project);
    EXPECT_TRUE(nested->hasAnimation("animation0"));
    int ends = 0;
    nested->setLastFrameCallFunc([&] { ++ends; });
    ASSERT_TRUE(nested->play("animation0", false));

    // The outer layout's timeline moves the nested node at the same time.
    auto outer = LayoutLoader::createTimeline("fixture/WithProject.csb");
    ASSERT_TRUE(outer);
    outer->attach(root);
    outer->play("open", false);

    advanceFrames(5);
    EXPECT_EQ(glow->getOpacity(), 100);
    EXPECT_EQ(project->getPosition(), Vec2(55, 60));
    advanceFrames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(glow->getOpacity(), 200);

    // A missing nested layout leaves an empty node in its place, with a log line.
    Node* missing = childOf(root, "ProjectNode_2");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
    EXPECT_EQ(getTimeline(missing), nullptr);
    EXPECT_TRUE(logged({"NoSuchEffect.csb", "not found"})) << allLogs();
}

TEST_F(LayoutTest, ACloneOfANestedLayoutHasATimelineOfItsOwn)
{
    auto root = LayoutLoader::createNode("fixture/WithProject.csb");
    ASSERT_TRUE(root);
    Node* project = childOf(root, "ProjectNode_1");
    auto copy = project->clone();
    scene()->addChild(copy.get());
    Timeline* t = getTimeline(copy);
    ASSERT_TRUE(t);
    EXPECT_NE(t, getTimeline(project));
    t->play("animation0", false);
    advanceFrames(10);
    EXPECT_EQ(childOf(copy, "glow")->getOpacity(), 200);
    EXPECT_EQ(childOf(project, "glow")->getOpacity(), 0);
}

TEST_F(LayoutTest, ALayoutThatNestsItselfStopsWithALogLine)
{
    auto root = LayoutLoader::createNode("fixture/SelfNest.csb");
    ASSERT_TRUE(root);
    Node* again = childOf(root, "again");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getChildrenCount(), 0u);
    EXPECT_TRUE(logged({"SelfNest.csb", "nests itself"})) << allLogs();
}

TEST_F(LayoutTest, LayoutFromTextNamesItsLabelInProblems)
{
    EXPECT_EQ(LayoutLoader::createNodeFromString("[]", "inline-test"), nullptr);
    EXPECT_TRUE(logged({"inline-test", "must be an object"})) << allLogs();
    auto node = LayoutLoader::createNodeFromString(
        R"({"version": 1, "designSize": [10, 10], "root": {"type": "Node", "name": "n", "tag": 5}})",
        "inline");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName(), "n");
    EXPECT_EQ(node->getTag(), 5);
}

TEST_F(LayoutTest, EachOpeningBuildsItsOwnTreeAndAReplacedFileIsReadAgain)
{
    platform_test::TempFolder folder;
    engine::FileUtils::getInstance().setSearchPaths({folder.path()});
    auto layout = [](const std::string& name) {
        return R"({"version": 1, "designSize": [10, 10], "root": {"type": "Node", "name": ")" + name +
               R"(", "children": [{"type": "Node", "name": "child"}]}})";
    };
    folder.write("layouts/Cached.json", layout("first"));
    auto a = LayoutLoader::createNode("Cached");
    ASSERT_TRUE(a);
    a->setName("changed");
    a->removeAllChildren();
    auto b = LayoutLoader::createNode("Cached");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getName(), "first") << "an opening does not share the last one's nodes";
    EXPECT_EQ(b->getChildrenCount(), 1u);

    // A downloaded package writes the file anew under the same path.
    folder.write("layouts/Cached.json", layout("second one"));
    auto c = LayoutLoader::createNode("Cached");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getName(), "second one");
}

} // namespace
