/*
 * Runs the location view and the close-ups stacked over it, and routes drawing, clicks and
 * hovering to them. The first m_OpenCount entries of m_Closeups hold scenes, the last being the
 * top one, which takes the input before the location does. When a scene is shown or the top one
 * closed, ReportChange tells the play services, if there are any. Clicks and hovers are refused
 * while there is no level or its scripts are busy. The stack also keeps the handles of music and
 * of sounds bound to scenes, and FollowTopScene brings the latter in line with the top scene.
 */
#include "game/play/SceneStack.h"

#include "core/diag/MessageBox.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "game/play/PlayServices.h"
#include "graphics/Renderer.h"
#include "gui/desktop/ScreenRenderer.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace game {

using kt::core::CPoint;
using kt::core::CVector2;

namespace {

// Black at a quarter over what lies under a framed close-up.
constexpr uint32_t kDimming = 0x40000000u;
// Highlights are found by name: an area "door" goes with the image "door_light" and the clip
// "door_light_c" of the same scene.
const char* const kLightSuffix = "_light";
const char* const kLightClipSuffix = "_light_c";

bool IsCloseup(const qe::CScene* scene)
{
    return scene && scene->HasFlags(qe::SceneFlagCloseup);
}

bool IsFramed(const qe::CScene* scene)
{
    return !scene->HasFlags(qe::SceneFlagNoBackdrop);
}

CPoint ToScene(const qe::CSceneView& view, const CPoint& point)
{
    return CPoint(view.ViewToScene(CVector2(static_cast<float>(point.X), static_cast<float>(point.Y))));
}

} // namespace

// Sized for the logical screen from the start: a level may begin before the window is
// shown.
CSceneStack::CSceneStack()
{
    m_MainView.SetScaleMode(qe::CSceneView::ModeStretch);
    FitToScreen();
}

// What was bound to the scenes of the level before goes with them: its sounds stop
// (a sound id left in the map would never play again in the new level).
void CSceneStack::SetLevel(qe::CLevel* level, IPlayServices* play)
{
    m_Level = level;
    m_Play = play;
    // Both lists hold bare pointers to objects of the old level's scenes, so they must not outlive
    // the switch. m_Music is not touched here; StopAllMusic is what ends it.
    m_BlockedAreas.clear();
    m_ClipsOnTop.clear();
    StopSceneSounds();
}

void CSceneStack::StopSceneSounds()
{
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    for (const auto& entry : m_SceneSounds)
        audio.Stop(entry.second.Handle, 0.0f);
    m_SceneSounds.clear();
}

qe::CScene* CSceneStack::FindScene(const char* sceneName) const
{
    // A missing level or a null name counts as not found and gives the same message.
    qe::CScene* scene = m_Level && sceneName ? m_Level->FindScene(sceneName) : nullptr;
    if (!scene)
        kt::core::ShowMessageBoxFormat("Error", "Scene not found: '%s'.", sceneName ? sceneName : "");
    return scene;
}

void CSceneStack::ShowScene(qe::CScene* scene)
{
    if (!scene)
        return;
    if (IsCloseup(scene)) {
        // A full stack ignores the close-up without a message or a report, and OpenMiniscene still
        // answers true.
        if (m_OpenCount >= kMaxCloseups)
            return;
        m_Closeups[m_OpenCount++].SetScene(scene);
        m_MinisceneOpened = true;
        m_MinisceneJustOpened = true;
    } else {
        // A location replaces everything: the close-ups are emptied from the top down and one
        // report follows at the end, so the listener sees the finished stack rather than a
        // half-closed one.
        m_MainView.SetScene(scene);
        for (int i = m_OpenCount - 1; i >= 0; --i)
            m_Closeups[i].SetScene(nullptr);
        m_OpenCount = 0;
    }
    ReportChange();
}

bool CSceneStack::OpenMiniscene(const char* sceneName)
{
    qe::CScene* scene = FindScene(sceneName);
    if (!scene)
        return false;
    ShowScene(scene);
    return true;
}

bool CSceneStack::CloseMiniscene(const char* sceneName)
{
    qe::CScene* scene = FindScene(sceneName);
    if (!scene)
        return false;
    if (!IsCloseup(scene)) {
        kt::core::ShowMessageBoxFormat("Error", "Can't close main scene: '%s'.", sceneName);
        return false;
    }
    // A close-up that exists in the level but is not open is no error: the loop finds nothing and
    // the answer is still true.
    for (int i = 0; i < m_OpenCount; ++i) {
        if (m_Closeups[i].GetScene() == scene) {
            CloseAt(i);
            break;
        }
    }
    m_MinisceneJustOpened = false;
    return true;
}

