#pragma once
#include "core/math/Rect.h"

namespace kt::graphics {
class CFont;
class CImage;
class CRenderer;
}

namespace game {

class IPlayServices;

// The menu button in the top left corner: it slides down when the pointer comes near,
// stays for 3.5 seconds and slides back; a click saves and returns to the main menu.
class CSlideOutButton {
public:
    enum EState : int { Hidden = 0, SlidingIn = 1, Shown = 2, SlidingOut = 3 };
    enum : int { FrameNormal = 0, FrameHover = 1, FramePressed = 2 };
    static constexpr int kHiddenY = -40;
    static constexpr int kStayMs = 3500;
    static constexpr int kStep = 2; // pixels per frame

    CSlideOutButton(const char* imageName, const kt::core::CPoint& anchor);

    void SetServices(IPlayServices* services) { m_Services = services; }
    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    bool OnMouseDown(int x, int y);
    bool OnMouseMove(int x, int y);
    bool IsShown() const { return m_State == Shown; }

    int GetState() const { return m_State; }
    int GetFrame() const { return m_Frame; }
    const kt::core::CRect& GetButtonRect() const { return m_ButtonRect; }

private:
    bool IsBlocked() const;

    int m_State = Hidden;
    int m_Frame = FrameNormal;
    kt::graphics::CImage* m_Image = nullptr;
    kt::graphics::CFont* m_Font = nullptr;
    kt::core::CRect m_TriggerRect{0, 0, 200, 60};
    kt::core::CRect m_ButtonRect;
    int m_ShownY = 0;
    int m_ShownTime = 0;
    IPlayServices* m_Services = nullptr;
};

} // namespace game
