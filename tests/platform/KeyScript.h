#pragma once
// Keys as SDL queues them from the X server, for tests that take them through the event
// pump as the game does: each modifier held is in the events after its press, a letter's
// press and each of its repeats types the letter, and a repeat carries the modifiers held
// at its moment, not those of its key's press.
#include <string>
#include <vector>

namespace kt::platform::testing {

// SDL's event queue, for as long as the object lives; no window is made.
class CEventQueue {
public:
    CEventQueue();
    ~CEventQueue();
    CEventQueue(const CEventQueue&) = delete;
    CEventQueue& operator=(const CEventQueue&) = delete;
};

// Queues the steps: "+Ctrl" presses a key, "-Ctrl" lets it go, "Return" is a repeat of a
// key held. Keys: Ctrl, Alt, AltGr (SDL's right Alt), Super, Shift, Return, Escape and
// the letters a to z.
void QueueKeys(const std::vector<std::string>& steps);

} // namespace kt::platform::testing
