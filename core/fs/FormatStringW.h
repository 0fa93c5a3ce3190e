#pragma once
#include <cstdarg>
#include <cstddef>

namespace kt::core {

// Bounded wide formatting for short texts (save file names, version numbers, missing
// string markers). Writes at most capacity - 1 characters and always the terminator
// (nothing at all for capacity 0); stops silently when full; returns the characters
// written.
//   "%%" gives "%"; a directive is "%" [0] [width] [.precision] [l] then
//   "s" (a wide string, right-aligned to the width; the precision cuts it) or
//   "i"/"d" (an int, right-aligned with blanks, or zeros after "0"; "l" changes nothing).
// Any other conversion is copied as written and takes no argument.
int FormatStringW(char16_t* output, size_t capacity, const char16_t* format, ...);
int FormatStringWV(char16_t* output, size_t capacity, const char16_t* format, va_list args);

} // namespace kt::core
