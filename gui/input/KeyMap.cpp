/*
 * Translates the platform's virtual keys into the codes widgets receive, and tells chords from
 * plain keys.
 */
#include "gui/input/KeyMap.h"

#include "platform/shell/WindowMessages.h"

namespace kt::gui {

bool IsChord(int modifiers)
{
    // Shift+Ctrl is 3, which still has the Control bit, so it counts as a chord; Shift alone is 1
    // and does not.
    return (modifiers & (ModifierControl | ModifierAlt | ModifierSuper)) != 0;
}

int MapVirtualKey(int virtualKey)
{
    using namespace platform;
    // Lower-case codes must stay out: as virtual keys those values mean other keys, such as 0x61
    // for numpad 1.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    // Relies on both ranges being consecutive: F5 gives 10015 + 4 = 10019.
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return KeyF1 + (virtualKey - VK_F1);
    switch (virtualKey) {
    case VK_LEFT: return KeyLeft;
    case VK_RIGHT: return KeyRight;
    case VK_UP: return KeyUp;
    case VK_DOWN: return KeyDown;
    case VK_HOME: return KeyHome;
    case VK_END: return KeyEnd;
    case VK_PRIOR: return KeyPageUp;
    case VK_NEXT: return KeyPageDown;
    case VK_INSERT: return KeyInsert;
    case VK_DELETE: return KeyDelete;
    case VK_SPACE: return KeySpace;
    case VK_BACK: return KeyBackspace;
    case VK_RETURN: return KeyEnter;
    case VK_TAB: return KeyTab;
    case VK_ESCAPE: return KeyEscape;
    case VK_OEM_2: return KeySlash;
    case VK_OEM_MINUS: return KeyMinus;
    case VK_OEM_PLUS: return KeyEquals;
    default: return KeyNone;
    }
}

} // namespace kt::gui
