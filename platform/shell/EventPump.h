#pragma once
#include "platform/shell/KeyModifiers.h"
#include "platform/shell/WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace kt::platform {

// Takes the main window's messages from the SDL event queue, one per call, as the main
// loop wants them. Consecutive pointer moves are merged into the newest, so a loop that
// takes one message per frame never falls behind the mouse. An event that makes several
// messages hands them out over the following calls. Each pointer event taken is where the
// main window's pointer is remembered to be, except the move to the window's edge that
// comes right before a leave, which forgets it; after the window moved or changed size,
// where the display server has it. A key or a button pressed in the window while it was not
// told active makes it active first, so that the press is taken; a focus lost while a
// button the window took is held is told after its release, so that the click is taken. The key state (KeyState.h)
// follows the messages handed out: it is the one their event carried, with a key held
// since a chord's press still a chord and AltGr no Alt (KeyModifiers.h).
class EventPump {
public:
    // The next message; false when none is waiting.
    bool Next(WindowMessage& message);

    // SDL's time stamp (ms) of the event the last message came from.
    uint32_t LastMessageTime() const { return m_LastTime; }

    // Messages made but not handed out yet.
    size_t PendingCount() const { return m_Pending.size(); }

private:
    struct PendingMessage {
        WindowMessage message;
        uint16_t modifiers; // SDL's, as the message's event left them
    };

    std::deque<PendingMessage> m_Pending;
    CKeyModifiers m_KeyModifiers;
    uint32_t m_MouseButtons = 0; // as the events taken so far left them
    uint32_t m_LastTime = 0;
    bool m_ToldActive = false; // the window, as the messages handed out left it
    bool m_LossHeld = false;   // a focus lost, told once the buttons held are let go
};

} // namespace kt::platform
