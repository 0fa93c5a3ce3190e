#include "game/frontend/MainMenuWindow.h"

#include "app/Application.h"
#include "game/frontend/Branch.h"
#include "game/frontend/ChooseDifficultyWindow.h"
#include "game/frontend/FrontendWindow.h"
#include "game/frontend/GenericDialog.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/ProfilesWindow.h"
#include "game/profiles/ProfileManager.h"
#include "game/session/GameWindow.h"
#include "gui/desktop/ScreenRenderer.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "sound/SoundPort.h"

namespace game {

using namespace kt;

namespace {

constexpr const char* kMenuSound = "main_menu";
constexpr const char* kMenuClip = "main_menu";
constexpr float kMusicFadeMs = 500.0f;
constexpr int kQuitQuestion = 19;
// The build's language picks the logo picture.
constexpr const char* kLanguage = "en";

} // namespace

CMainMenuWindow::CMainMenuWindow()
{
    BuildFromDescription(*this, kDescriptionId);
    m_WelcomeLabel = FindWidget<gui::CLabelWidget>(*this, "welcome_label");
    m_ChangePlayerButton = FindWidget<gui::CWidget>(*this, "change_player_button");
    m_LogoImage = FindWidget<gui::CImageWidget>(*this, "logo_image");
    m_Music = sound::Sounds().Play(kMenuSound);
    m_MoreGamesAvailable = m_MoreGames.AttachToMenu(this);
    if (m_Clip.Load(kMenuClip, true)) {
        const core::CPoint screen = gui::GetScreenSize();
        m_Clip.SetPosition(core::CVector2(static_cast<float>(screen.X) / 2.0f, static_cast<float>(screen.Y) / 2.0f));
        m_Clip.Pause();
    }
    UpdateLayout();
    if (IsSplashPending()) {
        m_Splash = new CBranch("");
        m_Splash->SetLayer(gui::LayerFront);
        AddChild(m_Splash);
        SetSplashPending(false);
    }
    if (m_LogoImage)
        m_LogoImage->SetImage(std::string(kLanguage) == "ru" ? "gui_logo_ru_logo" : "gui_logo_en_logo");
}

CMainMenuWindow::~CMainMenuWindow() = default;

void CMainMenuWindow::RefreshWelcome()
{
    if (!m_WelcomeLabel)
        return;
    const CProfileManager* profiles = CProfileManager::Instance();
    const CProfile* current = profiles ? profiles->GetCurrent() : nullptr;
    m_WelcomeLabel->SetText(current ? std::u16string(current->Name.GetText()) : std::u16string());
}

void CMainMenuWindow::OnShow()
{
    CBaseWindow::OnShow();
    RefreshWelcome();
}

void CMainMenuWindow::Render(graphics::CRenderer& renderer)
{
    // The splash covers the screen: the menu beneath it is neither drawn nor, by its first
    // draw, loaded, so the first logo is not held back while the menu's pictures load;
    // they load once the splash has gone, behind its last black frame.
    if (m_Splash && !m_Splash->IsFinished()) {
        m_Splash->RenderWidget(renderer);
        if (const gui::CBaseWindowPtr modal = GetModalWindow())
            modal->RenderWidget(renderer);
        return;
    }
    m_Clip.Draw(renderer);
    CBaseWindow::Render(renderer);
}

void CMainMenuWindow::OnUpdate()
{
    if (m_Splash && m_Splash->IsFinished()) {
        DetachChild(m_Splash.get());
        m_Splash.reset();
    }
    m_Clip.Update();
    m_MoreGames.ReportFailedLinks();
    CBaseWindow::OnUpdate();
}

void CMainMenuWindow::LaunchGame(bool newGame)
{
    sound::Sounds().Stop(m_Music, kMusicFadeMs);
    m_Clip.Clear();
    const boost::intrusive_ptr<CGameWindow> game(new CGameWindow());
    // The game takes over first, so a game that cannot start hands the screen back to
    // a menu instead of leaving the player before an empty play screen.
    if (core::CApplication* application = core::GetApplication())
        application->SetRootWindow(game);
    game->StartGame(newGame);
}

void CMainMenuWindow::Play()
{
    if (m_PlayInProgress)
        return;
    m_PlayInProgress = true;
    const CProfileManager* profiles = CProfileManager::Instance();
    if (profiles && profiles->GetDifficulty() != 0) {
        LaunchGame(false);
        return;
    }
    ShowModal(CChooseDifficultyWindow::Create());
    m_PlayInProgress = false;
}

void CMainMenuWindow::ConfirmQuit()
{
    CGenericDialogPtr question = CGenericDialog::Create(CGenericDialog::TypeYesNo);
    question->SetMessage(kQuitQuestion).SetPositiveCallback([](CGenericDialog&, uint32_t) {
        if (core::CApplication* application = core::GetApplication())
            application->Quit();
    });
    ShowModal(question);
}

void CMainMenuWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (gui::IsEvent(name, "pressed")) {
        if (IsSender(sender, "change_player_button"))
            ShowModal(CProfilesWindow::Create());
        else if (IsSender(sender, "play_button"))
            Play();
        else if (IsSender(sender, "options_button"))
            ShowModal(COptionsWindow::Create());
        else if (IsSender(sender, "quit_button"))
            ConfirmQuit();
        else if (IsSender(sender, "more_games_button"))
            m_MoreGames.OpenDialog();
    } else if (gui::IsEvent(name, "current_profile_changed")) {
        RefreshWelcome();
    } else if (gui::IsEvent(name, "more_games_dialog_open_link")) {
        if (GetModalWindow()) {
            CloseModal();
            m_MoreGames.OpenSelectedLink();
        }
    } else if (gui::IsEvent(name, "more_games_dialog_destroyed")) {
        if (GetModalWindow())
            CloseModal();
    } else if (gui::IsEvent(name, "difficulty_chosen")) {
        // A player made again beside a kept save has no difficulty yet: once it is
        // chosen, that save goes on.
        const CProfileManager* profiles = CProfileManager::Instance();
        LaunchGame(!profiles || !profiles->HasSave(profiles->GetCurrent()));
    }
}

} // namespace game
