#pragma once
#include "core/math/Vector2.h"

#include <cstdint>

namespace kt::gui {

// What the desktop asks of the window system about the main window: its mouse capture,
// the pointer's place, the modifier keys and the screen mode. Tests put in their own.
class IDesktopShell {
public:
    virtual ~IDesktopShell() = default;

    // Whether the game area fills the screen (the pointer is then kept on it).
    virtual bool IsFullscreen() = 0;
    // The main window keeps the mouse while a button is held, also outside it.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Puts the system pointer at a point of the client area.
    virtual void SetCursorPos(const core::CPoint& clientPoint) = 0;
    virtual void ScreenToClient(core::CPoint& point) = 0;
    // VK_SHIFT, VK_CONTROL, VK_MENU or VK_LWIN held, as of the message being handled.
    virtual bool IsKeyHeld(uint16_t virtualKey) = 0;
    // The time stamp (ms) that mouse events carry.
    virtual uint32_t GetMessageTime() = 0;
};

// The window system's own: the program's window through the platform layer, and the
// screen mode of the GUI's renderer.
IDesktopShell& GetPlatformDesktopShell();

} // namespace kt::gui
