#pragma once
#include <string>
#include <string_view>

// Text conversions. Wide text is UTF-16 as stored in the game's files; narrow text is
// UTF-8, which on this platform is also the "ANSI code page" the conversions name.
namespace kt::core {

// Malformed UTF-8 and unpaired surrogates become U+FFFD, so a bad byte in a data file
// costs one character, never the rest of the text.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);
std::string Utf8ToAnsi(std::string_view text);

std::u16string ToWideString(std::string_view utf8);
void AssignWide(std::u16string& target, std::string_view utf8);

// Length of a zero-terminated wide text (the C library knows only wchar_t).
size_t WideLength(const char16_t* text);

} // namespace kt::core
