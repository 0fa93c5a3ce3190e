#include "platform/x11/ServerInputFilter.h"

#include "platform/x11/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/ConfigureAnswers.h"
#include "platform/x11/ServerKeyModifiers.h"
#include "platform/x11/ServerPointerPlace.h"

#include <algorithm>
#include <optional>
#include <vector>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// SDL hands each X event out (as a window-system event) right before the events it makes
// of it, and calls its filter with one event at a time.
CServerKeyChord g_KeyChord;
std::optional<CServerPointerPlace> g_PointerPlace;
SDL_EventFilter g_Before = nullptr;
void* g_BeforeData = nullptr;

int CorrectByServer(void*, SDL_Event* event)
{
    if (event->type == SDL_SYSWMEVENT) {
        const SDL_SysWMmsg* message = event->syswm.msg;
        if (message && message->subsystem == SDL_SYSWM_X11) {
            const XEvent& serverEvent = message->msg.x11.event;
            g_KeyChord.See(serverEvent);
            SeeConfigure(serverEvent);
            if (g_PointerPlace) {
                std::optional<SDL_Event> move = g_PointerPlace->See(serverEvent, SDL_GetMouseState(nullptr, nullptr));
                // Added straight to the queue, ahead of SDL's events of the same X event.
                if (move)
                    SDL_PeepEvents(&*move, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            }
        }
        return 0;
    }
    g_KeyChord.Correct(*event);
    if (g_PointerPlace)
        g_PointerPlace->Correct(*event);
    return g_Before ? g_Before(g_BeforeData, event) : 1;
}

} // namespace

void CorrectInputByServer(SDL_Window* window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return;
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    if (!SDL_GetEventFilter(&filter, &data) || filter != &CorrectByServer) {
        g_Before = filter;
        g_BeforeData = data;
        g_KeyChord = {};
        // SDL drops the events waiting when a filter is set: they are kept and put back.
        const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::vector<SDL_Event> waiting(static_cast<size_t>(std::max(count, 0)));
        const int kept = waiting.empty() ? 0
                                         : SDL_PeepEvents(waiting.data(), static_cast<int>(waiting.size()),
                                                          SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_SetEventFilter(&CorrectByServer, nullptr);
        if (kept > 0)
            SDL_PeepEvents(waiting.data(), kept, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    g_PointerPlace.emplace(x11->handle, SDL_GetWindowID(window));
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
#else
void CorrectInputByServer(SDL_Window*) {}
#endif

} // namespace kt::platform
