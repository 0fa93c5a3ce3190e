/*
 * Keeps a pointer to the GUI's renderer, without owning it, and derives the logical screen size
 * from it.
 */
#include "gui/desktop/ScreenRenderer.h"

#include "graphics/Renderer.h"

namespace kt::gui {
namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

graphics::CRenderer* g_ScreenRenderer = nullptr;

} // namespace

void SetScreenRenderer(graphics::CRenderer* renderer)
{
    g_ScreenRenderer = renderer;
}

graphics::CRenderer* GetScreenRenderer()
{
    return g_ScreenRenderer;
}

core::CPoint GetScreenSize()
{
    if (g_ScreenRenderer) {
        const core::CPoint size = g_ScreenRenderer->GetSourceSize();
        // Both sides must be positive: a source size of 800 x 0 falls back to 1024 x 768.
        if (size.X > 0 && size.Y > 0)
            return size;
    }
    return {kDefaultWidth, kDefaultHeight};
}

} // namespace kt::gui
