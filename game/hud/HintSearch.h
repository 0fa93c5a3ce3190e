#pragma once
#include <unordered_map>
#include <vector>

namespace qe {
class CScene;
class CSceneObject;
}

namespace game {

// Where the hint button looks for what to do next: the current scene (with the held
// item, a bare click, then each inventory item), the scenes behind its doors, then a
// breadth-first walk over the level's exits that answers the first door of the
// shortest path to a scene with something to do. One search lives for one press: it
// remembers which scenes it has already asked.
class CHintSearch {
public:
    // The most exits a scene offers the search, and the most steps of the walk.
    static constexpr int kListCapacity = 16;
    static constexpr int kMaxSteps = 15000;

    struct SSceneHint {
        qe::CSceneObject* Target = nullptr;
        // The inventory cell of the item to use; -1 when none is needed.
        int Cell = -1;
    };

    // heldItem: the path of the item on the pointer ("" for none); items: the
    // inventory's objects in cell order.
    CHintSearch(const char* heldItem, std::vector<qe::CSceneObject*> items);

    // Not named "_nohint" and not disabled for hints.
    static bool IsEligible(const qe::CSceneObject* object);

    SSceneHint SearchScene(qe::CScene& scene) const;
    // The first close-up door, then the first door, behind which the scene search finds
    // a target; null when none.
    qe::CSceneObject* SearchDoors(qe::CScene& scene);
    // The door of the scene that starts the shortest path to a scene whose doors lead to
    // a target; null when none within the steps.
    qe::CSceneObject* SearchGraph(qe::CScene& start);

private:
    qe::CSceneObject* EligibleTarget(qe::CScene& scene, const char* item) const;
    bool HasTarget(qe::CScene* scene);
    bool DoorsLeadToTarget(qe::CScene* scene);

    const char* m_HeldItem;
    std::vector<qe::CSceneObject*> m_Items;
    // What the walk already learnt of a scene: whether the scene search finds a target
    // in it, and whether its doors lead to one.
    std::unordered_map<const qe::CScene*, bool> m_HasTarget;
    std::unordered_map<const qe::CScene*, bool> m_DoorsLead;
};

} // namespace game
