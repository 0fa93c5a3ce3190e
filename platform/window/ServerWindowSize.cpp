#include "platform/window/ServerWindowSize.h"

#include "platform/window/FocusTakeBack.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/window/WindowManagerCheck.h"

#include <X11/Xatom.h>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The outputs are written only once SDL says the window is an X11 one; under another video driver
// they keep the caller's values.
bool GetX11Window(SDL_Window* window, Display*& display, Window& handle)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with, and refuses
    // the query without it.
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return display != nullptr;
}

// Windows whose loss is watched for, on the display they are on.
struct SWatchedWindow {
    Display* display = nullptr;
    Window handle = 0;
    bool lost = false;
    // A request failed on a window the server did not name: this one may be gone.
    bool suspect = false;
};
// FindWatched hands out pointers into this vector, so none may be kept across a push_back or
// erase.
std::vector<SWatchedWindow> g_Watched;
// The handler in place when the first watch began. Errors not taken as a lost window go on to it;
// null again once the last watch ends.
XErrorHandler g_ErrorsBefore = nullptr;

// "No window" errors on other resources let pass, kept until the shell logs them; the
// handler itself may send no request, so they are put in words later (with the display
// still open).
constexpr size_t kMaxErrorsKept = 64;
std::vector<XErrorEvent> g_LetPass;
std::vector<std::string> g_LetPassLines;
// Errors beyond the cap are only counted here, and told as one closing line.
size_t g_LetPassDropped = 0;

// The cap covers raw and worded errors together, so wording them makes no room: with 40 raw and 24
// worded the sum is 64, and the next error only raises the count. Room comes back when
// TakeErrorsLetPass empties the lines.
void KeepLetPass(const XErrorEvent& error)
{
    if (g_LetPass.size() + g_LetPassLines.size() < kMaxErrorsKept)
        g_LetPass.push_back(error);
    else
        ++g_LetPassDropped;
}

std::string Describe(const XErrorEvent& error)
{
    char code[128] = "";
    XGetErrorText(error.display, error.error_code, code, sizeof code);
    const std::string major = std::to_string(error.request_code);
    char request[128] = "";
    // The database is keyed by the major request number as text: "3" gives X_GetWindowAttributes.
    // An unlisted number yields the empty default, and the line then shows the numbers alone.
    XGetErrorDatabaseText(error.display, "XRequest", major.c_str(), "", request, sizeof request);
    char line[512];
    std::snprintf(line, sizeof line,
                  "an X error let pass: %s from request %s%s%d.%d on resource 0x%lx (serial %lu), not the game's "
                  "window",
                  code, request, request[0] ? " " : "", error.request_code, error.minor_code, error.resourceid,
                  error.serial);
    return line;
}

// Puts the kept errors of that display (of every one: null) in words.
void DescribeLetPass(Display* display)
{
    auto kept = g_LetPass.begin();
    while (kept != g_LetPass.end()) {
        if (display && kept->display != display) {
            ++kept;
            continue;
        }
        g_LetPassLines.push_back(Describe(*kept));
        // erase returns the following element, so the iterator is not advanced here as it is for a
        // skipped entry.
        kept = g_LetPass.erase(kept);
    }
}

// Both parts are compared because a window number means something only on its own display.
SWatchedWindow* FindWatched(Display* display, Window handle)
{
    for (SWatchedWindow& watched : g_Watched) {
        if (watched.display == display && watched.handle == handle)
            return &watched;
    }
    return nullptr;
}

// A request on a window that another program destroyed fails; the error, which would
// end the program, tells it the window is gone instead.
int OnWindowError(Display* display, XErrorEvent* error)
{
    const bool noWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (SWatchedWindow* watched = FindWatched(display, static_cast<Window>(error->resourceid))) {
        // Extensions (the drawing one among them) have errors of their own for it.
        if (noWindow || watched->lost || error->error_code >= FirstExtensionError) {
            // Once the window is marked lost, later errors of any code that name it are swallowed
            // too. Before that, a core error such as BadMatch on it says nothing about loss and
            // goes to the former handler.
            watched->lost = true;
            return 0;
        }
    } else if (noWindow) {
        // Some requests fail naming no window: the next look at each watched one tells.
        bool watching = false;
        for (SWatchedWindow& watched : g_Watched) {
            if (watched.display == display) {
                // Only a mark is left, as no request may be sent from inside the handler;
                // IsWindowLost makes the check later.
                watched.suspect = true;
                watching = true;
            }
        }
        if (watching) {
            KeepLetPass(*error);
            return 0;
        }
    }
    return g_ErrorsBefore ? g_ErrorsBefore(display, error) : 0;
}

} // namespace

