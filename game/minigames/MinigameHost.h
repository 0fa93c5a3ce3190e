#pragma once
#include "core/math/Vector2.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}

namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CSceneView;
}

namespace game {

// Owner of the level's mini-games. For now it holds none: it takes no input, and its
// part of the save file is a count of 0, within the fixed room the file reserves for it.
class CMinigameHost {
public:
    // The room the save file reserves for the host's block, whatever it holds.
    static constexpr uint32_t kStateSize = 15844;

    // Deletes every mini-game (level start and before a save is read).
    void Clear() {}
    // Deletes the mini-games whose blocks are done.
    void DeleteFinished() {}
    void Update() {}
    void Render(kt::graphics::CRenderer&) {}
    bool OnMouseDown(const kt::core::CPoint&) { return false; }
    bool OnMouseUp(const kt::core::CPoint&) { return false; }
    bool OnMouseMove(const kt::core::CPoint&) { return false; }
    // The top view of the scene stack changed to view.
    void OnSceneChanged(qe::CSceneView&) {}
    // A close-up is open and a mini-game of its scene is active.
    bool IsActiveOnTopScene() const { return false; }
    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False unless the block names exactly the mini-games created.
    bool LoadState(qe::CBinaryReader& reader);
};

} // namespace game
