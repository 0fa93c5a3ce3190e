/*
 * Turns bytes into printable ASCII, writing the others as hex escapes and ending with dots when
 * the limit cuts the input.
 */
#include "core/text/Printable.h"

#include <cstdio>

namespace kt::core {

std::string PrintableText(std::string_view bytes, size_t limit)
{
    std::string text;
    const size_t shown = bytes.size() < limit ? bytes.size() : limit;
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            // Holds a backslash, "x", two digits and the terminator; a line feed becomes "\x0A".
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    if (shown < bytes.size())
        text += "...";
    return text;
}

} // namespace kt::core
