/*
 * Keeps the puzzle in two views: a grid of piece types that decides where the water goes, and
 * pictures whose angles show it. Init ties each piece to its pictures and click area; a click then
 * turns the piece in both views and traces the water again. Reaching the target completes at once,
 * while Skip leaves completion to Update after a pause. Both ways set m_Solved first, which shuts
 * out the other.
 */
#include "game/minigames/puzzles/FountainMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

namespace game {

namespace {

constexpr int kTaskText = 850;
const char* const kTurnSound = "click03";
// Ninety of these make kQuarterTurn (90 * 0.01745161 = 1.570645), so pieces turned by clicks and
// pieces placed by Skip are measured alike. Change the two together.
constexpr float kRadiansPerDegree = 0.01745161f;
constexpr float kQuarterTurn = 1.5706449747f;
constexpr float kSkipPause = 3000.0f;
constexpr int kNoWay = -1;

// Pipe types: 0 none, 1 down-up, 2 right-left, 3 right-up, 4 right-down, 5 down-left, 6 left-up.
const std::array<uint8_t, 64> kStartGrid = {
    1, 3, 1, 4, 0, 0, 0, 1, //
    2, 2, 0, 5, 2, 6, 0, 0, //
    6, 3, 2, 4, 0, 4, 2, 4, //
    0, 1, 0, 6, 6, 2, 3, 5, //
    0, 3, 2, 1, 5, 0, 1, 0, //
    0, 0, 0, 0, 0, 0, 4, 5, //
    0, 0, 0, 0, 0, 2, 0, 1, //
    0, 0, 0, 0, 0, 0, 0, 1, //
};

// The direction water leaves a type by, per side it enters on (0 right, 1 lower, 2 left,
// 3 upper; directions alike: 0 right, 1 down, 2 left, 3 up).
const int kExits[7][4] = {
    {kNoWay, kNoWay, kNoWay, kNoWay}, {kNoWay, 3, kNoWay, 1}, {2, kNoWay, 0, kNoWay}, {3, kNoWay, kNoWay, 0},
    {1, 0, kNoWay, kNoWay},           {kNoWay, 2, 1, kNoWay}, {kNoWay, kNoWay, 3, 2},
};
// Indexed by type: a clockwise quarter turn swaps the two straight pieces and takes the bends
// round 3, 4, 5, 6 and back to 3.
const uint8_t kTurned[7] = {0, 2, 1, 4, 5, 6, 3};

// Column and row of each piece, in the order of the scene's names: entry 0 is the piece named 1.
// The grid's other two filled cells, the source and the target corner, are left out, so no click
// turns them. kSolvedDegrees follows the same order.
const CFountainMinigame::CCell kCells[CFountainMinigame::kPipeCount] = {
    {0, 1}, {0, 2}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {5, 3}, {6, 3},
    {6, 4}, {6, 5}, {7, 5}, {7, 6}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {5, 1},
    {5, 2}, {6, 2}, {7, 2}, {7, 3}, {2, 2}, {3, 2}, {3, 3}, {7, 0}, {5, 6},
};
const int kSolvedDegrees[CFountainMinigame::kPipeCount] = {
    0, 90, 270, 0, 90, 90, 90, 0, 180, 90, 270, 0, 90, 270, 0, 90, 90, 0, 180, 270, 90, 0, 180, 90, 180, 270, 90, 180, 0, 0, 90,
};
const CFountainMinigame::CCell kSource = {7, 7};
const CFountainMinigame::CCell kTarget = {0, 0};

void AddAngle(qe::CSceneObject* object, float radians)
{
    if (object)
        object->SetAngle(object->GetAngle() + radians);
}

void SetAngle(qe::CSceneObject* object, float radians)
{
    if (object)
        object->SetAngle(radians);
}

} // namespace

CFountainMinigame::CFountainMinigame() : m_Grid(kStartGrid)
{
    SetTaskText(kTaskText);
}

void CFountainMinigame::Init()
{
    const qe::CScene* scene = GetScene();
    qe::CGroupObject* pipes = scene ? scene->GetGroup("pipes") : nullptr;
    qe::CGroupObject* shadows = scene ? scene->GetGroup("pipes_shadows") : nullptr;
    qe::CGroupObject* areas = scene ? scene->GetGroup("areas") : nullptr;
    for (int k = 0; k < kPipeCount; ++k) {
        const std::string name = std::to_string(k + 1);
        SPipe& pipe = m_Pipes[static_cast<size_t>(k)];
        pipe.Image = pipes ? pipes->GetImage(name.c_str()) : nullptr;
        pipe.Shadow = shadows ? shadows->GetImage(name.c_str()) : nullptr;
        pipe.Area = areas ? areas->GetArea(name.c_str()) : nullptr;
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next())
        ReadSkipParameter(parameter->Name.GetText(), parameter->Value.GetText());
}

qe::CSceneObject* CFountainMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Pipes[0].Area;
}

