/*
 * Feeds input to a test's X server and reads its state back, over the connection SDL opened for
 * the given window. X11Window fetches that connection for the free functions and the pointer
 * class; where it fails they return false, -1 or an empty string, or the pointer stays
 * unavailable. Fake pointer and key events go through libXtst, loaded at run time, so a machine
 * without it only loses those calls. Requests that change the server's state end in XSync, so the
 * next step of a test finds them carried out.
 */
#include "tests/platform/XServerInput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kt::platform::testing {
namespace {

using MoveFunction = int (*)(Display*, int, int, int, unsigned long);
using ButtonFunction = int (*)(Display*, unsigned, Bool, unsigned long);
using KeyFunction = int (*)(Display*, unsigned, Bool, unsigned long);

// Both results are written only on an X11 window, so callers set them to null and 0 beforehand.
// The display is SDL's own connection: callers borrow it and must not close it.
bool X11Window(const CWindow& window, Display*& display, Window& handle)
{
    SDL_SysWMinfo info;
    // SDL compares this version with its own and refuses the query when it is not filled in.
    SDL_VERSION(&info.version);
    if (!window.GetSdlWindow() || SDL_GetWindowWMInfo(window.GetSdlWindow(), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return display != nullptr;
}

} // namespace

bool OwnsDisplay()
{
    const char* own = std::getenv("KT_OWN_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    // The match is exact text: ":99" and ":99.0" count as different displays. An unset or empty
    // KT_OWN_DISPLAY gives false.
    return own && display && *own && std::strcmp(own, display) == 0;
}

CXTestPointer::CXTestPointer(const CWindow& window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return;
    void* library = SDL_LoadObject("libXtst.so.6");
    if (!library)
        return;
    m_Move = SDL_LoadFunction(library, "XTestFakeMotionEvent");
    m_Button = SDL_LoadFunction(library, "XTestFakeButtonEvent");
    // Set last, and only with both functions found: a non-null m_Display is what tells the methods
    // that the two pointers may be called.
    if (m_Move && m_Button)
        m_Display = display;
}

// The library stays loaded: it hooks the closing of the display connection, which comes
// later, with the window.
CXTestPointer::~CXTestPointer() = default;

bool CXTestPointer::MoveTo(int x, int y)
{
    auto* display = static_cast<Display*>(m_Display);
    // Screen -1 stands for the screen the pointer is on already; the final 0 asks for no delay.
    if (!display || !reinterpret_cast<MoveFunction>(m_Move)(display, -1, x, y, 0))
        return false;
    XSync(display, False);
    return true;
}

bool CXTestPointer::Click()
{
    auto* display = static_cast<Display*>(m_Display);
    // The pointer may be null here; it is called only after the display check, which implies that
    // it was loaded.
    const auto button = reinterpret_cast<ButtonFunction>(m_Button);
    if (!display || !button(display, 1, True, 0) || !button(display, 1, False, 0))
        return false;
    XSync(display, False);
    return true;
}

// The server keeps the button down until it is told otherwise, and the destructor does not release
// it, so a Hold(true) needs its own Hold(false).
bool CXTestPointer::Hold(bool down)
{
    auto* display = static_cast<Display*>(m_Display);
    if (!display || !reinterpret_cast<ButtonFunction>(m_Button)(display, 1, down ? True : False, 0))
        return false;
    XSync(display, False);
    return true;
}

bool HoldKey(const CWindow& window, const char* keyName, bool down)
{
    Display* display = nullptr;
    Window handle = 0;
    void* library = SDL_LoadObject("libXtst.so.6");
    const auto key = library ? reinterpret_cast<KeyFunction>(SDL_LoadFunction(library, "XTestFakeKeyEvent")) : nullptr;
    if (!key || !X11Window(window, display, handle))
        return false;
    // The key is looked up by what it types in the current keymap, so the code can change after
    // UseKeyboardLayouts. It is 0 where no key carries the symbol.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    if (code == 0 || !key(display, code, down ? True : False, 0))
        return false;
    XSync(display, False);
    return true;
}

bool UseKeyboardLayouts(const CWindow& window, const char* layouts, unsigned active)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return false;
    // setxkbmap compiles the keymap as a desktop's layout switcher has it done.
    const std::string command = std::string("setxkbmap -layout '") + layouts + "' 2>/dev/null";
    // std::system waits for setxkbmap to end, so the group is locked in the new keymap, not the
    // old one. Groups count from 0: with "us,de", an active of 1 picks "de".
    if (std::system(command.c_str()) != 0 || !XkbLockGroup(display, XkbUseCoreKbd, active))
        return false;
    // The connection reads the new keymap as it takes the server's news of it.
    XSync(display, False);
    // XSync only brings the events into Xlib's queue; pumping lets SDL act on them.
    SDL_PumpEvents();
    return true;
}

bool KeyboardGrabbed(const CWindow& window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return false;
    const Window root = DefaultRootWindow(display);
    // The server refuses with AlreadyGrabbed only while another client has the grab. One held by
    // this same connection would be replaced and reported as false, as is a grab that fails for
    // another reason.
    if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == AlreadyGrabbed)
        return true;
    // The trial grab succeeded, so it is given back at once; kept, it would draw all keys to this
    // connection.
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return false;
}

std::string FocusedWindowName(const CWindow& window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return {};
    Window focus = 0;
    int revert = 0;
    // The answer may be None (0) or PointerRoot (1), which are no windows; the loop runs only
    // above both, so either gives an empty name.
    XGetInputFocus(display, &focus, &revert);
    // The focus may lie on a child of the window that carries the name.
    for (Window at = focus; at > PointerRoot;) {
        // Read as it is stored: SDL stores the title as UTF-8, which XFetchName passes over.
        XTextProperty name{};
        if (XGetWMName(display, at, &name) && name.value) {
            std::string found(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
            if (!found.empty())
                return found;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        // A child of the root is the outermost window, often a manager's frame. Going on would
        // report the root's name as that of a nameless window.
        if (parent == root)
            break;
        at = parent;
    }
    return {};
}

namespace {

// The window of that name at or below the window (a manager's frame holds it), None for none.
Window WindowNamed(Display* display, Window window, const std::string& name, int depth)
{
    // The window itself is tried before its children, and these from the bottom of the stack up,
    // so the first of several windows with one name wins.
    XTextProperty named{};
    if (XGetWMName(display, window, &named) && named.value) {
        const bool same = std::string(reinterpret_cast<const char*>(named.value), named.nitems) == name;
        XFree(named.value);
        if (same)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // At depth 0 the name has been compared but the search goes no deeper. Started at the root
    // with 3, it reaches three levels below it, enough for a window inside a frame.
    if (depth == 0 || !XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned at = 0; at < count && found == None; ++at)
        found = WindowNamed(display, children[at], name, depth - 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool GiveFocusTo(const CWindow& window, const std::string& name)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return false;
    const Window target = name.empty() ? Window(None) : WindowNamed(display, DefaultRootWindow(display), name, 3);
    if (!name.empty() && target == None)
        return false;
    // The target must be viewable, or the server answers with an error. With None, keys are
    // dropped until a focus is set again.
    XSetInputFocus(display, target, RevertToNone, CurrentTime);
    XSync(display, False);
    return true;
}

bool HandKeysToPointer(const CWindow& window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return false;
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return true;
}

bool DamageWindow(const CWindow& window, unsigned long colour)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return false;
    XWindowAttributes attributes;
    // The colour is used directly as a pixel value, which fits 0xRRGGBB only at a depth of 24 or
    // more.
    if (!XGetWindowAttributes(display, handle, &attributes) || attributes.depth < 24)
        return false;
    GC gc = XCreateGC(display, handle, 0, nullptr);
    XSetForeground(display, gc, colour);
    XFillRectangle(display, handle, gc, 0, 0, static_cast<unsigned>(attributes.width),
                   static_cast<unsigned>(attributes.height));
    XFreeGC(display, gc);
    // Width and height 0 reach to the window's far edges, and True asks for Expose events, which
    // tell the program to redraw over the paint.
    XClearArea(display, handle, 0, 0, 0, 0, True);
    XSync(display, False);
    return true;
}

long ShownPixel(const CWindow& window, int x, int y)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Window(window, display, handle))
        return -1;
    XImage* image = XGetImage(display, handle, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    // Drops bits above the colour: 0xFF336699 becomes 0x336699. The result is thus never negative
    // and cannot be mistaken for the -1 of a failure.
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixel;
}

bool EventsWaiting()
{
    SDL_PumpEvents();
    // With no buffer given, peeking just counts the events and leaves them queued for the program.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

} // namespace kt::platform::testing
