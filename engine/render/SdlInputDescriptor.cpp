// Apart from the rest of the input code: the window system's headers come with
// macros that clash with ordinary names.
#include "engine/render/SdlInput.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

int inputDescriptor()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL lists no windows; the client's few have the first ids, and all share one connection.
    for (Uint32 id = 1; id <= 16; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (!w) continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(w, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
            return ConnectionNumber(info.info.x11.display);
        return -1;
    }
#endif
    return -1;
}

} // namespace engine
