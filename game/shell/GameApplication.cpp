#include "game/shell/GameApplication.h"

#include "anim/ParticleEmitter.h"
#include "app/StandaloneApplicationWindows.h"
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/decl/SoundDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "core/mt/ThreadPool.h"
#include "core/strings/StringTable.h"
#include "core/text/Utf.h"
#include "game/commands/RegisterCommands.h"
#include "game/frontend/CorruptProfileDlg.h"
#include "game/frontend/EditProfileWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/PreviewArguments.h"
#include "game/frontend/WindowPreviewer.h"
#include "game/minigames/MinigameNeedsCheck.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/play/FrontEndLinks.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "game/shell/EpisodePacks.h"
#include "game/shell/FirstWindowCheck.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/image/SurfaceInfo.h"
#include "graphics/text/FontManager.h"
#include "gui/layout/TemplateFontCheck.h"
#include "gui/layout/WidgetTemplate.h"
#include "qe/dump/QuestSource.h"
#include "qe/dump/UndeclaredImages.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/QuestStructure.h"
#include "sound/AudioManager.h"

#include <cstring>

namespace game {

using namespace kt;

namespace {

constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;
constexpr int kFramesPerSecond = 60;
constexpr int kScreenModeFull = 1;
constexpr int kScreenModeWindow = 0;
const char* const kTemplatesFile = "properties/guitemplates.xml";
const char* const kGuiFile = "properties/gui.xml";
const char* const kFontsFile = "properties/fonts.xml";

// What keeps declarations out, naming the file as the player finds it; empty when
// nothing does.
std::string DescribeIncomplete(const core::CDeclarationDump& declarations, const char* what)
{
    const core::SDeclarationProblem* problem = declarations.GetIncomplete();
    if (!problem)
        return {};
    core::SDeclarationProblem shown = *problem;
    shown.File = DataFilePath(shown.File.c_str());
    return std::string("its ") + what + " cannot be read: " + shown.Text() + ".";
}

} // namespace

bool CGameApplication::Init()
{
    SetSystemIntegration(std::make_unique<core::CStandaloneApplicationWindows>(false));
    GetRenderer().SetKeepAspect(false);
    GetRenderer().SetSourceSize(kLogicalWidth, kLogicalHeight);
    SetFrameRateLimit(kFramesPerSecond);
    if (!CApplication::Init())
        return false;

    // The texts were read as the application started, before the episodes: an episode's
    // copy stands in for the game's, its own levels' texts with the others.
    if (MountEpisodePacks())
        core::CStringTable::Instance().Load();
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
        pool->Start();
    SFirstWindowData firstWindow;
    firstWindow.Settings = &GetSettings();
    firstWindow.WindowId = CMainMenuWindow::kDescriptionId;
    firstWindow.GuiFile = kGuiFile;
    firstWindow.TemplatesFile = kTemplatesFile;
    firstWindow.TemplatesRead =
        GetSettings().LoadXml(kTemplatesFile, nullptr, &firstWindow.TemplatesDamage, &firstWindow.TemplatesUnread);
    firstWindow.GuiRead = GetSettings().LoadXml(kGuiFile, nullptr, &firstWindow.GuiDamage, &firstWindow.GuiUnread);
    LoadProfiles();
    const std::string incomplete = LoadDeclarations();
    firstWindow.TextureProblem = core::CTextureDeclarations::Instance().GetProblem();
    ChooseProfile();
    RegisterCommands();
    RegisterMinigames();
    // The quest, then its scripts: both read in place for the whole run, from one reading
    // of the quest XML when a dump is not there.
    qe::CQuestXmlSource questXml;
    qe::CQuestStructure::Instance().Load(questXml);
    qe::scripts::CScriptStore::Instance().Load(questXml);
    RefuseStrandingMinigames();
    ReportUndeclaredQuestImages();
    SetFrontEndLinks({[] { return gui::CBaseWindowPtr(new CMainMenuWindow()); },
                      [] { return gui::CBaseWindowPtr(CCCorruptProfileDlg::Create()); }});
    SetYesNoDialogMaker(MakeYesNoQuestion);
    // A developer's command line asks for one window alone instead of the main menu.
    if (IsPreviewMode()) {
        SetRootWindow(gui::CBaseWindowPtr(new CWindowPreviewer()));
        return true;
    }
    return ShowMainMenu(firstWindow, incomplete);
}

// The main menu is the first screen. A game whose data cannot build it cannot go on:
// the player is told which file is wrong, and the start ends.
bool CGameApplication::ShowMainMenu(const SFirstWindowData& data, const std::string& incomplete)
{
    std::string problem = FindFirstWindowProblem(data);
    if (problem.empty() && !incomplete.empty()) {
        // Played in part, the game would lose clips, a button of the HUD among them.
        TellPlayer("The game cannot start: " + incomplete);
        return false;
    }
    if (problem.empty()) {
        const gui::CBaseWindowPtr menu(new CMainMenuWindow());
        problem = FindBuiltWindowProblem(*menu, data);
        if (problem.empty()) {
            SetRootWindow(menu);
            return true;
        }
    }
    TellPlayer("The game cannot show its first window: " + problem);
    return false;
}

void CGameApplication::LoadProfiles()
{
    const std::u16string data = GetDataFolder();
    const std::string folder = data.empty() ? std::string() : core::WideToUtf8(data) + "/saves";
    CProfileManager* profiles = CProfileManager::Create(folder);
    profiles->Load();
    // The game is still worth playing; the player must know it will not be kept.
    if (!profiles->CanSave())
        TellPlayer(folder.empty() ? std::string("Your progress will not be kept: there is no home folder to keep it in.")
                                  : "Your progress will not be kept: the game cannot write into the folder \"" +
                                        folder + "\".");
}

void CGameApplication::ChooseProfile()
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (profiles->GetCount() == 0) {
        CProfile player;
        if (const char16_t* name = core::CStringTable::Instance().GetString(CProfileManager::kDefaultNameText))
            player.Name.Assign(name);
        profiles->AddProfile(player);
    }
    profiles->SetCurrent(profiles->GetCurrent() ? profiles->GetCurrent() : profiles->GetProfile(0));
    // On the disk before the first save names the player: a start that ends by a crash
    // still offers that save next time.
    profiles->Save();
}

