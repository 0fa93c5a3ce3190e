#pragma once
// SDL learns which modifiers are held only from the key events and the focus changes it
// takes. A modifier pressed while another client holds the keyboard (a window manager's
// grab on Super, or on Ctrl+Alt with a key) goes to that client, and SDL passes over the
// focus the grab moves (as someone's hot key): the keys typed after the grab ends, the
// modifier still held, come from SDL with no modifier. The X server's key press itself
// says what was held at it.
struct SDL_Window;

namespace kt::platform {

// From now on a key press SDL makes of an X key event carries, besides the modifiers SDL
// knows of, the chord ones (Ctrl, Alt, Super; ModifierChords.h) that the X server says
// were held at it. The X events SDL hands out for this reach no one else. Nothing where
// the window is not on an X display.
void TakeKeyPressModifiersFromServer(SDL_Window* window);

} // namespace kt::platform