// In the starting layout the water goes up through (7, 6), left at (7, 5), down at (6, 5) and
// stops in the empty cell (6, 6), which is still part of the path.
std::vector<CFountainMinigame::CCell> CFountainMinigame::TraceWater() const
{
    std::vector<CCell> path;
    CCell cell = kSource;
    int direction = 3;
    // A pipe joins two sides both ways, so the water never runs in a ring; the bound is
    // only a guard.
    for (int step = 0; step < kGridSize * kGridSize * 4; ++step) {
        static const int kDx[4] = {1, 0, -1, 0};
        static const int kDy[4] = {0, 1, 0, -1};
        if (direction < 0 || direction > 3)
            break;
        cell = {cell.first + kDx[direction], cell.second + kDy[direction]};
        if (cell.first < 0 || cell.first >= kGridSize || cell.second < 0 || cell.second >= kGridSize)
            break;
        path.push_back(cell);
        if (cell == kTarget)
            break;
        // Water enters by the side opposite to its heading: going up (3) it comes in by the lower
        // side, (3 + 2) % 4 = 1. A closed side gives kNoWay, which ends the loop on its next pass.
        const int side = (direction + 2) % 4;
        direction = kExits[GetCellType(cell.first, cell.second)][side];
    }
    return path;
}

void CFountainMinigame::Turn(int pipe)
{
    const CCell& cell = kCells[pipe];
    uint8_t& type = m_Grid[static_cast<size_t>(cell.first + kGridSize * cell.second)];
    // The table has seven entries; a larger type stays as it is instead of reading past the end.
    type = type < 7 ? kTurned[type] : type;
    AddAngle(m_Pipes[static_cast<size_t>(pipe)].Image, kQuarterTurn);
    AddAngle(m_Pipes[static_cast<size_t>(pipe)].Shadow, kQuarterTurn);
}

bool CFountainMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Solved)
        return false;
    for (int k = 0; k < kPipeCount; ++k) {
        if (!Accepts(m_Pipes[static_cast<size_t>(k)].Area, point))
            continue;
        Turn(k);
        PlaySound(kTurnSound);
        const std::vector<CCell> path = TraceWater();
        if (!path.empty() && path.back() == kTarget) {
            m_Solved = true;
            Complete();
        }
        return true;
    }
    return false;
}

bool CFountainMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    return ShowHandOver(m_Pipes, [](const SPipe& pipe) { return pipe.Area; }, point);
}

// Only the pictures jump to the solved angles. The grid keeps the player's layout, so after a skip
// m_Solved tells that the puzzle is over and TraceWater does not.
void CFountainMinigame::Skip()
{
    if (m_Solved)
        return;
    for (int k = 0; k < kPipeCount; ++k) {
        const float angle = static_cast<float>(kSolvedDegrees[k]) * kRadiansPerDegree;
        SetAngle(m_Pipes[static_cast<size_t>(k)].Image, angle);
        SetAngle(m_Pipes[static_cast<size_t>(k)].Shadow, angle);
    }
    m_Solved = true;
    m_Countdown = kSkipPause;
}

// The countdown is above zero only after Skip. The frame that uses it up calls Complete, and the
// early return keeps later frames from calling it again.
void CFountainMinigame::Update()
{
    if (m_Countdown <= 0.0f)
        return;
    m_Countdown -= static_cast<float>(PuzzleFrameTime());
    if (m_Countdown <= 0.0f)
        Complete();
}

} // namespace game