// Textures first: fonts find their pictures through the texture table. Clips last:
// their elements name textures and fonts.
std::string CGameApplication::LoadDeclarations()
{
    core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
    textures.SetSurfaceInfoReader(graphics::ReadSurfaceInfo);
    textures.Load();
    if (!GetResourceDeclarations().LoadFile(kFontsFile, nullptr)) {
        // What it costs, after the reader's own words (none for a missing file).
        const auto& problems = GetResourceDeclarations().GetProblems().Get();
        const std::string file = problems.empty() ? kFontsFile : problems.front().File;
        const std::string what = problems.empty() ? "is missing" : problems.front().What;
        core::CLog::Instance().Print("game", core::LogError, "\"%s\" %s: no text is drawn",
                                     DataFilePath(file.c_str()).c_str(), what.c_str());
    }
    // Held only while the audio manager builds its sound types from it.
    core::CSoundDeclarations sounds;
    sounds.Load();
    graphics::CTextureManager::Instance().BuildTextureTable(textures);
    sound::CAudioManager::Instance().CreateSoundTypes(sounds);
    sounds.Release();
    core::CFontManager::Instance().LoadGroup(GetResourceDeclarations().Get());
    gui::ReportUndeclaredTemplateFonts(*GetSettings().GetChild("GUITemplates"), kTemplatesFile, [](const char* font) {
        return core::CFontManager::Instance().FindFont(font) != nullptr;
    });
    core::CParticleDeclarations& particles = core::CParticleDeclarations::Instance();
    particles.Load();
    misc::SetParticleFillStatistics(GetDebugLevel() >= 2);
    core::CClipDeclarations& clips = core::CClipDeclarations::Instance();
    clips.Load();
    // Without texture declarations the start ends: there is nothing to check against.
    if (textures.IsLoaded()) {
        const auto declared = [&textures](const char* image) { return textures.FindImage(image) != nullptr; };
        particles.ReportUndeclaredImages(declared);
        clips.ReportUndeclaredImages(declared);
    }
    const std::string incomplete = DescribeIncomplete(clips, "clips");
    return incomplete.empty() ? DescribeIncomplete(particles, "particle effects") : incomplete;
}

