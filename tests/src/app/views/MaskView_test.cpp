/*
 * Checks that the mask put on the main scene root stops taps from reaching the widgets under it,
 * and that shows and hides pair up one to one. The fixture places a click-counting button on
 * mainView. The tests then call the static show and hide functions and compare the click counter
 * and the number of masks before and after.
 */
#include "SharedWidgetsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "src/app/views/common/MaskView.h"

namespace widgetstest {
namespace {

class MaskViewTest : public SharedWidgetsTest {
protected:
    // A button on the main scene root below where the mask goes; counts its clicks.
    void SetUp() override
    {
        SharedWidgetsTest::SetUp();
        auto made = engine::ui::Button::create("none.png", "none.png", "", engine::ui::TextureResType::Plist);
        made->ignoreContentAdaptWithSize(false);
        made->setContentSize({100, 60});
        made->setPosition(480, 320);
        made->addClickEventListener([this](engine::Ref*) { ++clicks; });
        mainView->addChild(made.get());
        // The raw pointer outlives made because mainView's child list keeps the button.
        button = made.get();
    }

    int masks() const
    {
        int n = 0;
        // Each comparison adds 0 or 1, and only direct children of mainView are looked at.
        for (const auto& c : mainView->getChildren()) n += dynamic_cast<MaskView*>(c.get()) != nullptr;
        return n;
    }

    engine::ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(MaskViewTest, ADimMaskOverTheWholeScreenTakesEveryTouchUntilHidden)
{
    // Proves the button can be reached without a mask; otherwise an unchanged count further down
    // would show nothing.
    tap(button);
    ASSERT_EQ(clicks, 1);

    MaskView::showMaskView();
    auto* mask = dynamic_cast<MaskView*>(mainView->getChildByTag(ViewTag::MaskViewTag));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), ViewZOrder::MaskViewZOrder);
    auto* panel = mask->getChildByName<engine::ui::Layout>("Panel_Mask");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Director::getInstance()->getVisibleSize());
    EXPECT_EQ(panel->getBackGroundColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), MaskView::kOpacity);

    tap(button);
    tapAt({5, 5});
    EXPECT_EQ(clicks, 1) << "the mask takes the touch";

    MaskView::hideMaskView();
    EXPECT_EQ(masks(), 0);
    tap(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MaskViewTest, EachShowAddsAMaskAndEachHideTakesOneAway)
{
    MaskView::showMaskView();
    MaskView::showMaskView();
    EXPECT_EQ(masks(), 2);
    MaskView::hideMaskView();
    EXPECT_EQ(masks(), 1);
    tap(button);
    EXPECT_EQ(clicks, 0) << "the second mask still covers";
    MaskView::hideMaskView();
    MaskView::hideMaskView(); // none left: nothing happens
    EXPECT_EQ(masks(), 0);
    tap(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MaskViewTest, NothingWithoutTheMainSceneRoot)
{
    // Holds the root after it leaves its parent, since masks() and the show and hide calls still
    // run while it is detached.
    engine::RefPtr<engine::Node> keep(mainView);
    mainView->removeFromParent();
    MaskView::showMaskView();
    MaskView::hideMaskView();
    EXPECT_EQ(masks(), 0);
}

} // namespace
} // namespace widgetstest
