#pragma once
#include "core/math/Vector2.h"

#include <string>

namespace kt::graphics {
class CRenderer;
}

namespace game {

// Plays the videos of a cutscene over the whole screen. For now it has no videos to
// play: a started cutscene ends on the next update.
class CCutscenePlayer {
public:
    void Start(const char* cutsceneId);
    // Skips the whole cutscene.
    void Stop();
    void Update();
    void Render(kt::graphics::CRenderer&) {}
    bool IsPlaying() const { return m_Playing; }
    // A click on the skip text skips to the next video; other clicks are swallowed.
    bool OnMouseDown(const kt::core::CPoint&) { return m_Playing; }
    bool OnMouseMove(const kt::core::CPoint&) { return m_Playing; }
    const std::string& GetCutsceneId() const { return m_CutsceneId; }

private:
    bool m_Playing = false;
    std::string m_CutsceneId;
};

} // namespace game
