#pragma once
#include "game/minigames/Minigame.h"

#include <deque>
#include <functional>
#include <vector>

namespace game {

// A small story played by clicks: the sun switches day and night, a torch lit at the
// fireplace chases the bear, two boards make a bridge, the prince is carried over it,
// armed with the sword while the owl is away, the cannon opens the gate and the armed
// prince reaches the tower. The steps are fixed click rules tried in order; wrong moves
// make the replica window give a hint.
class CStreetOrganMinigame : public CMinigame {
public:
    static constexpr int kFadeMs = 300;

    // A prop drawn by day and by night; one shown once fills both.
    struct SPair {
        qe::CSceneObject* Day = nullptr;
        qe::CSceneObject* Night = nullptr;
    };
    struct SFade {
        int Elapsed = 0;
        qe::CSceneObject* Object = nullptr;
        bool In = false;
        bool Started = false;
    };
    struct SRule {
        std::function<bool()> Applies;
        std::function<void()> Apply;
        bool Acting = false; // the hand shows over it; set after the table is built
    };

    CStreetOrganMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override;
    void Deactivate() override;
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    bool IsDay() const { return m_IsDay; }
    bool IsBusy() const { return !m_Queue.empty(); }
    // The text id said last, 0 before any.
    int GetLastSaid() const { return m_LastSaid; }
    // The 1-based number of the rule the last click applied.
    int GetLastRule() const { return m_LastRule; }

private:
    void FollowPictures();
    void BindProps();
    void BuildRules();
    int MatchingRule() const;

    qe::CSceneObject* Current(const SPair& pair) const { return m_IsDay ? pair.Day : pair.Night; }
    bool Visible(const SPair& pair) const;
    bool Hit(const SPair& pair) const;
    void Show(const SPair& pair) const;
    void Hide(const SPair& pair, bool remember = false);
    bool Holds(const SPair& pair) const;
    bool Empty() const { return GetCursorObject() == nullptr; }
    void Take(const SPair& pair) const;
    void Markers() const;
    void Release(bool restore);
    void Queue(const SPair& pair, bool fadeIn);
    void Say(int stringId);
    void ToggleDay();
    void StepFade(int dt);

    SPair m_Bear, m_BearArea, m_Flare, m_FireplaceArea, m_Torch, m_AlightTorch, m_TorchArea, m_AlightTorchCursor;
    SPair m_Board1, m_BoardArea1, m_Board2, m_BoardArea2, m_Bridge1, m_Bridge2, m_BridgeArea;
    SPair m_Gate, m_Cannon, m_CannonArea, m_Sword, m_SwordCursor, m_AreaSword, m_Witch, m_Princess;
    SPair m_PrinceWithPrincess, m_AreaSun, m_Backgrounds, m_PrinceAtStart, m_PrinceAtBridge, m_PrinceAtSword;
    SPair m_PrinceAtSwordWithSword, m_PrinceAtTower, m_Point1, m_Point1Area, m_Point2, m_Point2Area;
    SPair m_Point4, m_Point4Area, m_Owl;

    bool m_Finishing = false;
    bool m_IsDay = true;
    kt::core::CPoint m_PressPoint;
    std::deque<SFade> m_Queue;
    std::vector<SPair> m_Remembered;
    std::vector<SRule> m_Rules;
    int m_LastSaid = 0;
    int m_LastRule = 0;
};

} // namespace game
