#pragma once
#include "game/Hud.h"
#include "game/MinigameHost.h"
#include "gui/BaseWindow.h"
#include "qe/BinaryWriter.h"
#include "qe/Level.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {
class CScene;
}

namespace game {

// The in-game root window. For now it holds the level, its location, the HUD's and the
// mini-game host's save blocks, and the save buffer: it starts a level, takes snapshots
// of the game's state and writes, reads and falls back on the save file.
class CGameWindow : public kt::gui::CBaseWindow, public qe::CSavableState {
public:
    // What reading a save answers.
    enum : int { SaveMissing = 0, SaveUnusable = 1, SaveLoaded = 2 };
    // Milliseconds the save countdown is set to after a write.
    static constexpr int kSaveCountdown = 15000;

    CGameWindow();
    ~CGameWindow() override;

    // The window constructed last, while it lives.
    static CGameWindow* Instance();

    // Makes the named level current on the named scene (its start scene for null) and
    // writes the save. False when the quest lacks either.
    bool InitLevel(const char* levelName, const char* sceneName);
    void CompleteLevel() { m_LevelComplete = true; }
    bool IsLevelComplete() const { return m_LevelComplete; }
    // The location: the scene of the main view (close-ups are not locations).
    void ShowScene(qe::CScene* scene);

    // Refreshes the save buffer with the current state; false (the buffer keeps the
    // previous snapshot) while the scripts are busy, the level is completing, or the
    // state outgrows the buffer.
    bool Snapshot() override;
    // A fresh snapshot to the current profile's save file; the file it replaces becomes
    // the ".bp" copy. A snapshot of an earlier level is never written.
    void WriteSaveFile();
    // Loads the save file at path: SaveMissing, SaveUnusable (logged with the reason) or
    // SaveLoaded, after which its level is current.
    int ReadSaveFile(const std::string& path);
    // The current profile's save, else its ".bp" copy (which then replaces the save).
    int ContinueGame();
    // 208 bytes and the three blocks' declared sizes; 0 without a level.
    uint32_t GetSaveSize() const;

    qe::CLevel* GetLevel() const { return m_Level.get(); }
    qe::CScene* GetLocation() const { return m_Location; }
    CHud& GetHud() { return m_Hud; }
    CMinigameHost& GetMinigameHost() { return m_Host; }
    bool IsGameStarted() const { return m_GameStarted; }
    bool IsSnapshotTaken() const { return m_SnapshotTaken; }
    int GetSaveCountdown() const { return m_SaveCountdown; }
    // The last snapshot: GetSaveSize bytes (null before the first level).
    const uint8_t* GetSaveData() const { return m_Buffers[m_Current].GetData(); }

private:
    void AllocateSaveBuffer();
    bool GetSavePath(std::string& path) const;
    // The checks of a mapped save, in the file's order; the level made from it on success.
    int ReadMappedSave(const uint8_t* bytes, size_t size, const std::string& path, std::unique_ptr<qe::CLevel>& level,
                       qe::CScene*& scene);

    // Replaced levels stay until the window goes: what played in them may still point
    // into them.
    void RetireLevel();

    std::unique_ptr<qe::CLevel> m_Level;
    std::vector<std::unique_ptr<qe::CLevel>> m_RetiredLevels;
    qe::CScene* m_Location = nullptr;
    CHud m_Hud;
    CMinigameHost m_Host;
    // The buffer holding the last snapshot and a spare that the next one is written
    // into, so a snapshot that fails halfway leaves the last one whole.
    qe::CBinaryWriter m_Buffers[2];
    int m_Current = 0;
    bool m_SnapshotTaken = false;
    int m_SaveCountdown = kSaveCountdown;
    bool m_GameStarted = false;
    bool m_LevelComplete = false;
    bool m_SavingDisabled = false;
};

} // namespace game
