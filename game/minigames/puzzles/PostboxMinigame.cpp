/*
 * Runs a lock of digit disks, each with ten digit objects of which only the current one is opaque.
 * Init builds the disks from the arguments; a click goes through OnMouseDown to Turn, which
 * advances one disk and then tests them all. Once m_Solved is set, later clicks are ignored.
 */
#include "game/minigames/puzzles/PostboxMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace game {

void CPostboxMinigame::Init()
{
    const needs::SPostboxArguments arguments = ReadPuzzleArguments(*this, needs::ReadPostboxArguments);
    m_TurnSound = arguments.TurnSound;
    m_OpenSound = arguments.OpenSound;
    // Each disk starts afresh at digit 0, whatever an earlier Init left.
    m_Disks.assign(arguments.Targets.size(), SDisk());
    for (size_t k = 1; k <= m_Disks.size(); ++k) {
        SDisk& disk = m_Disks[k - 1];
        disk.Target = arguments.Targets[k - 1];
        // Disks past the first Clickable ones get no click object: with three targets and
        // Clickable at 2, lock_3 has digits but slot_3 is not looked up.
        if (k <= arguments.Clickable)
            disk.ClickObject = FindPuzzleObject(*this, ("slot_" + std::to_string(k)).c_str());
        auto* group = dynamic_cast<qe::CGroupObject*>(FindPuzzleObject(*this, ("lock_" + std::to_string(k)).c_str()));
        for (int digit = 0; digit < 10; ++digit) {
            qe::CSceneObject* object = group ? group->FindChild(std::to_string(digit).c_str()) : nullptr;
            if (group && !object)
                LogPuzzleError(*this, "no digit %d in 'lock_%zu'", digit, k);
            disk.Digits[static_cast<size_t>(digit)] = object;
            Fade(object, 0.0f);
        }
        Fade(disk.Digits[0], 1.0f);
    }
}

qe::CSceneObject* CPostboxMinigame::GetHintTarget(const char* item)
{
    (void)item;
    // The first wrong disk is the hint, which is null if that disk has no click object.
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

// The solution is tested only after a turn. With targets 2 and 0 the second disk is right from the
// start, and two clicks on the first open the lock.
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
