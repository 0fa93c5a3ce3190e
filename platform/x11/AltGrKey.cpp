/*
 * Tells AltGr from right Alt by the symbols on the keys X holds down; without SDL's X11 driver the
 * answer is a constant false.
 */
#include "platform/x11/AltGrKey.h"

#include "platform/x11/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/ActiveGroupKey.h"
#endif

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/keysym.h>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
bool IsAltGrHeld(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return false;
    Display* display = x11->display;
    char held[32] = {};
    XQueryKeymap(display, held);
    bool altGr = false;
    bool rightAlt = false;
    // X key codes start at 8, each with one bit in the map: 108 is bit 4 of byte 13.
    for (int code = 8; code < 256; ++code) {
        if ((held[code / 8] & (1 << (code % 8))) == 0)
            continue;
        // Level 0 is asked for, so a Shift held too does not change the symbol.
        const KeySym symbol = KeysymInActiveGroup(display, static_cast<KeyCode>(code), 0);
        altGr = altGr || symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch;
        rightAlt = rightAlt || symbol == XK_Alt_R || symbol == XK_Meta_R;
    }
    return altGr && !rightAlt;
}
#else
bool IsAltGrHeld(SDL_Window*)
{
    return false;
}
#endif

} // namespace kt::platform
