#pragma once
// A window manager answers each request for a window's place or size with a ConfigureNotify:
// the server's own where it changed the window, one it sends where it did not. The window
// read before that answer is the window as it was before the request.
struct SDL_Window;
union _XEvent;

namespace kt::platform {

// The mark of requests about to be made for the window: an answer made after the server
// took them carries it or a later one. 0 where the window is not on an X display.
unsigned long MarkConfigureRequests(SDL_Window* window);

// Whether SDL has handed out a ConfigureNotify of the window made after the requests
// marked: the manager's answer to them has come in.
bool ConfiguredSince(SDL_Window* window, unsigned long mark);

// An X event SDL hands out, seen for the answers it may be.
void SeeConfigure(const _XEvent& event);

} // namespace kt::platform
