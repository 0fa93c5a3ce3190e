/*
 * Puts a CR before every LF; text already holding CR LF comes out with CR CR LF.
 */
#include "core/io/TextMode.h"

namespace kt::core {

std::string ToTextMode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

} // namespace kt::core
