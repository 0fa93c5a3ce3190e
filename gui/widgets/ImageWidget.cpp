/*
 * Shows one sprite inside the widget's rectangle. A change of picture, fit mode or size ends in
 * ApplyFitMode, which rewrites the sprite's rectangle in widget coordinates. PictureSize reads
 * that same rectangle, so code that needs a new picture's own size must read it before the next
 * fit.
 */
#include "gui/widgets/ImageWidget.h"

#include "core/settings/SettingsGroup.h"

#include <algorithm>

namespace kt::gui {

CImageWidget::CImageWidget(const char* imageName, const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Sprite(imageName)
{
    AddFlags(WidgetDisabled);
    // Taken as a copy before SetSize, whose fit replaces the rectangle it comes from.
    const core::CVector2 picture = PictureSize();
    SetSize(picture.X, picture.Y);
}

CImageWidget::CImageWidget(graphics::CImage* image, const core::CNameString88& id, uint32_t layer,
                           uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Sprite(image)
{
    AddFlags(WidgetDisabled);
    const core::CVector2 picture = PictureSize();
    SetSize(picture.X, picture.Y);
}

void CImageWidget::SetImage(const char* imageName)
{
    m_Sprite.SetImageByName(imageName, true);
    ApplyFitMode();
}

void CImageWidget::SetImage(const graphics::CSprite& sprite)
{
    m_Sprite = sprite;
    ApplyFitMode();
}

void CImageWidget::SetFitMode(int32_t mode)
{
    m_FitMode = mode;
    ApplyFitMode();
}

void CImageWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    ApplyFitMode();
}

core::CVector2 CImageWidget::GetPreferredSize() const
{
    return m_FitMode == FitCentre ? PictureSize() : CWidget::GetPreferredSize();
}

void CImageWidget::Render(graphics::CRenderer& renderer)
{
    m_Sprite.Draw(renderer);
    CWidget::Render(renderer);
}

void CImageWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    CWidget::Load(instance, templates);
    // Set after the base keys, so that m_Size is known and the rectangle read next belongs to the
    // new picture and not to an earlier fit.
    m_Sprite.SetImageByName(instance.GetValue("image").GetText(), true);
    const core::CVector2 picture = PictureSize();
    const float width = m_Size.X == 0.0f ? picture.X : m_Size.X;
    const float height = m_Size.Y == 0.0f ? picture.Y : m_Size.Y;
    SetSize(width, height);
}

core::CVector2 CImageWidget::PictureSize() const
{
    const core::CRectF& rect = m_Sprite.GetRect();
    return {rect.Width, rect.Height};
}

void CImageWidget::ApplyFitMode()
{
    const float w = m_Size.X;
    const float h = m_Size.Y;
    const core::CVector2 picture = PictureSize();
    const float iw = picture.X;
    const float ih = picture.Y;
    const auto centre = [&] { m_Sprite.SetRect((w - iw) / 2.0f, (h - ih) / 2.0f, iw, ih); };
    const auto fit = [&] {
        // A picture without width or height would divide by zero below, so it is only centred.
        if (iw == 0.0f || ih == 0.0f) {
            centre();
            return;
        }
        // The smaller ratio keeps the whole picture inside: 50 by 50 in a 300 by 100 widget gives
        // min(2, 6) = 2, so 100 by 100 at (100, 0).
        const float s = std::min(h / ih, w / iw);
        m_Sprite.SetRect((w - s * iw) / 2.0f, (h - s * ih) / 2.0f, s * iw, s * ih);
    };
    switch (m_FitMode) {
    case FitFit:
        fit();
        break;
    case FitShrink:
        // One axis too large is enough to scale down; a picture that fits on both keeps its size
        // and is centred.
        if (w < iw || h < ih)
            fit();
        else
            centre();
        break;
    case FitCentre:
        centre();
        break;
    // Takes FitStretch and also unknown values, since SetFitMode stores its argument unchecked.
    default:
        m_Sprite.SetRect(0.0f, 0.0f, w, h);
        break;
    }
}

} // namespace kt::gui
