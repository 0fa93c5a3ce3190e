#include "game/hud/HintSearch.h"

#include "qe/objects/SceneObject.h"
#include "qe/world/Scene.h"

#include <cstring>
#include <unordered_set>
#include <utility>

namespace game {

namespace {

constexpr const char* kNoHintMarker = "_nohint";

struct SNode {
    qe::CScene* Scene;
    int Candidate; // -1 for the start scene
};

} // namespace

CHintSearch::CHintSearch(const char* heldItem, std::vector<qe::CSceneObject*> items)
    : m_HeldItem(heldItem ? heldItem : ""), m_Items(std::move(items))
{
}

bool CHintSearch::IsEligible(const qe::CSceneObject* object)
{
    return object && !std::strstr(object->GetName().GetText(), kNoHintMarker) &&
           !object->HasStateFlags(qe::CSceneObject::StateDisabled);
}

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
    for (size_t cell = 0; !hint.Target && cell < m_Items.size(); ++cell) {
        if (!m_Items[cell])
            continue;
        hint.Target = EligibleTarget(scene, m_Items[cell]->GetPath().GetText());
        if (hint.Target)
            hint.Cell = static_cast<int>(cell);
    }
    return hint;
}

bool CHintSearch::HasTarget(qe::CScene* scene)
{
    auto known = m_HasTarget.find(scene);
    if (known != m_HasTarget.end())
        return known->second;
    const bool found = SearchScene(*scene).Target != nullptr;
    m_HasTarget.emplace(scene, found);
    return found;
}

qe::CSceneObject* CHintSearch::SearchDoors(qe::CScene& scene)
{
    qe::CScene* scenes[kListCapacity] = {};
    qe::CSceneObject* doors[kListCapacity] = {};
    for (const bool closeups : {true, false}) {
        const int count = closeups ? scene.GetCloseupExitScenes(scenes, kListCapacity)
                                   : scene.GetExitScenes(scenes, kListCapacity);
        const int objects = closeups ? scene.GetCloseupExitObjects(doors, kListCapacity)
                                     : scene.GetExitObjects(doors, kListCapacity);
        for (int i = 0; i < count && i < objects; ++i) {
            if (scenes[i] && HasTarget(scenes[i]))
                return doors[i];
        }
    }
    return nullptr;
}

bool CHintSearch::DoorsLeadToTarget(qe::CScene* scene)
{
    auto known = m_DoorsLead.find(scene);
    if (known != m_DoorsLead.end())
        return known->second;
    const bool found = SearchDoors(*scene) != nullptr;
    m_DoorsLead.emplace(scene, found);
    return found;
}

qe::CSceneObject* CHintSearch::SearchGraph(qe::CScene& start)
{
    // Candidates: the ordinary doors, then the close-up doors.
    qe::CSceneObject* candidates[2 * kListCapacity] = {};
    const int ordinary = start.GetExitObjects(candidates, kListCapacity);
    const int closeups = start.GetCloseupExitObjects(candidates + ordinary, kListCapacity);
    if (ordinary + closeups == 0)
        return nullptr;

    std::vector<SNode> frontier{{&start, -1}};
    std::vector<SNode> next;
    std::unordered_set<const qe::CScene*> visited;
    std::unordered_set<const qe::CScene*> queued;
    qe::CScene* exits[kListCapacity] = {};
    for (int step = 0; step < kMaxSteps && !frontier.empty(); ++step) {
        next.clear();
        queued.clear();
        for (const SNode& node : frontier)
            visited.insert(node.Scene);
        for (const SNode& node : frontier) {
            for (const bool closeup : {true, false}) {
                const int count = closeup ? node.Scene->GetCloseupExitScenes(exits, kListCapacity)
                                          : node.Scene->GetExitScenes(exits, kListCapacity);
                for (int i = 0; i < count; ++i) {
                    qe::CScene* scene = exits[i];
                    // A scene met twice in one frontier would only repeat its first path.
                    if (!scene || visited.count(scene) || !queued.insert(scene).second)
                        continue;
                    const int candidate = node.Candidate >= 0 ? node.Candidate : (closeup ? ordinary + i : i);
                    next.push_back({scene, candidate});
                }
            }
        }
        for (const SNode& node : next) {
            if (node.Candidate < ordinary + closeups && DoorsLeadToTarget(node.Scene))
                return candidates[node.Candidate];
        }
        frontier.swap(next);
    }
    return nullptr;
}

} // namespace game
