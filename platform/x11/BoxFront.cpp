#include "platform/x11/BoxFront.h"

#include "platform/x11/FullscreenState.h"
#include "platform/x11/WindowManagerCheck.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace kt::platform {
namespace {

// How many returns the box makes in a while before it takes the manager's giving the
// owner the keyboard back as the manager's will: more than a player's clicks on the owner
// make, fewer than a fight between the two would in a moment. It tries again once it
// has the keyboard again.
constexpr int kMostReturns = 8;
constexpr std::chrono::seconds kReturnsWhile{2};
// How deep below a window on the root a client's window is looked for (a manager's frame,
// and a frame inside it).
constexpr int kFrameDepth = 3;

Atom AtomNamed(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

// Whether the manager holds the window (its WM_STATE says normal or iconic).
bool IsManaged(Display* display, Window window)
{
    const Atom state = AtomNamed(display, "WM_STATE");
    const std::vector<unsigned long> held = ReadProperty32(display, window, state, state, 1);
    return !held.empty() && held[0] != WithdrawnState;
}

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Whether a client's window (one a manager put WM_STATE on) is the window or lies inside it.
bool HoldsClient(Display* display, Window window, int depth)
{
    const Atom state = AtomNamed(display, "WM_STATE");
    if (!ReadProperty32(display, window, state, state, 1).empty())
        return true;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth == 0 || XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return false;
    bool holds = false;
    for (unsigned at = 0; at < count && !holds; ++at)
        holds = HoldsClient(display, children[at], depth - 1);
    if (children)
        XFree(children);
    return holds;
}

Window FocusWindow(Display* display)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == PointerRoot ? Window(None) : focus;
}

bool FocusIsOn(Display* display, Window focus, const STopLevel& window)
{
    return focus != None && window.Frame != None && TopLevelOf(display, focus).Frame == window.Frame;
}

// The window the keys go to: the focus's, or where the focus hands them to the pointer
// (PointerRoot, the root's own focus), the top-level window under the pointer (vtwm's
// keyboard follows the pointer so).
Window KeysWindow(Display* display)
{
    const Window root = DefaultRootWindow(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != PointerRoot && focus != root)
        return focus;
    Window pointerRoot = None;
    Window child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, root, &pointerRoot, &child, &rootX, &rootY, &x, &y, &mask))
        return None;
    return child;
}

// Whether another application's window has the keyboard: not the owner's nor the box's,
// nor nobody's, nor a window of the manager's own (where fvwm leaves it with no window
// active).
bool AnotherHoldsKeyboard(Display* display, const SBoxFront& front)
{
    const Window focus = FocusWindow(display);
    if (focus == None)
        return false;
    const STopLevel top = TopLevelOf(display, focus);
    if (top.Frame == None || top.Frame == top.Root || focus == top.Root ||
        top.Frame == TopLevelOf(display, front.Box).Frame ||
        (front.Owner != None && top.Frame == TopLevelOf(display, front.Owner).Frame))
        return false;
    return !front.Managed || HoldsClient(display, top.Frame, kFrameDepth);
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
    const Atom stamp = AtomNamed(display, "_KT_BOX_CLOCK");
    XChangeProperty(display, front.Clock, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent changed;
    XWindowEvent(display, front.Clock, PropertyChangeMask, &changed);
    return changed.xproperty.time;
}

// The box shown takes the keyboard: it sets the focus itself, which every manager takes
// (fvwm gives a window newly shown none while the pointer is elsewhere; once it goes the
// keys go where the pointer is, as with no manager), and asks the
// manager to make it the active window, on the player's behalf (source 2). Not over a
// full-screen owner: activating another window makes i3 leave the full screen.
void TakeKeyboard(Display* display, SBoxFront& front)
{
    const Window root = DefaultRootWindow(display);
    if (AnotherHoldsKeyboard(display, front))
        return;
    if (!front.Managed)
        XRaiseWindow(display, front.Box);
    const Time now = ServerTime(display, front, root);
    if (!FocusIsOn(display, FocusWindow(display), TopLevelOf(display, front.Box)))
        XSetInputFocus(display, front.Box, RevertToPointerRoot, now);
    if (front.Managed && !(front.Owner != None && HasFullscreenState(display, front.Owner))) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = front.Box;
        request.xclient.message_type = AtomNamed(display, "_NET_ACTIVE_WINDOW");
        request.xclient.format = 32;
        request.xclient.data.l[0] = 2;
        request.xclient.data.l[1] = static_cast<long>(now);
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    }
    XFlush(display);
}

