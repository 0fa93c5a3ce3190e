#pragma once
#include "game/minigames/Minigame.h"

#include <array>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace game {

// Twenty-one mirrors turned one after another, an eighth of a turn a click: a mirror at
// its target lights its rays, and the next becomes current. Solved after the last.
class CPrismMinigame : public CMinigame {
public:
    static constexpr int kMirrorCount = 21;
    static constexpr int kLightCount = 28;

    struct SLight {
        qe::CImageObject* Ray = nullptr;
        qe::CImageObject* MirrorLight = nullptr; // optional
        qe::CClipObject* Clip = nullptr;         // optional
    };
    struct SMirror {
        int FirstLight = 0;
        int LightCount = 0;
        qe::CImageObject* Image = nullptr;
        qe::CAreaObject* Area = nullptr;
        int Orientation = 0;
        int Target = 0;
    };

    CPrismMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SMirror& GetMirror(int index) const { return m_Mirrors[static_cast<size_t>(index)]; }
    int GetCurrentMirror() const { return m_Current; }
    bool IsLighting() const { return m_Lighting; }
    bool IsSolved() const { return m_Solved; }

private:
    void FadeIn(const SMirror& mirror, float opacity);
    bool IsBusy() const { return m_Lighting || m_Solved || m_Skipping; }

    int m_FadingTime = 0;
    std::array<SLight, kLightCount> m_Lights;
    std::array<SMirror, kMirrorCount> m_Mirrors;
    int m_Current = 0;
    bool m_Lighting = false;
    bool m_Solved = false;
    bool m_Skipping = false;
    int m_FadeTimer = 0;
    int m_CrystalSound = 1;
};

} // namespace game
