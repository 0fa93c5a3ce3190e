#pragma once
#include "game/hud/Hud.h"
#include "game/minigames/MinigameHost.h"
#include "game/play/BackgroundSounds.h"
#include "game/play/CutscenePlayer.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "game/session/CursorController.h"
#include "gui/desktop/BaseWindow.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Level.h"
#include "qe/world/SceneView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {
class CScene;
}

namespace game {

// The root window while the game is played. It owns the level and everything that
// plays it, starts or continues a game, moves from level to level, runs its parts
// once a frame in a fixed order, fades scene switches, decides when the game is saved
// and hands pointer input to its parts in a fixed order.
class CGameWindow : public kt::gui::CBaseWindow, public qe::CSavableState, public IPlayServices {
public:
    // What reading a save answers. SaveOfOtherQuest: a whole save of a level the quest
    // played lacks (an episode's pack whose quest holds only its own levels): no damage,
    // so it stays as it is, and it plays again once the game plays a quest that holds it.
    enum : int { SaveMissing = 0, SaveUnusable = 1, SaveLoaded = 2, SaveOfOtherQuest = 3 };
    // Milliseconds the save countdown is set to after a write.
    static constexpr int kSaveCountdown = 15000;
    // The wait before a scene switch fades out, and each fade.
    static constexpr int kPreFadeDelay = 300;
    static constexpr int kFadeTime = 300;
    // Debug keys.
    static constexpr int kKeyF1 = 10015;
    static constexpr int kKeySpace = 10010;

    CGameWindow();
    // A window that leaves Instance as it is: a game the save check loads beside the one
    // being played.
    struct SBeside {};
    explicit CGameWindow(SBeside);
    ~CGameWindow() override;

    // The window constructed last, while it lives.
    static CGameWindow* Instance();
    // A new game window that has started the game (see StartGame), for the desktop's root.
    static boost::intrusive_ptr<CGameWindow> Launch(bool newGame);

    // Right after construction: a new game now, or the current profile's save (a new
    // game on the next update when there is none; the corrupt-profile dialog when it and
    // its copy are unusable; back to the main menu, the save untouched, when it is of a
    // level the quest lacks).
    void StartGame(bool newGame);
    void StartNewGame();
    // Makes the named level current on the named scene (its start scene for null) and
    // writes the save. False when the quest lacks either; no level is left half made.
    bool InitLevel(const char* levelName, const char* sceneName);
    void CompleteLevel() override;
    // Also while the level waits for its last line to be read.
    bool IsLevelComplete() const override { return m_LevelComplete || m_LevelEndsAfterLine; }
    // After the last level: the profile's save and its copy go, then the main menu.
    void FinishGame();
    void ReturnToMainMenu() override;
    bool GoToScene(const char* sceneName) override;
    void GoToSceneObject(qe::CScene* scene);
    void OnSceneStackChanged() override;
    // An editor's entry: saving stays off.
    bool StartFromEditor(const char* levelName, const char* sceneName);

    // Refreshes the save buffer with the current state; false (the buffer keeps the
    // previous snapshot) while the scripts are busy, the level is completing, or the
    // state outgrows the buffer.
    bool Snapshot() override;
    // The snapshot into writer, allocated to GetSaveSize; the refusals of Snapshot.
    bool WriteSnapshot(qe::CBinaryWriter& writer);
    // The level, HUD and host blocks as a save holds them; the level block's length.
    uint32_t WriteStateBlocks(qe::CBinaryWriter& writer);
    // The checks of ReadSaveFile on a snapshot in memory, named name in log lines; the
    // level is kept but not shown, and nothing plays (the save check's fresh game).
    int LoadForCheck(const uint8_t* bytes, size_t size, const std::string& name);
    // A fresh snapshot to the current profile's save file; the file it replaces becomes
    // the ".bp" copy. A snapshot of an earlier level is never written.
    void WriteSaveFile();
    // Loads the save file at path: SaveMissing, SaveUnusable (logged with the reason),
    // SaveOfOtherQuest (logged) or SaveLoaded, after which its level is current.
    int ReadSaveFile(const std::string& path);
    // The current profile's save, else its ".bp" copy (which then replaces the save). A
    // save or copy of a level the quest lacks is told to the player, naming the level and
    // the quest's file, and nothing is read in its place nor moved: SaveOfOtherQuest.
    int ContinueGame();
    // 208 bytes and the three blocks' declared sizes; 0 without a level.
    uint32_t GetSaveSize() const;

