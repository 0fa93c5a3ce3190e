#pragma once
struct SDL_Window;

namespace kt::platform {

// The size the display server itself gives the window. SDL reports the size it asked
// for: on X11 a full-screen request that no window manager carries out leaves the
// window as it was while SDL already reports the whole display. False where the server
// is not asked (other video drivers): SDL's own size is right there.
bool ReadServerWindowSize(SDL_Window* window, int& width, int& height);

// The pointer relative to the window's client area as the server has it now; the
// reply also brings in every event the server made before it. False where the server
// is not asked or the pointer is on another screen.
bool ReadServerPointer(SDL_Window* window, int& x, int& y);

// The same, told to SDL as the server would tell of a move there. SDL gives its button
// events the place of the last move it heard of, and the server reports none when the
// window moves under a pointer that stays. The move comes in behind every event the
// server made before it, and tells where the pointer was when it came in.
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

// Waits until the server has handled every request so far: the events it made before
// then are on their way in. False where the server is not asked.
bool SyncWithServer(SDL_Window* window);

} // namespace kt::platform
