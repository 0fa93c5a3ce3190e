#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "game/minigames/SkipPanel.h"
#include "qe/world/Minigame.h"

#include <string>
#include <vector>

namespace kt::graphics {
class CImage;
class CRenderer;
}

namespace qe {
class CSceneObject;
class CBinaryReader;
class CBinaryWriter;
class CScene;
class CSceneView;
}

namespace game {

class IPlayServices;

// The game's side of every mini-game: what the host drives each frame while the
// mini-game's scene is on top, the skip panel, the close button back to a previous
// scene and the task text the HUD shows. Mouse points are in the mini-game's scene
// coordinates.
class CMinigame : public qe::CMinigameBase {
public:
    // The HUD's mini-game mode.
    static constexpr int kHudMode = 2;

    CMinigame();
    ~CMinigame() override;

    // Solved: tells the block once, however often it is called.
    void Complete() override;
    // Its scene holds what it binds by name and its parameters leave something to solve
    // or a skip; otherwise one error line says why and it never opens.
    bool AcceptsItsScene() override;

    // The mini-game's scene became the top view (shown by view) / stopped being it.
    virtual void Activate(qe::CSceneView* view) { m_View = view; }
    virtual void Deactivate() { m_View = nullptr; }
    virtual void Update() {}
    virtual void Render(kt::graphics::CRenderer& renderer) { (void)renderer; }
    virtual bool OnMouseDown(const kt::core::CPoint& point) { return (void)point, false; }
    virtual bool OnMouseMove(const kt::core::CPoint& point) { return (void)point, false; }
    virtual bool OnMouseUp(const kt::core::CPoint& point) { return (void)point, false; }
    // Right after Activate.
    virtual void OnActivated() {}
    // A skip solves the puzzle, so the pointer is done with it; a puzzle whose skip
    // leaves a step to the player answers true.
    virtual bool KeepsInputAfterSkip() const { return false; }
    // Solved by the player's own moves and only waiting on its pause (a fade, a clip, a
    // wait) to report it; a puzzle that reports its solve at once keeps false. A skipped
    // one may answer true as well.
    virtual bool IsSolvedByPlayer() const { return false; }
    // Whether the HUD goes into the mini-game mode when the scene is shown; a puzzle that
    // let the HUD go for its last step answers false from then on, or a scene shown again
    // would take the hint and the inventory away from that step.
    virtual bool HoldsHud() const { return true; }
    // The mini-game's own part of the host's save block; none by default.
    virtual void SaveState(qe::CBinaryWriter& writer) { (void)writer; }
    virtual bool LoadState(qe::CBinaryReader& reader) { return (void)reader, true; }
    // One field of that state as the save check tells it: "item shelf/medal", "found".
    struct SStateField {
        std::string Name;
        std::string Value;
    };
    // The state SaveState wrote, read back field by field for the save check; false when
    // the mini-game does not tell its state or the bytes are not its state.
    virtual bool DescribeState(qe::CBinaryReader& reader, std::vector<SStateField>& fields) const
    {
        return (void)reader, (void)fields, false;
    }

    // ---- for the mini-games' Init ----
    // The string-table text of the id becomes the HUD's caption while the game is shown.
    void SetTaskText(int stringId);
    // "skip_casual_time" / "skip_expert_time": true, and the skip time when the name
    // fits the current difficulty.
    bool ReadSkipParameter(const char* name, const char* value);
    // "prev_scene": true; the named scene of the level becomes the previous scene and
    // the close button is enabled.
    bool ReadPrevSceneParameter(const char* name, const char* value);
    // The non-empty pieces of text between any of the separator characters.
    static std::vector<std::string>& SplitParameter(std::vector<std::string>& out, const char* text,
                                                    const char* separators);
    void SetSkipEnabled(bool enabled) { m_SkipPanel.SetEnabled(enabled); }
    // A skip time whatever the parameters say.
    void SetSkipTime(int ms) { m_SkipPanel.SetSkipTime(ms); }
    void SetCloseButtonFrame(int frame) { m_CloseFrame = frame; }
    // Pops the HUD's mini-game mode when it is on top, and drops the caption.
    void ReleaseHud();
    // A declared sound with its declared settings; an empty name plays nothing.
    void PlaySound(const char* name) const;
    // The HUD's cursor item takes the object, shown by the picture (the object itself
    // without one), hiding it in its scene while held when hide is set; nothing without
    // a play screen.
    // The picture is turned by the angle (radians).
    void TakeOnCursor(qe::CSceneObject* object, bool hide, qe::CSceneObject* picture = nullptr,
                      float angle = 0.0f) const;
    // The cursor item lets go; an object hidden at pick-up shows again.
    void ReleaseCursor() const;
    // The object on the cursor, or null.
    qe::CSceneObject* GetCursorObject() const;
    // The item leaves the HUD's inventory (and the cursor, when held); false when the
    // inventory does not hold it.
    bool RemoveFromInventory(qe::CSceneObject* object) const;
    // The item back into the HUD's inventory, without its fly-in, unless the inventory
    // holds it; true when it was put back.
    bool ReturnToInventory(qe::CSceneObject* object) const;
    // The HUD's replica window says the string-table text / goes quiet.
    void SayText(int stringId) const;
    void HideReplica() const;
    // The HUD's inventory strip hidden and unlocked, whatever holds it open, unless it is
    // the panel of the task text (the HUD in the mini-game mode).
    void HideInventoryForced() const;
    // Whether the HUD takes a mouse move at a point of the mini-game's scene (its menu
    // button, its popups); false without a play screen.
    bool OfferMoveToHud(const kt::core::CPoint& scenePoint) const;
    // A point of the logical screen in the mini-game's scene: through the top close-up
    // when one is open, as the host hands the pointer over.
    kt::core::CPoint ScreenToScene(const kt::core::CPoint& screenPoint) const;
    // Where the pointer stands now, in the mini-game's scene.
    kt::core::CPoint PointerInScene() const;
    // A picture centred on a point of the mini-game's scene, white at the alpha (0-255),
    // drawn through the top view of the scene stack (a close-up's when one is open).
    void DrawPicture(kt::graphics::CRenderer& renderer, const kt::graphics::CImage* image,
                     const kt::core::CVector2& scenePoint, int alpha) const;

