/*
 * Packs a guid's text into 64 bits, the first character lowest: "10" gives 2 | 1 << 6 = 66.
 */
#include "qe/dump/Guid.h"

namespace qe {

uint32_t GuidCharCode(char c)
{
    if (c == '/')
        return 0;
    if (c >= '0' && c <= '9')
        return 1 + (c - '0');
    if (c >= 'A' && c <= 'Z')
        return 11 + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 37 + (c - 'a');
    if (c == '+')
        return 63;
    return 0;
}

uint64_t PackGuid(const char* text)
{
    uint64_t guid = 0;
    if (!text)
        return 0;
    // Stops after i = 10, as a shift of 64 or more is undefined.
    for (unsigned i = 0; text[i] && 6 * i < 64; ++i)
        guid |= uint64_t(GuidCharCode(text[i])) << (6 * i);
    return guid;
}

} // namespace qe
