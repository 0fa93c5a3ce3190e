#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/BeltsArguments.h"

#include <array>
#include <string>
#include <vector>

namespace qe {
class CClipObject;
class CImageObject;
}

namespace game {

// A drive belt laid from pulley to pulley: each click on a pulley lays the belt picture
// that joins the chain's end to it for the turning direction there. The next pulley of
// the solution starts turning; a belt to any other stays pending until the next click
// takes it back. The incoming belt at the start shows while no belt is laid from there.
// The last pulley of the solution fades the finish belt in and, after a pause, solves it.
class CBeltsMinigame : public CMinigame {
public:
    static constexpr int kPulleyCount = needs::SBeltsArguments::kPulleys;
    static constexpr int kBeltCount = 35;
    enum EFade { FadingIn, FadingOut, FadeShown, FadedOut, Untouched };

    struct SPulley {
        qe::CImageObject* Image = nullptr;
        qe::CClipObject* Clip = nullptr;
        qe::CImageObject* Glow = nullptr;
        bool Current = false; // the chain's end
        bool Chained = false; // reached by the solution
    };
    struct SBelt {
        qe::CImageObject* Image = nullptr;
        int FadeTime = 0;
        EFade Fade = Untouched;
        bool Clockwise = false;
    };

    CBeltsMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    // The finish belt fading in, before the pause after it ends (its skip answers too).
    bool IsSolvedByPlayer() const override { return m_Solved; }
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    // Whether the name holds the key at its start or right after a "_", so that the
    // numbers in it are whole: "1_4_clock_clock" is not in "11_4_clock_clock".
    static bool NameHolds(const char* name, const std::string& key);

    const SPulley& GetPulley(int number) const { return m_Pulleys[static_cast<size_t>(number - 1)]; }
    const SBelt& GetBelt(int index) const { return m_Belts[static_cast<size_t>(index)]; }
    const SBelt& GetStartBelt() const { return m_Start; }
    const SBelt& GetFinishBelt() const { return m_Finish; }
    int GetBeltCount() const { return m_BeltCount; }
    bool IsSolved() const { return m_Solved; }
    bool IsPending() const { return m_Pending; }
    bool IsClockwise() const { return m_Clockwise; }
    int GetNextStep() const { return m_NextStep; }
    // The first belt that joins pulley from (turning clockwise or not) to pulley to, its
    // direction stored; null when none.
    SBelt* FindBelt(int from, int to, bool clockwise);

private:
    void ReadBelts();
    void ReadPulleys();
    void RestartPictures();
    int PulleyAt(const kt::core::CPoint& point);
    int CurrentPulley() const;
    void TakeBackPending();
    // The incoming belt at the chain's start fading in or out, unless it is on its way
    // there already.
    void FadeStartBelt(EFade fade);
    void Reach(int number, SBelt& belt);
    void AdvanceFade(SBelt& belt, int frameTime) const;
    // Every belt's fade and the start and finish belts'.
    void AdvanceFades(int frameTime);

    std::array<SPulley, kPulleyCount> m_Pulleys;
    std::array<SBelt, kBeltCount> m_Belts;
    int m_BeltCount = 0;
    SBelt m_Start;
    SBelt m_Finish;
    std::vector<int> m_Order; // pulley numbers, 0 for an entry that names none
    int m_NextStep = 1;
    bool m_Clockwise = false;
    bool m_Pending = false;
    SBelt* m_PendingBelt = nullptr;
    int m_PendingPulley = 0;
    int m_FadingTime = 0;
    int m_PauseAfterCompletion = 0;
    int m_SinceCompletion = 0;
    bool m_Solved = false;
};

} // namespace game
