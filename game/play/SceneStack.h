#pragma once
#include "core/math/Vector2.h"
#include "game/play/MinisceneView.h"
#include "qe/world/CursorKind.h"
#include "qe/world/SceneView.h"

#include <map>
#include <string>
#include <vector>

namespace kt::graphics {
class CRenderer;
}

namespace kt::sound {
class ISoundPort;
}

namespace qe {
class CAreaObject;
class CClipObject;
class CLevel;
class CScene;
}

namespace game {

class IPlayServices;

// The location in the main view and up to five close-ups over it. Clicks and pointer
// moves go to the top one; every change of the top view is reported to the play screen.
// It also keeps what belongs to the scenes on screen rather than to one scene: the
// music list, sounds bound to scenes, clips drawn over everything and areas switched
// off for clicks.
class CSceneStack {
public:
    static constexpr int kMaxCloseups = 5;
    CSceneStack();
    CSceneStack(const CSceneStack&) = delete;
    CSceneStack& operator=(const CSceneStack&) = delete;

    // play receives the change reports and answers for the HUD and the mini-games.
    void SetLevel(qe::CLevel* level, IPlayServices* play);
    qe::CLevel* GetLevel() const { return m_Level; }

    // A close-up scene goes on top (a sixth is ignored, unreported); any other scene
    // becomes the location and closes every close-up.
    void ShowScene(qe::CScene* scene);
    // Shows the named scene of the level (close-up or location); a name the level
    // lacks is reported and changes nothing.
    bool OpenMiniscene(const char* sceneName);
    // Closes the first close-up showing the named scene; the views above it move down.
    bool CloseMiniscene(const char* sceneName);

    qe::CSceneView& GetTopView();
    qe::CSceneView& GetMainView() { return m_MainView; }
    bool HasMiniscene() const { return m_OpenCount > 0; }
    int GetMinisceneCount() const { return m_OpenCount; }
    // The top close-up: only meaningful while one is open.
    CMinisceneView& GetTopMiniscene() { return m_Closeups[m_OpenCount > 0 ? m_OpenCount - 1 : 0]; }
    CMinisceneView& GetMiniscene(int index) { return m_Closeups[index]; }
    qe::CScene* GetTopScene() { return GetTopView().GetScene(); }

    void Update();
    // The main view, then the close-ups from the top-most framed one up (frameless
    // ones show what lies under them): each framed one over a dimmed backdrop.
    void Render(kt::graphics::CRenderer& renderer);
    // The first close-up drawn; -1 without one.
    int GetFirstDrawnMiniscene() const;
    void RenderClipsOnTop(kt::graphics::CRenderer& renderer);
    // The main view takes the logical screen; close-ups are laid out again at 1:1.
    void FitToScreen();

    // Points are logical screen points.
    bool OnClick(const kt::core::CPoint& point, const char* heldItem);
    bool OnHover(const kt::core::CPoint& point, const char* heldItem);
    // The point lies on the close button the top close-up draws on its frame.
    bool IsOnCloseButton(const kt::core::CPoint& point);
    // A click on that button closes the top close-up, as a scene click would; false
    // anywhere else, while the scripts are busy or a tutorial text is shown.
    bool CloseByButton(const kt::core::CPoint& point);
    // Shows the "<area>_light" image of the area under the point (unless the held item
    // is what the area expects) and hides the others.
    void UpdateHighlight(const kt::core::CPoint& point);
    // What the top scene's last cursor query found under the pointer.
    qe::ECursorKind GetCursorKind() const;

    void AddClipOnTop(qe::CClipObject* clip);
    void RemoveClipOnTop(qe::CClipObject* clip);
    const std::vector<qe::CClipObject*>& GetClipsOnTop() const { return m_ClipsOnTop; }

    // An unavailable area swallows clicks on it.
    void SetAreaAvailable(qe::CAreaObject* area, bool available);
    bool IsAreaBlocked(const qe::CAreaObject* area) const;
    // An area of a scene on screen under the point, converted through the view that
    // shows it; false for an area of a scene not on screen.
    bool HitsArea(qe::CAreaObject& area, const kt::core::CPoint& point);

    // The sound port, or null after telling the player there is no sound ("Audio is not
    // available!"): for what the player asked to hear, where silence needs a reason. The
    // message goes to the log each time; the first time it is also shown in the hero's box
    // at the top of the screen, as message boxes stay off in play, after the hero's line
    // when one is shown.
    kt::sound::ISoundPort* AvailableAudio();

    void AddMusic(int handle, const char* soundId);
    bool HasMusic(const char* soundId) const;
    void StopAllMusic(float fadeMs);

    // A sound bound to a scene plays only while that scene is on top.
    void PlaySceneSound(const char* soundId, const char* sceneName);
    void StopSceneSound(const char* soundId);
    // Every scene-bound sound stops at once and is forgotten.
    void StopSceneSounds();
    // The top view changed: sounds of the new top scene start again, the others pause.
    void FollowTopScene();
    bool HasSceneSound(const char* soundId) const { return m_SceneSounds.count(soundId) != 0; }
    int GetSceneSoundHandle(const char* soundId) const;

    bool IsMinisceneOpened() const { return m_MinisceneOpened; }
    bool IsMinisceneJustOpened() const { return m_MinisceneJustOpened; }
    void ClearMinisceneJustOpened() { m_MinisceneJustOpened = false; }

private:
    struct SMusic {
        int Handle;
        std::string SoundId;
    };
    struct SSceneSound {
        int Handle;
        std::string SceneName;
    };

    qe::CScene* FindScene(const char* sceneName) const;
    void CloseAt(int index);
    bool CloseTopAt(const kt::core::CPoint& point);
    void ReportChange();
    // The view showing the scene, top first; null when it is not on screen.
    qe::CSceneView* FindViewShowing(const qe::CScene* scene);
    bool IsBlockedAt(const kt::core::CPoint& point);
    void ShowClickHighlight(const kt::core::CPoint& scenePoint);

    qe::CLevel* m_Level = nullptr;
    IPlayServices* m_Play = nullptr;
    qe::CSceneView m_MainView;
    CMinisceneView m_Closeups[kMaxCloseups];
    int m_OpenCount = 0;
    std::vector<SMusic> m_Music;
    bool m_ToldNoAudio = false;
    std::map<std::string, SSceneSound> m_SceneSounds;
    std::vector<qe::CClipObject*> m_ClipsOnTop;
    std::vector<qe::CAreaObject*> m_BlockedAreas;
    bool m_MinisceneOpened = false;
    bool m_MinisceneJustOpened = false;
};

} // namespace game
