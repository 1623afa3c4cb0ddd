#pragma once
// I/O sources (sockets, HTTP transfers, downloads) register a poll function
// that the director runs first in every tick, on the screen thread.
#include <functional>

namespace engine::io {

using PollerId = int;

PollerId addPoller(std::function<void()> poll);
// Safe to call from inside a poll function, including for itself.
void removePoller(PollerId id);
void pollAll();
// Whether any source is registered (the frame loop then polls every frame).
bool hasPollers();

} // namespace engine::io
