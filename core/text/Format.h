#pragma once
#include <cstdarg>
#include <string>

namespace kt::core {

// printf-style formatting into a string of any length.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// Wide formatting with the conventions the game's wide formats are written in:
// "%s" and "%ls" take a wide (char16_t) string, "%hs" and "%S" a narrow UTF-8 one;
// "%c" a wide character, "%hc" and "%C" a narrow one. Numbers as printf. "%n" is
// refused (it would let a format write memory).
std::u16string FormatW(const char16_t* format, ...);
std::u16string FormatWV(const char16_t* format, va_list args);

} // namespace kt::core
