/*
 * Looks for a usable target in one scene, then, through that scene's exits, in scenes further off.
 * FindsTarget and DoorsLeadToTarget put yes-or-no questions about distant scenes and keep the
 * answers as bits per scene, so a scene reached by several paths is searched once. IndexOf links a
 * scene to those tables, and a scene outside them is either answered afresh or treated as having
 * no exits. Nothing clears the tables, so the answers hold only while the level's state stands
 * still.
 */
#include "game/hud/HintSearch.h"

#include "qe/objects/SceneObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace game {

namespace {

constexpr const char* kNoHintMarker = "_nohint";

// A scene to expand, with the start scene's door that the path to it began with. The number is
// handed on unchanged at each step, so the answer needs no walk back.
struct SNode {
    qe::CScene* Scene;
    int Candidate; // -1 for the start scene
};

} // namespace

// The held item's path is kept as a pointer, not copied, so the caller's string must outlive the
// search.
CHintSearch::CHintSearch(const char* heldItem, std::vector<qe::CSceneObject*> items)
    : m_HeldItem(heldItem ? heldItem : ""), m_Items(std::move(items))
{
}

// The marker counts anywhere in the name, not just at its end.
bool CHintSearch::IsEligible(const qe::CSceneObject* object)
{
    return object && !std::strstr(object->GetName().GetText(), kNoHintMarker) &&
           !object->HasStateFlags(qe::CSceneObject::StateDisabled);
}

// Only the one object the scene offers for this item is judged. If it is ineligible the item
// counts as having no target here; no second object is asked for.
qe::CSceneObject* CHintSearch::EligibleTarget(qe::CScene& scene, const char* item) const
{
    qe::CSceneObject* target = scene.FindHintTarget(item);
    return IsEligible(target) ? target : nullptr;
}

CHintSearch::SSceneHint CHintSearch::SearchScene(qe::CScene& scene) const
{
    SSceneHint hint;
    hint.Target = EligibleTarget(scene, m_HeldItem);
    if (!hint.Target)
        hint.Target = EligibleTarget(scene, "");
    // Empty cells are skipped but still counted, so Cell is the real inventory place: with cell 0
    // empty and the item in cell 2 fitting, Cell is 2. A target found before this loop leaves Cell
    // at -1.
    for (size_t cell = 0; !hint.Target && cell < m_Items.size(); ++cell) {
        if (!m_Items[cell])
            continue;
        hint.Target = EligibleTarget(scene, m_Items[cell]->GetPath().GetText());
        if (hint.Target)
            hint.Cell = static_cast<int>(cell);
    }
    return hint;
}

// Returns the table size for a scene it cannot place, which is 0 while no tables exist. Callers
// must call this before they compare with m_Known.size(), since the first call may size the
// tables.
size_t CHintSearch::IndexOf(qe::CScene& scene)
{
    qe::CLevel* level = scene.GetLevel();
    if (!m_FirstScene && level && level->GetSceneCount() > 0) {
        m_FirstScene = level->GetScene(0);
        m_Known.assign(level->GetSceneCount(), 0);
        m_Exits.resize(level->GetSceneCount());
    }
    // The level's scenes are one array: a scene's place is its distance from the first.
    const std::ptrdiff_t index = m_FirstScene ? &scene - m_FirstScene : -1;
    return index >= 0 && static_cast<size_t>(index) < m_Known.size() ? static_cast<size_t>(index) : m_Known.size();
}

// The returned reference stays good across later calls because m_Exits is sized only once.
// DoorCount reads 0 until some call has asked for the doors, so a caller that needs them must pass
// true.
const CHintSearch::SExits& CHintSearch::GetExits(qe::CScene& scene, bool doors)
{
    static SExits none{};
    const size_t index = IndexOf(scene);
    if (index >= m_Known.size())
        return none;
    SExits& exits = m_Exits[index];
    if (!(m_Known[index] & KnownExits)) {
        m_Known[index] |= KnownExits;
        exits.SceneCount[SExits::Closeups] =
            scene.GetCloseupExitScenes(exits.Scenes[SExits::Closeups], kListCapacity);
        exits.SceneCount[SExits::Ordinary] = scene.GetExitScenes(exits.Scenes[SExits::Ordinary], kListCapacity);
    }
    if (doors && !(m_Known[index] & KnownDoorObjects)) {
        m_Known[index] |= KnownDoorObjects;
        exits.DoorCount[SExits::Closeups] = scene.GetCloseupExitObjects(exits.Doors[SExits::Closeups], kListCapacity);
        exits.DoorCount[SExits::Ordinary] = scene.GetExitObjects(exits.Doors[SExits::Ordinary], kListCapacity);
    }
    return exits;
}

