#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace kt::gui {
class CCheckboxWidget;
class CSliderWidget;
} // namespace kt::gui

namespace game {

// Music and sound volume, full screen, custom cursors and the preserved aspect ratio.
// Every change applies at once through the profile manager; OK keeps the changes and
// saves them, Cancel puts back what was in force when the window was shown, and so does
// the game ending while it is open. Its id "options_window" keeps Alt+Enter from
// switching the screen mode while it is open.
class COptionsWindow : public kt::gui::CWindow {
public:
    static boost::intrusive_ptr<COptionsWindow> Create();

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    // Centres, keeps the settings in force and shows them.
    void OnShow() override;
    // The game ends with the window open: what was never confirmed is put back, as by
    // Cancel, the screen mode only in what the settings keep (the window is going).
    void CancelOnQuit();
    // The window manager switched the screen mode itself: the box shows it, as a change
    // not confirmed yet.
    void ShowFullScreen(bool fullScreen) const;

private:
    COptionsWindow();
    void Restore(bool switchScreen);

    kt::gui::CSliderWidget* m_MusicSlider = nullptr;
    kt::gui::CSliderWidget* m_SoundSlider = nullptr;
    kt::gui::CCheckboxWidget* m_FullScreenBox = nullptr;
    kt::gui::CCheckboxWidget* m_CustomCursorBox = nullptr;
    kt::gui::CCheckboxWidget* m_AspectBox = nullptr;
    bool m_SavedFullScreen = false;
    uint16_t m_SavedSoundVolume = 0;
    uint16_t m_SavedMusicVolume = 0;
    bool m_SavedCustomCursors = true;
    bool m_SavedAspect = false;
    bool m_Built = false;
};

} // namespace game
