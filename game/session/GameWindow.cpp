#include "game/session/GameWindow.h"

#include "app/Application.h"
#include "app/TellPlayer.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/math/Color.h"
#include "core/math/Quad.h"
#include "core/time/TimeSystem.h"
#include "game/play/FrontEndLinks.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/SaveCheck.h"
#include "graphics/Renderer.h"
#include "gui/desktop/ScreenRenderer.h"
#include "gui/layout/WidgetTemplate.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DiskPath.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

const char* const kWindowId = "main_game_window";
const char* const kNextLevelError = "Error while initializing the next level.";
// The black cover reaches past the logical screen, over any letter-box edge.
constexpr int kCoverMargin = 400;

CGameWindow* g_Instance = nullptr;

// Why the quest or its scripts were refused at the start; empty when they can be played.
std::string FindQuestDataProblem()
{
    const std::string& quest = qe::CQuestStructure::Instance().GetProblem();
    return quest.empty() ? qe::scripts::CScriptStore::Instance().GetProblem() : quest;
}

uint32_t DebugLevel()
{
    const kt::core::CApplication* application = kt::core::GetApplication();
    return application ? application->GetDebugLevel() : 0;
}

} // namespace

CGameWindow::CGameWindow() : CGameWindow(SBeside{})
{
    g_Instance = this;
}

CGameWindow::CGameWindow(SBeside)
{
    if (kt::core::CApplication* application = kt::core::GetApplication()) {
        if (!kt::gui::LoadWindowDescription(*this, application->GetSettings(), kWindowId))
            kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                             "the window description \"%s\" is missing; play shows no widgets",
                                             kWindowId);
    }
    m_Cursors.SetMinigameHost(m_Host);
    m_Hud.SetSceneStack(m_SceneStack);
    m_Hud.SetPlayServices(*this);
    m_Cutscenes.Stop();
}

CGameWindow::~CGameWindow()
{
    m_LocationView.SetScene(nullptr);
    // The mini-games leave the HUD, the pointer and the popup while their level lives.
    m_Host.Clear();
    m_Level.reset();
    m_RetiredLevels.clear();
    if (g_Instance == this)
        g_Instance = nullptr;
}

CGameWindow* CGameWindow::Instance()
{
    return g_Instance;
}

boost::intrusive_ptr<CGameWindow> CGameWindow::Launch(bool newGame)
{
    boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
    window->StartGame(newGame);
    return window;
}

void CGameWindow::RetireLevel()
{
    if (m_Level)
        m_RetiredLevels.push_back(std::move(m_Level));
}

void CGameWindow::StartGame(bool newGame)
{
    // The game's own data refused at the start: no level can be played, and the player's
    // save, which is not at fault, is neither read nor moved.
    const std::string problem = FindQuestDataProblem();
    if (!problem.empty()) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "no level can start: %s", problem.c_str());
        kt::core::TellPlayer(kNextLevelError);
        ReturnToMainMenu();
        return;
    }
    if (newGame) {
        StartNewGame();
        return;
    }
    const int result = ContinueGame();
    if (result == SaveLoaded)
        return;
    // Told already: the player keeps the save, and the menu, until the quest holds its level.
    if (result == SaveOfOtherQuest) {
        ReturnToMainMenu();
        return;
    }
    if (result == SaveMissing) {
        m_NewGamePending = true;
        return;
    }
    const SFrontEndLinks& links = GetFrontEndLinks();
    kt::gui::CBaseWindowPtr dialog = links.CorruptProfileDialog ? links.CorruptProfileDialog() : nullptr;
    if (!dialog) {
        // Without the dialog the player would face an empty screen: go on as its
        // answer would.
        SetCorruptSaveAside();
        return;
    }
    const kt::core::CPoint screen = kt::gui::GetScreenSize();
    const kt::core::CVector2 size = dialog->GetSize();
    dialog->SetPosition(static_cast<float>((screen.X - static_cast<int>(size.X)) / 2),
                        static_cast<float>((screen.Y - static_cast<int>(size.Y)) / 2));
    dialog->UpdateLayout();
    ShowModal(dialog);
}

