/*
 * Drains SDL's event queue once per pump and turns it into touches, key codes, text edits and
 * redraw requests. Mouse and finger events become touches with ids of their own, their positions
 * mapped from window to world coordinates through the viewport. State that outlives a pump sits in
 * g_input: whether the left button is down, which fingers are down, and an event that a wait took
 * off the queue. The wait and the pending check both count that held event, and the pump handles
 * it before polling for more.
 */
#include "engine/render/SdlInput.h"

#include "engine/render/SdlViewport.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/TextField.h"

#include <SDL.h>
#include <algorithm>
#include <map>
#include <optional>

namespace engine {

namespace {

// Finger ids count up from 1, so the mouse never shares an id with a finger.
constexpr int kMouseTouchId = 0;

struct InputState {
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers; // SDL finger -> our touch id
    int nextFinger = 1;
    // Taken off the queue by a wait, handled first by the next pump.
    std::optional<SDL_Event> waited;
};
InputState g_input;

// Falls back on the director's frame size when the window is gone or reports an empty size, so
// that the mapping never starts from a zero width or height.
Size windowPixels(Uint32 windowId)
{
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        if (width > 0 && height > 0) return {float(width), float(height)};
    }
    return Director::getInstance()->getFrameSize();
}

// The viewport is built anew for each point, so a resize takes effect with the next event.
Vec2 worldPoint(Uint32 windowId, float px, float py)
{
    return SdlViewport::fromDirector(*Director::getInstance(), windowPixels(windowId)).toWorld({px, py});
}

// None stands for a key without a meaning here; pumpEvents does not dispatch it.
KeyCode keyFor(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_F1:
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::Menu;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_RETURN:
        return KeyCode::Enter;
    default:
        return KeyCode::None;
    }
}

// Only the left button touches, and motion counts only while it is held: hovering sends nothing.
void mouse(const SDL_Event& e, EventDispatcher& events)
{
    if (e.type == SDL_MOUSEMOTION) {
        // Mouse events that SDL makes up from touches would count every touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !g_input.mouseDown) return;
        events.dispatchTouch(TouchPhase::Moved, kMouseTouchId,
                             worldPoint(e.motion.windowID, float(e.motion.x), float(e.motion.y)));
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (down == g_input.mouseDown) return; // a lost press or release is not repeated
    g_input.mouseDown = down;
    Director::markDirty(); // press feedback
    events.dispatchTouch(down ? TouchPhase::Began : TouchPhase::Ended, kMouseTouchId,
                         worldPoint(e.button.windowID, float(e.button.x), float(e.button.y)));
}

void finger(const SDL_Event& e, EventDispatcher& events)
{
    const SDL_TouchFingerEvent& f = e.tfinger;
    // The reverse of the check in mouse(): touches that SDL makes up from the mouse are dropped,
    // as the mouse events already count.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    auto it = g_input.fingers.find(f.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        if (it != g_input.fingers.end()) return;
        // Ids are not reused after a finger lifts: the first finger gets 1, the next 2, even if
        // the first is gone by then.
        it = g_input.fingers.emplace(f.fingerId, g_input.nextFinger++).first;
    } else if (it == g_input.fingers.end()) {
        return;
    }
    const int id = it->second;
    const Size px = windowPixels(f.windowID);
    // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide is 400.
    const Vec2 at = worldPoint(f.windowID, f.x * px.width, f.y * px.height);
    // The id was copied out above because this invalidates the iterator. A later touch with the
    // same SDL finger id then starts afresh.
    if (e.type == SDL_FINGERUP) g_input.fingers.erase(it);
    if (e.type != SDL_FINGERMOTION) Director::markDirty(); // press feedback
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    events.dispatchTouch(phase, id, at);
}

} // namespace

bool waitForEvent(int milliseconds)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    // An event still held ends the wait at once; waiting again would overwrite it.
    if (g_input.waited) return true;
    // A wait without an event to fill can lose the event that ends it: keep it here.
    SDL_Event e;
    // A negative time would make SDL wait without limit, so it is raised to 0, a plain check.
    if (SDL_WaitEventTimeout(&e, std::max(0, milliseconds)) != 1) return false;
    g_input.waited = e;
    return true;
}

bool hasPendingEvent()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    if (g_input.waited) return true;
    SDL_PumpEvents();
    // SDL_PollEvent may leave this marker in the queue, and SDL_HasEvents would count it as input.
    SDL_FlushEvent(SDL_POLLSENTINEL); // the end of a poll, not an event
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void pumpEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    Director* d = Director::getInstance();
    EventDispatcher& events = d->getEventDispatcher();
    SDL_Event e;
    auto next = [&e] {
        // The held event left the queue before those still in it, so taking it first keeps them in
        // order.
        if (!g_input.waited) return SDL_PollEvent(&e) == 1;
        e = *g_input.waited;
        g_input.waited.reset();
        return true;
    };
    while (next()) {
        switch (e.type) {
        case SDL_QUIT:
            // The loop goes on: events queued behind the quit are still handled in this pump.
            d->end();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: d->end(); break;
            // The window lost or changed its picture: draw it again.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: Director::markDirty(); break;
            default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Director::markDirty();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            mouse(e, events);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            finger(e, events);
            break;
        case SDL_TEXTINPUT:
            if (ui::Ime::current()) ui::Ime::insertText(e.text.text);
            Director::markDirty();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Director::markDirty();
            // While a text field has the keyboard, editing keys edit instead of acting as
            // the phone's keys.
            if (ui::Ime::current()) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_BACKSPACE) {
                    // The release is swallowed too; otherwise the field's Backspace would reach
                    // the dispatcher as the Back key. Repeats are let through, so holding the key
                    // goes on deleting.
                    if (e.type == SDL_KEYDOWN) ui::Ime::deleteBackward();
                    break;
                }
                if (k == SDLK_RETURN) {
                    // Unlike Backspace, a held Return acts once. The keypad's Enter is not caught
                    // here and goes on to keyFor, as Escape does.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) ui::Ime::pressReturn();
                    break;
                }
            }
            const KeyCode code = keyFor(e.key.keysym.sym);
            // Only the first press of a held key and its release are dispatched.
            if (code != KeyCode::None && !e.key.repeat) events.dispatchKey(code, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace engine
