/*
 * Draws a nine-grid frame over the whole widget and one optional content widget clipped to the
 * insets. A size change goes through SetSize, which refits the frame's rectangle, while the
 * content is centred only when SetContent runs. The content is held by reference count and is not
 * a child, so Render and OnUpdate pass their calls on to it by hand.
 */
#include "gui/widgets/ImageBoxWidget.h"

#include "core/settings/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/layout/WidgetTemplate.h"

#include <cstring>

namespace kt::gui {

CImageBoxWidget::CImageBoxWidget(const char* frameImage, const core::CNameString88& id, uint32_t layer,
                                 uint32_t eventMask)
    : CImageBoxWidget(graphics::CSprite(frameImage), id, layer, eventMask)
{
}

CImageBoxWidget::CImageBoxWidget(const graphics::CSprite& frame, const core::CNameString88& id, uint32_t layer,
                                 uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Frame(frame)
{
    m_Frame.SetFlags(graphics::CSprite::FlagNineGrid);
    // The rectangle still holds the picture's size here. SetSize takes both numbers by value, so
    // FitFrame may overwrite the rectangle behind this reference.
    const core::CRectF& rect = m_Frame.GetRect();
    SetSize(rect.Width, rect.Height);
}

CImageBoxWidget::~CImageBoxWidget() = default;

void CImageBoxWidget::SetContent(const boost::intrusive_ptr<CBaseWidget>& content)
{
    m_Content = content;
    if (m_Content) {
        const core::CVector2& box = GetSize();
        const core::CVector2& size = m_Content->GetSize();
        // A 40 wide content in a 100 wide box lands at 30; one 140 wide lands at -20 and sticks
        // out equally on both sides, where Render's clip cuts it.
        m_Content->SetPosition((box.X - size.X) / 2.0f, (box.Y - size.Y) / 2.0f);
    }
    FitFrame();
}

void CImageBoxWidget::SetFitMode(int32_t mode)
{
    // A mode outside the enum is ignored and the previous one stays.
    if (mode >= StretchNo && mode <= StretchFill)
        m_FitMode = mode;
    FitFrame();
}

void CImageBoxWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    FitFrame();
}

void CImageBoxWidget::FitFrame()
{
    const core::CVector2& size = GetSize();
    m_Frame.SetRect(0.0f, 0.0f, size.X, size.Y);
}

bool CImageBoxWidget::OnMouseMove(const core::CPoint&, int, bool)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(const core::CPoint&, int, int, bool)
{
    if (m_Parent)
        m_Parent->OnEvent("on_mouse_down", this);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(const core::CPoint&, int, int, bool)
{
    return true;
}

void CImageBoxWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "imagebox_template");
    const core::CSettingsGroupPtr insets = look->GetNamedChild("insets");
    SetInsets(insets->GetFloat("left"), insets->GetFloat("right"), insets->GetFloat("top"),
              insets->GetFloat("bottom"));
    m_Frame.SetImageByName(instance.GetValue("frame_image").GetText(), true);
    m_Frame.SetFlags(graphics::CSprite::FlagNineGrid);
    // The names stand in the order of EStretch, because the loop below uses the mode as the index.
    // A text that matches none leaves m_FitMode unchanged.
    static const char* const kStretchNames[] = {"no", "fit", "width", "height", "fill"};
    const char* stretch = instance.GetValue("stretch").GetText();
    for (int32_t mode = StretchNo; mode <= StretchFill; ++mode) {
        if (std::strcmp(stretch, kStretchNames[mode]) == 0)
            m_FitMode = mode;
    }
    // A fresh picture reports its own size in the sprite's rectangle.
    const core::CRectF& picture = m_Frame.GetRect();
    const core::CVector2 size = GetSize();
    // Each axis falls back on its own: a size of 0 by 50 with a 64 by 32 picture becomes 64 by 50.
    SetSize(size.X == 0.0f ? picture.Width : size.X, size.Y == 0.0f ? picture.Height : size.Y);
    CWidget::Load(instance, templates);
}

void CImageBoxWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    m_Frame.Draw(renderer);
    const core::CVector2& size = GetSize();
    const CInsets& insets = GetInsets();
    // The clip takes a width, not a right edge, so both side insets come off: 100 wide with insets
    // of 10 starts at 10 and is 80 wide. It must be set before the content draws.
    renderer.SetClipRect(core::CRectF(insets.Left, insets.Top, size.X - insets.Right - insets.Left,
                                      size.Y - insets.Bottom - insets.Top));
    if (m_Content)
        m_Content->RenderWidget(renderer);
}

void CImageBoxWidget::OnUpdate()
{
    CWidget::OnUpdate();
    if (m_Content) {
        // Held here, so the update may drop every other reference safely.
        const boost::intrusive_ptr<CBaseWidget> content = m_Content;
        content->UpdateTree();
    }
}

} // namespace kt::gui
