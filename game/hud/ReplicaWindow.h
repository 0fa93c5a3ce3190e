#pragma once
#include "core/math/Rect.h"
#include "core/strings/NameString.h"

namespace kt::graphics {
class CFont;
class CImage;
class CRenderer;
}

namespace game {

class IPlayServices;

// What the hero says: one text at a time, in a box at the top of the screen or in a
// speech bubble whose arrow points at a place in the scene. Any click hides it.
class CReplicaWindow {
public:
    CReplicaWindow();

    void SetServices(IPlayServices* services) { m_Services = services; }
    void Layout() {}

    void SayText(int stringId);
    void SayTextRaw(const char16_t* text);
    // At the scene point (x, y) of the top view.
    void SayBubble(int stringId, int x, int y);
    void SayBubbleRaw(const char16_t* text, int x, int y);
    // A notice of the game's own, in the same box. It never takes the place of a line:
    // while one is shown it waits, and a line said over it sends it back to wait, so that
    // the player reads both, one after the other.
    void SayNotice(const char16_t* text);
    // Shows the waiting notice once no line is shown.
    void Update();
    void Hide();
    bool IsShown() const { return !m_Text.IsEmpty(); }
    // How many lines (not notices) have been said: a change tells a line just said.
    unsigned GetLinesSaid() const { return m_LinesSaid; }

    void Render(kt::graphics::CRenderer& renderer);
    // Hides the text; never takes the click.
    bool OnMouseDown(int x, int y);
    bool OnMouseMove(int x, int y) { return false; }

    bool IsBubble() const { return m_Bubble; }
    const kt::core::CWideNameString512& GetText() const { return m_Text; }
    const kt::core::CRect& GetFrameRect() const { return m_FrameRect; }
    const kt::core::CRect& GetTextRect() const { return m_TextRect; }
    const kt::core::CRect& GetArrowRect() const { return m_ArrowRect; }

private:
    // The height of the text laid out at the width (the bottom of its last character).
    int MeasureHeight(int width) const;
    void LayoutBubble();
    void ShowInBox(const char16_t* text);
    // A line said: a notice shown goes back to wait.
    void MakeRoomForLine();

    bool m_Bubble = false;
    kt::core::CWideNameString512 m_Text;
    kt::core::CWideNameString512 m_WaitingNotice;
    bool m_NoticeShown = false;
    unsigned m_LinesSaid = 0;
    kt::core::CRect m_FrameRect;
    kt::core::CRect m_TextRect;
    kt::core::CRect m_ArrowRect;
    kt::core::CPoint m_Anchor;
    float m_Scale = 1.0f;
    IPlayServices* m_Services = nullptr;
    kt::graphics::CFont* m_Font = nullptr;
    kt::graphics::CImage* m_BubbleImage = nullptr;
    kt::graphics::CImage* m_ArrowImage = nullptr;
    kt::graphics::CImage* m_WindowImage = nullptr;
};

} // namespace game
