#pragma once
#include "anim/Clip.h"
#include "game/hud/NotepadTab.h"

#include <cstdint>
#include <vector>

namespace kt::graphics {
class CFont;
class CImage;
}

namespace game {

class IPlayServices;

// The notes tab: pages through the notes the player collected, each note a clip, with a
// page number on the feeler and an arrow either side.
class CNotesNotepadTab : public CNotepadTab {
public:
    static constexpr int32_t kMaxNotes = 90;
    // The id record, the count, 90 name records and the shown index.
    static constexpr uint32_t kStateSize = 96 + 4 + kMaxNotes * 96 + 4;
    enum : int { ArrowNormal = 0, ArrowHover = 1, ArrowPressed = 2, ArrowDisabled = 3 };
    enum : int { ArrowLeft = 0, ArrowRight = 1 };

    CNotesNotepadTab();

    void SetServices(IPlayServices* services) { m_Services = services; }
    // Places the feeler and the arrows on the book at position, of size.
    void Layout(const kt::core::CVector2& position, const kt::core::CVector2& size);
    // False, with a log line, when the tab already holds its 90 notes.
    bool AddNote(const char* name);
    void ShowNote(int32_t index);

    void OnOpen() override;
    void Update() override;
    void Render(kt::graphics::CRenderer& renderer) override;
    bool OnMouseDown(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    uint32_t GetStateSize() const override { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const override;
    // False for more than 90 notes or a shown index outside -1 .. count - 1.
    bool LoadState(qe::CBinaryReader& reader) override;

    const std::vector<kt::core::CNameString88>& GetNotes() const { return m_Notes; }
    int32_t GetShownNote() const { return m_Shown; }
    int GetArrowState(int arrow) const { return m_Arrows[arrow].State; }
    kt::core::CRect GetArrowRect(int arrow) const;
    const kt::misc::anim::CClip& GetNoteClip() const { return m_NoteClip; }
    const kt::core::CVector2& GetFeelerPosition() const { return m_FeelerPosition; }

private:
    struct SArrow {
        int State = ArrowDisabled;
        kt::core::CVector2 Position;
        kt::graphics::CImage* Image = nullptr;
    };
    void UpdateArrows();

    std::vector<kt::core::CNameString88> m_Notes;
    int32_t m_Shown = -1;
    kt::misc::anim::CClip m_NoteClip;
    kt::graphics::CImage* m_Feeler = nullptr;
    kt::core::CVector2 m_FeelerPosition;
    kt::graphics::CFont* m_Font = nullptr;
    SArrow m_Arrows[2];
    IPlayServices* m_Services = nullptr;
};

} // namespace game
