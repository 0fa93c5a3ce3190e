#include "platform/dialog/BoxFront.h"

#include "platform/window/WindowManagerCheck.h"

#include <X11/Xatom.h>

namespace kt::platform {
namespace {

bool FocusWentToOwner(Display* display, const STopLevel& owner)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus != None && focus != PointerRoot && TopLevelOf(display, focus).Frame == owner.Frame;
}

// Whether the owner's frame is above the box's among the root's children (bottom first).
bool OwnerStackedAbove(Display* display, const STopLevel& owner, const STopLevel& box)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, box.Root, &root, &parent, &children, &count) == 0)
        return false;
    bool boxSeen = false;
    bool ownerAbove = false;
    for (unsigned at = 0; at < count; ++at) {
        boxSeen = boxSeen || children[at] == box.Frame;
        ownerAbove = ownerAbove || (boxSeen && children[at] == owner.Frame);
    }
    if (children)
        XFree(children);
    return ownerAbove;
}

// The server's time now, from a property change of a window of this process's own: a
// manager weighs a request to activate a window by the time it was asked at.
Time ServerTime(Display* display, SBoxFront& front, Window root)
{
    if (front.Clock == None) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        front.Clock = XCreateWindow(display, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                    CWEventMask, &attributes);
    }
    const Atom stamp = XInternAtom(display, "_KT_BOX_CLOCK", False);
    XChangeProperty(display, front.Clock, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent changed;
    XWindowEvent(display, front.Clock, PropertyChangeMask, &changed);
    return changed.xproperty.time;
}

void BringToFront(Display* display, SBoxFront& front, Window root)
{
    if (!front.Managed) {
        XRaiseWindow(display, front.Box);
        XSetInputFocus(display, front.Box, RevertToPointerRoot, CurrentTime);
        XFlush(display);
        return;
    }
    // Asked on the user's behalf (source 2): the player's click is what moved the owner.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = front.Box;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2;
    request.xclient.data.l[1] = static_cast<long>(ServerTime(display, front, root));
    request.xclient.data.l[2] = static_cast<long>(front.Owner);
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

} // namespace

void KeepBoxInFront(Display* display, SBoxFront& front, const XEvent& event)
{
    if (front.Box == None || front.Owner == None || event.xany.window != front.Box)
        return;
    // A grab (the manager's own keys, a menu) only lends the keyboard for a while.
    const bool lostFocus = event.type == FocusOut && event.xfocus.detail != NotifyInferior &&
                           (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed);
    const bool covered = event.type == VisibilityNotify && event.xvisibility.state != VisibilityUnobscured;
    if (!lostFocus && !covered)
        return;
    const STopLevel owner = TopLevelOf(display, front.Owner);
    const STopLevel box = TopLevelOf(display, front.Box);
    if (owner.Frame == None || box.Frame == None || owner.Frame == box.Frame)
        return;
    if ((lostFocus && FocusWentToOwner(display, owner)) || (covered && OwnerStackedAbove(display, owner, box)))
        BringToFront(display, front, box.Root);
}

} // namespace kt::platform
