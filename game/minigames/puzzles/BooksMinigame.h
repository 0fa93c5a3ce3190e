#pragma once
#include "game/minigames/Minigame.h"

#include <array>
#include <optional>

namespace qe {
class CAreaObject;
class CClipObject;
class CImageObject;
}

namespace game {

// A shelf of fifteen books pushed in by number: the next one in the sequence slides in
// and lights its sign, any other slides in and comes back out. Solved when all fifteen
// are in.
class CBooksMinigame : public CMinigame {
public:
    static constexpr int kBookCount = 15;

    struct SBook {
        qe::CImageObject* Image = nullptr;
        qe::CImageObject* PushedImage = nullptr;
        qe::CAreaObject* Area = nullptr;
        qe::CClipObject* Light = nullptr;
        qe::CImageObject* Sign = nullptr;
        std::optional<int> PushTimer;
        std::optional<int> ReturnTimer;
        bool Hovered = false;
        bool Done = false;
        bool IsMoving() const { return PushTimer || ReturnTimer; }
    };

    CBooksMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    const SBook& GetBook(int index) const { return m_Books[static_cast<size_t>(index)]; }
    int GetNextBook() const { return m_NextBook; }
    bool IsBusy() const { return m_Busy; }
    bool IsSolved() const { return m_Solved; }

private:
    // The next book goes in: done, its sign lit, its push started.
    void PushNextBook();
    // False once the last push solved it.
    bool UpdatePush(int index, int dt);
    void UpdateReturn(SBook& book, int dt);
    bool AllDone() const;

    std::array<SBook, kBookCount> m_Books;
    int m_NextBook = 0;
    int m_FadingBookTime = 0;
    int m_FadingSkipTime = 0;
    bool m_Busy = false;
    bool m_Skipping = false;
    bool m_Solved = false;
};

} // namespace game