// Counts a return; false once the manager has undone so many of late that the box lets
// it be till it has the keyboard again.
bool MayReturn(SBoxFront& front)
{
    const auto now = std::chrono::steady_clock::now();
    if (front.Returns <= kMostReturns && now - front.ReturnsSince > kReturnsWhile) {
        front.ReturnsSince = now;
        front.Returns = 0;
    }
    return ++front.Returns <= kMostReturns;
}

// The box to the front: where no manager runs it is raised and takes the keyboard;
// under a manager it is taken off the screen and, once the manager has let it go (its
// WM_STATE says so), shown again.
void BringToFront(Display* display, SBoxFront& front)
{
    if (!MayReturn(front))
        return;
    if (!front.Managed) {
        TakeKeyboard(display, front);
        return;
    }
    XWithdrawWindow(display, front.Box, XScreenNumberOfScreen(DefaultScreenOfDisplay(display)));
    XFlush(display);
    front.Reshowing = true;
}

// The box's states as it was made, without those a manager keeps of its own accord.
std::vector<unsigned long> OwnStates(Display* display, Window box)
{
    const Atom focused = AtomNamed(display, "_NET_WM_STATE_FOCUSED");
    const Atom hidden = AtomNamed(display, "_NET_WM_STATE_HIDDEN");
    std::vector<unsigned long> states = ReadProperty32(display, box, AtomNamed(display, "_NET_WM_STATE"), XA_ATOM, 32);
    states.erase(std::remove_if(states.begin(), states.end(),
                                [&](unsigned long state) { return state == focused || state == hidden; }),
                 states.end());
    return states;
}

// Every showing again passes here: the box states what it was first shown as, then shows.
void ShowAgain(Display* display, const SBoxFront& front)
{
    if (!front.States.empty()) {
        std::vector<long> states(front.States.begin(), front.States.end());
        XChangeProperty(display, front.Box, AtomNamed(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    }
    XMapWindow(display, front.Box);
    XFlush(display);
}

} // namespace

void KeepBoxInFront(Display* display, SBoxFront& front, const XEvent& event)
{
    if (front.Box == None)
        return;
    const Window window = event.xany.window;
    if (window == front.Box && event.type == MapNotify) {
        front.Reshowing = false;
        front.Showing = true;
        if (!front.StatesRead) {
            front.States = OwnStates(display, front.Box);
            front.StatesRead = true;
        }
    }
    if (front.Reshowing) {
        if (window == front.Box && event.type == PropertyNotify &&
            event.xproperty.atom == AtomNamed(display, "WM_STATE") && !IsManaged(display, front.Box))
            ShowAgain(display, front);
        return;
    }
    if (front.Showing && window == front.Box && (event.type == MapNotify || event.type == VisibilityNotify) &&
        Viewable(display, front.Box)) {
        front.Showing = false;
        TakeKeyboard(display, front);
        return;
    }
    // A grab (the manager's own keys, a menu) only lends the keyboard for a while.
    const bool focusMoved = (event.type == FocusIn || event.type == FocusOut) && event.xfocus.detail != NotifyInferior &&
                            event.xfocus.detail != NotifyPointer &&
                            (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed);
    if (window == front.Box && event.type == FocusIn && focusMoved) {
        // Given the keyboard by the player or the manager after the box let the manager be.
        if (front.Returns > kMostReturns)
            front.Returns = 0;
        return;
    }
    if (front.Owner == None || front.Showing)
        return;
    const bool lostFocus = window == front.Box && event.type == FocusOut && focusMoved;
    // The owner under the pointer the focus hands the keys to gets them too: the focus
    // handed to the pointer over it, or the pointer moved onto it.
    const bool ownerFocused =
        window == front.Owner &&
        ((event.type == FocusIn &&
          (focusMoved || (event.xfocus.detail == NotifyPointer && event.xfocus.mode == NotifyNormal))) ||
         (event.type == EnterNotify && event.xcrossing.mode == NotifyNormal));
    const bool covered =
        window == front.Box && event.type == VisibilityNotify && event.xvisibility.state != VisibilityUnobscured;
    if (!lostFocus && !ownerFocused && !covered)
        return;
    const STopLevel owner = TopLevelOf(display, front.Owner);
    const STopLevel box = TopLevelOf(display, front.Box);
    if (owner.Frame == None || box.Frame == None || owner.Frame == box.Frame || !Viewable(display, front.Box))
        return;
    const bool ownerHasKeyboard = (lostFocus || ownerFocused) && FocusIsOn(display, KeysWindow(display), owner);
    if (ownerHasKeyboard || (covered && OwnerStackedAbove(display, owner, box)))
        BringToFront(display, front);
}

} // namespace kt::platform
