#pragma once
#include <string_view>

namespace kt::tools {

// A whole number as the game reads one (blanks around it taken), within int.
bool ParseInteger(std::string_view text, int& value);
// Decimal with "0x" or "U+" for hexadecimal, as character codes are written.
bool ParseCode(std::string_view text, long& value);
// A finite decimal number.
bool ParseNumber(std::string_view text, float& value);

} // namespace kt::tools
