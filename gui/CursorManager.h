#pragma once

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

// Stand-in for the cursor manager until cursor shapes exist: the window system's
// cursor stays as the shell set it.
class CCursorManager {
public:
    static CCursorManager& Instance();

    // Shows the current shape.
    void Apply() {}
    // Draws the software cursor.
    void Draw(graphics::CRenderer& renderer) {}

private:
    CCursorManager() = default;
};

} // namespace kt::gui
