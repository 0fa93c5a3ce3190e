#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kt::tools {

// Printable ASCII, Latin-1 and the common typographic symbols (euro sign, quotes,
// dashes, ellipsis, bullet, trade mark), sorted.
std::vector<char16_t> DefaultCharacterSet();

// Adds the codes of "32-126,0xA0-0xFF,U+20AC": single codes and ranges, decimal or
// hexadecimal ("0x", "U+"), separated by commas. Control characters in a range are
// skipped; codes beyond U+FFFF do not fit the font format and are errors.
bool AddCharacterRanges(std::string_view text, std::vector<char16_t>& codes, std::string& error);

// Adds every character of a UTF-8 text, skipping control characters.
bool AddCharacters(std::string_view utf8, std::vector<char16_t>& codes, std::string& error);

// Sorts the codes and drops duplicates.
void SortCharacterSet(std::vector<char16_t>& codes);

} // namespace kt::tools
