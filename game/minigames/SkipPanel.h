#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <cstdint>

namespace kt::graphics {
class CImage;
class CRenderer;
}

namespace game {

// The skip button under a mini-game: it charges, left to right, for a time that depends
// on the difficulty while it is drawn, then solves the puzzle when pressed.
class CSkipPanel {
public:
    enum : int { StateNotReady = 0, StateReady = 1, StatePressed = 3 };
    static constexpr int kPressTime = 150;

    CSkipPanel();

    // "skip_casual_time" (difficulty 1) or "skip_expert_time" (2, or none chosen): true
    // for either name; the value is the skip time only for the name that fits. A value
    // that is not a whole number gives no skip time, logged as a "bad value" in place:
    // the mini-game and where its block is declared.
    bool ReadParameter(const char* name, const char* value, int difficulty, const char* place);
    bool HasSkipTime() const { return m_HasSkipTime; }
    void SetSkipTime(int ms)
    {
        m_SkipTime = ms;
        m_HasSkipTime = true;
    }
    int GetSkipTime() const { return m_SkipTime; }

    // While charging only the wish is kept (stay not ready, or become ready, when the
    // charge ends); otherwise the button becomes not ready or ready at once.
    void SetEnabled(bool enabled);
    // Full-screen style at the top left, or frame style centred under the close-up whose
    // scene is sceneHeight high. Nothing without a skip time.
    void Layout(bool framed, const kt::core::CPoint& screen, int sceneHeight);
    bool IsLaidOut() const { return m_Strip != nullptr; }
    // Charges (or counts the press down) by frameDelta and draws; lays out first through
    // the caller when needed.
    void Draw(kt::graphics::CRenderer& renderer, int frameDelta);

    bool IsReady() const { return m_State == StateReady && !m_Charging; }
    bool HitButton(const kt::core::CPoint& point) const { return m_Button.Contains(point.X, point.Y); }
    void SetPressed() { m_State = StatePressed; }

    int GetState() const { return m_State; }
    bool IsCharging() const { return m_Charging; }
    int GetElapsed() const { return m_Elapsed; }
    // The width of the strip frame drawn last (it grows while charging).
    float GetDrawnWidth() const { return m_DrawnWidth; }
    const kt::core::CRectF& GetButtonRect() const { return m_Button; }
    const kt::core::CRect& GetFrameRect() const { return m_Frame; }
    const kt::graphics::CImage* GetBackground() const { return m_Background; }

private:
    // Advances the charge or the press and answers the strip frame's drawn width.
    float Advance(int frameDelta);

    int m_Elapsed = 0;
    bool m_Charging = true;
    kt::graphics::CImage* m_Strip = nullptr;
    kt::graphics::CImage* m_Background = nullptr;
    kt::graphics::CImage* m_Overlay = nullptr;
    kt::core::CRectF m_Button;
    kt::core::CRect m_Frame;
    kt::core::CRect m_Label;
    int m_State = StateNotReady;
    kt::core::CNameString88 m_CasualName;
    kt::core::CNameString88 m_ExpertName;
    bool m_HasSkipTime = false;
    int m_SkipTime = 0;
    bool m_StayNotReady = false;
    float m_DrawnWidth = 0.0f;
};

} // namespace game