    // ---- for the host ----
    // Mode 2 with the caption, when a task text is set and the mini-game holds the HUD.
    void EngageHud();
    void LayoutSkipPanel();
    void LoadCloseButton();
    void DrawCloseButton(kt::graphics::CRenderer& renderer);
    void DrawSkipPanel(kt::graphics::CRenderer& renderer);
    bool HasSkipTime() const { return m_SkipPanel.HasSkipTime(); }
    // A skip panel in the top left corner: the mini-game's scene is a location, or the
    // top close-up when it is as large as the screen, whose bottom the HUD's strip covers.
    bool HasFullScreenSkipPanel() const;
    // A skipped mini-game's button stays unusable, whatever the mini-game enables.
    bool IsSkipReady() const { return m_SkipPanel.IsReady() && !m_Skipped; }
    bool HitSkipButton(const kt::core::CPoint& point) const { return m_SkipPanel.HitButton(point); }
    void SetSkipPressed() { m_SkipPanel.SetPressed(); }
    // The skip button's press: the HUD released, the button pressed, the puzzle solved
    // for the player; from here on the host hands the mini-game no input.
    void PressSkip();
    bool IsSkipped() const { return m_Skipped; }
    // Whether the host hands the mini-game the pointer: always until its skip is pressed,
    // after it only when its skip leaves the last step to the player.
    bool TakesInput() const { return !m_Skipped || KeepsInputAfterSkip(); }
    bool IsCloseEnabled() const { return m_PrevScene && m_CloseFrame != 0; }
    const kt::core::CRectF& GetCloseRect() const { return m_CloseRect; }
    void GoToPreviousScene();

    const CSkipPanel& GetSkipPanel() const { return m_SkipPanel; }
    qe::CScene* GetPreviousScene() const { return m_PrevScene; }
    int GetCloseButtonFrame() const { return m_CloseFrame; }
    // Null while no task text is set.
    const std::u16string* GetTaskText() const { return m_HasTaskText ? &m_TaskText : nullptr; }
    bool IsCompleted() const { return m_Completed; }
    // Reported solved; in the pause before, the hint takes no press (IsSolvePending).
    bool IsOver() const override { return m_Completed; }
    // Skipped, with nothing left to the player, and its pause not yet run out.
    bool IsSkipPending() const { return m_Skipped && !m_Completed && !KeepsInputAfterSkip(); }
    // Skipped or solved by the player, and its pause before it reports solved not yet run out.
    bool IsSolvePending() const override { return !m_Completed && (IsSkipPending() || IsSolvedByPlayer()); }
    // A pending solve's pause run out at once (the frames it waits for given at once), so
    // that the puzzle ends as the pause would have ended it; for a puzzle no longer shown.
    void FinishPending();
    // Its block was loaded solved, from a save taken in a solve's pause: ResumePending skips
    // it (a loaded puzzle starts again, or goes on solved, and its skip ends where the
    // solve does) and finishes the skip (the loaded pictures are left as they are until then).
    void MarkSolvedInSave() { m_SolvedInSave = true; }
    void ResumePending();
    qe::CSceneView* GetView() const { return m_View; }

    // The play screen the mini-game's level runs in; null without one (a level made
    // without a play screen, as in tools).
    IPlayServices* GetPlay() const;
    // The registered name of the mini-game (for log lines).
    const char* GetMinigameName() const;
    // The mini-game with its block, its scene and the file the scripts were read from:
    // "mini-game 'keys' (block 'well' of scene 'garden' in properties/quest_script.bindump)".
    std::string DescribePlace() const;

private:
    bool SceneCoversScreen() const;
    CSkipPanel m_SkipPanel;
    kt::graphics::CImage* m_CloseImage = nullptr;
    int m_CloseFrame = 1;
    kt::core::CRectF m_CloseRect;
    bool m_CloseEnabled = false;
    qe::CScene* m_PrevScene = nullptr;
    kt::core::CNameString88 m_PrevSceneName;
    std::u16string m_TaskText;
    bool m_HasTaskText = false;
    qe::CSceneView* m_View = nullptr;
    bool m_Completed = false;
    bool m_Skipped = false;
    bool m_SolvedInSave = false;
};

} // namespace game
