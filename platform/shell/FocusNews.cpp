#include "platform/shell/FocusNews.h"

#include <SDL.h>

namespace kt::platform {
namespace {

int KeepAllButFocusNews(void*, SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT)
        return 1;
    const Uint8 kind = event->window.event;
    return kind != SDL_WINDOWEVENT_FOCUS_GAINED && kind != SDL_WINDOWEVENT_FOCUS_LOST &&
           kind != SDL_WINDOWEVENT_TAKE_FOCUS;
}

} // namespace

void DropFocusNews()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // Everything the display server told before now is in the queue.
    SDL_PumpEvents();
    SDL_FilterEvents(&KeepAllButFocusNews, nullptr);
}

} // namespace kt::platform
