#include "platform/x11/ServerKeyModifiers.h"

#include "platform/x11/X11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/ModifierChords.h"
#include "platform/x11/ModifierKeysyms.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <optional>
#include <vector>
#endif

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// SDL hands each X event out (as a window-system event) right before the events it makes
// of it: the chord of a key press is kept for the key press SDL makes next. SDL calls its
// filter with one event at a time.
std::optional<uint16_t> g_PressChord;
SDL_EventFilter g_Before = nullptr;
void* g_BeforeData = nullptr;

uint16_t ChordOfPress(const XKeyEvent& press)
{
    const unsigned modifiers = press.state & 0xFFu;
    // Shift and Caps Lock make no chord, and need no look at the keyboard's map.
    if ((modifiers & ~static_cast<unsigned>(ShiftMask | LockMask)) == 0)
        return 0;
    // Read in the layout of the press, which its state names.
    const unsigned group = XkbGroupForCoreState(press.state);
    return ChordOfState(modifiers, ChordOfEachModifier(KeysymsOnModifiers(press.display, group)));
}

int TakeServerChord(void*, SDL_Event* event)
{
    if (event->type == SDL_SYSWMEVENT) {
        g_PressChord.reset();
        const SDL_SysWMmsg* message = event->syswm.msg;
        if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == KeyPress)
            g_PressChord = ChordOfPress(message->msg.x11.event.xkey);
        return 0;
    }
    if (event->type == SDL_KEYDOWN && g_PressChord) {
        event->key.keysym.mod = static_cast<uint16_t>(event->key.keysym.mod | *g_PressChord);
        g_PressChord.reset();
    }
    return g_Before ? g_Before(g_BeforeData, event) : 1;
}

} // namespace

void TakeKeyPressModifiersFromServer(SDL_Window* window)
{
    if (!FindX11Window(window))
        return;
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    if (!SDL_GetEventFilter(&filter, &data) || filter != &TakeServerChord) {
        g_Before = filter;
        g_BeforeData = data;
        g_PressChord.reset();
        // SDL drops the events waiting when a filter is set: they are kept and put back.
        const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::vector<SDL_Event> waiting(static_cast<size_t>(std::max(count, 0)));
        const int kept = waiting.empty() ? 0
                                         : SDL_PeepEvents(waiting.data(), static_cast<int>(waiting.size()),
                                                          SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_SetEventFilter(&TakeServerChord, nullptr);
        if (kept > 0)
            SDL_PeepEvents(waiting.data(), kept, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
#else
void TakeKeyPressModifiersFromServer(SDL_Window*) {}
#endif

} // namespace kt::platform
