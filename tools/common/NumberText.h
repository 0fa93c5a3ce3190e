#pragma once
#include <string_view>

namespace kt::tools {

// The whole text must be the number: no blanks, no trailing characters, within range.
bool ParseInteger(std::string_view text, int& value);
// Decimal with "0x" or "U+" for hexadecimal, as character codes are written.
bool ParseCode(std::string_view text, long& value);
// A finite decimal number.
bool ParseNumber(std::string_view text, float& value);

} // namespace kt::tools
