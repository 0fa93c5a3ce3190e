#pragma once

namespace kt::gui {

// Whether an event's name is the expected one. Names are compared without regard to
// case, as the GUI descriptions and the game's handlers spell them either way.
bool IsEvent(const char* name, const char* expected);

} // namespace kt::gui
