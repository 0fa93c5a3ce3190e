/*
 * Puts a Flash movie into the widget tree around one m_Flash member. Loading gives the widget the
 * requested size, each update lets the movie check whether it is still playing, and each render
 * draws the movie's current texture over the widget.
 */
#include "gui/widgets/FlashWidget.h"

#include "core/math/Color.h"
#include "graphics/Renderer.h"

namespace kt::gui {

CFlashWidget::CFlashWidget() : CFlashWidget(u"", 0, 0, "", core::CNameString88(), 0, 0) {}

CFlashWidget::CFlashWidget(const std::u16string& path, int width, int height, const char* soundName,
                           const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Flash(u"", 0, 0, "")
{
    // m_Flash starts with empty arguments; the real load goes through LoadMovie so that the
    // widget's size is set on the same path as for a later load.
    LoadMovie(path, width, height, soundName);
}

bool CFlashWidget::LoadMovie(const std::u16string& path, int width, int height, const char* soundName)
{
    const bool loaded = m_Flash.LoadMovie(path, width, height, soundName);
    CWidget::SetSize(static_cast<float>(width), static_cast<float>(height));
    return loaded;
}

void CFlashWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    // No movie (or no Flash runtime): there is no picture to draw.
    const graphics::CImage* image = m_Flash.RenderToTexture(true);
    if (!image)
        return;
    int width = 0;
    int height = 0;
    m_Flash.GetMovieSize(width, height);
    const core::CVector2& size = GetSize();
    // The target is the widget's size and the source the movie's, so a widget resized after
    // loading shows the whole movie stretched.
    renderer.DrawImageRegion(image, core::CRectF(0.0f, 0.0f, size.X, size.Y),
                             core::CShortRect(core::CRect(0, 0, width, height)),
                             core::CColor(0xFFFFFFFFu));
}

void CFlashWidget::OnUpdate()
{
    CWidget::OnUpdate();
    m_Flash.CheckPlaying();
}

} // namespace kt::gui
