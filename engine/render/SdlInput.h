#pragma once
// Desktop input for the SDL backend: mouse and touch become the director's
// touches (in design coordinates), the keys that stand for the phone's
// buttons become its key codes, and closing the window ends the director.
//   back:   Escape, Backspace or the Android back key
//   menu:   F1 or the Menu key
//   enter:  Return, and the keypad's Enter as its own code
namespace engine {

// Handles every pending SDL event. The client's main loop calls it once per
// frame, before Director::tick. Does nothing while SDL is not running events.
void pumpEvents();
// Sleeps until an SDL event is pending (true) or the time is up (false); false at
// once while SDL is not running events. The event stays queued for pumpEvents.
bool waitForEvent(int milliseconds);
// Takes what the window system has sent into SDL's queue: true when an event
// waits there for pumpEvents.
bool hasPendingEvent();
// A descriptor that turns readable when the window system sends SDL input, for a
// wait on more than input; -1 when the video driver gives none. Watch it only
// after hasPendingEvent() said false.
int inputDescriptor();

} // namespace engine
