/*
 * Formats printf-style text into strings that grow as needed. The narrow functions leave the work
 * to vsnprintf. FormatWV parses the char16_t format itself, pads texts and characters on its own,
 * and rebuilds each number's directive in narrow form to send it through FormatString. Every
 * va_arg moves the list on, so the type read for one directive decides whether all later arguments
 * are found.
 */
#include "core/text/Format.h"

#include "core/text/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kt::core {

// Formats into a stack buffer first and uses the heap only when that is too small. A null format
// or a formatting error gives an empty string.
std::string FormatStringV(const char* format, va_list args)
{
    if (!format)
        return {};
    va_list copy;
    // A va_list can be walked only once, so the first attempt uses a copy and args stays fresh for
    // the second.
    va_copy(copy, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    // The count leaves out the terminator: 511 characters fit, 512 take the second pass.
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    // One more character for the terminator vsnprintf writes; the resize below cuts it off.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatStringV(format, args);
    va_end(args);
    return out;
}

namespace {

// The length prefix of a directive, which decides the type va_arg reads.
enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble };

struct Directive {
    std::string flags;
    // For width and precision -1 means not given; a precision of 0 is a real value and cuts a text
    // to nothing.
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    bool narrowText = false; // "h" on s/c, or S/C
};

// Formats one numeric argument through the C library with the parsed flags.
template <typename T>
void AppendNumber(std::u16string& out, const Directive& directive, const char* lengthText, char conversion, T value)
{
    // Flags "0", width 8, length "l" and conversion 'x' give "%08lx". The length text has to match
    // T, because FormatString reads the value back by it.
    std::string narrowDirective = "%" + directive.flags;
    if (directive.width >= 0)
        narrowDirective += std::to_string(directive.width);
    if (directive.precision >= 0)
        narrowDirective += "." + std::to_string(directive.precision);
    narrowDirective += lengthText;
    narrowDirective += conversion;
    const std::string text = FormatString(narrowDirective.c_str(), value);
    out.append(text.begin(), text.end());
}

// Precision cuts before width pads: width 5 and precision 2 turn "abc" into three spaces and "ab".
// Both count UTF-16 units, not bytes.
void AppendPadded(std::u16string& out, const Directive& directive, std::u16string_view text)
{
    if (directive.precision >= 0 && text.size() > static_cast<size_t>(directive.precision))
        text = text.substr(0, static_cast<size_t>(directive.precision));
    // The comparison comes first because the unsigned subtraction would wrap for a text longer
    // than the width.
    const size_t pad =
        directive.width > 0 && static_cast<size_t>(directive.width) > text.size() ? directive.width - text.size() : 0;
    const bool left = directive.flags.find('-') != std::string::npos;
    if (!left)
        out.append(pad, u' ');
    out.append(text);
    if (left)
        out.append(pad, u' ');
}

// Takes the list by reference so that the caller goes on at the next argument; after passing it by
// value its position would be indeterminate.
void AppendInteger(std::u16string& out, const Directive& directive, char conversion, va_list& args)
{
    const bool isSigned = conversion == 'd' || conversion == 'i';
    switch (directive.length) {
    case Length::Long:
        if (isSigned) AppendNumber(out, directive, "l", conversion, va_arg(args, long));
        else AppendNumber(out, directive, "l", conversion, va_arg(args, unsigned long));
        break;
    case Length::LongLong:
        if (isSigned) AppendNumber(out, directive, "ll", conversion, va_arg(args, long long));
        else AppendNumber(out, directive, "ll", conversion, va_arg(args, unsigned long long));
        break;
    case Length::Size:
        AppendNumber(out, directive, "z", conversion, va_arg(args, size_t));
        break;
    case Length::IntMax:
        AppendNumber(out, directive, "j", conversion, va_arg(args, intmax_t));
        break;
    case Length::PtrDiff:
        AppendNumber(out, directive, "t", conversion, va_arg(args, ptrdiff_t));
        break;
    case Length::Short:
        // Short and char arguments arrive promoted to int, and the "h" lets the C library narrow
        // them again: 65537 under "%hd" prints 1.
        AppendNumber(out, directive, "h", conversion, va_arg(args, int));
        break;
    case Length::Char:
        AppendNumber(out, directive, "hh", conversion, va_arg(args, int));
        break;
    // Also taken for "L", which has no meaning for integers here.
    default:
        if (isSigned) AppendNumber(out, directive, "", conversion, va_arg(args, int));
        else AppendNumber(out, directive, "", conversion, va_arg(args, unsigned int));
        break;
    }
}

} // namespace

