#include "platform/window/Screen.h"

#include "platform/x11/DisplayName.h"
#include "platform/x11/DockStruts.h"
#include "platform/x11/WindowLossWatch.h"

#include <SDL.h>

#include <algorithm>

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

std::vector<std::string> TakeDisplayErrorsLetPass()
{
    return TakeErrorsLetPass();
}

bool GetWorkArea(SScreenArea& area)
{
    SDL_Rect screen;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(0, &screen) != 0)
        return false;
    SDL_Rect usable = screen;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = screen;
    if (const std::optional<SScreenArea> docks = AreaLeftByDocks())
        usable = SDL_Rect{docks->X, docks->Y, docks->Width, docks->Height};
    area = AreaOnScreen({usable.x, usable.y, usable.w, usable.h}, {screen.x, screen.y, screen.w, screen.h});
    return true;
}

SScreenArea AreaOnScreen(const SScreenArea& work, const SScreenArea& screen)
{
    const int left = std::max(work.X, screen.X);
    const int top = std::max(work.Y, screen.Y);
    const int right = std::min(work.X + work.Width, screen.X + screen.Width);
    const int bottom = std::min(work.Y + work.Height, screen.Y + screen.Height);
    // A work area that misses the screen says nothing of it.
    if (right <= left || bottom <= top)
        return screen;
    return {left, top, right - left, bottom - top};
}

void SetScreenSaverEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace kt::platform
