#pragma once
#include "core/math/Vector2.h"
#include "qe/world/CursorKind.h"

#include <cstdint>
#include <vector>

namespace qe {
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts {

class CActionBlock;
class CMinigameBlock;
class CSceneBlock;
class CSceneScripts;

// What the player can use in a scene right now: available action blocks (ordered by
// the item they expect, bare clicks first), open doors and open mini-games. The blocks
// keep it up to date; the game asks it what lies under the pointer, where a hint points
// and where the exits lead.
class CAvailableBlocks {
public:
    explicit CAvailableBlocks(CSceneScripts* owner) : m_Owner(owner) {}
    void Reserve(uint32_t actions, uint32_t scenes, uint32_t minigames);

    void UpdateAction(CActionBlock* block, bool available);
    void UpdateScene(CSceneBlock* block, bool open);
    void UpdateMinigame(CMinigameBlock* block, bool open);

    void UpdateCursorTarget(const kt::core::CPoint& point, const char* heldItem);
    ECursorKind GetCursorTarget(CSceneObject*& object) const
    {
        object = m_Target;
        return m_Kind;
    }
    CScene* GetCursorTargetScene() const { return m_TargetScene; }
    // Null while the level's scripts are busy.
    CSceneObject* FindHintTarget(const char* item) const;
    // An open mini-game is solved and only waits on its pause to report it.
    bool HasPendingSolve() const;
    // Targets (or door objects) of the open doors to ordinary scenes / to close-ups; 0
    // for the whole call when a door leads to a scene the level does not have.
    int GetExitScenes(CScene** out, int capacity) const { return Exits(out, nullptr, capacity, false); }
    int GetExitObjects(CSceneObject** out, int capacity) const { return Exits(nullptr, out, capacity, false); }
    int GetCloseupExitScenes(CScene** out, int capacity) const { return Exits(out, nullptr, capacity, true); }
    int GetCloseupExitObjects(CSceneObject** out, int capacity) const { return Exits(nullptr, out, capacity, true); }

    const std::vector<CActionBlock*>& GetActions() const { return m_Actions; }
    const std::vector<CSceneBlock*>& GetScenes() const { return m_Scenes; }
    const std::vector<CMinigameBlock*>& GetMinigames() const { return m_Minigames; }

private:
    int Exits(CScene** scenes, CSceneObject** objects, int capacity, bool closeups) const;
    CScene* FindLevelScene(const char* name) const;

    CSceneScripts* m_Owner;
    std::vector<CActionBlock*> m_Actions;
    std::vector<CSceneBlock*> m_Scenes;
    std::vector<CMinigameBlock*> m_Minigames;
    CSceneObject* m_Target = nullptr;
    ECursorKind m_Kind = CursorNone;
    CScene* m_TargetScene = nullptr;
};

} // namespace qe::scripts