void CGameWindow::StartNewGame()
{
    m_GameStarted = true;
    m_KeepEarlierSave = true;
    qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    const qe::SQuestLevelRecord* first = quest.GetLevelCount() > 0 ? quest.GetLevelRecord(0) : nullptr;
    const bool started = first && InitLevel(first->Name.GetText(), nullptr);
    m_KeepEarlierSave = false;
    if (started)
        return;
    kt::core::TellPlayer(kNextLevelError);
    ReturnToMainMenu();
}

bool CGameWindow::InitLevel(const char* levelName, const char* sceneName)
{
    m_Host.Clear();
    m_Hud.Reset();
    std::unique_ptr<qe::CLevel> level(
        qe::CQuestStructure::Instance().CreateLevel(levelName, AsOwnerContext(), this));
    if (!level) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "the quest has no level \"%s\"",
                                         levelName ? levelName : "");
        return false;
    }
    qe::CScene* scene = sceneName ? level->FindScene(sceneName) : level->GetStartScene();
    if (!scene) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "level \"%s\" has no scene \"%s\" to start on",
                                         levelName, sceneName ? sceneName : "(start)");
        // Kept with the retired ones: its scripts may already have handed out pointers.
        m_RetiredLevels.push_back(std::move(level));
        return false;
    }
    // The level's first save must be a real snapshot of it, which a completing level
    // refuses.
    m_LevelComplete = false;
    m_LevelEndsAfterLine = false;
    kt::core::CLog::Instance().Print("game", kt::core::LogInfo, "level %s begins in %s", levelName,
                                     scene->GetName().GetText());
    BeginLevel(std::move(level), scene);
    // The new game's first saves would replace the save and its copy: a game not played
    // to its end is never lost to a new one, it moves aside and the player is told.
    std::string path;
    if (m_KeepEarlierSave && GetSavePath(path)) {
        const std::string kept = KeepSaveAside(path, ".old");
        if (!kept.empty())
            kt::core::TellPlayer("The saved game '" + path + "' is kept as " + kept +
                                 ": a new game starts in its place.");
    }
    WriteSaveFile();
    return true;
}

void CGameWindow::BeginLevel(std::unique_ptr<qe::CLevel> level, qe::CScene* scene)
{
    m_GameStarted = true;
    // What the level before asked for ends with it: a scene switch it was fading to
    // (its scene would be looked up in this level) and the cutscene it was waiting on.
    CancelSceneSwitch();
    m_CutsceneMode = false;
    RetireLevel();
    m_Level = std::move(level);
    m_SceneStack.SetLevel(m_Level.get(), this);
    AllocateSaveBuffer();
    m_Hud.GetNavigationArrows().Load(*m_Level);
    m_SceneStack.ShowScene(scene);
    // Every level start, not only a continued game, on the scenes shown.
    m_BackgroundSounds.Load(CBackgroundSounds::kFileName, m_Level->GetName().GetText(), GetLocation());
    FollowScenesWithAmbience();
}

void CGameWindow::FinishGame()
{
    // The last snapshot is of a finished game: nothing after this may write it back.
    m_SnapshotTaken = false;
    std::string path;
    if (GetSavePath(path)) {
        // The copy first: a kill between the two leaves the last save, never the one
        // before it.
        std::string error;
        kt::platform::RemoveFileDurably(path + ".bp", error);
        kt::platform::RemoveFileDurably(path, error);
    }
    ReturnToMainMenu();
}

void CGameWindow::ReturnToMainMenu()
{
    if (m_Level && !IsLevelComplete())
        WriteSaveFile();
    m_BackgroundSounds.StopAll();
    kt::sound::Sounds().StopAll(0.0f);
    // The menu sets no cursor until a widget asks for one: the hourglass of the game's
    // last busy frame (its closing scene, say) would stay over it.
    m_Cursors.ShowPointer();
    const SFrontEndLinks& links = GetFrontEndLinks();
    const kt::gui::CBaseWindowPtr menu = links.MainMenu ? links.MainMenu() : nullptr;
    kt::core::CApplication* application = kt::core::GetApplication();
    if (menu && application)
        application->SetRootWindow(menu);
}

