#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kt::graphics {
class CRenderer;
}

namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CMinigameBase;
class CScene;
class CSceneView;
}

namespace game {

class CMinigame;

// Owns every mini-game the level's scripts open, keeps those of the top view's scene
// active (five at most), hands them the frame, the drawing and the pointer, runs their
// skip and close buttons, deletes them once their blocks are done, and writes and reads
// their state in the save file.
class CMinigameHost {
public:
    // The room the save file reserves for the host's block, whatever it holds.
    static constexpr uint32_t kStateSize = 15844;
    static constexpr size_t kMaxActive = 5;

    // Becomes the receiver of the mini-game factory's new mini-games.
    CMinigameHost();
    // Deactivates and deletes every mini-game; stops receiving.
    ~CMinigameHost();
    CMinigameHost(const CMinigameHost&) = delete;
    CMinigameHost& operator=(const CMinigameHost&) = delete;

    // Deactivates and deletes every mini-game (level start and before a save is read).
    void Clear();
    // Receives the factory's new mini-games again (after another host took them).
    void ReceiveNewMinigames();
    void OnMinigameCreated(qe::CMinigameBase* minigame);

    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    // point in logical screen coordinates; true when a mini-game or its buttons took it.
    bool OnMouseDown(const kt::core::CPoint& point);
    bool OnMouseMove(const kt::core::CPoint& point);
    bool OnMouseUp(const kt::core::CPoint& point);
    // The top view changed: the mini-games of its scene become the active ones; one
    // left in its skip's pause ends its skip first.
    void OnSceneChanged(qe::CSceneView& view);
    // Deactivates and deletes the mini-games whose blocks are done.
    void DeleteFinished();

    bool IsActiveScene(const qe::CScene* scene) const;
    // A close-up is open and an active mini-game belongs to its scene.
    bool IsActiveOnTopScene() const;
    // An active mini-game has its skip panel in the top left corner, where the menu
    // button would slide in.
    bool HasSkippableMinigameShown() const;
    // The frame of that mini-game's skip panel, or none.
    std::optional<kt::core::CRect> GetShownSkipPanelFrame() const;

    uint32_t GetStateSize() const { return kStateSize; }
    // The count, then each mini-game's block guid and state; a block that would pass
    // its reserved room fails the writer, so the snapshot is refused.
    void SaveState(qe::CBinaryWriter& writer) const;
    // Each mini-game the block names takes its state; one it does not name stays not yet
    // started. False when it names a mini-game not created, or one twice, or one refuses
    // its state. One whose block was saved in its skip's pause ends that skip as its
    // block is done.
    bool LoadState(qe::CBinaryReader& reader);

    size_t GetCreatedCount() const { return m_Created.size(); }
    size_t GetActiveCount() const { return m_Active.size(); }
    CMinigame* GetCreated(size_t index) const { return m_Created[index].get(); }
    CMinigame* GetActive(size_t index) const { return m_Active[index]; }

private:
    static void OnCreated(const char* name, qe::CMinigameBase* minigame, void* host);
    void Activate(CMinigame* minigame, qe::CSceneView* view);
    // Leaves the active list first when it is on it, so nothing it published outlives it.
    void Retire(CMinigame* minigame);
    bool IsActive(const CMinigame* minigame) const;

    std::vector<std::unique_ptr<CMinigame>> m_Created;
    std::vector<CMinigame*> m_Active;
    // Whatever the factory made that is not one of the game's mini-games: owned, not run.
    std::vector<std::unique_ptr<qe::CMinigameBase>> m_Foreign;
    // Bumped by every change of the active list from outside a walk over it.
    uint32_t m_Generation = 0;
};

} // namespace game