// The views above the closed one take its place, keeping their scenes active and their
// captions: only the closed scene is left.
void CSceneStack::CloseAt(int index)
{
    const bool wasTop = index == m_OpenCount - 1;
    m_Closeups[index].SetScene(nullptr);
    // With three open and index 0 closed, view 0 takes over from 1 and view 1 from 2. TakeOver
    // empties its source, so view 2 ends without a scene and the count drops to 2.
    for (int i = index; i + 1 < m_OpenCount; ++i)
        m_Closeups[i].TakeOver(m_Closeups[i + 1]);
    --m_OpenCount;
    // Closing a lower close-up leaves the top scene as it was, so nothing is reported. The count
    // is lowered beforehand so that a listener asking for the top view gets the new one.
    if (wasTop)
        ReportChange();
    if (m_OpenCount == 0)
        m_MinisceneOpened = false;
}

void CSceneStack::ReportChange()
{
    if (m_Play)
        m_Play->OnSceneStackChanged();
}

qe::CSceneView& CSceneStack::GetTopView()
{
    if (m_OpenCount > 0)
        return m_Closeups[m_OpenCount - 1];
    return m_MainView;
}

void CSceneStack::Update()
{
    m_MainView.Update();
    for (int i = 0; i < m_OpenCount; ++i)
        m_Closeups[i].Update();
}

int CSceneStack::GetFirstDrawnMiniscene() const
{
    // Finds the topmost framed close-up; the ones below it are not drawn. With framed, framed,
    // frameless the answer is 1, so views 1 and 2 are drawn. When none has a frame only the top
    // one is drawn, and an empty stack gives -1.
    for (int i = m_OpenCount - 1; i >= 0; --i) {
        if (IsFramed(m_Closeups[i].GetScene()))
            return i;
    }
    return m_OpenCount - 1;
}

void CSceneStack::Render(kt::graphics::CRenderer& renderer)
{
    m_MainView.Render(renderer);
    const int first = GetFirstDrawnMiniscene();
    if (first < 0)
        return;
    const CPoint screen = kt::gui::GetScreenSize();
    for (int i = first; i < m_OpenCount; ++i) {
        CMinisceneView& view = m_Closeups[i];
        // Only the first view drawn can be framed, so the screen is dimmed at most once. The order
        // matters: dimming under the scene, the frame over it.
        const bool framed = IsFramed(view.GetScene());
        if (framed)
            renderer.FillQuad(kt::core::CQuad(kt::core::CRectF(0.0f, 0.0f, screen.X, screen.Y)),
                              kt::core::CColor(kDimming));
        view.Render(renderer);
        if (framed)
            view.DrawFrame(renderer);
    }
}

void CSceneStack::RenderClipsOnTop(kt::graphics::CRenderer& renderer)
{
    for (qe::CClipObject* clip : m_ClipsOnTop) {
        kt::misc::anim::CClip& view = clip->GetClipView();
        if (m_OpenCount == 0) {
            view.Draw(renderer);
            continue;
        }
        CMinisceneView& top = GetTopMiniscene();
        // A clip's position is in scene points, while this drawing happens outside the view's
        // transform. The position is mapped to the screen for the draw and mapped back afterwards;
        // left as it was, it would be shifted again on each frame.
        const CVector2 scenePosition = view.GetPosition();
        view.SetPosition(top.SceneToView(scenePosition));
        view.Draw(renderer);
        view.SetPosition(top.ViewToScene(view.GetPosition()));
    }
}

void CSceneStack::FitToScreen()
{
    const CPoint screen = kt::gui::GetScreenSize();
    m_MainView.SetViewSize(screen.X, screen.Y);
    for (CMinisceneView& view : m_Closeups) {
        view.SetScale(1.0f);
        // Empty views need no layout now, since SetScene lays them out when they get a scene.
        if (view.GetScene())
            view.Layout();
    }
}

qe::ECursorKind CSceneStack::GetCursorKind() const
{
    const qe::CScene* scene = const_cast<CSceneStack*>(this)->GetTopScene();
    if (!scene)
        return qe::CursorNone;
    qe::CSceneObject* object = nullptr;
    return scene->GetCursorTarget(object);
}