// Watching the same window twice adds no second entry and returns the same value, so a single
// UnwatchWindowLoss ends both.
unsigned long WatchWindowLoss(SDL_Window* window)
{
    SWatchedWindow watched;
    if (!GetX11Window(window, watched.display, watched.handle))
        return 0;
    if (FindWatched(watched.display, watched.handle))
        return watched.handle;
    if (g_Watched.empty()) {
        // X errors arrive late. Waiting here lets those of earlier requests reach the former
        // handler before this one takes over.
        XSync(watched.display, False);
        // Xlib has one error handler for the whole process, so it is installed with the first
        // window and serves each display watched.
        g_ErrorsBefore = XSetErrorHandler(&OnWindowError);
    }
    g_Watched.push_back(watched);
    return watched.handle;
}

// Asks the server only when the window is suspect; otherwise it reads the mark the handler left.
// An unwatched window is never reported lost.
bool IsWindowLost(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    SWatchedWindow* watched = FindWatched(display, handle);
    if (!watched)
        return false;
    if (watched->suspect && !watched->lost) {
        // Cleared before the request: a window that still exists is then not asked about again
        // until another unnamed error comes.
        watched->suspect = false;
        // Fails, and so marks it lost, where it is gone.
        XWindowAttributes attributes;
        // The call waits for the server's answer, so the handler has already run when lost is read
        // below.
        XGetWindowAttributes(display, handle, &attributes);
    }
    return watched->lost;
}

// Must run while the watch is still on, since it acts only on a window IsWindowLost reports, and
// before SDL_DestroyWindow, which would wait for the event.
void PrepareLostWindowEnd(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!IsWindowLost(window) || !GetX11Window(window, display, handle))
        return;
    // SDL hides a window it destroys and waits for the server to tell of the unmap; of a
    // window gone already the server tells nothing more, so the news is queued here. SDL
    // passes over a leftover one once the window is no more.
    XEvent unmap{};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = display;
    unmap.xunmap.event = handle;
    unmap.xunmap.window = handle;
    // This puts the event at the head of Xlib's own queue and sends no request, so it works though
    // the window is gone.
    XPutBackEvent(display, &unmap);
}

// After 70 such errors with no call between, it returns 64 lines and then "and 6 more X errors let
// pass"; the lists and the count start again from empty.
std::vector<std::string> TakeErrorsLetPass()
{
    DescribeLetPass(nullptr);
    std::vector<std::string> lines;
    lines.swap(g_LetPassLines);
    if (g_LetPassDropped > 0)
        lines.push_back("and " + std::to_string(g_LetPassDropped) + " more X errors let pass");
    g_LetPassDropped = 0;
    return lines;
}

// The watch is found by its handle; a value matching no entry changes nothing.
void UnwatchWindowLoss(unsigned long watch)
{
    for (auto it = g_Watched.begin(); it != g_Watched.end(); ++it) {
        if (it->handle != watch)
            continue;
        // The errors of the requests that destroyed it are in by now.
        XSync(it->display, False);
        // Worded now because the text needs an open display, and the caller may end video right
        // after this.
        DescribeLetPass(it->display);
        g_Watched.erase(it);
        if (g_Watched.empty()) {
            // Xlib has no call that only reads the current handler, so it is learned by swapping
            // and put back if it was not ours.
            const XErrorHandler current = XSetErrorHandler(g_ErrorsBefore);
            // Another handler set since is left in place.
            if (current != &OnWindowError)
                XSetErrorHandler(current);
            g_ErrorsBefore = nullptr;
        }
        return;
    }
}

