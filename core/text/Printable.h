#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kt::core {

// Bytes quoted from a file into a message: printable ASCII as it stands, every other byte
// as "\xNN", so a damaged file cannot put control characters on the player's terminal.
// Longer text is cut after limit bytes and marked with "...".
std::string PrintableText(std::string_view bytes, size_t limit = 64);

} // namespace kt::core
