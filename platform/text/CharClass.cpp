#include "platform/text/CharClass.h"

#include <locale.h>
#include <wctype.h>

namespace kt::platform {
namespace {

// Made once, kept until the process ends; null when the C library lacks the locale, and
// then only ASCII is classified.
locale_t UnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool Classify(char32_t c, int (*test)(wint_t, locale_t), int (*ascii)(wint_t))
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    if (const locale_t locale = UnicodeLocale())
        return test(static_cast<wint_t>(c), locale) != 0;
    return c < 0x80 && ascii(static_cast<wint_t>(c)) != 0;
}

} // namespace

bool IsLetterOrDigit(char32_t c)
{
    return Classify(c, iswalnum_l, iswalnum);
}

bool IsPunctuationOrSpace(char32_t c)
{
    return Classify(c, iswpunct_l, iswpunct) || Classify(c, iswspace_l, iswspace);
}

} // namespace kt::platform
