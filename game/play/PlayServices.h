#pragma once
// What the play screen offers the parts that live on it: the HUD and its members, the
// script commands, the mini-game host and the mini-games. They reach the game window
// only through this interface (never its header), so they build and test against a fake.
// Operations are only ever added here, never renamed.

#include "core/math/Rect.h"

#include <functional>
#include <optional>

namespace qe {
class CLevel;
class CScene;
class CSceneView;
}

namespace game {

class CCursorItem;
class CHud;
class CInventory;
class CMinigameHost;
class CSceneStack;

// The difficulty a profile plays at (what the profile stores).
enum : int { DifficultyNotChosen = 0, DifficultyNormal = 1, DifficultyHard = 2 };

class IPlayServices {
public:
    // The services the owner context of the level's scripts stands for: commands and
    // mini-games get that context from the engine, opaque, and turn it back here.
    // Null for a context that is not a play screen's (a level made without one).
    static IPlayServices* FromOwnerContext(void* ownerContext)
    {
        return static_cast<IPlayServices*>(ownerContext);
    }
    // The context a play screen hands the engine for its levels.
    void* AsOwnerContext() { return this; }

    // Scenes: the main view and the close-ups over it.
    virtual CSceneStack& GetSceneStack() = 0;
    // The level being played; null before the first level starts.
    virtual qe::CLevel* GetLevel() const = 0;
    // The scene of the top view (the top close-up, else the location); null without a level.
    virtual qe::CScene* GetTopScene() const = 0;
    // A faded switch to the named location (300 ms wait, fade-out, switch and save,
    // fade-in). False, with a message, when the level lacks the scene.
    virtual bool GoToScene(const char* sceneName) = 0;
    virtual bool IsTransitionRunning() const = 0;
    // Called by the scene stack after each change of its top view: the scene sounds,
    // cursor, mini-games and HUD follow the new top scene, and a save follows soon.
    virtual void OnSceneStackChanged() = 0;
    virtual bool IsScriptBusy() const = 0;
    // The level is done: the next frame starts the next level (or ends the game).
    virtual void CompleteLevel() = 0;
    virtual bool IsLevelComplete() const = 0;
    // A fresh snapshot of the game's state for the next save (false while the scripts
    // are busy or the level is completing; the previous snapshot stays).
    virtual bool TakeSnapshot() = 0;
    // Saves (unless the level is completing), stops every sound and makes the main menu
    // the next root window.
    virtual void ReturnToMainMenu() = 0;

    // The HUD and the parts of it that others act on.
    virtual CHud& GetHud() = 0;
    virtual CInventory& GetInventory() = 0;
    // The item held on the pointer.
    virtual CCursorItem& GetCursorItem() = 0;
    virtual CMinigameHost& GetMinigameHost() = 0;
    // An active mini-game outside a close-up can be skipped (the menu button keeps still).
    virtual bool HasSkippableMinigameShown() const = 0;
    // The frame of that mini-game's skip panel on the screen, or none.
    virtual std::optional<kt::core::CRect> GetShownSkipPanelFrame() const = 0;
    // What the scene stack, below the HUD and the mini-games, asks of them: a shown
    // tutorial holds the close-ups open; an active mini-game of the top close-up keeps it
    // open against clicks outside its frame; after a click offered to the scene the hero
    // may remark on it. Nothing of that on a screen without them.
    virtual bool IsTutorialShown() const { return false; }
    virtual bool IsMinigameActiveOnTopScene() const { return false; }
    virtual void RemarkOnSceneClick() {}
    // A notice of the game's own in the hero's box at the top of the screen (a text, not
    // a string-table id), shown when no line of the hero is.
    virtual void ShowNotice(const char16_t* text) { (void)text; }

    // Cutscenes: while the mode is on, the cutscene holds the screen.
    virtual void SetCutsceneMode(bool on) = 0;
    virtual bool IsCutsceneMode() const = 0;
    virtual void PlayCutscene(const char* cutsceneId) = 0;
    virtual bool IsCutscenePlaying() const = 0;

    // The current profile's choices (defaults without a profile: no difficulty chosen,
    // tutorials off).
    virtual int GetDifficulty() const = 0;
    virtual bool AreTutorialsEnabled() const = 0;
    virtual void SetTutorialsEnabled(bool on) = 0;
    // A yes/no question (a text of the string table) shown modally over the top window;
    // answer gets the choice. False, and answer never called, when none can be shown.
    virtual bool AskYesNo(int textId, std::function<void(bool yes)> answer) = 0;

    // Sound: a one-shot effect at its declared volume in the default group (false when
    // it cannot play); the random background sounds stopped (no new one starts) and let
    // play again.
    virtual bool PlaySound(const char* soundId) = 0;
    // Every playing instance of the sound cut at once; nothing on a screen without sound.
    virtual void StopSound(const char* soundId) { (void)soundId; }
    virtual void StopRandomBackgroundSounds(float fadeMs) = 0;
    virtual void ResumeRandomBackgroundSounds() = 0;

protected:
    ~IPlayServices() = default;
};

} // namespace game