bool CSceneStack::OnClick(const CPoint& point, const char* heldItem)
{
    if (!m_Level || m_Level->IsScriptBusy())
        return false;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    if (!scene)
        return false;
    const CPoint scenePoint = ToScene(top, point);
    // The tooltip has the first claim on a click, then closing the top close-up. Either one ends
    // the handling, so the same click never reaches the scene's objects as well.
    if (scene->ClickTooltip(scenePoint))
        return true;
    if (CloseTopAt(point))
        return true;
    // Tested after closing, so a blocked area cannot keep a close-up open. A blocked point gets no
    // highlight and does not reach the scene, but the hero may still remark on it.
    const bool blocked = IsBlockedAt(point);
    if (!blocked)
        ShowClickHighlight(scenePoint);
    if (m_Play)
        m_Play->RemarkOnSceneClick();
    // Off the scene's picture (outside a close-up that a mini-game keeps open) a click
    // reaches none of its objects.
    if (blocked || !top.ShowsSceneAt(point, kt::gui::GetScreenSize()))
        return false;
    return scene->OnClick(scenePoint, heldItem ? heldItem : "");
}

bool CSceneStack::CloseTopAt(const CPoint& point)
{
    if (m_OpenCount == 0)
        return false;
    const bool gameHoldsIt = m_Play && m_Play->IsMinigameActiveOnTopScene();
    const bool tutorialShown = m_Play && m_Play->IsTutorialShown();
    // The tutorial is checked first because OnCloseClick already shows the button pressed and
    // plays the close sound, which must not happen when the close-up stays open.
    if (tutorialShown || !GetTopMiniscene().OnCloseClick(point, gameHoldsIt))
        return false;
    CloseAt(m_OpenCount - 1);
    return true;
}

bool CSceneStack::CloseByButton(const CPoint& point)
{
    // Narrower than a scene click: a point outside the frame would pass CloseTopAt, so the button
    // test here rules it out.
    if (!m_Level || m_Level->IsScriptBusy() || !IsOnCloseButton(point))
        return false;
    return CloseTopAt(point);
}

bool CSceneStack::IsOnCloseButton(const CPoint& point)
{
    if (m_OpenCount == 0)
        return false;
    CMinisceneView& top = GetTopMiniscene();
    const qe::CScene* scene = top.GetScene();
    // A frameless close-up has a close rectangle from its layout but no button drawn, so it never
    // counts here.
    return scene && IsFramed(scene) && top.GetCloseRect().Contains(point.X, point.Y);
}

bool CSceneStack::OnHover(const CPoint& point, const char* heldItem)
{
    if (!m_Level || m_Level->IsScriptBusy())
        return false;
    if (m_OpenCount > 0) {
        const bool tutorialShown = m_Play && m_Play->IsTutorialShown();
        // While a tutorial is shown the close-up cannot be closed, so the close button is not
        // asked and the move goes on to the scene.
        if (!tutorialShown && GetTopMiniscene().OnPointerMove(point))
            return true;
    }
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    // Off the scene's picture nothing of it lies under the pointer.
    static constexpr int kNowhere = -1000000;
    // The scene is still updated when the pointer is off its picture, with a point far away from
    // it, instead of the call being skipped and the previous target left in place.
    const CPoint scenePoint =
        top.ShowsSceneAt(point, kt::gui::GetScreenSize()) ? ToScene(top, point) : CPoint(kNowhere, kNowhere);
    return scene && scene->UpdateCursorTarget(scenePoint, heldItem ? heldItem : "");
}

void CSceneStack::UpdateHighlight(const CPoint& point)
{
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    if (!scene)
        return;
    const CPoint scenePoint = ToScene(top, point);
    const qe::ECursorKind kind = GetCursorKind();
    for (qe::CSceneObject* object : scene->GetObjects()) {
        if (object->GetType() != qe::CSceneObject::TypeArea)
            continue;
        qe::CImageObject* light = nullptr;
        const std::string name = std::string(object->GetName().GetText()) + kLightSuffix;
        // Disabled is the lasting off state that ShowClickHighlight sets; hidden only follows the
        // pointer from call to call. Skipping disabled images keeps a switched-off highlight from
        // coming back.
        if (!scene->TryGetImage(name.c_str(), light) || light->HasStateFlags(qe::CSceneObject::StateDisabled))
            continue;
        // With an item held on the pointer every enabled light image is hidden, even the one under
        // the pointer.
        if (object->HitTest(scenePoint) && kind != qe::CursorHeldItem)
            light->ClearStateFlags(qe::CSceneObject::StateHidden);
        else
            light->SetStateFlags(qe::CSceneObject::StateHidden);
    }
}

