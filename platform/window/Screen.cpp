#include "platform/window/Screen.h"

#include <SDL.h>

namespace kt::platform {

bool StartVideo(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    error = SDL_GetError();
    return false;
}

void StopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GetWorkArea(SScreenArea& area)
{
    SDL_Rect bounds;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return false;
    area = {bounds.x, bounds.y, bounds.w, bounds.h};
    return true;
}

void SetScreenSaverEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace kt::platform
