/*
 * Fits a text into a layout rectangle and draws that rectangle mapped onto the element's quad.
 * Setting the text expands its references and measures the result; if the layout has to grow, the
 * placement and the keypoints are rescaled by the same factors, with the grow flags choosing which
 * edges stay. Drawing then builds one matrix from layout to screen and uses it for both background
 * and text. Font, text flags and layout must therefore be in place before the text is set.
 */
#include "anim/TextObject.h"

#include "core/math/Matrix3.h"
#include "core/strings/StringTable.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"

#include <algorithm>
#include <cmath>

namespace kt::misc::anim {
namespace {

// Each value moved 0.5 away from zero, then truncated.
int Rounded(float value)
{
    // The cast alone would cut towards zero: 2.5 becomes 3, -2.5 becomes -3 and 2.4 becomes 2.
    return static_cast<int>(value < 0.0f ? value - 0.5f : value + 0.5f);
}

core::CRect ToIntegers(const core::CRectF& r)
{
    return core::CRect(Rounded(r.X), Rounded(r.Y), Rounded(r.Width), Rounded(r.Height));
}

graphics::CTextRender& Measurer()
{
    // One instance is made at the first measurement, shared by the text objects and never deleted,
    // so no destructor runs for it at exit.
    static graphics::CTextRender* render = new graphics::CTextRender();
    return *render;
}

bool HasExtent(float value)
{
    // The absolute value lets a negative extent, as in a mirrored quad, count as an extent.
    return std::fabs(value) > 0.001f;
}

} // namespace

CTextObject::CTextObject() = default;

uint32_t CTextObject::GetLayoutFlags() const
{
    // The grow flags have no entry here: they steer RescalePlacement and do not reach the text
    // layout. The default 0x1492 gives centre, middle and word wrap.
    static const uint32_t map[][2] = {
        {AlignLeft, graphics::TextAlignLeft},    {AlignCentre, graphics::TextAlignCentre},
        {AlignRight, graphics::TextAlignRight},  {AlignTop, graphics::TextAlignTop},
        {AlignMiddle, graphics::TextAlignMiddle}, {AlignBottom, graphics::TextAlignBottom},
        {WordWrap, graphics::TextWordWrap},
    };
    uint32_t flags = 0;
    for (const auto& pair : map) {
        if (m_TextFlags & pair[0])
            flags |= pair[1];
    }
    return flags;
}

void CTextObject::SetText(const char* text)
{
    // The unexpanded text is kept beside the expanded one, and a null pointer counts as an empty
    // text.
    m_Source = text ? text : "";
    m_Text = core::CStringTable::Instance().ExpandReferences(m_Source);
    FitText();
}

void CTextObject::SetFont(const char* name)
{
    // The text is not measured again here; a new font affects the layout at the next FitText.
    if (graphics::CFont* font = name && *name ? core::CFontManager::Instance().FindFont(name) : nullptr)
        m_Font = font;
}

void CTextObject::SetBackground(const char* name)
{
    // Unlike SetFont, an empty or null name clears what was set before.
    m_Background = name && *name ? graphics::CTextureManager::Instance().FindImage(name) : nullptr;
}

void CTextObject::SetInsets(float left, float top, float right, float bottom)
{
    m_Insets[0] = left;
    m_Insets[1] = top;
    m_Insets[2] = right;
    m_Insets[3] = bottom;
}

void CTextObject::RescalePlacement(CElementPlacement& placement, float fx, float fy) const
{
    // Notes where the anchor sits in the quad, as a fraction, before the corners change. The end
    // of the method moves the position to the same fraction of the new quad.
    const core::CVector2 unit = placement.ToUnit(placement.Position);
    core::CVector2* c = placement.Quad.Corners;
    const core::CVector2 e = c[2] - c[0];
    // Corners 0 and 2 give the old size e, n is the new size and g the growth. For x from -50 to
    // 50 and a factor of 1.2, n is 120 and g is 20: keeping the left edge gives -50 to 70, the
    // centre -60 to 60, the right edge -70 to 50.
    const core::CVector2 n(e.X * fx, e.Y * fy);
    const core::CVector2 g = n - e;
    // The first flag found on an axis wins, and an axis without a grow flag keeps its size.
    if (m_TextFlags & GrowKeepLeft) {
        c[1].X = c[2].X = c[0].X + n.X;
    } else if (m_TextFlags & GrowKeepCentre) {
        const float left = c[0].X - g.X / 2;
        const float right = c[1].X + g.X / 2;
        c[0].X = c[3].X = left;
        c[1].X = c[2].X = right;
    } else if (m_TextFlags & GrowKeepRight) {
        c[0].X = c[3].X = c[1].X - n.X;
    }
    if (m_TextFlags & GrowKeepTop) {
        c[2].Y = c[3].Y = c[0].Y + n.Y;
    } else if (m_TextFlags & GrowKeepMiddle) {
        const float top = c[0].Y - g.Y / 2;
        const float bottom = c[2].Y + g.Y / 2;
        c[0].Y = c[1].Y = top;
        c[2].Y = c[3].Y = bottom;
    } else if (m_TextFlags & GrowKeepBottom) {
        c[0].Y = c[1].Y = c[2].Y - n.Y;
    }
    // Unrotated example: an anchor at 0, halfway across -50 to 50, moves to 10 once the quad spans
    // -50 to 70, and the offsets become -60 to 60.
    const core::CVector2 anchor = placement.ToWorld(unit.X, unit.Y);
    for (int i = 0; i < 4; ++i)
        c[i] = c[i] + placement.Position - anchor;
    placement.Position = anchor;
}

void CTextObject::SetLayoutRect(const core::CRectF& rect, bool rescale)
{
    // Guards the divisions below. A layout without extent takes the new rectangle and leaves the
    // placement and keypoints alone.
    if (rescale && HasExtent(m_Layout.Width) && HasExtent(m_Layout.Height)) {
        const float fx = rect.Width / m_Layout.Width;
        const float fy = rect.Height / m_Layout.Height;
        RescalePlacement(m_Placement, fx, fy);
        ClipKeypoint* keypoints = OwnKeypoints();
        for (int i = 0; i < GetKeypointCount(); ++i) {
            // Each keypoint has its own position, quad and angle, so it is rescaled as a placement
            // of its own, by the same factors.
            CElementPlacement placement{keypoints[i].Position, keypoints[i].Quad, keypoints[i].Angle};
            RescalePlacement(placement, fx, fy);
            keypoints[i].Position = placement.Position;
            keypoints[i].Quad = placement.Quad;
            keypoints[i].Angle = placement.Rotation;
        }
    }
    m_Layout = rect;
}

void CTextObject::FitText()
{
    if (!m_Font)
        return;
    const core::CRect rect = ToIntegers(m_Layout);
    core::CPoint size;
    if (!m_Text.empty()) {
        if (!(m_TextFlags & WordWrap)) {
            Measurer().MeasureText(m_Font, m_Text.c_str(), rect, GetLayoutFlags(), 0, size);
        } else {
            // Wrapped text keeps the layout's width; its height is the bottom edge of the last
            // character. The check for an empty text keeps that character's index from becoming
            // -1.
            core::CRect last;
            size.X = rect.Width;
            if (Measurer().GetCharRect(m_Font, m_Text.c_str(), rect, GetLayoutFlags(), 0, int(m_Text.size()) - 1, last))
                size.Y = last.Y + last.Height;
        }
    }
    // Taking the larger value means a shorter text never shrinks the layout. A height of 20 with
    // text reaching 42 gives 42, and so a vertical factor of 2.1.
    const float width = std::max(float(size.X), float(rect.Width));
    const float height = std::max(float(size.Y), float(rect.Height));
    SetLayoutRect(core::CRectF(0.0f, 0.0f, width, height), true);
}

void CTextObject::ResetQuad()
{
    const core::CQuad& quad = m_Placement.Quad;
    const float w = quad.Corners[2].X - quad.Corners[0].X;
    const float h = quad.Corners[2].Y - quad.Corners[0].Y;
    // A quad without extent has nothing to scale: it takes the layout's size outright.
    if (!HasExtent(w) || !HasExtent(h)) {
        m_Placement.Quad = core::CQuad(-m_Layout.Width / 2, -m_Layout.Height / 2, m_Layout.Width, m_Layout.Height);
        return;
    }
    // The factors bring the quad to the layout's size: a layout 120 wide over a quad 60 wide gives
    // 2. The grow flags still decide which edges move.
    RescalePlacement(m_Placement, m_Layout.Width / w, m_Layout.Height / h);
}

void CTextObject::Load(const ClipObjectDefinition* record, LoadPathHelper& paths)
{
    // The pointer is read as a text part without a check, so the record must describe a text.
    const core::SClipTextPart& part = *static_cast<const core::SClipTextPart*>(record->GetResourceName());
    SetFont(part.Font.GetText());
    SetTextFlags(static_cast<uint32_t>(part.TextFlags));
    SetLayoutRect(core::CRectF(part.Bounds[0], part.Bounds[1], part.Bounds[2], part.Bounds[3]), true);
    SetBackground(part.Background.GetText());
    SetBackgroundColor(part.BackgroundColor);
    SetInsets(part.Insets[0], part.Insets[1], part.Insets[2], part.Insets[3]);
    CClipObject::Load(record, paths);
    // Comes last because fitting needs the font, flags and layout set above, and rescales the
    // placement and keypoints as they stand by then.
    SetText(part.Text.GetText());
}

void CTextObject::Draw(graphics::CRenderer& renderer)
{
    if (!IsVisible())
        return;
    // A layout without extent cannot be mapped onto the quad.
    if (!HasExtent(m_Layout.Width) || !HasExtent(m_Layout.Height))
        return;
    renderer.PushTransform();
    if (m_Additive) {
        renderer.PushBlendMode();
        renderer.SetBlendMode(graphics::BlendAdditive);
    }
    const core::CVector2* c = m_Placement.Quad.Corners;
    const core::CVector2 e = c[2] - c[0];
    // The factors follow the order in which a point passes them: layout size to quad size,
    // mirroring, first corner, rotation about the anchor, then the position.
    core::CMatrix3 m = core::CMatrix3::Scale(e.X / m_Layout.Width, e.Y / m_Layout.Height);
    if (m_Mirror & 1) {
        m *= core::CMatrix3::Scale(-1, 1);
        // Mirroring sends 0..e.X to -e.X..0; this shift brings it back over the same span.
        m *= core::CMatrix3::Translation(e.X, 0);
    }
    if (m_Mirror & 2) {
        m *= core::CMatrix3::Scale(1, -1);
        m *= core::CMatrix3::Translation(0, e.Y);
    }
    m *= core::CMatrix3::Translation(c[0].X, c[0].Y);
    m *= core::CMatrix3::Rotation(m_Placement.Rotation);
    m *= core::CMatrix3::Translation(m_Placement.Position.X, m_Placement.Position.Y);
    renderer.MultiplyTransform(m);
    if (m_Background) {
        renderer.PushColor();
        // The background is tinted through the renderer's current colour, which is pushed and
        // popped so that the tint does not carry over to the text.
        renderer.SetColor(renderer.GetColor().Multiplied(m_BackgroundColor));
        // The insets widen the area beyond the layout: with 5 on each side, a 100 by 20 layout at
        // the origin gives -5, -5, 110, 30.
        const core::CRectF area(m_Layout.X - m_Insets[0], m_Layout.Y - m_Insets[1],
                                m_Layout.Width + m_Insets[0] + m_Insets[2], m_Layout.Height + m_Insets[1] + m_Insets[3]);
        renderer.DrawNineGrid(m_Background, area, m_Background->GetUVRect(), core::CColor());
        renderer.PopColor();
    }
    if (m_Font && !m_Text.empty()) {
        const core::CColor none(0, 0, 0, 0);
        renderer.DrawText(m_Font, m_Text, ToIntegers(m_Layout), GetLayoutFlags(), 0, m_Color, none, none, none, -1, -1);
    }
    if (m_Additive)
        renderer.PopBlendMode();
    renderer.PopTransform();
}

} // namespace kt::misc::anim
