/*
 * Builds the escaped text byte by byte. Wide and ANSI input is first brought to UTF-8, the ANSI
 * kind by way of UTF-16, which replaces malformed bytes that XmlEscape alone would copy.
 */
#include "core/text/XmlEscape.h"

#include "core/text/Utf.h"

namespace kt::core {

std::string XmlEscape(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed, and bytes from 0x80 up would then count as below 0x20. A tab
        // becomes "&#x09;".
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (byte < 0x20) {
                out += "&#x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
                out += ';';
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string XmlEscapeWide(std::u16string_view text)
{
    return XmlEscape(WideToUtf8(text));
}

std::string XmlEscapeAnsi(std::string_view text)
{
    return XmlEscapeWide(AnsiToWide(text));
}

} // namespace kt::core
