#pragma once
#include <string>
#include <vector>

struct SDL_Window;

namespace kt::platform {

// Another program may destroy the window (closing it from outside); every request on it
// then fails, and a failure would end the program. Once watched, such failures are taken
// as the news that the window is gone. Returns what ends the watch (0: nothing watched).
unsigned long WatchWindowLoss(SDL_Window* window);
// Whether a request on the watched window failed because it is gone.
bool IsWindowLost(SDL_Window* window);
// Before SDL destroys a window that is gone: SDL is told it is no longer shown.
void PrepareLostWindowEnd(SDL_Window* window);
// After SDL destroyed the window.
void UnwatchWindowLoss(unsigned long watch);
// The "no window" errors on other resources let pass since the last call, in words
// (request and resource): the window may be gone, so they are not the program's end.
// Those of the window's own end are kept too, for a call after UnwatchWindowLoss.
std::vector<std::string> TakeErrorsLetPass();

} // namespace kt::platform