bool CGameWindow::GoToScene(const char* sceneName)
{
    qe::CScene* scene = m_Level && sceneName ? m_Level->FindScene(sceneName) : nullptr;
    if (!scene) {
        kt::core::ShowMessageBoxFormat("Error", "Scene not found: '%s'.", sceneName ? sceneName : "");
        return false;
    }
    GoToSceneObject(scene);
    return true;
}

void CGameWindow::GoToSceneObject(qe::CScene* scene)
{
    m_PendingScene = scene->GetName().GetText();
    m_PreFadeDelay = kPreFadeDelay;
}

void CGameWindow::CancelSceneSwitch()
{
    m_PreFadeDelay = 0;
    m_FadeOutStart = -1;
    m_FadeInStart = -1;
    m_FadeAlpha = 0;
    m_PendingScene.clear();
}

void CGameWindow::OnSceneStackChanged()
{
    m_SceneStack.FollowTopScene();
    qe::CSceneView& top = m_SceneStack.GetTopView();
    m_Cursors.OnSceneChanged(top);
    m_Host.OnSceneChanged(top);
    m_Hud.OnSceneChanged();
    m_LocationView.SetScene(top.GetScene());
    FollowScenesWithAmbience();
    m_SaveCountdown = 0;
    if (const qe::CScene* scene = top.GetScene())
        kt::core::CLog::Instance().Print("game", kt::core::LogInfo, "on top: %s", scene->GetName().GetText());
}

// The level's ambient sounds follow the location and the top close-up over it.
void CGameWindow::FollowScenesWithAmbience()
{
    m_BackgroundSounds.SetScene(GetLocation());
    m_BackgroundSounds.SetSecondaryScene(m_SceneStack.HasMiniscene() ? m_SceneStack.GetTopScene() : nullptr);
}

bool CGameWindow::StartFromEditor(const char* levelName, const char* sceneName)
{
    m_SavingDisabled = true;
    m_GameStarted = true;
    if (InitLevel(levelName, sceneName))
        return true;
    kt::core::ShowMessageBox("Error", "Cannot init game from Plotwright.");
    return false;
}

qe::CScene* CGameWindow::GetTopScene() const
{
    return const_cast<CSceneStack&>(m_SceneStack).GetTopScene();
}

qe::CScene* CGameWindow::GetLocation() const
{
    return const_cast<CSceneStack&>(m_SceneStack).GetMainView().GetScene();
}

bool CGameWindow::IsTransitionRunning() const
{
    return m_PreFadeDelay != 0 || m_FadeOutStart != -1 || m_FadeInStart != -1;
}

bool CGameWindow::IsTutorialShown() const
{
    return m_Hud.IsTutorialShown();
}

bool CGameWindow::IsMinigameActiveOnTopScene() const
{
    return m_Host.IsActiveOnTopScene();
}

void CGameWindow::RemarkOnSceneClick()
{
    m_Hud.RemarkOnClick();
}

void CGameWindow::ShowNotice(const char16_t* text)
{
    m_Hud.GetReplicaWindow().SayNotice(text);
}

bool CGameWindow::IsScriptBusy() const
{
    return m_Level && m_Level->IsScriptBusy();
}

int CGameWindow::GetDifficulty() const
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return profiles && profiles->GetCurrent() ? profiles->GetDifficulty() : DifficultyNotChosen;
}

bool CGameWindow::AreTutorialsEnabled() const
{
    const CProfileManager* profiles = CProfileManager::Instance();
    return profiles && profiles->GetCurrent() && profiles->IsTutorialEnabled();
}

void CGameWindow::SetTutorialsEnabled(bool on)
{
    if (CProfileManager* profiles = CProfileManager::Instance()) {
        profiles->SetTutorialEnabled(on);
        profiles->Save();
    }
}

