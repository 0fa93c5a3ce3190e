// The tool-tip bubble of a window: a label above everything the window draws, on an
// optional nine-grid frame that follows the text.
#include "gui/desktop/Window.h"

#include "core/math/Quad.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"

#include <algorithm>
#include <cmath>

namespace kt::gui {

// The label is centred on the point's X with its top at point.Y, then shifted so that the frame,
// or the bare label when there is no frame, lies inside the window.
void CWindow::ShowToolTip(const core::CPoint& point, const std::u16string& text)
{
    if (!m_ToolTipLabel)
        return;
    CLabelWidget& label = *m_ToolTipLabel;
    label.SetText(text);
    // Clears the WidgetHidden flag that HideToolTip sets.
    label.SetFlags(0);
    label.AdjustSize(true);
    const core::CVector2 labelSize = label.GetSize();
    label.SetPosition(static_cast<float>(point.X) - labelSize.X / 2.0f, static_cast<float>(point.Y));

    const core::CVector2& labelPosition = label.GetPosition();
    core::CRectF r(labelPosition.X, labelPosition.Y, labelSize.X, labelSize.Y);
    // The frame, not the text, has to fit, so the label's rectangle is turned into the frame's
    // before the clamping and back again after it. With Left = -8 and a frame pushed to X = 0, the
    // label ends at X = 8.
    if (m_ToolTipBackground) {
        r.X += static_cast<float>(m_ToolTipInsets.Left);
        r.Y += static_cast<float>(m_ToolTipInsets.Top);
        r.Width -= static_cast<float>(m_ToolTipInsets.Left + m_ToolTipInsets.Right);
        r.Height -= static_cast<float>(m_ToolTipInsets.Top + m_ToolTipInsets.Bottom);
    }
    const core::CVector2& window = GetSize();
    if (r.X < 0.0f)
        r.X = 0.0f;
    else if (r.X + r.Width > window.X)
        r.X = window.X - r.Width;
    if (r.Y < 0.0f)
        r.Y = 0.0f;
    else if (r.Y + r.Height > window.Y)
        r.Y = window.Y - r.Height;
    if (m_ToolTipBackground) {
        r.X -= static_cast<float>(m_ToolTipInsets.Left);
        r.Y -= static_cast<float>(m_ToolTipInsets.Top);
    }
    label.SetPosition(r.X, r.Y);
}

void CWindow::HideToolTip()
{
    if (m_ToolTipLabel)
        m_ToolTipLabel->SetFlags(WidgetHidden);
}

void CWindow::OnUpdate()
{
    // The frame is derived again from the label's bounds on each update, so ShowToolTip has to
    // move nothing but the label.
    if (m_ToolTipBackground && m_ToolTipLabel) {
        const core::CRectF box = m_ToolTipLabel->GetBounds().GetBoundingRect();
        const CToolTipInsets& inset = m_ToolTipInsets;
        // Centring can leave half pixels: a label at 149.5 with Left = -8 gives 141.5, cut to 141.
        m_ToolTipBackground->SetPosition(std::trunc(box.X + static_cast<float>(inset.Left)),
                                         std::trunc(box.Y + static_cast<float>(inset.Top)));
        m_ToolTipBackground->SetSize(std::trunc(box.Width - static_cast<float>(inset.Left + inset.Right)),
                                     std::trunc(box.Height - static_cast<float>(inset.Top + inset.Bottom)));
    }
    CBaseWindow::OnUpdate();
}

} // namespace kt::gui
