#pragma once
#include <string>

namespace kt::graphics {
class CRenderer;
class CFont;
}

namespace game {

// The frame rate and the particles' fill rate, as text in the top left corner and as a
// bar in the top right one. Both start switched off; nothing in the game switches them on.
class CDebugOverlay {
public:
    explicit CDebugOverlay(const char* fontName = "cheatfont") : m_FontName(fontName) {}

    void ShowBar() { m_ShowBar = true; }
    void HideBar() { m_ShowBar = false; }
    bool IsBarShown() const { return m_ShowBar; }
    void ShowText() { m_ShowText = true; }
    void HideText() { m_ShowText = false; }
    bool IsTextShown() const { return m_ShowText; }
    void Draw(kt::graphics::CRenderer& renderer);

    // The two lines as last formatted (empty before the first refresh).
    const std::u16string& GetFillText() const { return m_FillText; }
    const std::u16string& GetRateText() const { return m_RateText; }

private:
    // Once a second of game time: the fill rate and the frames counted since.
    void Refresh();
    void DrawText(kt::graphics::CRenderer& renderer);
    void DrawBar(kt::graphics::CRenderer& renderer);

    bool m_ShowBar = false;
    bool m_ShowText = false;
    int m_FramesLastSecond = 0;
    int m_FrameCounter = 0;
    const char* m_FontName;
    // Game time of the last refresh; the first draw refreshes at once.
    float m_LastRefresh = -1000.0f;
    const kt::graphics::CFont* m_Font = nullptr;
    bool m_FontLooked = false;
    std::u16string m_FillText;
    std::u16string m_RateText;
};

} // namespace game