void CGameWindow::PlayCutscene(const char* cutsceneId)
{
    m_Hud.GetReplicaWindow().Hide();
    m_Cutscenes.Start(cutsceneId);
}

bool CGameWindow::AskYesNo(int textId, std::function<void(bool yes)> answer)
{
    const YesNoDialogMaker& maker = GetYesNoDialogMaker();
    kt::gui::CBaseWindowPtr dialog = maker ? maker(textId, std::move(answer)) : nullptr;
    kt::core::CApplication* application = kt::core::GetApplication();
    const kt::gui::CBaseWindowPtr top = application ? application->GetTopWindow() : nullptr;
    if (!dialog || !top)
        return false;
    top->ShowModal(dialog);
    return true;
}

bool CGameWindow::PlaySound(const char* soundId)
{
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    if (!audio.IsAvailable() || !soundId || !audio.HasSoundType(soundId))
        return false;
    return audio.Play(soundId) > 0;
}

void CGameWindow::StopSound(const char* soundId)
{
    kt::sound::ISoundPort& audio = kt::sound::Sounds();
    if (audio.IsAvailable() && soundId && *soundId)
        audio.StopType(soundId, 0.0f);
}

void CGameWindow::OnUpdate()
{
    if (m_NewGamePending) {
        m_NewGamePending = false;
        StartNewGame();
    }
    if (!m_GameStarted)
        return;
    FollowLevelsLastLine();
    if (!AdvanceCompletedLevel())
        return;
    if (m_Level) {
        m_Level->UpdateScripts();
        m_SceneStack.Update();
    }
    if (!m_CutsceneMode && !m_LevelComplete) {
        m_Hud.Update();
        // A puzzle's start pictures are as its Init left them, before a frame moves them.
        NoteMinigameStarts(*this);
        m_Host.Update();
    }
    m_Cutscenes.Update();
    if (!m_LevelComplete) {
        m_BackgroundSounds.Update();
        m_RandomSounds.Update(m_Cutscenes.IsPlaying());
    }
    UpdateSaving();
    kt::gui::CBaseWindow::OnUpdate();
    UpdateTransition();
}

// A line said in the same breath as complete_level (a say just before it in a sequence)
// would never be seen: the next level or the menu would take its place at once. The level
// waits until the player has hidden it, as any line is hidden, by a click.
void CGameWindow::CompleteLevel()
{
    const CReplicaWindow& replica = m_Hud.GetReplicaWindow();
    if (replica.IsShown() && replica.GetLinesSaid() != m_LinesSaidBeforeUpdate)
        m_LevelEndsAfterLine = true;
    else
        m_LevelComplete = true;
}

void CGameWindow::FollowLevelsLastLine()
{
    const CReplicaWindow& replica = m_Hud.GetReplicaWindow();
    if (m_LevelEndsAfterLine && !replica.IsShown()) {
        m_LevelEndsAfterLine = false;
        m_LevelComplete = true;
    }
    m_LinesSaidBeforeUpdate = replica.GetLinesSaid();
}

// The level just completed gives way to the next one, or the game ends after the last.
bool CGameWindow::AdvanceCompletedLevel()
{
    if (!m_LevelComplete || !m_Level)
        return true;
    const qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    const uint32_t count = quest.GetLevelCount();
    for (uint32_t i = 0; i < count; ++i) {
        const qe::SQuestLevelRecord* record = quest.GetLevelRecord(i);
        if (!record) {
            ReturnToMainMenu();
            return false;
        }
        if (!(record->Name == m_Level->GetName()))
            continue;
        if (i + 1 == count) {
            FinishGame();
            return false;
        }
        const qe::SQuestLevelRecord* next = quest.GetLevelRecord(i + 1);
        if (!next || !InitLevel(next->Name.GetText(), nullptr)) {
            kt::core::TellPlayer(kNextLevelError);
            ReturnToMainMenu();
            return false;
        }
        m_LevelComplete = false;
        return true;
    }
    return true;
}

