#pragma once
// The director's dirty flag, kept where every node can raise it cheaply: any
// change that can alter a pixel asks for the next frame to be drawn, and a
// tick with nothing asked draws nothing.
#include <cstdint>

namespace engine {

struct DrawRequest {
    inline static bool pending = true;
    // Nodes visited since the director last looked (the frame report).
    inline static uint64_t nodesVisited = 0;
    // Raised when what changed is not known to any node (input, a new scene or
    // frame size): no node's drawing is taken from the last frame.
    inline static uint64_t everything = 0;
};

inline void requestDraw() { DrawRequest::pending = true; }
inline void requestRedrawAll()
{
    DrawRequest::pending = true;
    ++DrawRequest::everything;
}

} // namespace engine
