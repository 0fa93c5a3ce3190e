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
    for (int i = 0; i < kNoNote; ++i) {
        if (token == "note_" + std::to_string(i + 1))
            return i;
    }
    return kNoNote;
}

void CNotesMinigame::Init()
{
    m_Slots.clear();
    ReadParameters();
    for (size_t k = 0; k < m_Slots.size(); ++k)
        BindSlot(static_cast<int>(k), m_Slots[k]);
}

void CNotesMinigame::ReadParameters()
{
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "slots_count") == 0) {
            int count = 0;
            ReadIntParameter(value, count, name, GetMinigameName());
            // Each slot has a group of its own: there are only three.
            if (count > kMaxSlots || count < 0)
                kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "mini-game '%s': %d slots, only 1 to 3 are shown", GetMinigameName(), count);
            count = std::clamp(count, 0, kMaxSlots - static_cast<int>(m_Slots.size()));
            m_Slots.resize(m_Slots.size() + static_cast<size_t>(count));
        } else if (std::strstr(name, "start_notes_order_slot_")) {
            // This parameter and the ones after it, one per slot, as far as the list goes.
            for (size_t k = 0; k < m_Slots.size(); ++k) {
                const qe::scripts::SNamePair* order = k == 0 ? parameter : parameters.Next();
                if (!order) {
                    kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "mini-game '%s': start orders for %d slots only", GetMinigameName(),
                        static_cast<int>(k));
                    break;
                }
                for (const std::string& token : SplitText(order->Value.GetText(), " "))
                    m_Slots[k].Notes.push_back({NoteIndex(token), nullptr});
            }
        } else if (std::strcmp(name, "final_notes_order") == 0) {
            const std::vector<std::string> targets = SplitText(value, " ");
            for (size_t k = 0; k < m_Slots.size(); ++k) {
                SSlot& slot = m_Slots[k];
                if (!targets.empty())
                    slot.Target = NoteIndex(targets[std::min(k, targets.size() - 1)]);
                slot.Correct = !slot.Notes.empty() && slot.Notes[0].Index == slot.Target;
            }
        } else if (std::strcmp(name, "scrolling_sound") == 0) {
            m_ScrollingSound = value;
        } else if (std::strcmp(name, "open_door_sound") == 0) {
            m_DoorSound = value;
        }
    }
}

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
        if (m_ScrollTimer == 0.0f && !slot.Notes.empty() && slot.Notes[slot.Current].Object)
            slot.Notes[slot.Current].Object->Play();
        m_ScrollTimer += static_cast<float>(PuzzleFrameTime());
        if (m_ScrollTimer >= kScrollTime) {
            m_Phase = PhaseAdvancing;
            m_ScrollTimer = 0.0f;
        }
        return;
    }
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