    // kt::gui::CBaseWindow
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    bool OnMouseMove(const kt::core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const kt::core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const kt::core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(const kt::core::CPoint& point, int modifiers, bool pass) override;
    void Render(kt::graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    void OnShow() override;
    void OnEvent(const char* name, kt::gui::CWidget* sender) override;

    // IPlayServices
    CSceneStack& GetSceneStack() override { return m_SceneStack; }
    qe::CLevel* GetLevel() const override { return m_Level.get(); }
    qe::CScene* GetTopScene() const override;
    bool IsTransitionRunning() const override;
    bool IsScriptBusy() const override;
    bool TakeSnapshot() override { return Snapshot(); }
    CHud& GetHud() override { return m_Hud; }
    CInventory& GetInventory() override { return m_Hud.GetInventory(); }
    CCursorItem& GetCursorItem() override { return m_Hud.GetCursorItem(); }
    CMinigameHost& GetMinigameHost() override { return m_Host; }
    bool HasSkippableMinigameShown() const override { return m_Host.HasSkippableMinigameShown(); }
    std::optional<kt::core::CRect> GetShownSkipPanelFrame() const override { return m_Host.GetShownSkipPanelFrame(); }
    bool IsTutorialShown() const override;
    bool IsMinigameActiveOnTopScene() const override;
    void RemarkOnSceneClick() override;
    void ShowNotice(const char16_t* text) override;
    void SetCutsceneMode(bool on) override { m_CutsceneMode = on; }
    bool IsCutsceneMode() const override { return m_CutsceneMode; }
    void PlayCutscene(const char* cutsceneId) override;
    bool IsCutscenePlaying() const override { return m_Cutscenes.IsPlaying(); }
    int GetDifficulty() const override;
    bool AreTutorialsEnabled() const override;
    void SetTutorialsEnabled(bool on) override;
    bool AskYesNo(int textId, std::function<void(bool yes)> answer) override;
    bool PlaySound(const char* soundId) override;
    void StopSound(const char* soundId) override;
    void StopRandomBackgroundSounds(float fadeMs) override { m_RandomSounds.Stop(fadeMs); }
    void ResumeRandomBackgroundSounds() override { m_RandomSounds.Resume(); }

    CCutscenePlayer& GetCutscenePlayer() { return m_Cutscenes; }
    CBackgroundSounds& GetBackgroundSounds() { return m_BackgroundSounds; }
    CRandomBackgroundSounds& GetRandomBackgroundSounds() { return m_RandomSounds; }
    // The location: the scene of the main view (close-ups are not locations).
    qe::CScene* GetLocation() const;
    bool IsGameStarted() const { return m_GameStarted; }
    bool IsSnapshotTaken() const { return m_SnapshotTaken; }
    int GetSaveCountdown() const { return m_SaveCountdown; }
    int GetFadeAlpha() const { return m_FadeAlpha; }
    bool AreBlockMarkersShown() const { return m_BlockMarkers; }
    // The last snapshot: GetSaveSize bytes (null before the first level).
    const uint8_t* GetSaveData() const { return m_Buffers[m_Current].GetData(); }

private:
    void AllocateSaveBuffer();
    bool GetSavePath(std::string& path) const;
    // Tells the player that the save at path is of the level m_LevelNotInQuest, which the
    // quest played lacks, and that it is kept.
    void TellSaveOfOtherQuest(const std::string& path) const;
    // The checks of a mapped save, in the file's order; the level made from it on
    // success, its scripts not yet started.
    int ReadMappedSave(const uint8_t* bytes, size_t size, const std::string& path, std::unique_ptr<qe::CLevel>& level,
                       qe::CScene*& scene);
    // Makes the level current on the scene: the scene stack, the save buffer, the scene.
    void BeginLevel(std::unique_ptr<qe::CLevel> level, qe::CScene* scene);
    // The unusable save and its copy are kept aside as "<uid>.save.corrupt", and a new
    // game starts.
    void SetCorruptSaveAside();
    // The save at path and its copy moved aside as "<path><suffix>" and its ".bp", or the
    // first numbered pair of names both free; the names they took, for the player ("'a'
    // and 'b'"), empty when nothing moved.
    static std::string KeepSaveAside(const std::string& path, const char* suffix);
    void FollowScenesWithAmbience();
    // No scene switch waits, fades or is pending any more.
    void CancelSceneSwitch();

    // The steps of the frame that need a level; false when the frame stops here.
    bool AdvanceCompletedLevel();
    void FollowLevelsLastLine();
    void UpdateSaving();
    void UpdateTransition();

    // The parts as the pointer routing sees them.
    class CRoutes;
    // The hover test again at the pointer's last position.
    void RefreshHover();
    const char* HeldItemName();
    // The tutorial's focus area of the top scene lies under the point.
    bool FocusAreaTakes(const char* areaName, const kt::core::CPoint& point);
    // Where the scene is asked what lies under the pointer: off every object where a
    // tutorial lets no click through, so that the cursor offers nothing there.
    kt::core::CPoint HoverPoint(const kt::core::CPoint& point);

    // Replaced levels stay until the window goes: what played in them may still point
    // into them.
    void RetireLevel();

    std::unique_ptr<qe::CLevel> m_Level;
    std::vector<std::unique_ptr<qe::CLevel>> m_RetiredLevels;
    CSceneStack m_SceneStack;
    CMinigameHost m_Host;
    CCursorController m_Cursors;
    CHud m_Hud;
    int m_PreFadeDelay = 0;
    int m_FadeOutStart = -1;
    int m_FadeInStart = -1;
    int m_FadeAlpha = 0;
    // The buffer holding the last snapshot and a spare that the next one is written
    // into, so a snapshot that fails halfway leaves the last one whole.
    qe::CBinaryWriter m_Buffers[2];
    int m_Current = 0;
    bool m_SnapshotTaken = false;
    // A save that cannot be written is told once a window, then only logged.
    bool m_ToldSavingFails = false;
    // The level named by the last save read as SaveOfOtherQuest.
    std::string m_LevelNotInQuest;
    int m_SaveCountdown = kSaveCountdown;
    bool m_LevelComplete = false;
    // The level is complete once the line the hero said as it ended is hidden.
    bool m_LevelEndsAfterLine = false;
    unsigned m_LinesSaidBeforeUpdate = 0;
    bool m_SavingDisabled = false;
    bool m_ScriptsWereBusy = false;
    bool m_BlockMarkers = false;
    qe::CSceneView m_LocationView;
    std::string m_PendingScene;
    CCutscenePlayer m_Cutscenes;
    CBackgroundSounds m_BackgroundSounds;
    CRandomBackgroundSounds m_RandomSounds;
    bool m_GameStarted = false;
    bool m_NewGamePending = false;
    // While a new game builds its first level: a save found then is kept aside.
    bool m_KeepEarlierSave = false;
    bool m_CutsceneMode = false;
};

} // namespace game
