#pragma once
#include <cstdint>

namespace qe {
class CSceneView;
}

namespace game {

class CMinigameHost;

// Chooses the play cursor from what lies under the pointer in the top scene: the
// pointer, a hand, a gear, a magnifier (with a puzzle mark when a mini-game waits in
// the close-up), a direction arrow over a door, the hourglass while scripts run. The
// game's cursor shapes are added to the cursor manager once per process; a controller
// only selects ids.
class CCursorController {
public:
    // Ids of the game's own cursor shapes.
    enum : int32_t {
        CursorItemNeeded = 0,
        CursorItemFits = 1,
        CursorCloseup = 2,
        CursorPuzzle = 3,
        CursorVideo = 4,
        CursorMoveFirst = 5, // "l"; the eight directions and "hog" follow in order
        CursorHiddenObject = 13,
    };

    CCursorController();

    void SetMinigameHost(CMinigameHost& host) { m_Host = &host; }
    void OnSceneChanged(qe::CSceneView& view) { UpdateCursor(view); }
    // After a pointer move: from the top scene's last cursor query.
    void UpdateCursor(qe::CSceneView& view);
    void ShowBusy();
    // The plain pointer, for the windows that follow play.
    void ShowPointer();

    // The cursor of a door to another scene, from the suffix of its object's name; -1
    // when the suffix names no direction.
    static int32_t DirectionCursor(const char* doorName);
    // True once the game's shapes were added to the cursor manager.
    static bool AreGameCursorsAdded();

private:
    void ShowDoorDirection(const char* doorName);

    CMinigameHost* m_Host = nullptr;
    bool m_DirectionErrorReported = false;
};

} // namespace game
