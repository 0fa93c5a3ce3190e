#pragma once
#include <string>
#include <vector>

struct SDL_Window;

namespace kt::platform {

// The size the display server itself gives the window. SDL reports the size it asked
// for: on X11 a full-screen request that no window manager carries out leaves the
// window as it was while SDL already reports the whole display. False where the server
// is not asked (other video drivers): SDL's own size is right there.
bool ReadServerWindowSize(SDL_Window* window, int& width, int& height);

// A full-screen request on X11 is a message to the window manager; where none runs the
// window is moved and sized over the display area here and raised. False with a
// manager, or where the server is not asked.
bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height);

// The pointer relative to the window's client area as the server has it now; the
// reply also brings in every event the server made before it. False where the server
// is not asked or the pointer is on another screen.
bool ReadServerPointer(SDL_Window* window, int& x, int& y);

// The same, told to SDL as the server would tell of a move there. SDL gives its button
// events the place of the last move it heard of, and the server reports none when the
// window moves under a pointer that stays. The move comes in behind every event the
// server made before it.
bool ReportServerPointer(SDL_Window* window, int& x, int& y);

// Buttons SDL takes for held that the server has up, let go over another program's
// window, are told to SDL let go as the server would tell it: SDL passes over a press of
// a button it takes for held. The releases come in behind every event the server made
// before them. False where none was told or the server is not asked.
bool ReportButtonsLetGo(SDL_Window* window);

// The client area's origin on the screen as the server has it now. SDL reports a place
// it asked for at once, before a window manager carries the request out, and tells of
// no move the manager makes to that same place later. False where the server is not asked.
bool ReadServerWindowOrigin(SDL_Window* window, int& x, int& y);

// Whether the window is on an X display where no window manager runs: nothing but the
// program then moves the keyboard's focus.
bool RunsWithoutWindowManager(SDL_Window* window);

// Gives the window the keyboard's focus when it shows on an X display where no window
// manager runs and nobody else holds the focus (see ShouldTakeFocusBack): nothing else
// would hand it over, and a manager that ended leaves it so. heldFocus: the window held
// the focus last; cleared here once another window holds it. True when the focus was
// asked for.
bool TakeFreeFocus(SDL_Window* window, bool& heldFocus);

// Whether a window manager runs on the window's X display. False where the server is
// not asked.
bool ReadWindowManagerRuns(SDL_Window* window, bool& runs);

// Asks the window manager to show the window full screen, as one that starts after the
// request was made (which nobody carried out) needs to be asked: the window's state
// says it to a manager that takes the window on, a message to one that has already.
// False where the server is not asked.
bool AskManagerForFullscreen(SDL_Window* window);

// Waits until the server has handled every request so far: the events it made before
// then are on their way in. False where the server is not asked.
bool SyncWithServer(SDL_Window* window);

// Another program may destroy the window (closing it from outside); every request on it
// then fails, and a failure would end the program. Once watched, such failures are taken
// as the news that the window is gone. Returns what ends the watch (0: nothing watched).
unsigned long WatchWindowLoss(SDL_Window* window);
// Whether a request on the watched window failed because it is gone.
bool IsWindowLost(SDL_Window* window);
// Before SDL destroys a window that is gone: SDL is told it is no longer shown.
void PrepareLostWindowEnd(SDL_Window* window);
// After SDL destroyed the window.
void UnwatchWindowLoss(unsigned long watch);
// The "no window" errors on other resources let pass since the last call, in words
// (request and resource): the window may be gone, so they are not the program's end.
std::vector<std::string> TakeErrorsLetPass();

} // namespace kt::platform
