#pragma once

// The pointer as the GUI sees it on the program's main window: the window whose OpenGL
// context is current, or else the one under the pointer. Without video or a window these
// do nothing and report false.
namespace kt::platform {

// While captured, the main window gets the pointer's events also outside it.
bool CapturePointer(bool capture);
// Desktop coordinates into the main window's client area.
bool ScreenToMainWindow(int& x, int& y);
// Puts the pointer at a point of the main window's client area.
bool WarpPointerInMainWindow(int x, int y);

// Where the pointer was last seen in the main window: its last pointer event taken, or
// where the program last put it; false before either. The display server's own idea of
// the pointer may be older (X11 refreshes it only now and then) or missing (Wayland).
void RememberMainWindowPointer(int x, int y);
bool GetRememberedMainWindowPointer(int& x, int& y);
// The pointer left the main window: the place it was last seen at there (the window's
// edge, where the window system puts its last move) is no longer where it is.
void ForgetMainWindowPointer();
// After the main window moved under a still pointer (a switch of the screen mode): the
// pointer moves already queued hold places in the window where it stood, so they give
// way to one move to where the display server has the pointer now, which is also
// remembered, and the button events that follow carry that place too. False where the
// server cannot say; the queue is left as it is then.
bool RereadMainWindowPointer();

} // namespace kt::platform
