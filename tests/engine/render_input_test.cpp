// Desktop input through SDL's event queue becomes the director's touches and keys.
#include "engine/render/SdlInput.h"
#include "engine/scene/Director.h"
#include "support/TestApp.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Pushes hand-made events onto SDL's queue, lets pumpEvents carry them to the director, and checks
// what comes out. SetUp registers a touch and a key listener that append what they receive to
// touches and keys, so an input test pushes, pumps once and compares those lists in order. The
// last two tests look at the director's own state instead. Pushing only queues an event, and both
// the queue and the director are shared by the process.
class SdlInputPump : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left in the queue would show up as extra entries, or end waitForEvent early.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Director* d = Director::getInstance();
        // Frame and design size are equal, so one pixel is one design unit and only the y axis
        // differs.
        d->setFrameSize({960, 640});
        d->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
        scene();

        auto touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch& t) {
            touches.push_back({TouchPhase::Began, t.id, t.getLocation()});
            return true;
        };
        touch->onTouchMoved = [this](Touch& t) {
            touches.push_back({TouchPhase::Moved, t.id, t.getLocation()});
        };
        touch->onTouchEnded = [this](Touch& t) {
            touches.push_back({TouchPhase::Ended, t.id, t.getLocation()});
        };
        // Both listeners capture this, so they must not be called after the fixture is gone.
        d->getEventDispatcher().addEventListenerWithFixedPriority(touch.get(), 1);
        auto keys = EventListenerKeyboard::create();
        // The local keys hides the member of the same name, hence this->keys in the lambdas.
        keys->onKeyPressed = [this](KeyCode k) { this->keys.push_back({k, true}); };
        keys->onKeyReleased = [this](KeyCode k) { this->keys.push_back({k, false}); };
        d->getEventDispatcher().addEventListenerWithFixedPriority(keys.get(), 1);
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        TestApp::TearDown();
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union whose motion and button members hold x and y separately, so the
        // type decides which one is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        push(e);
    }
    static void key(Uint32 type, SDL_Keycode code, bool repeat = false)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        push(e);
    }

    struct Seen {
        TouchPhase phase;
        int id;
        Vec2 at;
    };
    std::vector<Seen> touches;
    std::vector<std::pair<KeyCode, bool>> keys;
};

TEST_F(SdlInputPump, MouseAndFingersBecomeTouchesInDesignCoordinates)
{
    // y is flipped against the 640 high frame: 640 - 600 = 40, so the touch begins at (100, 40).
    mouse(SDL_MOUSEBUTTONDOWN, 100, 600); // pixels from the top-left
    mouse(SDL_MOUSEMOTION, 110, 590);
    mouse(SDL_MOUSEBUTTONUP, 120, 580);
    mouse(SDL_MOUSEMOTION, 130, 570); // no button held: no touch
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 77;
    // Finger positions are fractions of the window: 0.5 * 960 = 480 across, and 0.25 * 640 = 160
    // from the top, which is 480 from the bottom.
    f.tfinger.x = 0.5f, f.tfinger.y = 0.25f;
    push(f);
    f.type = SDL_FINGERUP;
    push(f);
    pumpEvents();

    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].at, Vec2(100, 40));
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].at, Vec2(110, 50));
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[3].phase, TouchPhase::Began);
    EXPECT_NE(touches[3].id, touches[0].id) << "a finger and the mouse are different touches";
    EXPECT_EQ(touches[3].at, Vec2(480, 480));
    EXPECT_EQ(touches[4].phase, TouchPhase::Ended);
}

TEST_F(SdlInputPump, DesktopKeysStandForThePhoneButtons)
{
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true); // auto-repeat is not a second press
    key(SDL_KEYUP, SDLK_ESCAPE);
    // A release is reported even with no press before it; Backspace gives Back, as Escape does.
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_F1);
    key(SDL_KEYDOWN, SDLK_KP_ENTER);
    key(SDL_KEYDOWN, SDLK_a); // not one of ours
    pumpEvents();
    const std::vector<std::pair<KeyCode, bool>> want = {{KeyCode::Back, true},
                                                        {KeyCode::Back, false},
                                                        {KeyCode::Back, false},
                                                        {KeyCode::Menu, false},
                                                        {KeyCode::KeypadEnter, true}};
    EXPECT_EQ(keys, want);
}

TEST_F(SdlInputPump, ClosingTheWindowEndsTheDirector)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    pumpEvents();
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(SdlInputPump, AnExposedWindowIsDrawnAgainAndEventsEndTheWait)
{
    Director* d = Director::getInstance();
    EXPECT_FALSE(waitForEvent(1)) << "nothing queued";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(e);
    EXPECT_TRUE(waitForEvent(5000)) << "a queued event ends the wait at once";
    // Drawing clears the dirty flag, so when it is set again below, the exposed event did it. That
    // event is still queued here: waitForEvent sees it without taking it.
    d->drawFrame();
    EXPECT_FALSE(d->isDirty());
    pumpEvents();
    EXPECT_TRUE(d->isDirty());
}

} // namespace
