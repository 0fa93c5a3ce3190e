/*
 * Works on one window, looked up anew by MainWindow in the calls that need it, and keeps a
 * remembered pointer position in that window's coordinates. Warping and rereading store the
 * position themselves, other callers through RememberMainWindowPointer. The position is plain
 * shared state without a lock.
 */
#include "platform/window/MainWindowPointer.h"

#include "platform/x11/ServerWindowSize.h"

#include <SDL.h>

namespace kt::platform {
namespace {

SDL_Window* MainWindow()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        return window;
    return SDL_GetMouseFocus();
}

} // namespace

bool CapturePointer(bool capture)
{
    // The window is only checked to exist, as SDL's capture call takes none.
    if (!MainWindow())
        return false;
    return SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE) == 0;
}

bool ScreenToMainWindow(int& x, int& y)
{
    SDL_Window* window = MainWindow();
    if (!window)
        return false;
    int left = 0;
    int top = 0;
    // With the window at 100, 50 the desktop point 300, 200 becomes 200, 150.
    SDL_GetWindowPosition(window, &left, &top);
    x -= left;
    y -= top;
    return true;
}

bool WarpPointerInMainWindow(int x, int y)
{
    SDL_Window* window = MainWindow();
    if (!window)
        return false;
    SDL_WarpMouseInWindow(window, x, y);
    RememberMainWindowPointer(x, y);
    return true;
}

namespace {

bool g_HasPointer = false;
int g_PointerX = 0;
int g_PointerY = 0;

} // namespace

void RememberMainWindowPointer(int x, int y)
{
    g_HasPointer = true;
    g_PointerX = x;
    g_PointerY = y;
}

void ForgetMainWindowPointer()
{
    g_HasPointer = false;
}

bool GetRememberedMainWindowPointer(int& x, int& y)
{
    // Written even when the result is false, and then 0, 0 or the place last forgotten, so the
    // result has to be checked first.
    x = g_PointerX;
    y = g_PointerY;
    return g_HasPointer;
}

bool RereadMainWindowPointer()
{
    SDL_Window* window = MainWindow();
    int x = 0;
    int y = 0;
    // SDL's own pointer, which its button events carry, follows the server's too.
    if (!window || !ReportServerPointer(window, x, y))
        return false;
    // Every move the server made before the answer is in SDL's queue after this pump.
    SDL_PumpEvents();
    // Flushed before the pump, the old moves would still be queued ahead of the new one. Other
    // kinds of event stay in the queue.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.timestamp = SDL_GetTicks();
    move.motion.windowID = SDL_GetWindowID(window);
    move.motion.state = SDL_GetMouseState(nullptr, nullptr);
    move.motion.x = x;
    move.motion.y = y;
    SDL_PushEvent(&move);
    RememberMainWindowPointer(x, y);
    return true;
}

} // namespace kt::platform