// A quest image whose texture is not declared is drawn as nothing: each name told once.
void CGameApplication::ReportUndeclaredQuestImages()
{
    const core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
    const qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    if (!textures.IsLoaded())
        return; // the start ends on that
    const char* file = quest.IsBuilt() ? qe::kQuestXmlFile : qe::kQuestDumpFile;
    for (const qe::SUndeclaredImage& image :
         qe::FindUndeclaredImages(quest.GetImage(), quest.GetSize(),
                                  [&textures](const char* name) { return textures.FindImage(name) != nullptr; }))
        core::CLog::Instance().Print("quest", core::LogError, "%s", image.Describe(file).c_str());
}

void CGameApplication::RefuseStrandingMinigames()
{
    qe::scripts::CScriptStore& scripts = qe::scripts::CScriptStore::Instance();
    if (!qe::CQuestStructure::Instance().GetProblem().empty() || !scripts.GetProblem().empty())
        return; // refused already
    const std::string problem = FindStrandingMinigame(scripts);
    if (problem.empty())
        return;
    core::CLog::Instance().Print("quest", core::LogError, "%s", problem.c_str());
    core::ShowMessageBox("Error", problem.c_str());
    scripts.Refuse(problem);
}

void CGameApplication::Shutdown()
{
    CApplication::Shutdown();
}

void CGameApplication::OnQuit()
{
    // Leaving the game (its window closed, Alt+F4, SIGTERM, Ctrl+C) with the options
    // open is their Cancel: nothing the player did not confirm is kept.
    if (auto* options = dynamic_cast<COptionsWindow*>(FindOpenOptionsWindow()))
        options->CancelOnQuit();
    if (auto* name = FindOpenWindow<CEditProfileWindow>())
        name->CancelOnQuit();
    const gui::CBaseWindowPtr root = GetRootWindow();
    if (auto* game = dynamic_cast<CGameWindow*>(root.get()))
        game->WriteSaveFile();
    if (CProfileManager* profiles = CProfileManager::Instance())
        profiles->Save();
    CApplication::OnQuit();
}

void CGameApplication::OnWindowMessage()
{
    core::CSystemIntegration* shell = GetSystemIntegration();
    if (!shell)
        return;
    const platform::WindowMessage& message = shell->GetCurrentMessage();
    if (message.message == platform::WM_SYSCOMMAND && message.wParam == platform::SC_KEYMENU &&
        message.lParam == '\r' && !FindOpenOptionsWindow()) {
        const int mode = GetRenderer().IsFullscreen() ? kScreenModeWindow : kScreenModeFull;
        if (CProfileManager* profiles = CProfileManager::Instance()) {
            profiles->SetScreenMode(mode);
            profiles->Save();
        } else {
            ApplyScreenMode(mode);
        }
    }
    if (message.message == core::CStandaloneApplicationWindows::kManagerScreenModeMessage)
        FollowManagerScreenMode(message.wParam != 0);
    CApplication::OnWindowMessage();
}

void CGameApplication::OnRender(graphics::CRenderer& renderer)
{
    CApplication::OnRender(renderer);
}

void CGameApplication::OnUpdate()
{
    CApplication::OnUpdate();
}

bool CGameApplication::IsPlayingInWallTime() const
{
    const CGameWindow* window = CGameWindow::Instance();
    return window && window->IsCutscenePlaying();
}

void CGameApplication::ApplyScreenMode(int mode)
{
    if (mode == kScreenModeFull)
        SetScreenMode(true, true, 0, 0);
    else
        SetScreenMode(false, true, kLogicalWidth, kLogicalHeight);
}

void CGameApplication::FollowManagerScreenMode(bool fullscreen)
{
    const int mode = fullscreen ? kScreenModeFull : kScreenModeWindow;
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles) {
        ApplyScreenMode(mode);
        return;
    }
    profiles->SetScreenMode(mode);
    if (auto* options = dynamic_cast<COptionsWindow*>(FindOpenOptionsWindow()))
        options->ShowFullScreen(fullscreen);
    else
        profiles->Save();
}

gui::CBaseWindow* CGameApplication::FindOpenOptionsWindow() const
{
    return FindOpenWindow<gui::CBaseWindow>([](gui::CBaseWindow& window) {
        return std::strcmp(window.GetId().GetText(), "options_window") == 0 ||
               dynamic_cast<COptionsWindow*>(&window) != nullptr;
    });
}

} // namespace game
