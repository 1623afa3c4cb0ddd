#pragma once
// I/O sources (sockets, HTTP transfers, downloads) register a poll function
// that the director runs first in every tick, on the screen thread.
//
// The registry is built on first use and never destroyed, so sources that
// unregister from destructors running during static destruction (a host held
// by a function-local static) find it still there. The program ends its use
// with shutdown(), after its sources are gone.
#include <cstddef>
#include <functional>

namespace engine::io {

using PollerId = int;

// After shutdown() a new poller is not kept (its id is still unique) and never runs.
PollerId addPoller(std::function<void()> poll);
// Safe to call from inside a poll function, including for itself, and at any time
// during or after shutdown. Unknown ids are ignored.
void removePoller(PollerId id);
void pollAll();

// Drops every poller still registered (their captures are released here, in a
// known order, not at static destruction) and refuses new ones.
void shutdown();
// Whether any source is registered (the frame loop then polls every frame).
bool hasPollers();

} // namespace engine::io
