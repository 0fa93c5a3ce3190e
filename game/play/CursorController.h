#pragma once

namespace qe {
class CSceneView;
}

namespace game {

class CMinigameHost;

// Picks the game cursor from what lies under the pointer. For now it shows the
// busy cursor while the scripts run and leaves the rest to the GUI's cursor.
class CCursorController {
public:
    void SetMinigameHost(CMinigameHost& host) { m_Host = &host; }
    void OnSceneChanged(qe::CSceneView& view) { m_View = &view; }
    void UpdateCursor(qe::CSceneView& view) { m_View = &view; }
    void ShowBusy();

private:
    CMinigameHost* m_Host = nullptr;
    qe::CSceneView* m_View = nullptr;
};

} // namespace game
