#pragma once
// Real pointer and key input through the X server's test extension, on the connection of the
// program's own window: the server moves its pointer and sends the click to whatever
// window lies under it, as a mouse would. Only a test with a display of its own may use
// it (OwnsDisplay): on a shared one the pointer belongs to every test at once.
#include "platform/window/Window.h"

#include <string>

namespace kt::platform::testing {

// The test runs on a virtual X server started for it alone (tests/support/own_display.sh).
bool OwnsDisplay();

class CXTestPointer {
public:
    explicit CXTestPointer(const CWindow& window);
    ~CXTestPointer();
    CXTestPointer(const CXTestPointer&) = delete;
    CXTestPointer& operator=(const CXTestPointer&) = delete;

    // False where the display is not X11 or has no test extension.
    bool Available() const { return m_Display != nullptr; }
    // Screen coordinates. The server has carried it out when this returns.
    bool MoveTo(int x, int y);
    // The left button pressed and let go where the pointer is.
    bool Click();
    // The left button pressed (down) or let go where the pointer is.
    bool Hold(bool down);

private:
    void* m_Display = nullptr;
    void* m_Move = nullptr;
    void* m_Button = nullptr;
};

// Holds down (or lets go) the key of that X key name ("ISO_Level3_Shift", "Alt_R") on the
// window's display, as a keyboard would; the server has it when this returns. False where
// the display has no such key or no test extension.
bool HoldKey(const CWindow& window, const char* keyName, bool down);

// Loads the keyboard layouts named ("us,de", as setxkbmap takes them) on the window's
// display and makes the one at that index active, as a player switching layouts does;
// the server has them when this returns. False where setxkbmap or XKB is missing.
bool UseKeyboardLayouts(const CWindow& window, const char* layouts, unsigned active);

// Whether a client holds the keyboard grabbed (asked by trying to grab it, and letting go).
bool KeyboardGrabbed(const CWindow& window);

// The name of the top-level window that has the keyboard's focus ("" where none has).
std::string FocusedWindowName(const CWindow& window);

// Gives the keyboard's focus to the window on the root of that name, or to none for "";
// the server has done it when this returns. False where there is no such window.
bool GiveFocusTo(const CWindow& window, const std::string& name);

// Hands the keyboard to the pointer (PointerRoot), as a window manager whose keyboard
// follows the pointer does; the server has done it when this returns.
bool HandKeysToPointer(const CWindow& window);

// Paints the window's area in that colour (0xRRGGBB) through the server and has it exposed,
// as a window that lay over it and went leaves it where nobody keeps its picture; the
// server has done it when this returns.
bool DamageWindow(const CWindow& window, unsigned long colour);
// The colour (0xRRGGBB) the screen shows at that point of the window; -1 where it cannot
// be read.
long ShownPixel(const CWindow& window, int x, int y);

// Takes in what the server has sent; true when events wait in SDL's queue.
bool EventsWaiting();

} // namespace kt::platform::testing
