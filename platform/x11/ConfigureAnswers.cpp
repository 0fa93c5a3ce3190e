#include "platform/x11/ConfigureAnswers.h"

#include "platform/x11/X11Window.h"

#include <X11/Xlib.h>

#include <map>
#include <mutex>
#include <optional>

namespace kt::platform {
namespace {

// The serial of the newest ConfigureNotify handed out for each window: an event's serial
// is the last of this connection's requests the server had taken when it made it, a sent
// one's included.
std::mutex g_Lock;
std::map<Window, unsigned long> g_Newest;

} // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
unsigned long MarkConfigureRequests(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    return x11 ? NextRequest(x11->display) : 0;
}

bool ConfiguredSince(SDL_Window* window, unsigned long mark)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return true;
    const std::lock_guard<std::mutex> lock(g_Lock);
    const auto found = g_Newest.find(x11->handle);
    return found != g_Newest.end() && found->second >= mark;
}
#else
unsigned long MarkConfigureRequests(SDL_Window*)
{
    return 0;
}

bool ConfiguredSince(SDL_Window*, unsigned long)
{
    return true;
}
#endif

void SeeConfigure(const XEvent& event)
{
    if (event.type != ConfigureNotify)
        return;
    const std::lock_guard<std::mutex> lock(g_Lock);
    unsigned long& newest = g_Newest[event.xconfigure.window];
    if (event.xconfigure.serial > newest)
        newest = event.xconfigure.serial;
}

} // namespace kt::platform
