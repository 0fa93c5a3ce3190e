#include "platform/x11/BoxFocus.h"

#include "platform/x11/ActiveGroupKey.h"
#include "platform/x11/BoxFront.h"
#include "platform/x11/ModifierChords.h"
#include "platform/x11/ModifierKeysyms.h"
#include "platform/x11/WindowManagerCheck.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kt::platform {
namespace {

bool IsTitled(Display* display, Window window, const std::string& title)
{
    XTextProperty name{};
    if (XGetWMName(display, window, &name) == 0 || !name.value)
        return false;
    const bool same = name.format == 8 && std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
    XFree(name.value);
    return same;
}

// A window not yet viewable, or gone already, is no fault of the box's.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The grabs that keep the chords from a window: Return, keypad Enter and Escape, each in
// every state of the modifiers that makes it a chord. Read before the box shows, so that
// once it does only the grabs are asked for, with no answer waited on.
struct SChordGrabs {
    std::vector<KeyCode> Keys;
    std::vector<unsigned> States;
};

SChordGrabs ChordGrabs(Display* display)
{
    SChordGrabs grabs;
    grabs.States = ChordStates(ChordModifiers(KeysymsOnModifiers(display, ActiveGroup(display))));
    for (const KeySym key : {XK_Return, XK_KP_Enter, XK_Escape})
        if (const KeyCode code = XKeysymToKeycode(display, key))
            grabs.Keys.push_back(code);
    return grabs;
}

// The box's keys typed as a chord come to this process (which drops them) instead of the box.
void KeepChordsFromBox(Display* display, Window box, const SChordGrabs& grabs)
{
    for (const KeyCode code : grabs.Keys)
        for (const unsigned state : grabs.States)
            XGrabKey(display, code, state, box, False, GrabModeAsync, GrabModeAsync);
    XFlush(display);
}

// The first of the keys held down in a key map (32 bytes, a bit for each key code); 0 for none.
KeyCode HeldKey(const char* map, const std::vector<KeyCode>& keys)
{
    for (const KeyCode code : keys)
        if ((map[code / 8] >> (code % 8)) & 1)
            return code;
    return 0;
}

KeyCode HeldKeyNow(Display* display, const std::vector<KeyCode>& keys)
{
    char map[32] = {};
    XQueryKeymap(display, map);
    return HeldKey(map, keys);
}

// A key of the box held already when the box comes, or gets the keyboard, was pressed
// elsewhere: a chord whose press a manager grabbed (icewm's Ctrl+Escape opens its menu,
// whose end hands the keyboard back while the key is held on), or a key of another window.
// Its repeats are no press of the box's: the keyboard is held from the box till that key
// is let go, as a chord's own grab holds it. Given the key held then, returns the key
// held so, 0 for none.
KeyCode HoldKeyPressedElsewhere(Display* display, Window root, KeyCode held, const std::vector<KeyCode>& keys)
{
    if (held == 0 || XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess)
        return 0;
    // Let go of meanwhile: its release came before the grab, to the box, which answers no
    // release without its press.
    held = HeldKeyNow(display, keys);
    if (held == 0)
        XUngrabKeyboard(display, CurrentTime);
    XFlush(display);
    return held;
}

// Waits for the box's window among the new windows of the root, keeps the chords from it
// and keeps it in front of its owner (see BoxFront.h); then stays till the box process ends.
[[noreturn]] void LookAfterBox(Display* display, Window root, const std::string& title, SBoxFront front,
                               const SChordGrabs& grabs)
{
    Window& box = front.Box;
    KeyCode heldElsewhere = 0;
    // The box has just got the keyboard: the key map the server sends right after says
    // which keys were held at that moment. Read later, it would count a key the player
    // pressed at the box meanwhile, and keep its release from the box.
    bool focusCame = false;
    const auto found = [&](Window window) {
        if (box != None || !IsTitled(display, window, title))
            return;
        box = window;
        XSelectInput(display, box, kBoxFrontEvents | KeymapStateMask);
        KeepChordsFromBox(display, box, grabs);
        // Before it has the keyboard, and the key's next repeat with it.
        heldElsewhere = HoldKeyPressedElsewhere(display, root, HeldKeyNow(display, grabs.Keys), grabs.Keys);
        // Shown before it was watched: as if told of it now.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, box, &attributes) != 0 && attributes.map_state != IsUnmapped) {
            XEvent shown{};
            shown.xmap.type = MapNotify;
            shown.xmap.event = box;
            shown.xmap.window = box;
            KeepBoxInFront(display, front, shown);
        }
    };
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root && box == None) {
            // Told when its title is set, whatever its parent then.
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            found(event.xcreatewindow.window);
        } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME && box == None) {
            found(event.xproperty.window);
        } else if (event.type == KeymapNotify) {
            if (focusCame && heldElsewhere == 0)
                heldElsewhere = HoldKeyPressedElsewhere(display, root, HeldKey(event.xkeymap.key_vector, grabs.Keys),
                                                        grabs.Keys);
            focusCame = false;
        } else if (event.type == KeyRelease && heldElsewhere != 0 && event.xkey.keycode == heldElsewhere) {
            heldElsewhere = 0;
            XUngrabKeyboard(display, CurrentTime);
            XFlush(display);
        } else {
            focusCame = event.type == FocusIn && box != None && event.xfocus.window == box;
            KeepBoxInFront(display, front, event);
        }
    }
}

// The watching process: tells through ready (by closing it) once the root is watched, or
// once there is nothing to watch for.
[[noreturn]] void Watch(const std::string& title, unsigned long program, int ready)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        ::_exit(0);
    SBoxFront front;
    front.Owner = program;
    front.Managed = HasWindowManager(display);
    const SChordGrabs grabs = ChordGrabs(display);
    // A held key's repeats come as presses alone: its one release is its letting go.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    XSetErrorHandler(&IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    // Told of every window made on the root from now on, the box's among them.
    XSelectInput(display, root, SubstructureNotifyMask);
    // Told of the owner taking the keyboard, by whatever path (see BoxFront.h).
    if (front.Owner != None)
        XSelectInput(display, front.Owner, kBoxOwnerEvents);
    XSync(display, False);
    ::close(ready);
    LookAfterBox(display, root, title, front, grabs);
}

} // namespace

void WatchBoxWindow(const std::string& title, unsigned long program)
{
    // A process of its own, not a thread: the toolkit forks the process that draws the
    // box next, and a fork while another thread holds one of Xlib's locks would leave
    // that process waiting on it for ever. This one starts while the box process has no
    // other thread and has touched no display yet, and it ends with the box process.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(ready[0]);
        Watch(title, program, ready[1]);
    }
    ::close(ready[1]);
    if (watcher > 0) {
        char byte = 0;
        while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    ::close(ready[0]);
}

} // namespace kt::platform
