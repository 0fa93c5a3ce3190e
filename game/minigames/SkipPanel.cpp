/*
 * Runs and draws the skip button as a small state machine driven by frame time. Parameters give it
 * a skip time, Layout then finds the pictures and places the rectangles, and each Draw advances
 * the charge or the press before it paints. The charge runs once; after a press the button falls
 * back to not ready and stays so until SetEnabled makes it ready again. Time passes only in Draw,
 * so a panel that is not drawn does not charge.
 */
#include "game/minigames/SkipPanel.h"

#include "core/math/Color.h"
#include "core/strings/StringTable.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/needs/MinigameNeeds.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"

namespace game {

namespace {

const char* const kStrip = "windows_miniframe_full";
const char* const kFullBackground = "windows_miniframe_full_skip_bottom";
const char* const kFullOverlay = "windows_miniframe_full_skip_empty";
const char* const kFramedBackground = "windows_miniframe_bottom_skip";
const char* const kFramedOverlay = "windows_miniframe_btn_empty";
const char* const kLabelFont = kPopupFont;
constexpr int kLabelText = 617;
constexpr uint32_t kLabelFlags = 72;
// The strip holds its frames side by side at equal width, and the state's number picks the frame:
// 0 not ready, 1 ready, 3 pressed.
constexpr int kStripFrames = 4;

kt::core::CRectF ToRectF(const kt::core::CRect& r)
{
    return {static_cast<float>(r.X), static_cast<float>(r.Y), static_cast<float>(r.Width),
            static_cast<float>(r.Height)};
}

} // namespace

CSkipPanel::CSkipPanel() : m_CasualName("skip_casual_time"), m_ExpertName("skip_expert_time") {}

bool CSkipPanel::ReadParameter(const char* name, const char* value, int difficulty, const char* place)
{
    const bool casual = m_CasualName == name;
    if (!casual && !(m_ExpertName == name))
        return false;
    const bool fits = casual ? difficulty == 1 : (difficulty == 2 || difficulty == 0);
    // A name for the other difficulty is still claimed, but its value is not read, so a bad one
    // there is not logged.
    if (!fits)
        return true;
    int time = 0;
    // The quest tool reads it the same way, and warns of it when it builds the quest.
    m_HasSkipTime = ReadSkipTime(value ? value : "", time);
    // The flag above was overwritten by this read: a later bad value takes away a skip time read
    // earlier.
    if (m_HasSkipTime)
        m_SkipTime = time;
    else
        LogBadParameterValue(value, name, place);
    return true;
}

void CSkipPanel::SetEnabled(bool enabled)
{
    // The state itself must not change during the charge, because Advance sets it when the charge
    // ends and looks at this wish then.
    if (m_Charging)
        m_StayNotReady = !enabled;
    else
        m_State = enabled ? StateReady : StateNotReady;
}

void CSkipPanel::Layout(bool framed, const kt::core::CPoint& screen, int sceneHeight)
{
    if (!m_HasSkipTime)
        return;
    kt::graphics::CTextureManager& textures = kt::graphics::CTextureManager::Instance();
    m_Strip = textures.FindImage(kStrip);
    const float width = m_Strip ? static_cast<float>(m_Strip->GetWidth() / kStripFrames) : 0.0f;
    const float height = m_Strip ? static_cast<float>(m_Strip->GetHeight()) : 0.0f;
    float x = 50.0f;
    float y = 20.0f;
    if (framed) {
        m_Background = textures.FindImage(kFramedBackground);
        m_Overlay = textures.FindImage(kFramedOverlay);
        x = (static_cast<float>(screen.X) - width) / 2.0f;
        // Half the sum is the lower edge of a scene centred on the screen's height. With a screen
        // of 768, a scene of 500 and a strip of 40, that edge is 634 and y is 634 - 40 - 6 = 588.
        y = static_cast<float>(screen.Y + sceneHeight) / 2.0f - height - 6.0f;
    } else {
        m_Background = textures.FindImage(kFullBackground);
        m_Overlay = textures.FindImage(kFullOverlay);
    }
    m_Button = kt::core::CRectF(x, y, width, height);
    const int overlayWidth = m_Overlay ? m_Overlay->GetWidth() : 0;
    const int overlayHeight = m_Overlay ? m_Overlay->GetHeight() : 0;
    // Background and overlay share this rectangle, sized by the overlay. In full-screen style, 50
    // and 20 put it at (-52, -8), partly off the screen, and the label at (-48, 25).
    m_Frame = kt::core::CRect(static_cast<int>(x - 102.0f), static_cast<int>(y - 28.0f), overlayWidth, overlayHeight);
    m_Label = kt::core::CRect(m_Frame.X + 4, m_Frame.Y + 33, m_Frame.Width, m_Frame.Height);
}

float CSkipPanel::Advance(int frameDelta)
{
    if (m_State == StatePressed) {
        m_Elapsed += frameDelta;
        if (m_Elapsed >= kPressTime) {
            m_Elapsed = 0;
            m_State = StateNotReady;
        }
        return m_Button.Width;
    }
    if (!m_Charging)
        return m_Button.Width;
    // The step that reaches the skip time still answers the full width as charging; the next one
    // ends the charge. A skip time of 0 ends it on the first step.
    if (m_Elapsed < m_SkipTime) {
        m_Elapsed += frameDelta;
        return Fraction(static_cast<float>(m_Elapsed), static_cast<float>(m_SkipTime)) * m_Button.Width;
    }
    m_Elapsed = 0;
    m_Charging = false;
    if (!m_StayNotReady)
        m_State = StateReady;
    return m_Button.Width;
}

void CSkipPanel::Draw(kt::graphics::CRenderer& renderer, int frameDelta)
{
    const kt::core::CColor white;
    renderer.DrawImageStretched(m_Background, ToRectF(m_Frame), -1, white);
    // A press shows its frame once more in the step that ends it; a charge that ends
    // shows the ready frame at once.
    const bool pressed = m_State == StatePressed;
    m_DrawnWidth = Advance(frameDelta);
    if (m_Strip) {
        const int width = static_cast<int>(m_Button.Width);
        const int height = static_cast<int>(m_Button.Height);
        if (pressed) {
            renderer.DrawImageRegion(m_Strip, m_Button, kt::core::CShortRect(kt::core::CRect(3 * width, 0, width, height)),
                                     white);
        } else {
            // The source is cut, not squeezed: a quarter into the charge, a frame 200 wide shows
            // its left 50 pixels. A ready button starts at x = 200, the second frame.
            const kt::core::CRect source(m_State * width, 0, static_cast<int>(m_DrawnWidth), height);
            renderer.DrawImageRegionAt(m_Strip, m_Button.X, m_Button.Y, kt::core::CShortRect(source), white);
        }
    }
    renderer.DrawImageStretched(m_Overlay, ToRectF(m_Frame), -1, white);
    const kt::graphics::CFont* font = kt::core::CFontManager::Instance().FindFont(kLabelFont);
    const char16_t* label = kt::core::CStringTable::Instance().GetString(kLabelText);
    if (font && label) {
        const kt::core::CColor none(0, 0, 0, 0);
        renderer.DrawTextRaw(font, label, m_Label, kLabelFlags, 0, white, none, none, none, -1, -1);
    }
}

} // namespace game
