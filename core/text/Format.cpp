#include "core/text/Format.h"

#include "core/text/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kt::core {

std::string FormatStringV(const char* format, va_list args)
{
    if (!format)
        return {};
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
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

enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble };

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    bool narrowText = false; // "h" on s/c, or S/C
};

// Formats one numeric argument through the C library with the parsed flags.
template <typename T>
void AppendNumber(std::u16string& out, const Spec& spec, const char* lengthText, char conversion, T value)
{
    std::string narrowSpec = "%" + spec.flags;
    if (spec.width >= 0)
        narrowSpec += std::to_string(spec.width);
    if (spec.precision >= 0)
        narrowSpec += "." + std::to_string(spec.precision);
    narrowSpec += lengthText;
    narrowSpec += conversion;
    const std::string text = FormatString(narrowSpec.c_str(), value);
    out.append(text.begin(), text.end());
}

void AppendPadded(std::u16string& out, const Spec& spec, std::u16string_view text)
{
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
        text = text.substr(0, static_cast<size_t>(spec.precision));
    const size_t pad =
        spec.width > 0 && static_cast<size_t>(spec.width) > text.size() ? spec.width - text.size() : 0;
    const bool left = spec.flags.find('-') != std::string::npos;
    if (!left)
        out.append(pad, u' ');
    out.append(text);
    if (left)
        out.append(pad, u' ');
}

void AppendInteger(std::u16string& out, const Spec& spec, char conversion, va_list& args)
{
    const bool isSigned = conversion == 'd' || conversion == 'i';
    switch (spec.length) {
    case Length::Long:
        if (isSigned) AppendNumber(out, spec, "l", conversion, va_arg(args, long));
        else AppendNumber(out, spec, "l", conversion, va_arg(args, unsigned long));
        break;
    case Length::LongLong:
        if (isSigned) AppendNumber(out, spec, "ll", conversion, va_arg(args, long long));
        else AppendNumber(out, spec, "ll", conversion, va_arg(args, unsigned long long));
        break;
    case Length::Size:
        AppendNumber(out, spec, "z", conversion, va_arg(args, size_t));
        break;
    case Length::IntMax:
        AppendNumber(out, spec, "j", conversion, va_arg(args, intmax_t));
        break;
    case Length::PtrDiff:
        AppendNumber(out, spec, "t", conversion, va_arg(args, ptrdiff_t));
        break;
    case Length::Short:
        AppendNumber(out, spec, "h", conversion, va_arg(args, int));
        break;
    case Length::Char:
        AppendNumber(out, spec, "hh", conversion, va_arg(args, int));
        break;
    default:
        if (isSigned) AppendNumber(out, spec, "", conversion, va_arg(args, int));
        else AppendNumber(out, spec, "", conversion, va_arg(args, unsigned int));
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
        Spec spec;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            spec.flags.push_back(static_cast<char>(*p++));
        if (*p == u'*') {
            spec.width = va_arg(args, int);
            if (spec.width < 0) {
                spec.flags.push_back('-');
                spec.width = -spec.width;
            }
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9')
                spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                spec.precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9')
                    spec.precision = spec.precision * 10 + (*p++ - u'0');
            }
        }
        switch (*p) {
        case u'h':
            ++p;
            spec.length = Length::Short;
            spec.narrowText = true;
            if (*p == u'h') { ++p; spec.length = Length::Char; }
            break;
        case u'l':
            ++p;
            spec.length = Length::Long;
            if (*p == u'l') { ++p; spec.length = Length::LongLong; }
            break;
        case u'w': ++p; spec.length = Length::Long; break;
        case u'z': ++p; spec.length = Length::Size; break;
        case u'j': ++p; spec.length = Length::IntMax; break;
        case u't': ++p; spec.length = Length::PtrDiff; break;
        case u'L': ++p; spec.length = Length::LongDouble; break;
        case u'I':
            if (p[1] == u'6' && p[2] == u'4') { p += 3; spec.length = Length::LongLong; }
            break;
        default: break;
        }

        const char16_t conversion = *p;
        if (!conversion)
            break;
        ++p;
        switch (conversion) {
        case u's':
        case u'S': {
            const bool narrow = conversion == u'S' || spec.narrowText;
            if (narrow) {
                const char* text = va_arg(args, const char*);
                AppendPadded(out, spec, text ? Utf8ToWide(text) : std::u16string(u"(null)"));
            } else {
                const char16_t* text = va_arg(args, const char16_t*);
                AppendPadded(out, spec, text ? std::u16string_view(text) : std::u16string_view(u"(null)"));
            }
            break;
        }
        case u'c':
        case u'C': {
            const int value = va_arg(args, int);
            const char16_t ch = (conversion == u'C' || spec.narrowText)
                                    ? static_cast<char16_t>(static_cast<unsigned char>(value))
                                    : static_cast<char16_t>(value);
            AppendPadded(out, spec, std::u16string_view(&ch, 1));
            break;
        }
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
            AppendInteger(out, spec, static_cast<char>(conversion), args);
            break;
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            if (spec.length == Length::LongDouble)
                AppendNumber(out, spec, "L", static_cast<char>(conversion), va_arg(args, long double));
            else
                AppendNumber(out, spec, "", static_cast<char>(conversion), va_arg(args, double));
            break;
        case u'p':
            AppendNumber(out, spec, "", 'p', va_arg(args, void*));
            break;
        case u'n':
            (void)va_arg(args, void*);
            break;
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
