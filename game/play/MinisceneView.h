#pragma once
#include "core/math/Rect.h"
#include "qe/world/SceneView.h"

#include <optional>
#include <string>

namespace kt::graphics {
class CImage;
}

namespace game {

// A close-up shown in a frame over the location: centred above the HUD's strip, with a
// close button at the frame's top right and an optional caption.
class CMinisceneView : public qe::CSceneView {
public:
    enum : int { ButtonNormal = 0, ButtonHovered = 1, ButtonPressed = 2 };

    CMinisceneView();

    void Render(kt::graphics::CRenderer& renderer) override;
    // The base mapping, moved by the view's place on the screen.
    kt::core::CVector2 SceneToView(const kt::core::CVector2& point) const override;
    kt::core::CVector2 ViewToScene(const kt::core::CVector2& point) const override;
    kt::core::CRect GetScreenRect() const override { return m_ViewRect; }
    // With a scene, lays the view out on the logical screen; without one, every
    // rectangle becomes empty.
    void SetScene(qe::CScene* scene) override;

    // The scene's size times the scale, centred on the screen above the bottom 150
    // pixels and 50 below the centre line; the frame around it, the close button on it.
    void Layout();
    void SetScale(float scale) { m_Scale = scale; }
    void DrawFrame(kt::graphics::CRenderer& renderer);
    void SetCaption(const char* fontName, int stringId, const kt::core::CRect& rect, uint32_t colour);
    // Shows the other view's scene with its caption in place of the other view, which is
    // left empty (a close-up moving down the stack).
    void TakeOver(CMinisceneView& other);
    const std::optional<int>& GetCaptionId() const { return m_CaptionId; }
    const kt::core::CRect& GetCaptionRect() const { return m_CaptionRect; }
    uint32_t GetCaptionColour() const { return m_CaptionColour; }
    const std::string& GetCaptionFont() const { return m_CaptionFont; }

    // A click that closes the close-up (on the close button, or outside the frame unless
    // a mini-game plays in it): the button shows pressed and the close sound plays.
    // closeBlocked: a mini-game of this close-up keeps it open against outside clicks.
    bool OnCloseClick(const kt::core::CPoint& point, bool closeBlocked);
    // The pointer over the close button or outside the frame: the hand cursor, true.
    bool OnPointerMove(const kt::core::CPoint& point);

    int GetButtonState() const { return m_ButtonState; }
    const kt::core::CRect& GetViewRect() const { return m_ViewRect; }
    const kt::core::CRect& GetFrameRect() const { return m_FrameRect; }
    const kt::core::CRect& GetCloseRect() const { return m_CloseRect; }

    // The close button of that size on a frame rectangle.
    static kt::core::CRect PlaceCloseButton(const kt::core::CRect& frame, int width, int height);

private:
    int m_ButtonState = ButtonNormal;
    float m_Scale = 1.0f;
    kt::graphics::CImage* m_Frame = nullptr;
    kt::graphics::CImage* m_Buttons[3] = {};
    kt::core::CRect m_ViewRect;
    kt::core::CRect m_FrameRect;
    kt::core::CRect m_CloseRect;
    std::string m_CaptionFont;
    std::optional<int> m_CaptionId;
    kt::core::CRect m_CaptionRect;
    uint32_t m_CaptionColour = 0xFFFFFFFFu;
};

} // namespace game