// The outputs are written only on success, so a caller such as CWindow::GetClientSize can fall
// back to SDL's size.
bool ReadServerWindowSize(SDL_Window* window, int& width, int& height)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// Sizes are checked first because a negative one would become a huge number in the unsigned casts
// below.
bool CoverAreaWithoutManager(SDL_Window* window, int x, int y, int width, int height)
{
    Display* display = nullptr;
    Window handle = 0;
    if (width <= 0 || height <= 0 || !GetX11Window(window, display, handle) || HasWindowManager(display))
        return false;
    XMoveResizeWindow(display, handle, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XRaiseWindow(display, handle);
    // Once this returns the server has handled the move and its events are in Xlib's queue.
    XSync(display, False);
    return true;
}

// False also covers a window that is not on X11, so it does not prove a manager runs;
// ReadWindowManagerRuns tells the two apart.
bool RunsWithoutWindowManager(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    return GetX11Window(window, display, handle) && !HasWindowManager(display);
}

namespace {

// The special values None and PointerRoot are not windows and are sorted out apart from real ones.
// A focus on any window but handle itself, even a child of it, counts as OtherWindow.
EFocusHolder ReadFocusHolder(Display* display, Window handle)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window root = DefaultRootWindow(display);
    if (focus == None)
        return EFocusHolder::Nobody;
    if (focus == root)
        return EFocusHolder::Root;
    if (focus == handle)
        return EFocusHolder::Game;
    if (focus != PointerRoot)
        return EFocusHolder::OtherWindow;
    // The top-level window under the pointer has the keys.
    Window pointerRoot = None;
    Window under = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    // Fails when the pointer is on another screen, which counts as being over something else.
    if (!XQueryPointer(display, root, &pointerRoot, &under, &rootX, &rootY, &x, &y, &mask))
        return EFocusHolder::PointerOverOther;
    if (under == None)
        return EFocusHolder::PointerOverNothing;
    // The query names the root's direct child under the pointer. That equals handle only while no
    // manager has put the window inside a frame.
    return under == handle ? EFocusHolder::PointerOverGame : EFocusHolder::PointerOverOther;
}

} // namespace

// heldFocus may be cleared even when the answer is false, so the caller must keep the changed
// value for its next call.
bool TakeFreeFocus(SDL_Window* window, bool& heldFocus)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    const EFocusHolder holder = ReadFocusHolder(display, handle);
    // Handed to another window, it was no longer the game's to take back.
    if (holder == EFocusHolder::OtherWindow)
        heldFocus = false;
    if (!ShouldTakeFocusBack(holder, heldFocus))
        return false;
    XWindowAttributes attributes;
    // The server refuses focus to a window that is not viewable with a BadMatch error, so the
    // state is checked before asking.
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.map_state != IsViewable ||
        HasWindowManager(display))
        return false;
    SDL_SetWindowInputFocus(window);
    return true;
}

// The return value says whether the question could be asked, runs holds the answer; runs stays as
// it was on false.
bool ReadWindowManagerRuns(SDL_Window* window, bool& runs)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    runs = HasWindowManager(display);
    return true;
}

