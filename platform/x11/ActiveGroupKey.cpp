#include "platform/x11/ActiveGroupKey.h"

#include <X11/XKBlib.h>

namespace kt::platform {

unsigned ActiveGroup(Display* display)
{
    XkbStateRec state{};
    return XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
}

KeySym KeysymInGroup(Display* display, KeyCode code, int level, unsigned group)
{
    // The lookup takes the group from the state's group bits and wraps it as the key's
    // own group settings say, which a plain read of group N would not.
    const unsigned modifiers = XkbBuildCoreState(level > 0 ? ShiftMask : 0, group);
    unsigned unused = 0;
    KeySym symbol = NoSymbol;
    if (!XkbLookupKeySym(display, code, modifiers, &unused, &symbol))
        return NoSymbol;
    return symbol;
}

KeySym KeysymInActiveGroup(Display* display, KeyCode code, int level)
{
    return KeysymInGroup(display, code, level, ActiveGroup(display));
}

} // namespace kt::platform