bool CHintSearch::FindsTarget(qe::CScene& scene)
{
    const size_t index = IndexOf(scene);
    if (index >= m_Known.size())
        return SearchScene(scene).Target != nullptr;
    // KnownTarget is set on failure too, so a fruitless scene is not searched again: a hit stores
    // 1 | 2 = 3, a miss stores 1.
    if (!(m_Known[index] & KnownTarget))
        m_Known[index] |= KnownTarget | (SearchScene(scene).Target ? HasTarget : 0);
    return (m_Known[index] & HasTarget) != 0;
}

qe::CSceneObject* CHintSearch::SearchDoors(qe::CScene& scene)
{
    const SExits& exits = GetExits(scene, true);
    for (const int kind : {SExits::Closeups, SExits::Ordinary}) {
        // Doors and scenes are matched by their place in the two lists.
        for (int i = 0; i < exits.SceneCount[kind] && i < exits.DoorCount[kind]; ++i) {
            // A null scene is passed over without shifting the pairs: the door at place i still
            // belongs to the scene at place i.
            if (exits.Scenes[kind][i] && FindsTarget(*exits.Scenes[kind][i]))
                return exits.Doors[kind][i];
        }
    }
    return nullptr;
}

// Looks one door further than FindsTarget: a target in the scene itself does not count, only one
// behind its exits.
bool CHintSearch::DoorsLeadToTarget(qe::CScene& scene)
{
    const size_t index = IndexOf(scene);
    if (index >= m_Known.size())
        return SearchDoors(scene) != nullptr;
    if (!(m_Known[index] & KnownDoors)) {
        // Where the doors lead is enough here: which door it is matters only at the start.
        const SExits& exits = GetExits(scene, false);
        bool leads = false;
        for (const int kind : {SExits::Closeups, SExits::Ordinary}) {
            for (int i = 0; !leads && i < exits.SceneCount[kind]; ++i)
                leads = exits.Scenes[kind][i] && FindsTarget(*exits.Scenes[kind][i]);
        }
        m_Known[index] |= KnownDoors | (leads ? DoorsLead : 0);
    }
    return (m_Known[index] & DoorsLead) != 0;
}

// Tests what lies behind the doors of the scenes it reaches, not those scenes themselves, so a
// target directly behind a door of the start is a matter for SearchDoors. The first step finds
// targets two doors away, the next step three.
qe::CSceneObject* CHintSearch::SearchGraph(qe::CScene& start)
{
    // Candidates: the ordinary doors, then the close-up doors.
    const SExits& first = GetExits(start, true);
    const int ordinary = first.DoorCount[SExits::Ordinary];
    const int candidateCount = ordinary + first.DoorCount[SExits::Closeups];
    if (candidateCount == 0)
        return nullptr;
    qe::CSceneObject* candidates[2 * kListCapacity];
    std::copy_n(first.Doors[SExits::Ordinary], ordinary, candidates);
    std::copy_n(first.Doors[SExits::Closeups], first.DoorCount[SExits::Closeups], candidates + ordinary);

    // Per scene of the level: visited (expanded), and queued in the next frontier.
    enum : uint8_t { Visited = 1, Queued = 2 };
    // GetExits has already sized m_Known through IndexOf, so the marks cover the whole level.
    std::vector<uint8_t> marks(m_Known.size(), 0);
    std::vector<SNode> frontier{{&start, -1}};
    std::vector<SNode> next;
    for (int step = 0; step < kMaxSteps && !frontier.empty(); ++step) {
        next.clear();
        // Queued scenes are already marked; it is the start scene that needs this, or a door
        // leading back would queue it again.
        for (const SNode& node : frontier) {
            const size_t index = IndexOf(*node.Scene);
            if (index < marks.size())
                marks[index] = Visited;
        }
        for (const SNode& node : frontier) {
            const SExits& exits = GetExits(*node.Scene, false);
            for (const int kind : {SExits::Closeups, SExits::Ordinary}) {
                for (int i = 0; i < exits.SceneCount[kind]; ++i) {
                    qe::CScene* scene = exits.Scenes[kind][i];
                    const size_t index = scene ? IndexOf(*scene) : marks.size();
                    // A scene met twice in one frontier would only repeat its first path.
                    if (index >= marks.size() || marks[index] != 0)
                        continue;
                    marks[index] = Queued;
                    // Only the first step picks a number, by place in the candidate list: with 3
                    // ordinary doors, close-up exit 1 becomes 3 + 1 = 4. Deeper scenes inherit
                    // theirs.
                    const int candidate =
                        node.Candidate >= 0 ? node.Candidate : (kind == SExits::Closeups ? ordinary + i : i);
                    next.push_back({scene, candidate});
                }
            }
        }
        // The step is queued in full before it is tested, and in queue order, so among equally
        // short paths the one queued first wins.
        for (const SNode& node : next) {
            // A close-up exit without a door object can number past the list: 2 ordinary doors and
            // 1 close-up door give 3 candidates, and close-up exit 1 would be number 3.
            if (node.Candidate < candidateCount && DoorsLeadToTarget(*node.Scene))
                return candidates[node.Candidate];
        }
        frontier.swap(next);
    }
    return nullptr;
}

} // namespace game
