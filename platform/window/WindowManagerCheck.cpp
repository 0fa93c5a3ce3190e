#include "platform/window/WindowManagerCheck.h"

#include "platform/window/RequestsSucceed.h"
#include "platform/window/XProperty.h"

#include <X11/Xatom.h>

namespace kt::platform {
namespace {

// The window that a window names as the manager's check window; None when it names none.
Window NamedCheckWindow(Display* display, Window window, Atom check)
{
    const std::vector<unsigned long> named = ReadProperty32(display, window, check, XA_WINDOW, 1);
    return named.size() == 1 ? static_cast<Window>(named[0]) : Window(None);
}

} // namespace

bool HasWindowManager(Display* display)
{
    return HasWindowManager(display, DefaultRootWindow(display));
}

bool HasWindowManager(Display* display, Window root)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    const Window named = NamedCheckWindow(display, root, check);
    if (named == None)
        return false;
    // A manager that was killed leaves the root naming a window that went with it; a
    // running one's check window names itself.
    Window itself = None;
    return RequestsSucceed(display, [&] { itself = NamedCheckWindow(display, named, check); }) && itself == named;
}

} // namespace kt::platform
