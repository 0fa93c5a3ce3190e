/*
 * Decides by fixed code ranges, with early exits for low codes.
 */
#include "graphics/text/TextSpace.h"

namespace kt::graphics {

bool IsTextSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x1680)
        return false;
    // The gap at 0x2007 leaves out a no-break space.
    return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x205F || c == 0x3000;
}

} // namespace kt::graphics
