#include "platform/x11/WindowManagerCheck.h"

#include "platform/x11/RequestsSucceed.h"
#include "platform/x11/XProperty.h"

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
    // What makes a client the manager is that it redirects the root's children: also one
    // that names no check window and draws no frame (xmonad with no settings), which the
    // check window alone would take for none.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, root, &attributes) != 0 &&
        (attributes.all_event_masks & SubstructureRedirectMask) != 0)
        return true;
    return ManagerCheckWindow(display, root) != None;
}

Window ManagerCheckWindow(Display* display, Window root)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return None;
    const Window named = NamedCheckWindow(display, root, check);
    if (named == None)
        return None;
    // A manager that was killed leaves the root naming a window that went with it; a
    // running one's check window names itself.
    Window itself = None;
    const bool read = RequestsSucceed(display, [&] { itself = NamedCheckWindow(display, named, check); });
    return read && itself == named ? named : Window(None);
}

STopLevel TopLevelOf(Display* display, Window window)
{
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return {window, root};
        window = parent;
    }
}

} // namespace kt::platform
