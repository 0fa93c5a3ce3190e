#include "platform/shell/EventPump.h"

#include "platform/shell/EventTranslator.h"
#include "platform/shell/KeyState.h"
#include "platform/window/MainWindowPointer.h"
#include "platform/x11/AltGrKey.h"
#include "platform/x11/KeyboardFocus.h"

#include <SDL2/SDL.h>
#include <vector>

namespace kt::platform {
namespace {

bool TakeEvent(SDL_Event& event)
{
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

// Replaces a pointer move by the moves queued right behind it, keeping the newest.
void MergeMoves(SDL_Event& event)
{
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION)
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
}

// The window whose position or size the event's messages carry.
SDL_Window* WindowOf(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT)
        return SDL_GetWindowFromID(event.window.windowID);
    if (event.type == SDL_MOUSEWHEEL)
        return SDL_GetWindowFromID(event.wheel.windowID);
    return nullptr;
}

// A window manager may move the window some time after a switch of the screen mode,
// under a pointer that stays.
bool MovesTheWindow(const SDL_Event& event)
{
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

// SDL follows the pointer out of the window with a move to the window's edge, right before
// the leave. That place is the leave's, never one where the pointer stood: kept until the
// leave is taken (a pass or more later, behind other messages), it would hold the drawn
// cursor on the edge.
bool LeavesRightAfter(const SDL_Event& event)
{
    SDL_Event next;
    return event.type == SDL_MOUSEMOTION &&
           SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE;
}

void RememberPointer(const SDL_Event& event)
{
    if (LeavesRightAfter(event))
        ForgetMainWindowPointer();
    else if (event.type == SDL_MOUSEMOTION)
        RememberMainWindowPointer(event.motion.x, event.motion.y);
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        RememberMainWindowPointer(event.button.x, event.button.y);
    else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE)
        ForgetMainWindowPointer();
}

// A key press SDL took while it counted no window focused: the server sent it to the
// window, whose keys the pointer gave before the game looked (PointerRoot, where no window
// manager runs). The key is the window's, and the window active from it on.
bool CameUnfocused(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && event.key.windowID == 0;
}

// A press the server sent the window while the window was not told active: where no
// manager runs, the pointer that brought it gives the keys only at the game's next look;
// a manager may tell of the focus it gives on the press only after it. The press is the
// window's, and the window active from it on.
bool PressedInactive(const SDL_Event& event, bool toldActive)
{
    return event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID != 0 && !toldActive;
}

bool IsFocusNews(const SDL_Event& event, Uint8 kind)
{
    return event.type == SDL_WINDOWEVENT && event.window.event == kind;
}

// Whether the messages leave the window told active, as it was told before them.
bool ToldActiveAfter(const std::vector<WindowMessage>& messages, bool toldActive)
{
    for (const WindowMessage& message : messages) {
        if (message.message == WM_ACTIVATEAPP)
            toldActive = message.wParam != 0;
    }
    return toldActive;
}

// The window a key event came to: the one focused where SDL counted none.
SDL_Window* KeyWindowOf(const SDL_Event& event)
{
    SDL_Window* window = SDL_GetWindowFromID(event.key.windowID);
    return window ? window : SDL_GetKeyboardFocus();
}

} // namespace

bool EventPump::Next(WindowMessage& message)
{
    if (m_Pending.empty()) {
        SDL_PumpEvents();
        std::vector<WindowMessage> messages;
        SDL_Event event;
        uint16_t modifiers = 0;
        // Events the application has no message for are passed over.
        while (messages.empty() && TakeEvent(event)) {
            if (event.type == SDL_MOUSEMOTION)
                MergeMoves(event);
            // A key event carries the modifiers as they were when it was typed; SDL's own
            // state has already moved on to the last event it queued.
            modifiers = m_KeyModifiers.Take(event, static_cast<uint16_t>(SDL_GetModState()),
                                            [&event] { return IsAltGrHeld(KeyWindowOf(event)); });
            InputState state;
            state.modifiers = modifiers;
            state.mouseButtons = m_MouseButtons;
            if (SDL_Window* window = WindowOf(event)) {
                SDL_GetWindowPosition(window, &state.windowX, &state.windowY);
                SDL_GetWindowSize(window, &state.clientWidth, &state.clientHeight);
            }
            // The news of a focus lost may come late (SDL tells it a moment after the server
            // did, and the server's waits in the queue while a box waits): told between a
            // press the window took and its release, it would drop the release and the
            // click with it. The click is the window's; the loss is told after it.
            if (IsFocusNews(event, SDL_WINDOWEVENT_FOCUS_LOST) && m_ToldActive && m_MouseButtons != 0) {
                m_LossHeld = true;
                continue;
            }
            if (IsFocusNews(event, SDL_WINDOWEVENT_FOCUS_GAINED) && m_LossHeld) {
                m_LossHeld = false;
                continue;
            }
            if (CameUnfocused(event) || PressedInactive(event, m_ToldActive)) {
                WindowMessage activate;
                activate.message = WM_ACTIVATEAPP;
                activate.wParam = 1;
                messages.push_back(activate);
                TellSdlKeysCame();
            }
            TranslateEvent(event, state, messages);
            m_MouseButtons = MouseButtonsAfter(event, m_MouseButtons);
            if (m_LossHeld && m_MouseButtons == 0) {
                WindowMessage deactivate;
                deactivate.message = WM_ACTIVATEAPP;
                deactivate.wParam = 0;
                messages.push_back(deactivate);
                m_LossHeld = false;
            }
            m_ToldActive = ToldActiveAfter(messages, m_ToldActive);
            RememberPointer(event);
            if (MovesTheWindow(event))
                RereadMainWindowPointer();
            m_LastTime = event.common.timestamp;
        }
        for (const WindowMessage& made : messages)
            m_Pending.push_back({made, modifiers});
    }
    if (m_Pending.empty())
        return false;
    message = m_Pending.front().message;
    SetMessageModifiers(m_Pending.front().modifiers);
    m_Pending.pop_front();
    return true;
}

} // namespace kt::platform
