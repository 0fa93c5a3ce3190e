/*
 * Shows one text at a time, in a box at the top or in a bubble at a scene point, and keeps spoken
 * lines and notices apart. A line first calls MakeRoomForLine, which moves a shown notice to the
 * waiting slot, and then sets and lays out its text. A notice that finds a text shown waits in
 * that slot until Update sees the window empty. An empty m_Text is what hidden means. The
 * rectangles are worked out when a text is set, and Render only draws them.
 */
#include "game/hud/ReplicaWindow.h"

#include "core/math/Matrix3.h"
#include "core/strings/StringTable.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "qe/world/SceneView.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

using kt::graphics::DrawPlainText;

namespace {

constexpr uint32_t kTextFlags = kt::graphics::TextAlignCentre | kt::graphics::TextWordWrap; // 0x48
constexpr uint32_t kBubbleFlags = kTextFlags | kt::graphics::TextAlignMiddle;            // 0x248
// Margins of the text box and of the bubble around their text.
constexpr int kBoxSide = 45;
constexpr int kBoxTop = 2;
constexpr int kBoxBottom = 37;
constexpr int kBubbleSide = 25;
constexpr int kBubbleEdge = 7;
// Room left between a mini-game's skip panel and the text box beside it.
constexpr int kSkipPanelGap = 8;
// A script may place a bubble at any int; kept within this distance of the scene's
// origin (far off any screen), every sum of the bubble's layout stays in the int range.
constexpr int kFarthestAnchor = 1 << 20;

} // namespace

CReplicaWindow::CReplicaWindow()
{
    m_Font = kt::core::CFontManager::Instance().FindFont(kDialogueFont);
    kt::graphics::CTextureManager& textures = kt::graphics::CTextureManager::Instance();
    m_BubbleImage = textures.FindImage("windows_bubblehelp");
    m_ArrowImage = textures.FindImage("windows_bubblehelp_arrow");
    m_WindowImage = textures.FindImage("windows_window_replica");
}

int CReplicaWindow::MeasureHeight(int width) const
{
    const int length = static_cast<int>(m_Text.GetLength());
    // An empty text has no last character to ask for: length - 1 would be -1.
    if (!m_Font || length == 0)
        return 0;
    kt::core::CRect last;
    kt::graphics::CTextRender measure;
    if (!measure.GetCharRect(m_Font, m_Text.GetText(), kt::core::CRect(0, 0, width, 0), kTextFlags, length,
                             length - 1, last))
        return 0;
    // A last character at Y 40 and 20 high makes the text 60 high.
    return last.Y + last.Height;
}

void CReplicaWindow::SayText(int stringId)
{
    SayTextRaw(kt::core::CStringTable::Instance().GetString(stringId));
}

void CReplicaWindow::SayTextRaw(const char16_t* text)
{
    // Must come first: ShowInBox overwrites m_Text, from which a shown notice is put back to wait.
    MakeRoomForLine();
    ShowInBox(text);
}

void CReplicaWindow::SayNotice(const char16_t* text)
{
    if (IsShown()) {
        // There is one waiting slot, so a later notice replaces the one in it.
        m_WaitingNotice.Assign(text ? text : u"");
        return;
    }
    ShowInBox(text);
    // An empty text shows nothing and must not count as a notice shown.
    m_NoticeShown = IsShown();
}

void CReplicaWindow::Update()
{
    if (IsShown() || m_WaitingNotice.IsEmpty())
        return;
    // Copied because the slot is cleared before the text is passed on.
    const kt::core::CWideNameString512 notice = m_WaitingNotice;
    m_WaitingNotice.Clear();
    SayNotice(notice.GetText());
}

void CReplicaWindow::Hide()
{
    // The waiting notice is left alone, and the next Update shows it.
    m_Text.Clear();
    m_NoticeShown = false;
}

void CReplicaWindow::MakeRoomForLine()
{
    ++m_LinesSaid;
    if (m_NoticeShown && IsShown())
        m_WaitingNotice = m_Text;
    // The text that follows is a line, so another line said over it does not send it to wait.
    m_NoticeShown = false;
}

void CReplicaWindow::ShowInBox(const char16_t* text)
{
    m_Text.Assign(text ? text : u"");
    m_Bubble = false;
    int width = 700;
    int height = MeasureHeight(width);
    // A text 70 or more high at the first width is laid out again at 900. It may still be taller
    // than that, and the box then grows with it.
    if (height >= 70) {
        width = 900;
        height = MeasureHeight(width);
    }
    const int screenWidth = GetLogicalScreenSize().X;
    int left = (screenWidth - width) / 2;
    // Beside a mini-game's skip panel the box keeps its right edge and gives up its left
    // part, so that the panel's button stays in sight.
    const std::optional<kt::core::CRect> panel = m_Services ? m_Services->GetShownSkipPanelFrame() : std::nullopt;
    // On a screen 1024 wide, a text 700 wide starts at 162. A panel from 0 to 200 moves the start
    // to 200 + 8 + 45 = 253 and leaves a width of 609, so the right edge stays at 862. A panel
    // that would leave no width at all changes nothing.
    const int clear = panel ? panel->X + panel->Width + kSkipPanelGap + kBoxSide : left;
    if (clear > left && clear - left < width) {
        width -= clear - left;
        left = clear;
        height = MeasureHeight(width);
    }
    m_TextRect = kt::core::CRect(left, kBoxTop, width, height);
    const int imageHeight = m_WindowImage ? m_WindowImage->GetHeight() : 0;
    // Placed by its bottom edge, kBoxBottom below the text, with the image's height counted up
    // from there: a text 60 high and an image 200 high give a frame from -101 to 99, partly above
    // the screen.
    m_FrameRect = kt::core::CRect(m_TextRect.X - kBoxSide, kBoxTop + height + kBoxBottom - imageHeight,
                                  width + 2 * kBoxSide, imageHeight);
}