void CSceneStack::ShowClickHighlight(const CPoint& scenePoint)
{
    qe::CScene* scene = GetTopScene();
    if (!scene)
        return;
    const qe::ECursorKind kind = GetCursorKind();
    // For these cursor kinds a click disables the light image and clip of each area hit. For the
    // others it shows and plays the clip instead and leaves the image alone.
    const bool switchOff = kind == qe::CursorCloseup || kind == qe::CursorHeldItem || kind == qe::CursorExit;
    for (qe::CSceneObject* object : scene->GetObjects()) {
        if (object->GetType() != qe::CSceneObject::TypeArea || !object->HitTest(scenePoint))
            continue;
        const std::string name = object->GetName().GetText();
        qe::CImageObject* light = nullptr;
        qe::CClipObject* lightClip = nullptr;
        scene->TryGetClip((name + kLightClipSuffix).c_str(), lightClip);
        if (switchOff) {
            if (scene->TryGetImage((name + kLightSuffix).c_str(), light))
                light->SetStateFlags(qe::CSceneObject::StateDisabled);
            if (lightClip)
                lightClip->SetStateFlags(qe::CSceneObject::StateDisabled);
            continue;
        }
        if (!lightClip)
            continue;
        // A disabled clip ends the whole search, so later areas under the same point are not lit
        // either; an area without a clip is merely passed over.
        if (lightClip->HasStateFlags(qe::CSceneObject::StateDisabled))
            return;
        lightClip->ClearStateFlags(qe::CSceneObject::StateHidden);
        lightClip->Play();
    }
}

void CSceneStack::AddClipOnTop(qe::CClipObject* clip)
{
    if (!clip)
        return;
    // Clips are matched by the name of their view, not by pointer, so a second object with the
    // same name is not listed again, and RemoveClipOnTop can be given either one.
    const auto sameName = [clip](const qe::CClipObject* listed) {
        return listed->GetClipView().GetName() == clip->GetClipView().GetName();
    };
    if (std::none_of(m_ClipsOnTop.begin(), m_ClipsOnTop.end(), sameName))
        m_ClipsOnTop.push_back(clip);
}

void CSceneStack::RemoveClipOnTop(qe::CClipObject* clip)
{
    if (!clip)
        return;
    const auto sameName = [clip](const qe::CClipObject* listed) {
        return listed->GetClipView().GetName() == clip->GetClipView().GetName();
    };
    const auto found = std::find_if(m_ClipsOnTop.begin(), m_ClipsOnTop.end(), sameName);
    if (found != m_ClipsOnTop.end())
        m_ClipsOnTop.erase(found);
}

void CSceneStack::SetAreaAvailable(qe::CAreaObject* area, bool available)
{
    if (!area)
        return;
    // An area is listed at most once, so a single call that makes it available undoes any number
    // of blocking calls.
    const auto listed = std::find(m_BlockedAreas.begin(), m_BlockedAreas.end(), area);
    if (available && listed != m_BlockedAreas.end())
        m_BlockedAreas.erase(listed);
    else if (!available && listed == m_BlockedAreas.end())
        m_BlockedAreas.push_back(area);
}

bool CSceneStack::IsAreaBlocked(const qe::CAreaObject* area) const
{
    return std::find(m_BlockedAreas.begin(), m_BlockedAreas.end(), area) != m_BlockedAreas.end();
}

qe::CSceneView* CSceneStack::FindViewShowing(const qe::CScene* scene)
{
    // Searched from the top, so a scene's uppermost close-up wins over the main view. Null means
    // the scene is not on show, and HitsArea then counts its areas as not hit.
    for (int i = m_OpenCount - 1; i >= 0; --i) {
        if (m_Closeups[i].GetScene() == scene)
            return &m_Closeups[i];
    }
    return m_MainView.GetScene() == scene ? &m_MainView : nullptr;
}

// Area points are scene points: the screen point goes through the view that shows the
// area's scene (the same point for a location at 1:1).
bool CSceneStack::HitsArea(qe::CAreaObject& area, const CPoint& point)
{
    qe::CSceneView* view = FindViewShowing(area.GetScene());
    return view && area.HitTest(ToScene(*view, point));
}

