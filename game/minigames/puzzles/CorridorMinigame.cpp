/*
 * Steps three selectors through their pictures on clicks and completes the puzzle once all three
 * stand at their targets. Init looks the objects up by name, leaves the first picture of each
 * selector shown and reads the move sound. OnMouseDown then finds the selector under the point,
 * Advance steps it, and the three targets are compared after the click.
 */
#include "game/minigames/puzzles/CorridorMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstring>

namespace game {

namespace {

constexpr int kFemalePositions = 4;
constexpr int kBustPositions = 2;

// Switches a position's object and its shadow together. The bust leaves Shadows empty, so the size
// check passes over that list for it.
void ShowPosition(const CCorridorMinigame::SSelector& selector, int position, bool show)
{
    for (const std::vector<qe::CSceneObject*>* pictures : {&selector.Positions, &selector.Shadows}) {
        if (position >= static_cast<int>(pictures->size()))
            continue;
        if (show)
            ShowObject((*pictures)[position]);
        else
            HideObject((*pictures)[position]);
    }
}

bool InAnyArea(const CCorridorMinigame::SSelector& selector, const kt::core::CPoint& point)
{
    for (qe::CSceneObject* area : selector.Areas) {
        if (Accepts(area, point))
            return true;
    }
    return false;
}

} // namespace

void CCorridorMinigame::Init()
{
    // Each selector starts at position 0, so the left one needs one step to reach 1 and the right
    // one three steps to reach 3.
    BuildFemales(m_Left, "left_females_", 1);
    BuildFemales(m_Right, "right_females_", 3);
    BuildBust();
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        if (std::strcmp(parameter->Name.GetText(), "move_sound") == 0)
            m_MoveSound = parameter->Value.GetText();
    }
}

void CCorridorMinigame::BuildFemales(SSelector& selector, const std::string& prefix, int target)
{
    selector.Target = target;
    // Object names count from 1 but positions from 0: the left target 1 is the picture
    // "left_females_2" with "left_females_2shadow".
    for (int k = 1; k <= kFemalePositions; ++k) {
        const std::string name = prefix + std::to_string(k);
        selector.Positions.push_back(FindPuzzleObject(*this, name.c_str()));
        selector.Shadows.push_back(FindPuzzleObject(*this, (name + "shadow").c_str()));
        HideObject(selector.Positions.back());
        HideObject(selector.Shadows.back());
    }
    selector.Areas.push_back(FindPuzzleObject(*this, (prefix + "area").c_str()));
    ShowPosition(selector, 0, true);
}

void CCorridorMinigame::BuildBust()
{
    m_Bust.Target = 1;
    for (int k = 1; k <= kBustPositions; ++k) {
        const std::string name = "bust_" + std::to_string(k);
        m_Bust.Positions.push_back(FindPuzzleObject(*this, name.c_str()));
        m_Bust.Areas.push_back(FindPuzzleObject(*this, (name + "_area").c_str()));
        HideObject(m_Bust.Positions.back());
    }
    ShowPosition(m_Bust, 0, true);
}

void CCorridorMinigame::Advance(SSelector& selector)
{
    ShowPosition(selector, selector.Current, false);
    // Steps only go forward and wrap: a left selector clicked past its target to 2 needs three
    // more clicks, through 3 and 0 to 1. Positions must hold at least one entry, or the modulo
    // would divide by zero.
    selector.Current = (selector.Current + 1) % static_cast<int>(selector.Positions.size());
    ShowPosition(selector, selector.Current, true);
    PlaySound(m_MoveSound.c_str());
}

qe::CSceneObject* CCorridorMinigame::GetHintTarget(const char* item)
{
    (void)item;
    // The bust is hinted first, then the left selector; the right one is the answer for whatever
    // remains. Either bust area switches it, so its first one will do.
    if (!m_Bust.AtTarget())
        return m_Bust.Areas[0];
    if (!m_Left.AtTarget())
        return m_Left.Areas[0];
    return m_Right.Areas[0];
}

bool CCorridorMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Solved)
        return false;
    if (InAnyArea(m_Left, point)) {
        Advance(m_Left);
    } else if (InAnyArea(m_Right, point)) {
        Advance(m_Right);
    } else {
        // Both bust areas are tested: a point in both switches it there and back.
        for (qe::CSceneObject* area : m_Bust.Areas) {
            if (Accepts(area, point))
                Advance(m_Bust);
        }
    }
    if (m_Left.AtTarget() && m_Right.AtTarget() && m_Bust.AtTarget()) {
        // Set before Complete, and tested at the top of this method, so later clicks can neither
        // move a selector nor complete the puzzle again.
        m_Solved = true;
        Complete();
    }
    return false;
}

bool CCorridorMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Solved)
        return true;
    if (InAnyArea(m_Left, point) || InAnyArea(m_Right, point) || InAnyArea(m_Bust, point)) {
        ShowHandCursor();
        return true;
    }
    return false;
}

} // namespace game
