/*
 * Handles clicks on a few slots, each showing one note clip out of its own cyclic list. A click
 * stores the slot in m_Selected and starts PhasePlaying; Update runs the clip until the timer
 * reaches 600, then uses the next call to advance the slot and test for the solution. One slot
 * moves at a time, since clicks are ignored outside PhaseIdle.
 */
#include "game/minigames/puzzles/NotesMinigame.h"

#include "core/diag/Log.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 281;
constexpr float kScrollTime = 600.0f;
const char* const kSlotGroups[CNotesMinigame::kMaxSlots] = {"note_top", "note_mid", "note_bottom"};

} // namespace

CNotesMinigame::CNotesMinigame()
{
    SetTaskText(kTaskText);
}

int CNotesMinigame::NoteIndex(const std::string& token)
{
    return needs::NoteIndex(token);
}

void CNotesMinigame::Init()
{
    // A second call rebuilds the list instead of adding to it.
    m_Slots.clear();
    ReadParameters();
    for (size_t k = 0; k < m_Slots.size(); ++k)
        BindSlot(static_cast<int>(k), m_Slots[k]);
}

void CNotesMinigame::ReadParameters()
{
    const needs::SNotesArguments arguments = ReadPuzzleArguments(*this, needs::ReadNotesArguments);
    m_ScrollingSound = arguments.ScrollingSound;
    m_DoorSound = arguments.DoorSound;
    for (const needs::SNotesArguments::SSlot& read : arguments.Slots) {
        SSlot slot;
        for (int note : read.Notes)
            slot.Notes.push_back({note, nullptr});
        slot.Target = read.Target;
        // Correct is taken as read here and recalculated only when Advance moves this slot.
        slot.Correct = read.Correct;
        m_Slots.push_back(slot);
    }
}

// k counts from 0 and must stay below kMaxSlots, the length of kSlotGroups. For k = 1 the click
// object is slot_2, and the clips are note1, note2 and so on in the group note_mid.
void CNotesMinigame::BindSlot(int k, SSlot& slot)
{
    slot.Object = FindPuzzleObject(*this, ("slot_" + std::to_string(k + 1)).c_str());
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* group = scene ? scene->GetGroup(kSlotGroups[k]) : nullptr;
    for (size_t m = 0; m < slot.Notes.size(); ++m) {
        qe::CClipObject* note = group ? group->GetClip(("note" + std::to_string(m + 1)).c_str()) : nullptr;
        slot.Notes[m].Object = note;
        HideObject(note);
        if (note)
            note->Stop();
    }
    // The first clip is the one to show because Current starts at 0.
    if (!slot.Notes.empty())
        ShowObject(slot.Notes[0].Object);
}

qe::CSceneObject* CNotesMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Slots.empty() ? nullptr : m_Slots[0].Object;
}

bool CNotesMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    for (size_t k = 0; k < m_Slots.size(); ++k) {
        if (!Accepts(m_Slots[k].Object, point))
            continue;
        m_Selected = k;
        m_Phase = PhasePlaying;
        PlaySound(m_ScrollingSound.c_str());
        break;
    }
    // The scene sees the click as well.
    return false;
}

bool CNotesMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return m_Phase == PhaseIdle && ShowHandOver(m_Slots, [](const SSlot& slot) { return slot.Object; }, point);
}

void CNotesMinigame::Update()
{
    if (!m_Selected || (m_Phase != PhasePlaying && m_Phase != PhaseAdvancing))
        return;
    SSlot& slot = m_Slots[*m_Selected];
    if (m_Phase == PhasePlaying) {
        // A zero timer marks the start of a scroll, which is why the timer must be cleared when
        // the phase ends: otherwise the next click would not play its clip.
        if (m_ScrollTimer == 0.0f && !slot.Notes.empty() && slot.Notes[slot.Current].Object)
            slot.Notes[slot.Current].Object->Play();
        m_ScrollTimer += static_cast<float>(PuzzleFrameTime());
        if (m_ScrollTimer >= kScrollTime) {
            m_Phase = PhaseAdvancing;
            m_ScrollTimer = 0.0f;
        }
        return;
    }
    // Only PhaseAdvancing gets this far, one Update after the scroll ended.
    Advance(slot);
    m_Selected.reset();
    const bool solved =
        std::all_of(m_Slots.begin(), m_Slots.end(), [](const SSlot& each) { return each.Correct; });
    if (!solved) {
        m_Phase = PhaseIdle;
        return;
    }
    m_Phase = PhaseSolved;
    Complete();
    PlaySound(m_DoorSound.c_str());
}

void CNotesMinigame::Advance(SSlot& slot)
{
    // With three notes Current goes 0, 1, 2 and back to 0. A slot without notes has to leave
    // early, as the modulo would divide by zero, and it counts as not correct.
    if (slot.Notes.empty()) {
        slot.Correct = false;
        return;
    }
    qe::CClipObject* shown = slot.Notes[slot.Current].Object;
    if (shown) {
        shown->Play();
        shown->Stop();
    }
    HideObject(shown);
    slot.Current = (slot.Current + 1) % static_cast<int>(slot.Notes.size());
    ShowObject(slot.Notes[slot.Current].Object);
    slot.Correct = slot.Notes[slot.Current].Index == slot.Target;
}

} // namespace game
