/*
 * Ties a clip's size, clock and playback to those of a widget. Load takes the widget's size from
 * the clip, SetSize hands the widget's size back to it, OnUpdate advances it and Render draws it.
 */
#include "gui/widgets/ClipWidget.h"

#include "core/math/Matrix3.h"
#include "core/settings/SettingsGroup.h"
#include "graphics/Renderer.h"

namespace kt::gui {

CClipWidget::CClipWidget(const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
}

void CClipWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Clip.SetSize(GetSize());
}

core::CVector2 CClipWidget::GetPreferredSize() const
{
    return m_Clip.GetDeclaredSize();
}

void CClipWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    // With an empty name the clip stays as it is, and its present declared size is still used.
    const char* name = instance.GetValue("clip").GetText();
    if (name[0] != '\0')
        m_Clip.Load(name, true);
    const core::CVector2 preferred = GetPreferredSize();
    SetSize(preferred.X, preferred.Y);
    CWidget::Load(instance, templates);
}

void CClipWidget::Render(graphics::CRenderer& renderer)
{
    // The clip centres its declared rectangle on the origin; half the size back puts it
    // at the widget's top-left corner.
    const core::CVector2& size = m_Clip.GetSize();
    // For a 100 by 40 clip the origin moves by 50 and 20.
    renderer.MultiplyTransform(core::CMatrix3::Translation(size.X / 2.0f, size.Y / 2.0f));
    m_Clip.Draw(renderer);
}

void CClipWidget::OnUpdate()
{
    m_Clip.Update();
}

void CClipWidget::SetParent(CBaseWidget* parent)
{
    m_Clip.Stop();
    m_Clip.Play();
    CWidget::SetParent(parent);
}

} // namespace kt::gui
