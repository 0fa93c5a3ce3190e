#include "platform/x11/WindowLossWatch.h"

#include "platform/x11/X11Window.h"

#include <cstdio>

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Windows whose loss is watched for, on the display they are on.
struct SWatchedWindow {
    Display* display = nullptr;
    Window handle = 0;
    bool lost = false;
    // A request failed on a window the server did not name: this one may be gone.
    bool suspect = false;
};
std::vector<SWatchedWindow> g_Watched;
XErrorHandler g_ErrorsBefore = nullptr;

// "No window" errors on other resources let pass, kept until the shell logs them; the
// handler itself may send no request, so they are put in words later (with the display
// still open).
constexpr size_t kMaxErrorsKept = 64;
std::vector<XErrorEvent> g_LetPass;
std::vector<std::string> g_LetPassLines;
size_t g_LetPassDropped = 0;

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
        kept = g_LetPass.erase(kept);
    }
}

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
            watched->lost = true;
            return 0;
        }
    } else if (noWindow) {
        // Some requests fail naming no window: the next look at each watched one tells.
        bool watching = false;
        for (SWatchedWindow& watched : g_Watched) {
            if (watched.display == display) {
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

unsigned long WatchWindowLoss(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return 0;
    SWatchedWindow watched;
    watched.display = x11->display;
    watched.handle = x11->handle;
    if (FindWatched(watched.display, watched.handle))
        return watched.handle;
    if (g_Watched.empty()) {
        XSync(watched.display, False);
        g_ErrorsBefore = XSetErrorHandler(&OnWindowError);
    }
    g_Watched.push_back(watched);
    return watched.handle;
}

bool IsWindowLost(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return false;
    const auto [display, handle, root] = *x11;
    SWatchedWindow* watched = FindWatched(display, handle);
    if (!watched)
        return false;
    if (watched->suspect && !watched->lost) {
        watched->suspect = false;
        // Fails, and so marks it lost, where it is gone.
        XWindowAttributes attributes;
        XGetWindowAttributes(display, handle, &attributes);
    }
    return watched->lost;
}

void PrepareLostWindowEnd(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = IsWindowLost(window) ? FindX11Window(window) : std::nullopt;
    if (!x11)
        return;
    const auto [display, handle, root] = *x11;
    // SDL hides a window it destroys and waits for the server to tell of the unmap; of a
    // window gone already the server tells nothing more, so the news is queued here. SDL
    // passes over a leftover one once the window is no more.
    XEvent unmap{};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = display;
    unmap.xunmap.event = handle;
    unmap.xunmap.window = handle;
    XPutBackEvent(display, &unmap);
}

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

void UnwatchWindowLoss(unsigned long watch)
{
    for (auto it = g_Watched.begin(); it != g_Watched.end(); ++it) {
        if (it->handle != watch)
            continue;
        // The errors of the requests that destroyed it are in by now.
        XSync(it->display, False);
        DescribeLetPass(it->display);
        g_Watched.erase(it);
        if (g_Watched.empty()) {
            const XErrorHandler current = XSetErrorHandler(g_ErrorsBefore);
            // Another handler set since is left in place.
            if (current != &OnWindowError)
                XSetErrorHandler(current);
            g_ErrorsBefore = nullptr;
        }
        return;
    }
}

#else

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
