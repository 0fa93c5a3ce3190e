#pragma once
#include <string>

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

class CDesktop;

// Stand-in for the input player until replay files are read: it holds no records, so a
// started playback ends at the next update.
class CInputPlayer {
public:
    static CInputPlayer& Instance();

    bool Load(const std::u16string& path) { return false; }
    void Start() { m_Playing = true; }
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    // Delivers the records that are due; with none left, playback stops.
    void Update(CDesktop& desktop) { m_Playing = false; }
    void DrawIndicator(graphics::CRenderer& renderer) {}

private:
    CInputPlayer() = default;
    bool m_Playing = false;
};

} // namespace kt::gui