// A save follows every scene change on the first frame the scripts are idle, and at
// most 15 s of idle play after the last one, so that a kill in a long close-up loses
// little.
void CGameWindow::UpdateSaving()
{
    const bool busy = IsScriptBusy();
    if (busy) {
        if (!m_Cutscenes.IsPlaying())
            m_Cursors.ShowBusy();
    } else {
        m_SaveCountdown -= kt::core::CTimeSystem::Instance().GetFrameDelta();
        if (m_SaveCountdown <= 0) {
            WriteSaveFile();
            m_SaveCountdown = kSaveCountdown;
        }
        if (m_ScriptsWereBusy && !m_CutsceneMode && !m_LevelComplete)
            RefreshHover();
    }
    m_ScriptsWereBusy = busy;
}

void CGameWindow::UpdateTransition()
{
    const kt::core::CTimeSystem& time = kt::core::CTimeSystem::Instance();
    const int now = time.GetTime();
    if (m_PreFadeDelay != 0) {
        m_PreFadeDelay -= time.GetFrameDelta();
        if (m_PreFadeDelay <= 0) {
            m_PreFadeDelay = 0;
            m_FadeOutStart = now;
        }
    }
    if (m_FadeOutStart != -1) {
        if (now < m_FadeOutStart + kFadeTime) {
            m_FadeAlpha = std::clamp((now - m_FadeOutStart) * 255 / kFadeTime, 0, 255);
        } else {
            m_FadeOutStart = -1;
            m_FadeInStart = now;
            if (m_Level) {
                m_SceneStack.OpenMiniscene(m_PendingScene.c_str());
                WriteSaveFile();
            }
        }
    }
    if (m_FadeInStart != -1) {
        if (now < m_FadeInStart + kFadeTime) {
            const float left = 1.0f - static_cast<float>(now - m_FadeInStart) / static_cast<float>(kFadeTime);
            m_FadeAlpha = std::clamp(static_cast<int>(left * 255.0f), 0, 255);
        } else {
            m_FadeAlpha = 0;
            m_FadeInStart = -1;
        }
    }
}

void CGameWindow::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_GameStarted) {
        kt::gui::CBaseWindow::Render(renderer);
        return;
    }
    if (m_CutsceneMode || m_LevelComplete) {
        m_Cutscenes.Render(renderer);
        kt::gui::CBaseWindow::Render(renderer);
    } else {
        m_SceneStack.Render(renderer);
        m_Host.Render(renderer);
        m_Hud.Render(renderer);
        kt::gui::CBaseWindow::Render(renderer);
        m_SceneStack.RenderClipsOnTop(renderer);
    }
    if (m_FadeAlpha > 0) {
        const kt::core::CPoint screen = kt::gui::GetScreenSize();
        const kt::core::CRectF cover(0.0f, 0.0f, screen.X + kCoverMargin, screen.Y + kCoverMargin);
        renderer.FillQuad(kt::core::CQuad(cover), kt::core::CColor(m_FadeAlpha, 0, 0, 0));
    }
}

bool CGameWindow::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    if (kt::gui::CBaseWindow::OnKeyDown(key, modifiers, keyData, pass))
        return true;
    if (DebugLevel() < 1)
        return false;
    if (key == kKeyF1) {
        m_BlockMarkers = !m_BlockMarkers;
        if (m_Level)
            m_Level->SetTooltipsEnabled(m_BlockMarkers);
        return true;
    }
    if (key == kKeySpace) {
        m_Cutscenes.Stop();
        return true;
    }
    return false;
}

void CGameWindow::OnShow()
{
    kt::gui::CBaseWindow::OnShow();
    m_SceneStack.FitToScreen();
    m_Hud.OnShow();
}

void CGameWindow::OnEvent(const char* name, kt::gui::CWidget* sender)
{
    if (name && std::strcmp(name, "corrupt_dlg_ok") == 0) {
        SetCorruptSaveAside();
        return;
    }
    kt::gui::CBaseWindow::OnEvent(name, sender);
}

} // namespace game
