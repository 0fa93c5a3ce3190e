#pragma once

namespace kt::core {

constexpr int kLanguageNameSize = 64;

// The user's interface language as an ISO 639 name ("de"), from the locale environment
// (LC_ALL, then LC_MESSAGES, then LANG; the first one set). False for no language: none
// set, "C", "POSIX", or a value that does not start with a language name.
bool GetCurrentUserPreferredLanguage(char (&language)[kLanguageNameSize]);

// The language part of a locale name: "de_DE.UTF-8" gives "de".
bool LanguageFromLocale(const char* locale, char (&language)[kLanguageNameSize]);

} // namespace kt::core
