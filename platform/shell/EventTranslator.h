#pragma once
#include "platform/shell/WindowMessages.h"

#include <SDL2/SDL_events.h>
#include <cstdint>
#include <vector>

// SDL events turned into the window messages the application handles, with the ids,
// key data and point packing the message handlers expect. Pure functions of the event
// and a snapshot of the input state, so they can be tested without a window.
namespace kt::platform {

// What an SDL event does not carry but a message needs.
struct InputState {
    int windowX = 0, windowY = 0;          // screen position of the client area's origin
    int clientWidth = 0, clientHeight = 0; // client size, for the restore message
    uint16_t modifiers = 0;                // SDL_Keymod bits
    uint32_t mouseButtons = 0;             // SDL_BUTTON_*MASK bits before the event
};

// Appends the messages for one event (none for events the application has no use for).
void TranslateEvent(const SDL_Event& event, const InputState& state, std::vector<WindowMessage>& messages);

// The mouse buttons held once the event has happened.
uint32_t MouseButtonsAfter(const SDL_Event& event, uint32_t buttonsBefore);

// The virtual key for an SDL key, 0 for keys without one.
uint16_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

} // namespace kt::platform
