#include "platform/window/Screen.h"

#include "platform/window/X11Window.h"

#include <SDL.h>

namespace kt::platform {

bool StartVideo(std::string& error)
{
    // A click that gives the window the focus is a click like any other, as on the system
    // the program was made for. SDL drops one that comes within a few milliseconds of the
    // focus, which a window manager hands over again at each switch of the screen mode.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    KeepVideoToNamedScreen();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL may settle on a driver that draws into nothing; the game
    // would then run unseen for ever. Only a driver asked for by name may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                         SDL_strcmp(driver, "evdev") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("cannot open a display (only the \"") + driver +
                "\" video driver started; set DISPLAY or WAYLAND_DISPLAY)";
        return false;
    }
    return true;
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
