#pragma once
#include "app/Application.h"
#include "game/shell/DebugOverlay.h"
#include "game/shell/FirstWindowCheck.h"

#include <string>

namespace game {

// The game's application object: it sets up the window shell, the renderer and the
// frame rate before the framework's start-up, then loads what the game needs, and adds
// the Alt+Enter switch between full screen and a window.
class CGameApplication : public kt::core::CApplication {
public:
    CGameApplication() = default;

    CDebugOverlay& GetDebugOverlay() { return m_Overlay; }

    bool Init() override;
    void Shutdown() override;
    void OnQuit() override;
    void OnWindowMessage() override;
    void OnRender(kt::graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    // A cutscene: its sound plays on the device's clock and is kept in step with the
    // picture, so it plays at the pace it was made for.
    bool IsPlayingInWallTime() const override;

private:
    // 1 full screen on the desktop, anything else a 1024 x 768 window.
    void ApplyScreenMode(int mode);
    // The window manager switched the window itself: the game counts itself in the mode
    // shown, kept in the settings as Alt+Enter keeps it (left for OK or Cancel while the
    // options are open).
    void FollowManagerScreenMode(bool fullscreen);
    // Texture and font declarations, then the texture table and the fonts, the sounds,
    // the particle effects and the clips. What keeps clips or effects out, naming the
    // file and why; empty when every one was read.
    std::string LoadDeclarations();
    // Logs every texture name that the quest's images give and no declaration holds.
    void ReportUndeclaredQuestImages();
    // A mini-game with nothing to solve and no skip would strand the player in its level:
    // the scripts are refused, told in a box, as damaged ones are.
    void RefuseStrandingMinigames();
    // The players and the settings from the saves folder of the data folder; the saved
    // screen mode is applied, which makes the main window. A folder that cannot be
    // written is told to the player once.
    void LoadProfiles();
    // Without players, one named by string 11; then the current one (or the first) is
    // made current again, so that its options apply.
    void ChooseProfile();
    // Builds the main menu and makes it the root; false, with the player told why, when
    // the data cannot build it or the game could only be played in part (incomplete:
    // what LoadDeclarations found).
    bool ShowMainMenu(const SFirstWindowData& data, const std::string& incomplete);
    // The options window, when it, or a dialog it opened, is on top; null otherwise.
    kt::gui::CBaseWindow* FindOpenOptionsWindow() const;
    // The first window of type T, from the top window down through its owners, that
    // the test accepts; null when none.
    template <class T, class Test>
    T* FindOpenWindow(Test test) const
    {
        const kt::gui::CBaseWindowPtr top = GetTopWindow();
        for (kt::gui::CBaseWindow* window = top.get(); window; window = window->GetOwner()) {
            if (auto* found = dynamic_cast<T*>(window); found && test(*found))
                return found;
        }
        return nullptr;
    }
    template <class T>
    T* FindOpenWindow() const
    {
        return FindOpenWindow<T>([](T&) { return true; });
    }

    CDebugOverlay m_Overlay;
};

} // namespace game
