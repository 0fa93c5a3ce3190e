#pragma once

// Character classes by Unicode, the same on every machine: the C.UTF-8 locale's tables,
// not the user's language settings (where the C locale would refuse every accented
// letter).
namespace kt::platform {

bool IsLetterOrDigit(char32_t c);
bool IsPunctuationOrSpace(char32_t c);

} // namespace kt::platform
