#pragma once
#include "platform/x11/KeyboardFocus.h"
#include "platform/x11/ScreenGeometry.h"

#include <optional>
#include <string>

// Placement and state of the main window, as the shell needs them: where its client area
// lies on the desktop, the frame around it, raising, restoring and confining the pointer.
namespace kt::platform {

class CWindow;

// The client area's origin in desktop coordinates; false without a window.
bool GetWindowPosition(const CWindow& window, int& x, int& y);
void SetWindowPosition(CWindow& window, int x, int y);
// The same as the display server has it now, where it is asked: a window manager may
// move the window some time after a request, with no event to say so.
bool GetServerWindowPosition(const CWindow& window, int& x, int& y);
// The frame the window manager draws; all 0 while unknown (none yet, or no manager).
SWindowBorders GetWindowBorders(const CWindow& window);
// Puts the frame's outer top left corner at x, y of the desktop (without a frame, the
// client area's). A manager places a frame there whatever frame SDL knows of just then:
// none while the window leaves full screen, when SDL's client-area place would be off by
// the title bar.
void SetWindowFramePosition(CWindow& window, int x, int y);
// The title as it was set, whole (the window system may have been given a stand-in).
std::string GetWindowTitle(const CWindow& window);
void SetWindowTitle(CWindow& window, const std::string& title);

// A frame with a title bar, or none at all.
void SetBordered(CWindow& window, bool bordered);
bool IsBordered(const CWindow& window);
void MinimizeWindow(CWindow& window);
void HideWindow(CWindow& window);

void SetAlwaysOnTop(CWindow& window, bool onTop);
// Whether the user may resize the window by its frame.
void SetResizable(CWindow& window, bool resizable);
// Brings the window to the front and asks for the input focus.
void RaiseWindow(CWindow& window);
void RestoreWindow(CWindow& window);
bool IsWindowMinimized(const CWindow& window);
// Once a pass: the keyboard's focus followed as a player means it where no window manager
// runs, and the window counted focused where the keys go to it (see KeyboardFocus.h).
// clicked: a button was pressed in the window since the last pass. Whether a manager
// runs; nothing where that is not known.
std::optional<bool> FollowKeyboardFocus(CWindow& window, SKeyboardFocusWatch& watch, bool clicked);
// A window full screen is asked for again of a window manager: one that started after
// the switch frames the window as it found it. False where there was nothing to ask.
bool AskFullscreenAgain(CWindow& window);
// Whether the window's state shows it full screen, as the window manager keeps that state
// (also when the manager switched by itself: its own key, a command sent to it). Without a
// manager the state is only what was last asked. Nothing where the server is not asked.
std::optional<bool> IsStatedFullscreen(const CWindow& window);

// Keeps the pointer inside a rectangle of the client area while the window has the
// focus; null lets it go anywhere.
struct SClientRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};
bool ConfinePointer(CWindow& window, const SClientRect* rect);

} // namespace kt::platform
