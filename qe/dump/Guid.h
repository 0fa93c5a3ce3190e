#pragma once
#include <cstdint>

namespace qe {

// The editor's guid characters, 6 bits each: "/" 0, "0"-"9" 1-10, "A"-"Z" 11-36,
// "a"-"z" 37-62, "+" 63, anything else 0.
uint32_t GuidCharCode(char c);
// Character i contributes its code shifted left by 6 * i; from the 11th character on
// the bits fall off the top.
uint64_t PackGuid(const char* text);

} // namespace qe
