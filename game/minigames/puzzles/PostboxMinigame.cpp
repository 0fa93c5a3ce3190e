#include "game/minigames/puzzles/PostboxMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace game {

void CPostboxMinigame::Init()
{
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (std::strcmp(name, "slots_count") == 0) {
            CreateDisks(value);
        } else if (std::strcmp(name, "final_numbers_order") == 0) {
            ReadTargets(value);
        } else if (std::strstr(name, "_pos")) {
            // This parameter and the ones after it, one per disk; only their number matters.
            const int wanted = static_cast<int>(m_Disks.size());
            const int present = std::min(wanted, parameters.GetRemaining() + 1);
            if (present > 1)
                parameters.TakeFollowing(present - 1);
            if (present < wanted)
                LogPuzzleError(*this, "'%s' needs %d position parameters, %d are left", name, wanted, present);
            for (int k = 1; k <= present; ++k)
                m_Disks[static_cast<size_t>(k - 1)].ClickObject =
                    FindPuzzleObject(*this, ("slot_" + std::to_string(k)).c_str());
        } else if (std::strcmp(name, "disk_sound") == 0) {
            m_TurnSound = value;
        } else if (std::strcmp(name, "open_sound") == 0) {
            m_OpenSound = value;
        }
    }
}

void CPostboxMinigame::CreateDisks(const char* value)
{
    int count = 0;
    if (!ReadIntInRange(value, 0, kMostDisks, count, "slots_count", GetMinigameName()))
        return;
    m_Disks.assign(static_cast<size_t>(count), SDisk());
    for (int k = 1; k <= count; ++k) {
        SDisk& disk = m_Disks[static_cast<size_t>(k - 1)];
        auto* group = dynamic_cast<qe::CGroupObject*>(FindPuzzleObject(*this, ("lock_" + std::to_string(k)).c_str()));
        for (int digit = 0; digit < 10; ++digit) {
            qe::CSceneObject* object = group ? group->FindChild(std::to_string(digit).c_str()) : nullptr;
            if (group && !object)
                LogPuzzleError(*this, "no digit %d in 'lock_%d'", digit, k);
            disk.Digits[static_cast<size_t>(digit)] = object;
            Fade(object, 0.0f);
        }
        Fade(disk.Digits[0], 1.0f);
    }
}

void CPostboxMinigame::ReadTargets(const char* value)
{
    const std::vector<std::string> digits = SplitText(value, " ");
    int target = kNoTarget;
    for (size_t k = 0; k < m_Disks.size(); ++k) {
        if (k < digits.size())
            ReadIntInRange(digits[k].c_str(), 0, 9, target, "final_numbers_order", GetMinigameName());
        m_Disks[k].Target = target;
    }
}

qe::CSceneObject* CPostboxMinigame::GetHintTarget(const char* item)
{
    (void)item;
    for (const SDisk& disk : m_Disks) {
        if (!disk.Correct())
            return disk.ClickObject;
    }
    return m_Disks.empty() ? nullptr : m_Disks[0].ClickObject;
}

bool CPostboxMinigame::AllCorrect() const
{
    return std::all_of(m_Disks.begin(), m_Disks.end(), [](const SDisk& disk) { return disk.Correct(); });
}

void CPostboxMinigame::Turn(SDisk& disk)
{
    Fade(disk.Digits[static_cast<size_t>(disk.Current)], 0.0f);
    disk.Current = disk.Current == 9 ? 0 : disk.Current + 1;
    Fade(disk.Digits[static_cast<size_t>(disk.Current)], 1.0f);
    PlaySound(m_TurnSound.c_str());
    // Every disk is tested, so one that already shows its target counts.
    if (AllCorrect()) {
        m_Solved = true;
        PlaySound(m_OpenSound.c_str());
        Complete();
    }
}

bool CPostboxMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Solved)
        return false;
    for (SDisk& disk : m_Disks) {
        if (Accepts(disk.ClickObject, point)) {
            Turn(disk);
            break;
        }
    }
    return false;
}

bool CPostboxMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    for (const SDisk& disk : m_Disks) {
        if (Accepts(disk.ClickObject, point)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

} // namespace game
