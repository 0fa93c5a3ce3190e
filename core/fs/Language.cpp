/*
 * Derives a short language name from the locale environment. The first variable with a non-empty
 * value goes to LanguageFromLocale, and its verdict is final: a rejected value does not lead to
 * the next variable.
 */
#include "core/fs/Language.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace kt::core {

bool LanguageFromLocale(const char* locale, char (&language)[kLanguageNameSize])
{
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return false;
    // ISO 639 names are two or three letters; the name goes into file paths, so nothing
    // else is let through.
    size_t length = 0;
    char name[4] = {};
    for (; locale[length] && !std::strchr("_.@", locale[length]); ++length) {
        const char c = locale[length];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter || length >= 3)
            return false;
        // Setting this bit turns an ASCII capital into its small letter, so "DE_de" gives "de".
        name[length] = static_cast<char>(c | 0x20);
    }
    if (length < 2)
        return false;
    // Copies the terminator too, since at most three of the four zeroed bytes were filled.
    std::memcpy(language, name, sizeof(name));
    return true;
}

bool GetCurrentUserPreferredLanguage(char (&language)[kLanguageNameSize])
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return LanguageFromLocale(value, language);
    }
    return false;
}

} // namespace kt::core
