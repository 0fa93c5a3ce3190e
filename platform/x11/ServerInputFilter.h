#pragma once
// SDL makes its input events of the X server's, and fills in from its own records what
// some of those leave out; the records miss what went to other clients or came by a
// crossing (ServerKeyModifiers.h, ServerPointerPlace.h). The server's events say it.
struct SDL_Window;

namespace kt::platform {

// From now on the key presses and clicks SDL makes for the window carry what the X server
// says of them, and a pointer that came into the window where SDL told no move is told
// there. The X events SDL hands out for this reach no one else. Nothing where the window
// is not on an X display.
void CorrectInputByServer(SDL_Window* window);

} // namespace kt::platform
