#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/TalkingArguments.h"

#include <string>

namespace qe {
class CVideoObject;
}

namespace game {

// A conversation told by videos: a start video with a sound, then, at its end or at a
// click, the finish video and the mini-game is complete.
class CMinigameVideo : public CMinigame {
public:
    // The game cursor of videos.
    static constexpr int kVideoCursor = 4;

    CMinigameVideo();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override { return (void)item, nullptr; }
    void Skip() override {}
    void Activate(qe::CSceneView* view) override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    bool IsDone() const { return m_Done; }
    qe::CVideoObject* GetStartVideo() const { return m_Start; }

private:
    qe::CVideoObject* FindVideo(const char* name) const;
    void Finish();

    qe::CVideoObject* m_Start = nullptr;
    qe::CVideoObject* m_Finish = nullptr;
    qe::CVideoObject* m_Hide = nullptr;
    std::string m_Sound;
    bool m_SoundStarted = false;
    bool m_Activated = false;
    bool m_Done = false;
};

} // namespace game
