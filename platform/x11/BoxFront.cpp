#include "platform/x11/BoxFront.h"

#include "platform/x11/FullscreenState.h"
#include "platform/x11/WindowManagerCheck.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kt::platform {
namespace {

// How many returns the box makes in a while before it takes the manager's giving the
// owner the keyboard back as the manager's will: more than a player's clicks on the owner
// make, fewer than a fight between the two would in a moment. It tries again once it
// has the keyboard again.
constexpr int kMostReturns = 8;
constexpr std::chrono::seconds kReturnsWhile{2};
// How long a return asked for may take before the box asks again.
constexpr std::chrono::milliseconds kReturnOnItsWay{500};

bool FocusWentToOwner(Display* display, const STopLevel& owner)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus != None && focus != PointerRoot && TopLevelOf(display, focus).Frame == owner.Frame;
}

bool IsActiveWindowChange(Display* display, const XEvent& event)
{
    return event.type == PropertyNotify &&
           event.xproperty.atom == XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
}

// Whether the manager now names the owner as its active window.
bool OwnerIsActive(Display* display, Window root, Window owner)
{
    const std::vector<unsigned long> active =
        ReadProperty32(display, root, XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 1);
    return !active.empty() && active[0] == owner;
}

// Whether the manager still holds the window (its WM_STATE says normal or iconic).
bool IsManaged(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "WM_STATE", False);
    const std::vector<unsigned long> held = ReadProperty32(display, window, state, state, 1);
    return !held.empty() && held[0] != WithdrawnState;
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

// Counts a return; false while one asked for is still on its way (the box's loss, the
// owner's gain and the manager's news of it each tell of the same click), or once the
// manager has undone so many of late that the box lets it be till it has the keyboard again.
bool MayReturn(SBoxFront& front)
{
    const auto now = std::chrono::steady_clock::now();
    if (front.Asked && now - front.AskedAt < kReturnOnItsWay)
        return false;
    if (front.Returns <= kMostReturns && now - front.ReturnsSince > kReturnsWhile) {
        front.ReturnsSince = now;
        front.Returns = 0;
    }
    if (++front.Returns > kMostReturns)
        return false;
    front.Asked = true;
    front.AskedAt = now;
    return true;
}

void BringToFront(Display* display, SBoxFront& front, Window root)
{
    if (!MayReturn(front))
        return;
    if (!front.Managed) {
        XRaiseWindow(display, front.Box);
        XSetInputFocus(display, front.Box, RevertToPointerRoot, CurrentTime);
        XFlush(display);
        return;
    }
    if (HasFullscreenState(display, front.Owner) && IsManaged(display, front.Box)) {
        // Activating another window, or taking the keyboard while it is full screen, makes
        // i3 leave the full screen. A box shown anew over its full-screen owner is given the
        // keyboard by every manager, and the owner keeps its screen: so the box is taken
        // off the screen and, once the manager has let it go (its WM_STATE says so), shown
        // again.
        XWithdrawWindow(display, front.Box, XScreenNumberOfScreen(DefaultScreenOfDisplay(display)));
        XFlush(display);
        front.Reshowing = true;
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
    if (front.Box == None || front.Owner == None)
        return;
    const Window window = event.xany.window;
    if (front.Reshowing) {
        if (window == front.Box && event.type == PropertyNotify &&
            event.xproperty.atom == XInternAtom(display, "WM_STATE", False) && !IsManaged(display, front.Box)) {
            XMapWindow(display, front.Box);
            XFlush(display);
        }
        if (window == front.Box && event.type == MapNotify)
            front.Reshowing = false;
        return;
    }
    // A grab (the manager's own keys, a menu) only lends the keyboard for a while.
    const bool focusMoved = (event.type == FocusIn || event.type == FocusOut) && event.xfocus.detail != NotifyInferior &&
                            event.xfocus.detail != NotifyPointer &&
                            (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed);
    if (window == front.Box && event.type == FocusIn && focusMoved) {
        front.Asked = false;
        // Given the keyboard by the player or the manager after the box let the manager be.
        if (front.Returns > kMostReturns)
            front.Returns = 0;
        return;
    }
    const bool lostFocus = window == front.Box && event.type == FocusOut && focusMoved;
    const bool ownerFocused = window == front.Owner && event.type == FocusIn && focusMoved;
    // Where the manager hands out the keyboard, the box shown while the owner keeps it.
    const bool shown = window == front.Box && event.type == MapNotify && front.Managed;
    const bool covered =
        window == front.Box && event.type == VisibilityNotify && event.xvisibility.state != VisibilityUnobscured;
    const bool activeChanged = event.xany.window != front.Box && IsActiveWindowChange(display, event);
    if (!lostFocus && !ownerFocused && !shown && !covered && !activeChanged)
        return;
    const STopLevel owner = TopLevelOf(display, front.Owner);
    const STopLevel box = TopLevelOf(display, front.Box);
    if (owner.Frame == None || box.Frame == None || owner.Frame == box.Frame)
        return;
    const bool ownerHasKeyboard = (lostFocus || ownerFocused || shown) && FocusWentToOwner(display, owner);
    const bool ownerActive = activeChanged && window == box.Root && OwnerIsActive(display, box.Root, front.Owner);
    if (ownerHasKeyboard || ownerActive || (covered && OwnerStackedAbove(display, owner, box)))
        BringToFront(display, front, box.Root);
}

} // namespace kt::platform
