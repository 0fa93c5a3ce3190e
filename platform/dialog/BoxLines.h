#pragma once
// The box draws each line of its message as one row, however wide: a long message (a
// path under the player's home, say) ran off both sides of the screen.
#include <cstddef>
#include <string>

namespace kt::platform {

// The UTF-8 text with its lines broken at spaces so that none holds more than `width`
// characters; a word longer than that is cut, after a '/' where it has one. Line breaks
// already in the text stay; runs of spaces become one, and no other character is lost
// or split.
std::string WrapBoxLines(const std::string& text, size_t width);

} // namespace kt::platform
