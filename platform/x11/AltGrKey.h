#pragma once

struct SDL_Window;

// SDL names the key X calls ISO_Level3_Shift (AltGr) right Alt, as it names Alt_R: both
// come as KMOD_RALT. X tells them apart by the symbol on the key, and so does the box
// process (AltGr is on no modifier that Alt is on). Only the X server can say which it is.
namespace kt::platform {

// Whether, of the keys X holds down now, one is AltGr (ISO_Level3_Shift or Mode_switch)
// and none is Alt_R or Meta_R, each read in the keyboard's active layout (see
// ActiveGroupKey.h): the right Alt SDL reports is AltGr. False where the window
// is on no X display, or the key is already let go.
bool IsAltGrHeld(SDL_Window* window);

} // namespace kt::platform
