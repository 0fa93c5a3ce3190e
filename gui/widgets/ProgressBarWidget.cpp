/*
 * Shows progress by narrowing a clipped bar widget over a frame; new pictures, a new fraction and
 * a new size all end in UpdateBar, which derives the bar from the widget's size and the stored
 * fraction.
 */
#include "gui/widgets/ProgressBarWidget.h"

#include "core/settings/SettingsGroup.h"
#include "graphics/Sprite.h"
#include "gui/widgets/ImageWidget.h"

#include <algorithm>
#include <cmath>

namespace kt::gui {

CProgressBarWidget::CProgressBarWidget(const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Frame(new CImageWidget()), m_Bar(new CImageWidget())
{
    AddChild(m_Frame);
    AddChild(m_Bar);
    m_Bar->AddFlags(WidgetClipped);
}

CProgressBarWidget::~CProgressBarWidget() = default;

void CProgressBarWidget::SetPictures(const graphics::CSprite& frame, const graphics::CSprite& bar)
{
    m_Frame->SetImage(frame);
    m_Frame->GetSprite().SetFlags(graphics::CSprite::FlagNineGrid);
    m_Bar->SetImage(bar);
    m_Bar->GetSprite().SetFlags(graphics::CSprite::FlagNineGrid);
    UpdateBar();
}

void CProgressBarWidget::SetProgress(float progress)
{
    // NaN counts as empty.
    m_Progress = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    UpdateBar();
}

void CProgressBarWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Frame->SetSize(width, height);
    UpdateBar();
}

void CProgressBarWidget::UpdateBar()
{
    const core::CVector2& size = GetSize();
    // At 200 by 20 and progress 0.25 the bar widget is 50 by 20 while its sprite stays 200 by 20,
    // so the clip hides the right part.
    m_Bar->SetSize(size.X * m_Progress, size.Y);
    m_Bar->GetSprite().SetRect(0.0f, 0.0f, size.X, size.Y);
}

void CProgressBarWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const graphics::CSprite frame(instance.GetValue("frame").GetText());
    const graphics::CSprite bar(instance.GetValue("progress").GetText());
    SetPictures(frame, bar);
    CWidget::Load(instance, templates);
    core::CVector2 size = GetSize();
    // Each axis falls back alone: 200 by 0 keeps the width and takes the picture's height. The
    // final SetSize also brings the frame and bar to the result.
    if (std::fabs(size.X) < 0.001f)
        size.X = bar.GetRect().Width;
    if (std::fabs(size.Y) < 0.001f)
        size.Y = bar.GetRect().Height;
    SetSize(size.X, size.Y);
}

} // namespace kt::gui
