/*
 * Draws a widget tree back to front. RenderWidget sets up the renderer's state for one widget and
 * runs its modifiers around Render, and Render calls RenderWidget for the children, so a child
 * starts from its parent's transform and colour. PushState and PopState must stay paired, or one
 * widget's state would leak to its next sibling.
 */
#include "gui/tree/BaseWidget.h"

#include "core/settings/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/layout/SettingsRoot.h"
#include "gui/tree/Widget.h"

#include <cmath>

namespace kt::gui {
namespace {

// The "debug_render" setting, read at the first call and kept for the process.
bool IsDebugRender()
{
    // A root still missing at the first call settles this as false for good.
    static const bool debugRender = [] {
        const core::CSettingsGroup* root = GetSettingsRoot();
        return root && root->GetChild("settings")->GetBool("debug_render");
    }();
    return debugRender;
}

} // namespace

void CBaseWidget::RenderWidget(graphics::CRenderer& renderer)
{
    renderer.PushState();
    core::CVector2 position = m_Position;
    // Truncation goes towards 0, so 10.7 draws at 10 and -10.7 at -10; m_Position itself keeps its
    // fraction.
    if (!(m_Flags & WidgetUnsnapped))
        position = core::CVector2(std::trunc(position.X), std::trunc(position.Y));
    renderer.MultiplyTransform(core::CMatrix3::Multiply(m_Transform, core::CMatrix3::Translation(position.X, position.Y)));
    renderer.SetColor(renderer.GetColor().Multiplied(m_Color));
    if (m_Flags & WidgetClipped) {
        const core::CVector2& size = GetSize();
        renderer.SetClipRect(core::CRectF(0.0f, 0.0f, size.X, size.Y));
    }
    // The copy makes EndRender reach the same modifiers as BeginRender, even if the widget's list
    // changes in between.
    const std::vector<CWidgetModifierPtr> modifiers = m_Modifiers;
    for (const CWidgetModifierPtr& modifier : modifiers)
        modifier->BeginRender(*this);
    Render(renderer);
    for (const CWidgetModifierPtr& modifier : modifiers)
        modifier->EndRender(*this);
    renderer.PopState();
}

void CBaseWidget::Render(graphics::CRenderer& renderer)
{
    if (IsDebugRender()) {
        // The outline at the widget's unscaled size.
        const float sx = std::hypot(m_Transform.m00, m_Transform.m01);
        const float sy = std::hypot(m_Transform.m10, m_Transform.m11);
        const core::CVector2& size = GetSize();
        // m_Transform scales the lines again: size 200 at scale 2 gives 100 here and 200 when
        // drawn. A scale of 0 cannot be divided by, so the size stays.
        const float w = sx != 0.0f ? size.X / sx : size.X;
        const float h = sy != 0.0f ? size.Y / sy : size.Y;
        const core::CVector2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        for (int i = 0; i < 4; ++i)
            renderer.DrawLine(corners[i], corners[(i + 1) % 4], m_Color);
    }
    const std::vector<CWidgetPtr> children = m_Children;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!((*child)->GetFlags() & WidgetHidden))
            (*child)->RenderWidget(renderer);
    }
}

} // namespace kt::gui
