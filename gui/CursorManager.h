#pragma once
#include "core/math/Vector2.h"

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

// Stand-in for the cursor manager until cursor shapes exist: the window system's
// cursor stays as the shell set it. It keeps the pointer's logical position and the
// flag that makes the desktop drop pointer input.
class CCursorManager {
public:
    static CCursorManager& Instance();

    // Shows the current shape.
    void Apply() {}
    // Draws the software cursor.
    void Draw(graphics::CRenderer& renderer) {}
    // The pointer on the logical screen, as the desktop last saw it move.
    void SetMousePosition(const core::CPoint& position) { m_MousePosition = position; }
    const core::CPoint& GetMousePosition() const { return m_MousePosition; }
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }

private:
    CCursorManager() = default;

    core::CPoint m_MousePosition;
    bool m_InputBlocked = false;
};

} // namespace kt::gui