void CReplicaWindow::SayBubble(int stringId, int x, int y)
{
    SayBubbleRaw(kt::core::CStringTable::Instance().GetString(stringId), x, y);
}

void CReplicaWindow::SayBubbleRaw(const char16_t* text, int x, int y)
{
    MakeRoomForLine();
    m_Text.Assign(text ? text : u"");
    m_Anchor = kt::core::CPoint(std::clamp(x, -kFarthestAnchor, kFarthestAnchor),
                                std::clamp(y, -kFarthestAnchor, kFarthestAnchor));
    // Needs both the text and the anchor, so it follows them.
    LayoutBubble();
    m_Bubble = true;
}

// Without the arrow image a bubble keeps its previous rectangles.
void CReplicaWindow::LayoutBubble()
{
    if (!m_ArrowImage)
        return;
    kt::core::CVector2 anchor(static_cast<float>(m_Anchor.X), static_cast<float>(m_Anchor.Y));
    // Converted once, when the bubble is said, so the bubble does not follow a view that moves
    // later. Without services the point is used as it stands.
    if (qe::CSceneView* view = m_Services ? &m_Services->GetSceneStack().GetTopView() : nullptr)
        anchor = view->SceneToView(anchor);
    const int px = static_cast<int>(anchor.X);
    const int py = static_cast<int>(anchor.Y);
    const float arrowWidth = m_ArrowImage->GetWidth() * m_Scale;
    const float arrowHeight = m_ArrowImage->GetHeight() * m_Scale;
    // The arrow's bottom left corner stands on the point.
    m_ArrowRect = kt::core::CRect(px, static_cast<int>(py - arrowHeight), static_cast<int>(arrowWidth),
                                  static_cast<int>(arrowHeight));
    int width = 300;
    int height = MeasureHeight(width);
    if (height >= 300) {
        width = 500;
        height = MeasureHeight(width);
    }
    const int bubbleHeight = m_BubbleImage ? m_BubbleImage->GetHeight() : 0;
    // Keeps the frame at least as high as its image: an image 100 high asks for 100 - 14 = 86 of
    // text height.
    height = std::max(height, bubbleHeight - 2 * kBubbleEdge);
    // The arrow's rectangle already includes the scale, while Render scales the text and the
    // frame, hence the division. At scale 1, with the arrow at (400, 300) and a height of 86, the
    // text goes to (425, 207) and the frame to (400, 200), its bottom at 300 meeting the arrow's
    // top.
    m_TextRect = kt::core::CRect(static_cast<int>(m_ArrowRect.X / m_Scale + kBubbleSide),
                                 static_cast<int>(m_ArrowRect.Y / m_Scale - height - kBubbleEdge), width, height);
    m_FrameRect = kt::core::CRect(m_TextRect.X - kBubbleSide, m_TextRect.Y - kBubbleEdge, width + 2 * kBubbleSide,
                                  height + 2 * kBubbleEdge);
}

void CReplicaWindow::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Font || m_Text.IsEmpty())
        return;
    renderer.PushTransform();
    if (!m_Bubble) {
        const float centre = GetLogicalScreenSize().X / 2.0f;
        // Shifts the middle of the screen to 0, scales and shifts back, so that scaling keeps the
        // box centred.
        kt::core::CMatrix3 transform = kt::core::CMatrix3::Translation(-centre, 0.0f);
        transform *= kt::core::CMatrix3::Scale(m_Scale, m_Scale);
        transform *= kt::core::CMatrix3::Translation(centre, 0.0f);
        renderer.MultiplyTransform(transform);
        if (m_WindowImage)
            renderer.DrawImageNineGrid(m_WindowImage, kt::core::CRectF(m_FrameRect), 0, kt::core::CColor());
        DrawPlainText(renderer, m_Font, m_Text.GetText(), m_TextRect, kTextFlags);
    } else {
        // Drawn before the scale is applied, as its rectangle has it already.
        if (m_ArrowImage)
            renderer.DrawImageStretched(m_ArrowImage, kt::core::CRectF(m_ArrowRect), 0, kt::core::CColor());
        renderer.MultiplyTransform(kt::core::CMatrix3::Scale(m_Scale, m_Scale));
        if (m_BubbleImage)
            renderer.DrawImageNineGrid(m_BubbleImage, kt::core::CRectF(m_FrameRect), 0, kt::core::CColor());
        DrawPlainText(renderer, m_Font, m_Text.GetText(), m_TextRect, kBubbleFlags);
    }
    renderer.PopTransform();
}

bool CReplicaWindow::OnMouseDown(int, int)
{
    // Hides lines and notices alike; returning false leaves the same click to act elsewhere too.
    Hide();
    return false;
}

} // namespace game
