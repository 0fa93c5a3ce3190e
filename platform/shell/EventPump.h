#pragma once
#include "platform/shell/WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <deque>

union SDL_Event;

namespace kt::platform {

// Takes the main window's messages from the SDL event queue, one per call, as the main
// loop wants them. Consecutive pointer moves are merged into the newest, so a loop that
// takes one message per frame never falls behind the mouse. An event that makes several
// messages hands them out over the following calls.
class EventPump {
public:
    // The next message; false when none is waiting.
    bool Next(WindowMessage& message);

    // SDL's time stamp (ms) of the event the last message came from.
    uint32_t LastMessageTime() const { return m_LastTime; }

    // Messages made but not handed out yet.
    size_t PendingCount() const { return m_Pending.size(); }

    // Where the pointer was at the last pointer event taken, in the window's coordinates;
    // false before the first. The display server's own idea of the pointer may be older
    // (X11 refreshes it only now and then) or missing (Wayland).
    bool LastPointer(int& x, int& y) const;
    // The pointer was put somewhere by the program itself.
    void SetLastPointer(int x, int y);

private:
    void TakePointer(const SDL_Event& event);

    std::deque<WindowMessage> m_Pending;
    uint32_t m_MouseButtons = 0; // as the events taken so far left them
    uint32_t m_LastTime = 0;
    bool m_HasPointer = false;
    int m_PointerX = 0;
    int m_PointerY = 0;
};

} // namespace kt::platform