bool CSceneStack::IsBlockedAt(const CPoint& point)
{
    for (qe::CAreaObject* area : m_BlockedAreas) {
        if (HitsArea(*area, point))
            return true;
    }
    return false;
}

void CSceneStack::AddMusic(int handle, const char* soundId)
{
    m_Music.push_back({handle, soundId ? soundId : ""});
}

bool CSceneStack::HasMusic(const char* soundId) const
{
    return std::any_of(m_Music.begin(), m_Music.end(),
                       [soundId](const SMusic& music) { return soundId && music.SoundId == soundId; });
}

kt::sound::ISoundPort* CSceneStack::AvailableAudio()
{
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    if (audio.IsAvailable())
        return &audio;
    kt::core::ShowMessageBox("Error", "Audio is not available!");
    // The message box comes on each failed call, but the notice only once. Without play services
    // the flag stays unset, so the notice can still be given later.
    if (m_Play && !m_ToldNoAudio) {
        m_ToldNoAudio = true;
        m_Play->ShowNotice(u"Audio is not available!");
    }
    return nullptr;
}

void CSceneStack::StopAllMusic(float fadeMs)
{
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    for (const SMusic& music : m_Music)
        audio.Stop(music.Handle, fadeMs);
    m_Music.clear();
}

void CSceneStack::PlaySceneSound(const char* soundId, const char* sceneName)
{
    kt::sound::ISoundPort* audio = AvailableAudio();
    if (!audio)
        return;
    if (!soundId || !audio->HasSoundType(soundId)) {
        const std::string id = soundId ? soundId : "";
        kt::core::ShowMessageBox(
            "Error", audio->DescribeNoSoundType(id.c_str(), "Sound with id='" + id + "' is not declared!").c_str());
        return;
    }
    // One instance per sound id: asking again while it is listed does nothing, even for another
    // scene.
    if (m_SceneSounds.count(soundId))
        return;
    const int handle = audio->Play(soundId);
    // A handle of zero or less means the sound did not start. It is not listed, so a later call
    // can try again.
    if (handle <= 0) {
        kt::core::ShowMessageBoxFormat("Error", "Sound with id='%s' can not be played!", soundId);
        return;
    }
    const qe::CScene* top = GetTopScene();
    const std::string topName = top ? top->GetName().GetText() : "";
    // A sound for a scene that is not on top is started and paused at once. With "hall" on top,
    // "rain" asked for "attic" is listed under "attic" and waits until FollowTopScene finds that
    // scene on top. Without a scene name it is bound to the present top scene.
    if (sceneName && *sceneName && topName != sceneName) {
        audio->SetPaused(handle, true);
        m_SceneSounds[soundId] = {handle, sceneName};
        return;
    }
    m_SceneSounds[soundId] = {handle, topName};
}

void CSceneStack::StopSceneSound(const char* soundId)
{
    // A null id goes straight to the end iterator, so it is reported like an unknown one.
    const auto found = soundId ? m_SceneSounds.find(soundId) : m_SceneSounds.end();
    if (found == m_SceneSounds.end()) {
        kt::core::ShowMessageBoxFormat("Error!", "Sound with id='%s' isn't playing!", soundId ? soundId : "");
        return;
    }
    kt::sound::Sounds().Stop(found->second.Handle, 0.0f);
    m_SceneSounds.erase(found);
}

int CSceneStack::GetSceneSoundHandle(const char* soundId) const
{
    const auto found = m_SceneSounds.find(soundId);
    return found == m_SceneSounds.end() ? 0 : found->second.Handle;
}

void CSceneStack::FollowTopScene()
{
    if (m_SceneSounds.empty())
        return;
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    const qe::CScene* top = GetTopScene();
    const std::string topName = top ? top->GetName().GetText() : "";
    for (auto& [soundId, sound] : m_SceneSounds) {
        // Sounds of the top scene are stopped and played anew rather than resumed, so they start
        // over even if they were already playing. The new handle must replace the old one, or
        // later stops and pauses would act on an instance that has ended.
        if (sound.SceneName == topName) {
            audio.Stop(sound.Handle, 0.0f);
            sound.Handle = audio.Play(soundId.c_str());
        } else if (!audio.SetPaused(sound.Handle, true)) {
            kt::core::ShowMessageBoxFormat("Error!", "Sound with id = '%s' can not be paused!", soundId.c_str());
        }
    }
}

} // namespace game
