/*
 * Places one framed close-up on the screen, draws it and tests the pointer against it. SetScene
 * drives the layout: a scene leads to Layout, which works out the view, frame and close-button
 * rectangles that the point mappings, the drawing and the pointer tests read afterwards. Render
 * draws the scene and its caption, while the frame is a separate call that the scene stack makes
 * after it. A closing click is only reported here; the caller has to take the scene away.
 */
#include "game/play/MinisceneView.h"

#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/strings/StringTable.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/ScreenRenderer.h"
#include "qe/world/Scene.h"
#include "sound/SoundPort.h"

#include <algorithm>

namespace game {

using kt::core::CPoint;
using kt::core::CRect;
using kt::core::CVector2;

namespace {

// The frame's border around the scene, and where the close button sits on it.
constexpr int kFrameLeft = 17;
constexpr int kFrameRight = 41;
constexpr int kFrameTop = 18;
constexpr int kFrameBottom = 33;
constexpr int kCloseRightInset = 43;
constexpr int kCloseTop = 21;
// Close-ups are centred above the HUD's strip, a little below the middle.
constexpr int kReservedBottom = 150;
constexpr int kDropBelowCentre = 50;
// Centred, word-wrapped caption text.
constexpr uint32_t kCaptionLayout = 584;
const char* const kCloseSound = "notepad_notepad_close";

} // namespace

CMinisceneView::CMinisceneView()
{
    // A button image that is not found stays null: Layout then gives the button an empty size and
    // DrawFrame leaves it out.
    kt::graphics::CTextureManager& textures = kt::graphics::CTextureManager::Instance();
    m_Frame = textures.FindImage("windows_miniframe_miniframe");
    m_Buttons[ButtonNormal] = textures.FindImage("windows_miniframe_button_closed_normal");
    m_Buttons[ButtonHovered] = textures.FindImage("windows_miniframe_button_closed_on");
    m_Buttons[ButtonPressed] = textures.FindImage("windows_miniframe_button_closed_press");
}

// A caption belongs to the close-up it was set on: another scene starts without one.
void CMinisceneView::SetScene(qe::CScene* scene)
{
    // This has to come before the base call, while GetScene still answers the old scene. Setting
    // the same scene again keeps the caption.
    if (scene != GetScene())
        m_CaptionId.reset();
    qe::CSceneView::SetScene(scene);
    if (scene) {
        Layout();
        return;
    }
    m_ViewRect = m_FrameRect = m_CloseRect = CRect();
}

void CMinisceneView::Layout()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    int sceneWidth = 0;
    int sceneHeight = 0;
    scene->GetSize(sceneWidth, sceneHeight);
    const int width = static_cast<int>(static_cast<float>(sceneWidth) * m_Scale);
    const int height = static_cast<int>(static_cast<float>(sceneHeight) * m_Scale);
    SetViewSize(width, height);
    const CPoint screen = kt::gui::GetScreenSize();
    const int x = (screen.X - width) / 2;
    // On a screen 768 high, a scene 400 high starts at (768 - 150 - 400) / 2 + 50 = 159; one 768
    // high starts at -25, above the screen's top edge.
    const int y = (screen.Y - kReservedBottom - height) / 2 + kDropBelowCentre;
    m_ViewRect = CRect(x, y, width, height);
    m_FrameRect = CRect(x - kFrameLeft, y - kFrameTop, width + kFrameLeft + kFrameRight,
                        height + kFrameTop + kFrameBottom);
    const kt::graphics::CImage* button = m_Buttons[ButtonNormal];
    m_CloseRect = PlaceCloseButton(m_FrameRect, button ? button->GetWidth() : 0, button ? button->GetHeight() : 0);
    m_ButtonState = ButtonNormal;
}

CRect CMinisceneView::PlaceCloseButton(const CRect& frame, int width, int height)
{
    // A close-up as tall as the screen starts above it (it keeps clear of the HUD's
    // strip), and its frame's top with it: the button then sits where it would on a
    // close-up whose top is the screen's, wholly on the screen.
    const int frameTop = std::max(frame.Y, -kFrameTop);
    // For a scene starting at -25 the frame's top is -43, which is raised to -18, so the button
    // lands at -18 + 21 = 3. A frame lower than that keeps its own top.
    return CRect(frame.X + frame.Width - width - kCloseRightInset, frameTop + kCloseTop, width, height);
}

