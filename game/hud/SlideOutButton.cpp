/*
 * Runs a button that waits above the top edge of the screen, slides in when the pointer enters a
 * corner area, stays for a while and slides out again. Mouse moves start the slide, and Update
 * carries it on through m_State and the button's rectangle. A click plays a sound and marks the
 * button as pressed; Update turns that mark into the return to the main menu. While the services
 * report a skippable mini-game, updating, drawing and input all stop.
 */
#include "game/hud/SlideOutButton.h"

#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "graphics/text/TextFlags.h"
#include "gui/desktop/CursorManager.h"

namespace game {

using kt::graphics::DrawPlainText;

namespace {

constexpr int kFrames = 4;
constexpr int kLabelId = 26;
constexpr uint32_t kLabelFlags = kt::graphics::TextAlignCentre | kt::graphics::TextAlignMiddle; // 0x240

} // namespace

CSlideOutButton::CSlideOutButton(const char* imageName, const kt::core::CPoint& anchor)
    : m_ShownY(anchor.Y)
{
    m_Image = kt::graphics::CTextureManager::Instance().FindImage(imageName);
    m_Font = kt::core::CFontManager::Instance().FindFont(kItemFont);
    // The strip holds its frames side by side, so an image 400 wide gives a button 100 wide.
    // Without the image the rectangle is empty.
    m_ButtonRect = kt::core::CRect(anchor.X, kHiddenY, m_Image ? m_Image->GetWidth() / kFrames : 0,
                                   m_Image ? m_Image->GetHeight() : 0);
}

bool CSlideOutButton::IsBlocked() const
{
    return m_Services && m_Services->HasSkippableMinigameShown();
}

void CSlideOutButton::Update()
{
    // Blocking freezes the button: its place, its time shown and a pending press wait until the
    // block ends.
    if (IsBlocked())
        return;
    if (m_Frame == FramePressed) {
        m_Frame = FrameNormal;
        if (m_Services)
            m_Services->ReturnToMainMenu();
    }
    switch (m_State) {
    case SlidingIn:
        m_ButtonRect.Y += kStep;
        // A step can overshoot, so the place is clamped: from -40 to a shown Y of 5, the 23rd step
        // reaches 6 and is set back to 5.
        if (m_ButtonRect.Y >= m_ShownY) {
            m_ButtonRect.Y = m_ShownY;
            m_State = Shown;
        }
        break;
    case Shown:
        m_ShownTime += kt::core::CTimeSystem::Instance().GetFrameDelta();
        // A pointer resting on the button doesn't prolong the stay. The counter goes back to 0 for
        // the next showing.
        if (m_ShownTime >= kStayMs) {
            m_ShownTime = 0;
            m_State = SlidingOut;
        }
        break;
    case SlidingOut:
        m_ButtonRect.Y -= kStep;
        if (m_ButtonRect.Y <= kHiddenY) {
            m_ButtonRect.Y = kHiddenY;
            m_State = Hidden;
        }
        break;
    default:
        break;
    }
}

void CSlideOutButton::Render(kt::graphics::CRenderer& renderer)
{
    if (IsBlocked())
        return;
    // Above the screen the button stays unseen, also where the screen leaves black bars.
    kt::graphics::CRenderer::PushTransformScope scope(renderer);
    const kt::core::CPoint screen = GetLogicalScreenSize();
    renderer.SetClipRect(kt::core::CRectF(0.0f, 0.0f, static_cast<float>(screen.X), static_cast<float>(screen.Y)));
    DrawStripFrame(renderer, m_Image, kFrames, m_Frame, kt::core::CRectF(m_ButtonRect));
    DrawPlainText(renderer, m_Font, kt::core::CStringTable::Instance().GetString(kLabelId), m_ButtonRect, kLabelFlags);
}

bool CSlideOutButton::OnMouseDown(int x, int y)
{
    // Taken wherever the button is drawn, also while it slides.
    if (IsBlocked() || m_State == Hidden || !m_ButtonRect.Contains(x, y))
        return false;
    m_Frame = FramePressed;
    if (m_Services)
        m_Services->PlaySound("button_pressed");
    return true;
}

bool CSlideOutButton::OnMouseMove(int x, int y)
{
    if (IsBlocked())
        return false;
    if (m_State == Hidden || m_State == SlidingOut) {
        // The area is fixed and doesn't follow the anchor. A button on its way out turns back from
        // where it stands, and the move still counts as not taken.
        if (m_TriggerRect.Contains(x, y))
            m_State = SlidingIn;
        return false;
    }
    if (m_State != Shown)
        return false;
    if (!m_ButtonRect.Contains(x, y)) {
        m_Frame = FrameNormal;
        return false;
    }
    m_Frame = FrameHover;
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
    return true;
}

} // namespace game
