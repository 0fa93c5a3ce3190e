/*
 * Converts between UTF-8 and UTF-16 one code point at a time: a code point is read from the input,
 * then an appender writes it in the other encoding. The ANSI functions are the same conversions
 * under other names. Views carry their length, so zero characters inside a text are converted like
 * the rest.
 */
#include "core/text/Utf.h"

namespace kt::core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[pos], advancing pos past it. Follows the W3C/Unicode
// "maximal subpart" rule: an ill-formed sequence is replaced once and decoding resumes
// at the first byte that cannot continue it.
char32_t DecodeUtf8(std::string_view text, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;

    int count;
    char32_t cp;
    // Only the first continuation byte can have a narrowed range: it rules out overlong forms
    // after 0xE0 and 0xF0 and values above 0x10FFFF after 0xF4. Leads 0xC0, 0xC1 and 0xF5 upward
    // match no branch and are replaced.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) { count = 1; cp = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2; cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no encoded surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3; cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    else
        return kReplacement;

    for (int i = 0; i < count; ++i) {
        if (pos >= text.size())
            return kReplacement;
        const unsigned char c = byte(pos);
        // The offending byte is not consumed but decoded next as a lead: E2 82 41 gives U+FFFD and
        // then "A".
        if (c < low || c > high)
            return kReplacement;
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 leaves 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
        // give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Expects no surrogate; WideToUtf8 replaces unpaired ones first. The shortest form is chosen:
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string Utf8ToWide(std::string_view text)
{
    std::u16string out;
    // UTF-16 never needs more units than the UTF-8 input has bytes, so the string does not grow
    // past this.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
        AppendUtf16(out, DecodeUtf8(text, pos));
    return out;
}

std::string WideToUtf8(std::u16string_view text)
{
    std::string out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string AnsiToWide(std::string_view text) { return Utf8ToWide(text); }
std::string WideToAnsi(std::u16string_view text) { return WideToUtf8(text); }
// The detour through UTF-16 is not an identity, since it replaces malformed bytes.
std::string Utf8ToAnsi(std::string_view text) { return WideToAnsi(Utf8ToWide(text)); }
std::u16string ToWideString(std::string_view utf8) { return Utf8ToWide(utf8); }
void AssignWide(std::u16string& target, std::string_view utf8) { target = Utf8ToWide(utf8); }

size_t WideLength(const char16_t* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

} // namespace kt::core
