/*
 * Draws the inventory strip from the state the motion code leaves behind. The frame comes first,
 * then the flying items, the cells, the two scroll buttons, the lock and the tooltip, so later
 * layers cover earlier ones. A mini-game gets only the frame, a caption and the lock. m_PanelY
 * moves the strip up and down, while m_ScrollOffset and m_Gap place the cells along the row.
 */
#include "game/hud/Inventory.h"

#include "core/math/Matrix3.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HudDrawing.h"
#include "game/hud/TakeItemPopup.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/text/Font.h"
#include "graphics/text/PlainText.h"
#include "graphics/text/TextFlags.h"

namespace game {

using kt::graphics::DrawPlainText;

namespace {

constexpr uint32_t kCaptionFlags = kt::graphics::TextAlignCentre | kt::graphics::TextWordWrap |
                                   kt::graphics::TextAlignMiddle; // 0x248
constexpr int kHeldAlpha = 120;

} // namespace

void CInventory::Render(kt::graphics::CRenderer& renderer, bool inMinigameMode)
{
    RenderFrame(renderer);
    if (inMinigameMode) {
        if (m_Caption && m_Background) {
            const int w = m_Background->GetWidth();
            const int h = m_Background->GetHeight();
            // The box is 80 narrower than the background and centred on x = 512: for a 900-wide
            // background it runs from 102 to 922.
            DrawPlainText(renderer, m_Font, m_Caption->c_str(),
                          kt::core::CRect(512 - (w - 80) / 2, m_Origin.Y + m_PanelY - 30, w - 80, h), kCaptionFlags);
        }
        CurrentLockClip().Draw(renderer);
        return;
    }
    for (SFlyIn& effect : m_Effects) {
        if (effect.Emitter.GetParticleCount() > 0 || effect.Object)
            effect.Emitter.Draw(renderer);
        // A flying item is drawn from its cell's picture at the flight's position; the cell itself
        // stays Hidden until UpdateFlyIns lands it.
        const int index = FindCell(effect.Object);
        if (index >= 0)
            DrawPictureCentred(renderer, m_Cells[index].Picture, effect.Position);
    }
    RenderCells(renderer);
    const float y = static_cast<float>(m_PanelY);
    const auto buttonRect = [y](const kt::core::CRect& rect, const kt::graphics::CImage* image) {
        return kt::core::CRectF(static_cast<float>(rect.X), static_cast<float>(rect.Y) + y,
                                static_cast<float>(image ? image->GetWidth() / 4 : 0),
                                static_cast<float>(image ? image->GetHeight() : 0));
    };
    DrawStripFrame(renderer, m_LeftImage, 4, m_LeftFrame, buttonRect(m_LeftRect, m_LeftImage));
    DrawStripFrame(renderer, m_RightImage, 4, m_RightFrame, buttonRect(m_RightRect, m_RightImage));
    CurrentLockClip().Draw(renderer);
    if (!m_Tooltip.empty() && m_Font)
        DrawPlainText(renderer, m_Font, m_Tooltip.c_str(),
                      kt::core::CRect(m_TooltipPosition.X + 20, m_TooltipPosition.Y - 20,
                                      m_Font->GetTextWidth(m_Tooltip), 20),
                      0);
}

void CInventory::RenderFrame(kt::graphics::CRenderer& renderer) const
{
    const int screenWidth = GetLogicalScreenSize().X;
    const float top = static_cast<float>(m_Origin.Y + m_PanelY - 47);
    // The edges leave out m_PanelY, so they stay still while the rest of the frame slides.
    const float edges = static_cast<float>(m_Origin.Y - 30);
    const auto width = [](const kt::graphics::CImage* image) { return image ? image->GetWidth() : 0; };
    DrawImageAt(renderer, m_Background, 512.0f - width(m_Background) / 2.0f, top);
    DrawImageAt(renderer, m_WingsLeft, (screenWidth - width(m_WingsLeft)) / 2.0f, top);
    DrawImageAt(renderer, m_EdgeLeft, 0.0f, edges);
    DrawImageAt(renderer, m_WingsRight, 517.0f - width(m_WingsRight) / 2.0f, top);
    DrawImageAt(renderer, m_EdgeRight, 516.0f - width(m_EdgeRight) / 2.0f, edges);
}

// A gap closes by drawing cells away from their own place. In state 1 those before RemovedIndex
// move right by Shift while the others already stand a full kCellStep right; in state 2 those from
// RemovedIndex on start a kCellStep right and move back. With Shift at 20, state 2 draws them at
// next - 20.
int CInventory::CellX(int index) const
{
    const int own = m_Cells[index].SlotX + m_ScrollOffset + 45;
    const int next = own + kCellStep;
    if (m_Gap.State == 1)
        return index < m_Gap.RemovedIndex ? own + m_Gap.Shift : next;
    if (m_Gap.State == 2 && index >= m_Gap.RemovedIndex)
        return next - m_Gap.Shift;
    return own;
}

void CInventory::RenderCells(kt::graphics::CRenderer& renderer)
{
    kt::graphics::CRenderer::PushTransformScope scope(renderer);
    kt::core::CMatrix3 transform = kt::core::CMatrix3::Scale(m_Scale, m_Scale);
    transform *= kt::core::CMatrix3::Translation(static_cast<float>(m_Origin.X), static_cast<float>(m_Origin.Y));
    renderer.MultiplyTransform(transform);
    // m_Origin is taken off because the transform above already adds it. Cells scrolled out to the
    // left are cut at the left button's right edge.
    const float left = static_cast<float>(m_LeftRect.X + m_LeftRect.Width - m_Origin.X);
    renderer.SetClipRect(kt::core::CRectF(left, 0.0f, 650.0f - left, static_cast<float>(m_PanelY + 90)));
    const qe::CSceneObject* presented = m_Popup ? m_Popup->GetObject() : nullptr;
    const qe::CSceneObject* held = m_CursorItem ? m_CursorItem->GetObject() : nullptr;
    for (uint32_t i = 0; i < m_Count; ++i) {
        const SCell& cell = m_Cells[i];
        if (cell.Hidden || !cell.Picture)
            continue;
        // The item shown in the popup is left out of the row, except a composite whose count is
        // set and is not 1: a count of 3 is still drawn, a count of 1 is not.
        const bool presentedNow = cell.Object == presented && !(cell.CompositeCount && *cell.CompositeCount != 1);
        if (presentedNow)
            continue;
        const kt::core::CVector2 centre(static_cast<float>(CellX(static_cast<int>(i))),
                                        static_cast<float>(cell.SlotY + 45 + m_PanelY));
        DrawPictureCentred(renderer, cell.Picture, centre, cell.Object == held ? WhiteAt(kHeldAlpha) : WhiteAt(255));
    }
}

} // namespace game
