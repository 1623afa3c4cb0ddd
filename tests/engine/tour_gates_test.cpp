// The tour's checks of what the player sees: covered controls and missing pictures.
#include "engine/base/Log.h"
#include "programs/tour/Gates.h"
#include "ui_fixture.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// Exercises two checks from the tour: one reports controls whose tap another control would take,
// the other collects picture names from logged warnings. The fixture builds plain buttons inside
// named views on the running scene, and the first test changes one property at a time and compares
// the report. The second test puts its own log sink beneath the collector to show that lines are
// passed on.
class TourGatesTest : public UiTest {
protected:
    // A button of the given size at (x, y) inside `parent`.
    Button* button(Node* parent, const std::string& name, float x, float y, float w = 60, float h = 60)
    {
        auto b = Button::create();
        b->setName(name);
        // Turned off before sizing, so the button keeps the given size instead of following its
        // content.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({w, h});
        b->setPosition(x, y);
        parent->addChild(b.get());
        // The parent now owns the button, so this pointer is good only while the button stays in
        // the tree.
        return b.get();
    }
    Node* view(const std::string& name)
    {
        auto v = createNode<Node>();
        v->setName(name);
        scene()->addChild(v.get());
        return v.get();
    }
};

TEST_F(TourGatesTest, AControlIsCoveredOnlyByAWidgetOfItsViewThatWouldTakeItsTap)
{
    Node* hud = view("MainUIView");
    button(hud, "under", 200, 200);
    button(hud, "beside", 400, 200);
    button(hud, "over", 210, 210); // drawn later, its box holds the centre of "under"
    // An entry reads as the covered control, the word "under", then the one covering it.
    EXPECT_EQ(tour::coveredControls(scene()), std::vector<std::string>{"under under over"});

    struct Case {
        const char* what;
        void (*change)(Button& over);
        std::vector<std::string> covered;
    };
    const Case cases[] = {
        {"hidden", [](Button& b) { b.setVisible(false); }, {}},
        {"disabled", [](Button& b) { b.setEnabled(false); }, {}},
        {"not touchable", [](Button& b) { b.setTouchEnabled(false); }, {}},
        {"lets touches through", [](Button& b) { b.setSwallowTouches(false); }, {}},
        {"drawn first: the other covers it", [](Button& b) { b.setLocalZOrder(-1); }, {"over under under"}},
    };
    // "under" spans 170..230 and "over" 180..240 on both axes, so each holds the other's centre
    // and drawing order alone decides. That is why a z of -1 reverses the report.
    for (const Case& c : cases) {
        auto* over = static_cast<Button*>(hud->getChildByName("over"));
        c.change(*over);
        EXPECT_EQ(tour::coveredControls(scene()), c.covered) << c.what;
        // Replacing the button undoes the change, and the new one arrives last and so is drawn on
        // top again.
        over->removeFromParent();
        button(hud, "over", 210, 210);
    }

    // A view opened over another, or a veil over the whole screen, shuts it on purpose.
    hud->getChildByName("over")->removeFromParent();
    button(view("BagView"), "bagButton", 200, 200);
    const Size screen = Director::getInstance()->getVisibleSize();
    auto* veil = button(hud, "veil", screen.width / 2, screen.height / 2, screen.width, screen.height);
    EXPECT_TRUE(tour::coveredControls(scene()).empty());
    // No longer covering the whole screen, the veil counts as a cover. It holds the centre of
    // "beside" at x 400 but not that of "under" at 200.
    veil->setContentSize({300, 300});
    EXPECT_EQ(tour::coveredControls(scene()), std::vector<std::string>{"beside under veil"})
        << "330..630 wide";
}

TEST_F(TourGatesTest, MissingPicturesAreNotedAndStillLogged)
{
    std::vector<std::string> logged;
    auto before = logging::setSink([&](LogLevel, const std::string& text) { logged.push_back(text); });
    {
        tour::MissingPictures missing;
        logWarn("picture missing: a.png");
        logWarn("picture missing: b.png (further missing pictures are not logged)");
        logWarn("no sprite frame: c.png");
        logInfo("picture missing: not a warning.png");
        logWarn("frame list not found: x.plist");
        // The bracketed note after b.png is not part of the name. The info line and the missing
        // frame list are left out.
        EXPECT_EQ(missing.names(), (std::set<std::string>{"a.png", "b.png", "c.png"}));
    }
    logWarn("after");
    logging::setSink(before);
    // Five lines inside the block and "after" make six.
    EXPECT_EQ(logged.size(), 6u) << "every line still reaches the log, and the sink is put back";
}

} // namespace
} // namespace uitest
