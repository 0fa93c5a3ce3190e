/*
 * Reads a window property in one request and copies its items into a vector, which stays empty
 * when the request fails or the type or format differs.
 */
#include "platform/x11/XProperty.h"

namespace kt::platform {

std::vector<unsigned long> ReadProperty32(Display* display, Window window, Atom property, Atom type, long most)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Xlib hands 32-bit items over as longs.
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format, &count, &remaining,
                           &data) == Success &&
        actualType == type && format == 32 && data) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    // Xlib may allocate the buffer even when the checks above refuse it, so it is freed either
    // way.
    if (data)
        XFree(data);
    return items;
}

} // namespace kt::platform
