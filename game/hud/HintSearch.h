#pragma once
#include <cstddef>
#include <cstdint>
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
// remembers what it has already learnt of each scene of the level.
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
    // A scene's exits as the level's scripts give them, close-ups first.
    struct SExits {
        enum : int { Closeups = 0, Ordinary = 1 };
        qe::CScene* Scenes[2][kListCapacity];
        qe::CSceneObject* Doors[2][kListCapacity];
        int SceneCount[2];
        int DoorCount[2];
    };
    // What the search learnt of a scene of the level.
    enum : uint8_t {
        KnownTarget = 1,
        HasTarget = 2,
        KnownDoors = 4,
        DoorsLead = 8,
        KnownExits = 16,
        KnownDoorObjects = 32
    };

    // The scene's place in its level's scenes (the search's tables grow to the level).
    std::size_t IndexOf(qe::CScene& scene);
    // The exit scenes, and with doors also the door objects (asked only when a door is
    // the answer: the walk itself needs only where the doors lead).
    const SExits& GetExits(qe::CScene& scene, bool doors);
    qe::CSceneObject* EligibleTarget(qe::CScene& scene, const char* item) const;
    bool FindsTarget(qe::CScene& scene);
    bool DoorsLeadToTarget(qe::CScene& scene);

    const char* m_HeldItem;
    std::vector<qe::CSceneObject*> m_Items;
    qe::CScene* m_FirstScene = nullptr;
    std::vector<uint8_t> m_Known;
    std::vector<SExits> m_Exits;
};

} // namespace game