std::u16string FormatWV(const char16_t* format, va_list source)
{
    std::u16string out;
    if (!format)
        return out;
    va_list args;
    // Works on a copy, so the caller's list does not move and remains the caller's to end.
    va_copy(args, source);

    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }
        Directive directive;
        // Takes leading zeros as flags, so "%05d" has the flag "0" and width 5.
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            directive.flags.push_back(static_cast<char>(*p++));
        if (*p == u'*') {
            directive.width = va_arg(args, int);
            // As in printf, a negative width argument means left alignment: -6 becomes the flag
            // "-" and width 6.
            if (directive.width < 0) {
                directive.flags.push_back('-');
                directive.width = -directive.width;
            }
            ++p;
        } else {
            // The first digit replaces the -1, so "12" goes from -1 to 1 to 12.
            while (*p >= u'0' && *p <= u'9')
                directive.width = (directive.width < 0 ? 0 : directive.width * 10) + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            // A "." without digits means precision 0. A negative precision from "*" stays negative
            // and so counts as not given.
            directive.precision = 0;
            if (*p == u'*') {
                directive.precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9')
                    directive.precision = directive.precision * 10 + (*p++ - u'0');
            }
        }
        switch (*p) {
        case u'h':
            ++p;
            directive.length = Length::Short;
            directive.narrowText = true;
            if (*p == u'h') { ++p; directive.length = Length::Char; }
            break;
        case u'l':
            ++p;
            directive.length = Length::Long;
            if (*p == u'l') { ++p; directive.length = Length::LongLong; }
            break;
        // For texts only "h" matters, so "%ws" and "%ls" read the same wide string as "%s".
        case u'w': ++p; directive.length = Length::Long; break;
        case u'z': ++p; directive.length = Length::Size; break;
        case u'j': ++p; directive.length = Length::IntMax; break;
        case u't': ++p; directive.length = Length::PtrDiff; break;
        case u'L': ++p; directive.length = Length::LongDouble; break;
        case u'I':
            // The tests stop at the first mismatch, so a format ending after "I" is not read past
            // its terminator. Without "64" the "I" is left to be the conversion character.
            if (p[1] == u'6' && p[2] == u'4') { p += 3; directive.length = Length::LongLong; }
            break;
        default: break;
        }

        const char16_t conversion = *p;
        // A format that ends inside a directive loses that directive: "50%" gives "50".
        if (!conversion)
            break;
        ++p;
        switch (conversion) {
        case u's':
        case u'S': {
            const bool narrow = conversion == u'S' || directive.narrowText;
            if (narrow) {
                const char* text = va_arg(args, const char*);
                AppendPadded(out, directive, text ? Utf8ToWide(text) : std::u16string(u"(null)"));
            } else {
                const char16_t* text = va_arg(args, const char16_t*);
                AppendPadded(out, directive, text ? std::u16string_view(text) : std::u16string_view(u"(null)"));
            }
            break;
        }
        case u'c':
        case u'C': {
            const int value = va_arg(args, int);
            // Going through unsigned char keeps a negative char from being sign-extended: byte
            // 0xE9 becomes U+00E9, not U+FFE9.
            const char16_t ch = (conversion == u'C' || directive.narrowText)
                                    ? static_cast<char16_t>(static_cast<unsigned char>(value))
                                    : static_cast<char16_t>(value);
            AppendPadded(out, directive, std::u16string_view(&ch, 1));
            break;
        }
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
            AppendInteger(out, directive, static_cast<char>(conversion), args);
            break;
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            // A float argument arrives as a double, so only "L" needs another type.
            if (directive.length == Length::LongDouble)
                AppendNumber(out, directive, "L", static_cast<char>(conversion), va_arg(args, long double));
            else
                AppendNumber(out, directive, "", static_cast<char>(conversion), va_arg(args, double));
            break;
        case u'p':
            AppendNumber(out, directive, "", 'p', va_arg(args, void*));
            break;
        // Takes the pointer to keep later arguments in step, but writes nothing through it.
        case u'n':
            (void)va_arg(args, void*);
            break;
        // No argument is taken here, since its type is not known.
        default:
            // Unknown conversion: write it as it stands.
            out.push_back(u'%');
            out.push_back(conversion);
            break;
        }
    }
    va_end(args);
    return out;
}

std::u16string FormatW(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string out = FormatWV(format, args);
    va_end(args);
    return out;
}

} // namespace kt::core
