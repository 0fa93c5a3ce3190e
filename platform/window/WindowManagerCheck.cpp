#include "platform/window/WindowManagerCheck.h"

#include <X11/Xatom.h>

namespace kt::platform {

bool HasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    const bool named = status == Success && type == XA_WINDOW && format == 32 && count == 1 && data &&
                       *reinterpret_cast<Window*>(data) != None;
    if (data)
        XFree(data);
    return named;
}

} // namespace kt::platform
