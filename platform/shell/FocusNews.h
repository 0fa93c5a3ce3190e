#pragma once

namespace kt::platform {

// Drops the news of the keyboard's focus going and coming that waits in the event queue.
// Called once a box of the program's own is answered: the box took the keys and gave them
// back, which is no other program taking the front. What comes after is news again.
void DropFocusNews();

} // namespace kt::platform