bool AskManagerForFullscreen(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    // False as the last argument creates the atom where no program has named it yet.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool stated = false;
    // Reads up to 64 atoms of the state the window already has.
    if (XGetWindowProperty(display, handle, state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        // Xlib hands out format 32 data as an array of longs, 8 bytes each on 64-bit Linux, so a
        // 32-bit type would step through it wrongly.
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            stated = stated || atoms[i] == fullscreen;
    }
    if (data)
        XFree(data);
    // Appending keeps the window's other states, and the check before it keeps the atom from being
    // listed twice.
    if (!stated)
        XChangeProperty(display, handle, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = handle;
    message.xclient.message_type = state;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1; // add
    message.xclient.data.l[1] = static_cast<long>(fullscreen);
    message.xclient.data.l[3] = 1; // from an application
    // Sent to the root window with these masks, the message reaches the program that redirects its
    // children, which is the window manager.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XSync(display, False);
    return true;
}

bool SyncWithServer(SDL_Window* window)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    // False keeps the queued events; True would throw them away.
    XSync(display, False);
    return true;
}

namespace {

// The pointer as the server has it, as a move to that place of the window would tell it;
// the event comes zeroed.
bool QueryPointer(SDL_Window* window, XEvent& event)
{
    Display* display = nullptr;
    Window handle = 0;
    if (!GetX11Window(window, display, handle))
        return false;
    XMotionEvent& move = event.xmotion;
    move.type = MotionNotify;
    move.display = display;
    move.window = handle;
    move.time = CurrentTime;
    move.is_hint = NotifyNormal;
    // False when the pointer is on another screen; the coordinates then mean nothing, and the
    // callers stop there.
    move.same_screen = XQueryPointer(display, handle, &move.root, &move.subwindow, &move.x_root, &move.y_root,
                                     &move.x, &move.y, &move.state);
    move.subwindow = None;
    return move.same_screen != 0;
}

} // namespace

// The place may lie outside the window: a pointer left of it gives a negative x. x and y are
// written only on success.
bool ReadServerPointer(SDL_Window* window, int& x, int& y)
{
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    x = event.xmotion.x;
    y = event.xmotion.y;
    return true;
}

// Compares SDL's idea of the held buttons with the server's. If SDL holds left and right while the
// server's state has only Button3Mask, one release is sent, for button 1.
bool ReportButtonsLetGo(SDL_Window* window)
{
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    const XMotionEvent where = event.xmotion;
    const uint32_t held = SDL_GetMouseState(nullptr, nullptr);
    const struct {
        uint32_t sdl;
        unsigned x11Button;
        unsigned x11Mask;
    } buttons[] = {{SDL_BUTTON_LMASK, Button1, Button1Mask},
                   {SDL_BUTTON_MMASK, Button2, Button2Mask},
                   {SDL_BUTTON_RMASK, Button3, Button3Mask}};
    bool told = false;
    for (const auto& button : buttons) {
        if (!(held & button.sdl) || (where.state & button.x11Mask))
            continue;
        XEvent release{};
        XButtonEvent& up = release.xbutton;
        up.type = ButtonRelease;
        up.display = where.display;
        up.window = where.window;
        up.root = where.root;
        up.time = CurrentTime;
        up.x = where.x;
        up.y = where.y;
        up.x_root = where.x_root;
        up.y_root = where.y_root;
        // X tells the state as it was just before the event, so a release still carries the mask
        // of its own button.
        up.state = where.state | button.x11Mask;
        up.button = button.x11Button;
        up.same_screen = True;
        // The send stands left of the "or", so an earlier success does not skip it for the next
        // button.
        told = XSendEvent(where.display, where.window, False, ButtonReleaseMask, &release) != 0 || told;
    }
    if (told)
        XSync(where.display, False);
    return told;
}

// Translating the window's own 0,0 to the root counts in any frame around it; the window's x and y
// attributes are relative to its parent and would not.
bool ReadServerWindowOrigin(SDL_Window* window, int& x, int& y)
{
    Display* display = nullptr;
    Window handle = 0;
    Window child = 0;
    return GetX11Window(window, display, handle) &&
           XTranslateCoordinates(display, handle, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool ReportServerPointer(SDL_Window* window, int& x, int& y)
{
    XEvent event{};
    if (!QueryPointer(window, event))
        return false;
    XMotionEvent& move = event.xmotion;
    // Sent to the window with the motion mask, it reaches the programs that listen for moves
    // there, SDL's connection among them.
    if (XSendEvent(move.display, move.window, False, PointerMotionMask, &event) == 0)
        return false;
    // The server answers after passing the event on, so the move is already queued when this
    // returns.
    XSync(move.display, False);
    x = move.x;
    y = move.y;
    return true;
}

#else

// The outputs stay untouched, and false sends callers such as CWindow::GetClientSize to SDL's own
// values.
bool ReadServerWindowSize(SDL_Window*, int&, int&)
{
    return false;
}

bool CoverAreaWithoutManager(SDL_Window*, int, int, int, int)
{
    return false;
}

bool ReadServerPointer(SDL_Window*, int&, int&)
{
    return false;
}

bool ReadServerWindowOrigin(SDL_Window*, int&, int&)
{
    return false;
}

bool ReportServerPointer(SDL_Window*, int&, int&)
{
    return false;
}

bool ReportButtonsLetGo(SDL_Window*)
{
    return false;
}

bool RunsWithoutWindowManager(SDL_Window*)
{
    return false;
}

bool ReadWindowManagerRuns(SDL_Window*, bool&)
{
    return false;
}

bool AskManagerForFullscreen(SDL_Window*)
{
    return false;
}

bool SyncWithServer(SDL_Window*)
{
    return false;
}

bool TakeFreeFocus(SDL_Window*, bool&)
{
    return false;
}

// 0 means nothing is watched; CWindow::Destroy then skips UnwatchWindowLoss.
unsigned long WatchWindowLoss(SDL_Window*)
{
    return 0;
}

bool IsWindowLost(SDL_Window*)
{
    return false;
}

void PrepareLostWindowEnd(SDL_Window*) {}

std::vector<std::string> TakeErrorsLetPass()
{
    return {};
}

void UnwatchWindowLoss(unsigned long) {}

#endif

} // namespace kt::platform
