/*
 * Tests the joystick from its angle rule up to the walk requests it leads to. The first test calls
 * the static direction functions without any screen. The fixture enters the world, sets a
 * direction sink that records codes, and then drives touches and frames by hand. The last test
 * uses the plain world fixture, so the joystick keeps its own sink and the steps reach the server.
 */
#include "WorldFixture.h"
#include "src/app/views/HRockerView.h"

#include <cmath>

namespace worldtest {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// A sector is 45 degrees wide and owns its lower bound, with codes falling as the angle grows: the
// sector from -22.5 is 2, the one from 22.5 is 1, the one from 67.5 is 0 and the one from 112.5 is
// 7. Code 6 spans the seam of the angle range, so 180 and -180 must agree, and it ends at -157.5,
// where 5 begins.
TEST(HRockerViewDirection, EightSectorsEachHoldingItsFirstBound)
{
    struct Case {
        double degrees;
        int code;
    };
    for (const Case& c : {Case{30, 1}, Case{22.5, 1}, Case{-22.5, 2}, Case{0, 2}, Case{180, 6}, Case{-180, 6},
                          Case{157.5, 6}, Case{-157.5, 5}, Case{90, 0}, Case{67.5, 0}, Case{112.5, 7},
                          Case{-90, 4}, Case{-67.5, 3}, Case{-112.5, 4}})
        EXPECT_EQ(HRockerView::directionForAngle(c.degrees), c.code) << c.degrees;
    EXPECT_EQ(HRockerView::directionForDrag({1, 0}), 2) << "no dead zone";
    // A drag of no length has no angle, so the answer is empty and not some default direction.
    EXPECT_EQ(HRockerView::directionForDrag({0, 0}), std::nullopt);
}

class HRockerViewTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        playIn();
        joystick = view->getHrocker();
        ASSERT_NE(joystick, nullptr);
        // Set after playIn, because the joystick exists from then on. The codes land in the test's
        // list in the order they are sent.
        joystick->setDirectionSink([this](int code) { codes.push_back(code); });
    }
    // Clears first, so the result holds just the codes of these n frames and its length shows
    // whether one came per frame.
    std::vector<int> frames(int n)
    {
        codes.clear();
        advanceFrames(n);
        return codes;
    }
    Vec2 knob() { return find("rocker_2", joystick)->getPosition(); }

    HRockerView* joystick = nullptr;
    std::vector<int> codes;
};

TEST_F(HRockerViewTest, TheCodeEveryFrameWhileHeldMinusOneWhileOffAndOnceAtRelease)
{
    ASSERT_TRUE(joystick->getIsJoyStickOn()) << "the loading screen's close switches it on";
    const Vec2 start{150, 90};
    touch(TouchPhase::Began, start);
    EXPECT_EQ(find("rocker_1", joystick)->getPosition(), start) << "the base jumps under the finger";
    EXPECT_EQ(frames(2), (std::vector<int>{-1, -1})) << "a finger that has not moved";

    const double a = 30 * M_PI / 180;
    // A drag of 100 at 30 degrees is about (86.6, 50). That lies between 22.5 and 67.5, hence code
    // 1, and reaches past the radius, so the knob has to be held back.
    touch(TouchPhase::Moved, {start.x + float(100 * std::cos(a)), start.y + float(100 * std::sin(a))});
    EXPECT_EQ(frames(3), (std::vector<int>{1, 1, 1}));
    const Vec2 k = knob();
    EXPECT_NEAR(std::hypot(k.x - start.x, k.y - start.y), joystick->getRadius(), 0.01)
        << "the knob on the rim";
    EXPECT_NEAR(joystick->getRadius(), 0.3f * find("rocker_1", joystick)->getContentSize().width, 0.001);

    // The finger stays down while the joystick is off; the touch survives the switch and still
    // steers once it is on again.
    post(LocalMsgID::LM_JOYSTICK_OFF);
    EXPECT_EQ(frames(2), (std::vector<int>{-1, -1}));
    post(LocalMsgID::LM_JOYSTICK_ON);
    touch(TouchPhase::Moved, {start.x - 60, start.y});
    EXPECT_EQ(frames(1), (std::vector<int>{6})) << "straight left, without a new touch";

    // Cleared before the release because the -1 is sent from within the touch event; frames()
    // would wipe it before it could be checked.
    codes.clear();
    touch(TouchPhase::Ended, {start.x - 60, start.y});
    EXPECT_EQ(codes, (std::vector<int>{-1}));
    EXPECT_TRUE(frames(3).empty()) << "nothing more until the next touch";
    EXPECT_EQ(knob(), (Vec2{100, 100}));

    // A touch the system cancels ends the same way.
    touch(TouchPhase::Began, start);
    // The drag is (0, -40), an angle of -90 degrees, which gives code 4.
    touch(TouchPhase::Moved, {start.x, start.y - 40});
    EXPECT_EQ(frames(1), (std::vector<int>{4}));
    codes.clear();
    touch(TouchPhase::Cancelled, {start.x, start.y - 40});
    EXPECT_EQ(codes, (std::vector<int>{-1}));
}

TEST_F(HRockerViewTest, ClaimsOnlyTouchesThatStartInItsAreaWhereverItLies)
{
    touch(TouchPhase::Began, {700, 300});
    EXPECT_FALSE(joystick->getIsTouching());
    touch(TouchPhase::Ended, {700, 300});

    joystick->showJoyStickView(true);
    // Waits for the slide to end; the same point is outside the area while the joystick is down
    // and inside it again after the second slide.
    advanceSeconds(0.6f);
    touch(TouchPhase::Began, {150, 90});
    EXPECT_FALSE(joystick->getIsTouching()) << "the area now lies 200 lower";
    touch(TouchPhase::Ended, {150, 90});
    joystick->showJoyStickView(false);
    advanceSeconds(0.6f);
    touch(TouchPhase::Began, {150, 90});
    EXPECT_TRUE(joystick->getIsTouching());
    touch(TouchPhase::Ended, {150, 90});
}

// The real player behind the joystick: one CM_WALK per cell while held.
TEST_F(WorldTest, AJoystickWalkStepsCellByCellToTheServer)
{
    playIn();
    touch(TouchPhase::Began, {150, 90});
    touch(TouchPhase::Moved, {220, 90});
    advanceSeconds(0.5f);
    touch(TouchPhase::Ended, {220, 90});
    const auto steps = walks();
    ASSERT_GE(steps.size(), 2u);
    // The player starts on cell (50, 50), so the first step names (51, 50), the second (52, 50). A
    // skipped or repeated cell breaks the row.
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], (std::pair<long long, long long>{51 + long(i), 50}));
    // The player's own cell must match the last step sent; a step taken without a request, or the
    // reverse, would show here.
    EXPECT_EQ(cell().x, 50 + float(steps.size()));
    EXPECT_EQ(tolv::MainPlayerModel::getInstance()->getRotation(), 90.f) << "facing right";
    advanceSeconds(0.5f);
    EXPECT_TRUE(walks().empty()) << "released: standing still";
}

} // namespace
} // namespace worldtest
