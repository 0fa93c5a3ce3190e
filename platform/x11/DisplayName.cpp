#include "platform/window/DisplayName.h"

namespace kt::platform {

int ScreenOfDisplayName(const std::string& name)
{
    // "[host]:display[.screen]"; a host may hold colons and dots of its own.
    const std::string::size_type colon = name.rfind(':');
    if (colon == std::string::npos)
        return 0;
    const std::string::size_type dot = name.find('.', colon);
    if (dot == std::string::npos || dot + 1 == name.size())
        return 0;
    int screen = 0;
    for (std::string::size_type i = dot + 1; i < name.size(); ++i) {
        const char digit = name[i];
        if (digit < '0' || digit > '9' || screen > 9999)
            return 0;
        screen = screen * 10 + (digit - '0');
    }
    return screen;
}

} // namespace kt::platform
