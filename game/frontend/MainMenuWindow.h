#pragma once
#include "anim/Clip.h"
#include "game/frontend/MoreGamesConfig.h"
#include "gui/desktop/BaseWindow.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::gui {
class CImageWidget;
class CLabelWidget;
} // namespace kt::gui

namespace game {

class CBranch;

// The root window whenever no game runs: the current player's name, the ways to play,
// to the options, the players, more games and out, the menu music and its clip, and in
// the first menu of a run the logo splash over everything. The dialogs it opens report
// back by events raised on it.
class CMainMenuWindow : public kt::gui::CBaseWindow {
public:
    // The window description in gui.xml it is built from.
    static constexpr const char* kDescriptionId = "main_menu_window";

    CMainMenuWindow();
    ~CMainMenuWindow() override;

    // Leaves the menu for the game window: a new game, or the saved one continued.
    void LaunchGame(bool newGame);

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    // The clip, then the window and its children.
    void Render(kt::graphics::CRenderer& renderer) override;
    // Drops a finished splash, moves the clip on, then the widgets.
    void OnUpdate() override;
    void OnShow() override;

    CBranch* GetSplash() const { return m_Splash.get(); }
    CMoreGamesConfig& GetMoreGames() { return m_MoreGames; }
    bool IsMoreGamesAvailable() const { return m_MoreGamesAvailable; }
    int GetMusic() const { return m_Music; }

private:
    void RefreshWelcome();
    void Play();
    void ConfirmQuit();

    boost::intrusive_ptr<CBranch> m_Splash;
    kt::gui::CLabelWidget* m_WelcomeLabel = nullptr;
    kt::gui::CWidget* m_ChangePlayerButton = nullptr;
    kt::gui::CImageWidget* m_LogoImage = nullptr;
    int m_Music = 0;
    CMoreGamesConfig m_MoreGames;
    bool m_MoreGamesAvailable = false;
    bool m_PlayInProgress = false;
    kt::misc::anim::CClip m_Clip;
};

} // namespace game
