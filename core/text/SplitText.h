#pragma once
#include <string>
#include <vector>

namespace kt::core {

// The non-empty pieces of text between any of the separator characters, in order (none
// for a null text; a null separator list splits nothing).
std::vector<std::string> SplitText(const char* text, const char* separators);

} // namespace kt::core
