#include "platform/window/WindowManagerCheck.h"

#include "platform/window/RequestsSucceed.h"

#include <X11/Xatom.h>

namespace kt::platform {
namespace {

// The window that a window names as the manager's check window; None when it names none.
Window NamedCheckWindow(Display* display, Window window, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data);
    Window named = None;
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1 && data)
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return named;
}

} // namespace

bool HasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    const Window named = NamedCheckWindow(display, DefaultRootWindow(display), check);
    if (named == None)
        return false;
    // A manager that was killed leaves the root naming a window that went with it; a
    // running one's check window names itself.
    Window itself = None;
    return RequestsSucceed(display, [&] { itself = NamedCheckWindow(display, named, check); }) && itself == named;
}

} // namespace kt::platform
