#pragma once
#include "game/minigames/Minigame.h"
#include "game/minigames/needs/NotesArguments.h"

#include <optional>
#include <string>
#include <vector>

namespace qe {
class CClipObject;
class CGroupObject;
}

namespace game {

// Up to three slots, each scrolling through a cyclic list of notes at a click; solved
// once every slot shows its target note.
class CNotesMinigame : public CMinigame {
public:
    enum EPhase { PhaseIdle, PhasePlaying, PhaseAdvancing, PhaseSolved };
    // Any token that names none of the seven notes; also an unset target.
    static constexpr int kNoNote = needs::SNotesArguments::kNoNote;
    static constexpr int kMaxSlots = needs::SNotesArguments::kMostSlots;

    struct SNote {
        int Index = kNoNote;
        qe::CClipObject* Object = nullptr;
    };
    struct SSlot {
        qe::CSceneObject* Object = nullptr;
        std::vector<SNote> Notes;
        bool Correct = false;
        int Target = kNoNote;
        int Current = 0;
    };

    CNotesMinigame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Skip() override {}
    void Update() override;
    bool OnMouseDown(const kt::core::CPoint& point) override;
    bool OnMouseMove(const kt::core::CPoint& point) override;

    EPhase GetPhase() const { return m_Phase; }
    const std::vector<SSlot>& GetSlots() const { return m_Slots; }

    // "note_1" .. "note_7" give 0 .. 6; anything else kNoNote.
    static int NoteIndex(const std::string& token);

private:
    void ReadParameters();
    void BindSlot(int k, SSlot& slot);
    void Advance(SSlot& slot);

    EPhase m_Phase = PhaseIdle;
    std::vector<SSlot> m_Slots;
    std::optional<size_t> m_Selected;
    float m_ScrollTimer = 0.0f;
    std::string m_ScrollingSound;
    std::string m_DoorSound;
};

} // namespace game