CVector2 CMinisceneView::SceneToView(const CVector2& point) const
{
    const CVector2 view = qe::CSceneView::SceneToView(point);
    return {view.X + static_cast<float>(m_ViewRect.X), view.Y + static_cast<float>(m_ViewRect.Y)};
}

CVector2 CMinisceneView::ViewToScene(const CVector2& point) const
{
    // Undoes SceneToView in reverse: the screen offset comes off first, then the base mapping
    // runs. Both must use the same m_ViewRect, or clicks would miss what is drawn.
    return qe::CSceneView::ViewToScene(
        {point.X - static_cast<float>(m_ViewRect.X), point.Y - static_cast<float>(m_ViewRect.Y)});
}

void CMinisceneView::Render(kt::graphics::CRenderer& renderer)
{
    if (!GetScene())
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(
        kt::core::CMatrix3::Translation(static_cast<float>(m_ViewRect.X), static_cast<float>(m_ViewRect.Y)));
    qe::CSceneView::Render(renderer);
    renderer.PopTransform();
    // The transform is already popped, so the caption's rectangle is not moved with the view. A
    // missing text or font leaves the caption out without a message.
    if (!m_CaptionId)
        return;
    const char16_t* text = kt::core::CStringTable::Instance().GetString(*m_CaptionId);
    const kt::graphics::CFont* font = kt::core::CFontManager::Instance().FindFont(m_CaptionFont.c_str());
    if (!text || !font)
        return;
    const kt::core::CColor none(0u);
    renderer.DrawTextRaw(font, text, m_CaptionRect, kCaptionLayout, -1, kt::core::CColor(m_CaptionColour), none, none,
                         none, -1, -1);
}

void CMinisceneView::DrawFrame(kt::graphics::CRenderer& renderer)
{
    const kt::core::CColor white(0xFFFFFFFFu);
    renderer.DrawImageNineGrid(m_Frame, kt::core::CRectF(m_FrameRect), 0, white);
    // The state is the index into m_Buttons, so the enum values have to match the order in which
    // the constructor fills the array.
    const kt::graphics::CImage* button = m_Buttons[m_ButtonState];
    if (button)
        renderer.DrawImage(button, static_cast<float>(m_CloseRect.X), static_cast<float>(m_CloseRect.Y), 0, white);
}

void CMinisceneView::SetCaption(const char* fontName, int stringId, const CRect& rect, uint32_t colour)
{
    m_CaptionFont = fontName ? fontName : "";
    m_CaptionId = stringId;
    m_CaptionRect = rect;
    m_CaptionColour = colour;
}

void CMinisceneView::TakeOver(CMinisceneView& other)
{
    qe::CScene* scene = other.GetScene();
    // Kept aside because emptying the other view resets its caption id. SetScene resets this
    // view's id too when the scene changes, so the id is assigned only after it; font, rectangle
    // and colour survive both calls.
    const std::optional<int> captionId = other.m_CaptionId;
    other.SetScene(nullptr);
    SetScene(scene);
    m_CaptionFont = other.m_CaptionFont;
    m_CaptionId = captionId;
    m_CaptionRect = other.m_CaptionRect;
    m_CaptionColour = other.m_CaptionColour;
}

bool CMinisceneView::OnCloseClick(const CPoint& point, bool closeBlocked)
{
    if (!GetScene())
        return false;
    const bool onButton = m_CloseRect.Contains(point.X, point.Y);
    const bool outside = !m_FrameRect.Contains(point.X, point.Y);
    // The button closes even when closeBlocked is set; a point outside the frame closes only when
    // it is not; a point inside the frame but off the button never does.
    if (!onButton && (!outside || closeBlocked))
        return false;
    m_ButtonState = ButtonPressed;
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    if (audio.IsAvailable())
        audio.Play(kCloseSound);
    return true;
}

bool CMinisceneView::OnPointerMove(const CPoint& point)
{
    if (!GetScene())
        return false;
    if (m_CloseRect.Contains(point.X, point.Y)) {
        kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
        m_ButtonState = ButtonHovered;
        return true;
    }
    // Off the button it shows normal again. Inside the frame false lets the caller go on to the
    // scene's own hover; outside, true ends it there.
    m_ButtonState = ButtonNormal;
    if (m_FrameRect.Contains(point.X, point.Y))
        return false;
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
    return true;
}

} // namespace game
