/*
 * Draws one scene through an offset and a scale and converts points with the same pair, so a click
 * is read at the spot where the picture was drawn. Scene, view size and scale mode all feed
 * Recompute, which derives the pair; drawing and conversions then only read it. With no scene set,
 * Recompute leaves the last pair in place and the conversions go on using it.
 */
#include "qe/world/SceneView.h"

#include "core/math/Matrix3.h"
#include "graphics/Renderer.h"
#include "qe/world/Scene.h"

namespace qe {

void CSceneView::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Scene)
        return;
    if (m_Scale.X == 1.0f && m_Scale.Y == 1.0f && m_OffsetX == 0 && m_OffsetY == 0) {
        m_Scene->Render(renderer);
        return;
    }
    renderer.PushTransform();
    // The offset is in scene units, so it has to come off before the scale is applied, the same
    // order as in SceneToView.
    renderer.MultiplyTransform(kt::core::CMatrix3::Multiply(
        kt::core::CMatrix3::Translation(static_cast<float>(-m_OffsetX), static_cast<float>(-m_OffsetY)),
        kt::core::CMatrix3::Scale(m_Scale.X, m_Scale.Y)));
    m_Scene->Render(renderer);
    renderer.PopTransform();
}

void CSceneView::Update()
{
    if (m_Scene)
        m_Scene->Update();
}

kt::core::CVector2 CSceneView::SceneToView(const kt::core::CVector2& point) const
{
    return {(point.X - m_OffsetX) * m_Scale.X, (point.Y - m_OffsetY) * m_Scale.Y};
}

kt::core::CVector2 CSceneView::ViewToScene(const kt::core::CVector2& point) const
{
    return {point.X / m_Scale.X + m_OffsetX, point.Y / m_Scale.Y + m_OffsetY};
}

kt::core::CPoint CSceneView::ToScenePoint(const kt::core::CPoint& point) const
{
    return kt::core::CPoint(ViewToScene(kt::core::CVector2(static_cast<float>(point.X), static_cast<float>(point.Y))));
}

bool CSceneView::ShowsSceneAt(const kt::core::CPoint& point, const kt::core::CPoint& screen) const
{
    if (!m_Scene || point.X < 0 || point.Y < 0 || point.X >= screen.X || point.Y >= screen.Y ||
        !GetScreenRect().Contains(point.X, point.Y))
        return false;
    int width = 0, height = 0;
    m_Scene->GetSize(width, height);
    const kt::core::CPoint at = ToScenePoint(point);
    return at.X >= 0 && at.Y >= 0 && at.X < width && at.Y < height;
}

void CSceneView::SetScene(CScene* scene)
{
    // The old scene is left before the new one is entered, so passing the current scene again
    // deactivates and reactivates it.
    if (m_Scene)
        m_Scene->Deactivate(!(scene && scene->HasFlags(SceneFlagCloseup)));
    m_Scene = scene;
    if (!m_Scene)
        return;
    m_Scene->Activate();
    Recompute();
}

void CSceneView::SetViewSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    Recompute();
}

void CSceneView::SetScaleMode(int mode)
{
    m_Mode = mode;
    Recompute();
}

void CSceneView::Recompute()
{
    if (!m_Scene)
        return;
    int sw = 0, sh = 0, ax = 0, ay = 0, aw = 0, ah = 0;
    m_Scene->GetSize(sw, sh);
    m_Scene->GetWorkArea(ax, ay, aw, ah);
    const float w = static_cast<float>(m_Width);
    const float h = static_cast<float>(m_Height);
    if (sw == m_Width && sh == m_Height) {
        m_Scale = {1.0f, 1.0f};
        m_OffsetX = m_OffsetY = 0;
    } else if (m_Mode == ModeStretch) {
        // A scene without size cannot be stretched: shown 1:1.
        m_Scale = {sw ? w / sw : 1.0f, sh ? h / sh : 1.0f};
        m_OffsetX = m_OffsetY = 0;
    } else if (m_Mode == ModeFit) {
        if (m_Height == 0 || ah == 0 || sh == 0 || sw == 0) {
            // No aspect to fit: shown 1:1.
            m_Scale = {1.0f, 1.0f};
            m_OffsetX = m_OffsetY = 0;
        } else if (w / h - static_cast<float>(aw) / ah > -0.01f) {
            // In proportion the view is at least as wide as the work area (within 0.01), so the
            // height sets the scale. The x offset slides from ax, when just the work area fits
            // across, to 0, when the whole scene does. For a 700x400 view, a 1600x800 scene and a
            // 1200x800 work area at x 200: s is 0.5, 1400 scene units fit, and the offset is 200 *
            // (1 - 200 / 400) = 100.
            const float s = h / sh;
            m_Scale = {s, s};
            // With the work area as wide as the scene there is nothing to slide.
            m_OffsetX = sw == aw ? 0 : static_cast<int>(ax * (1.0f - (w / s - aw) / (sw - aw)));
            m_OffsetY = 0;
        } else {
            const float s = w / sw;
            m_Scale = {s, s};
            m_OffsetX = ax;
            m_OffsetY = (sh - m_Height) / 2;
        }
    }
}

} // namespace qe
