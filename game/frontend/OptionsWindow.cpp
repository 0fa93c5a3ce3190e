/*
 * Shows the volume, screen, cursor and aspect settings and passes each change to CProfileManager
 * as soon as its control reports it. OnShow copies the settings in force into the m_Saved members,
 * and Restore writes these back on Cancel or when the game quits. Save is called for the OK button
 * only.
 */
#include "game/frontend/OptionsWindow.h"

#include "game/frontend/CreditsWindow.h"
#include "game/frontend/FrontendWindow.h"
#include "game/profiles/ProfileManager.h"
#include "gui/widgets/CheckboxWidget.h"
#include "gui/widgets/SliderWidget.h"
#include "gui/tree/WidgetEvent.h"

namespace game {

using namespace kt;

namespace {

constexpr int kFullScreen = 1;
constexpr int kWindowed = 0;

// 0.999 is 99: the slider's share, truncated.
uint16_t Volume(const gui::CSliderWidget& slider)
{
    return static_cast<uint16_t>(slider.GetValue() * 100.0f);
}

void Check(gui::CCheckboxWidget* box, bool checked)
{
    if (box)
        box->SetChecked(checked, false);
}

void Slide(gui::CSliderWidget* slider, int volume)
{
    // The reverse of Volume: a stored 75 puts the slider at 0.75.
    if (slider)
        slider->SetValue(static_cast<float>(volume) / 100.0f, false);
}

} // namespace

boost::intrusive_ptr<COptionsWindow> COptionsWindow::Create()
{
    return boost::intrusive_ptr<COptionsWindow>(new COptionsWindow());
}

COptionsWindow::COptionsWindow()
{
    // The controls must be built before they can be looked up by name below.
    BuildFromDescription(*this, "options_window");
    m_MusicSlider = FindWidget<gui::CSliderWidget>(*this, "music_volume_slider");
    m_SoundSlider = FindWidget<gui::CSliderWidget>(*this, "sound_volume_slider");
    m_FullScreenBox = FindWidget<gui::CCheckboxWidget>(*this, "full_screen_checkbox");
    m_CustomCursorBox = FindWidget<gui::CCheckboxWidget>(*this, "custom_cursor_checkbox");
    m_AspectBox = FindWidget<gui::CCheckboxWidget>(*this, "preserve_aspect_ratio_checkbox");
    // Set last: until then OnEvent ignores whatever the controls raise while they are built.
    m_Built = true;
}

void COptionsWindow::OnShow()
{
    CentreOnScreen(*this);
    // Copied anew at each showing, so Cancel goes back to the state at this opening and not at an
    // earlier one. Without a profile manager the m_Saved members keep their values, and the
    // controls show those.
    if (const CProfileManager* profiles = CProfileManager::Instance()) {
        m_SavedFullScreen = profiles->GetScreenMode() == kFullScreen;
        m_SavedCustomCursors = profiles->GetCustomCursors();
        m_SavedAspect = profiles->GetPreserveAspectRatio();
        m_SavedSoundVolume = static_cast<uint16_t>(profiles->GetSoundVolume());
        m_SavedMusicVolume = static_cast<uint16_t>(profiles->GetMusicVolume());
    }
    Check(m_FullScreenBox, m_SavedFullScreen);
    Check(m_CustomCursorBox, m_SavedCustomCursors);
    Check(m_AspectBox, m_SavedAspect);
    Slide(m_SoundSlider, m_SavedSoundVolume);
    Slide(m_MusicSlider, m_SavedMusicVolume);
    CWindow::OnShow();
}

void COptionsWindow::Restore(bool switchScreen)
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles)
        return;
    const int mode = m_SavedFullScreen ? kFullScreen : kWindowed;
    if (switchScreen)
        profiles->SetScreenMode(mode);
    else
        profiles->KeepScreenMode(mode);
    profiles->SetCustomCursors(m_SavedCustomCursors);
    profiles->SetPreserveAspectRatio(m_SavedAspect);
    profiles->SetSoundVolume(m_SavedSoundVolume);
    profiles->SetMusicVolume(m_SavedMusicVolume);
}

void COptionsWindow::CancelOnQuit()
{
    // A window that was never fully built has no settings to put back, but it is closed all the
    // same.
    if (m_Built)
        Restore(false);
    CloseWindow(*this);
}

void COptionsWindow::ShowFullScreen(bool fullScreen) const
{
    // m_SavedFullScreen is left alone, so Cancel still returns to the mode in force when the
    // window was shown.
    Check(m_FullScreenBox, fullScreen);
}

void COptionsWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    CProfileManager* profiles = CProfileManager::Instance();
    // A null sender has to be turned away here: it would equal a control that was not found, and
    // the branches below would then dereference that null control.
    if (!m_Built || !sender || !profiles)
        return;
    if (gui::IsEvent(name, "value_changed")) {
        if (sender == m_MusicSlider)
            profiles->SetMusicVolume(Volume(*m_MusicSlider));
        else if (sender == m_SoundSlider)
            profiles->SetSoundVolume(Volume(*m_SoundSlider));
    } else if (gui::IsEvent(name, "check_changed")) {
        if (sender == m_FullScreenBox)
            profiles->SetScreenMode(m_FullScreenBox->IsChecked() ? kFullScreen : kWindowed);
        else if (sender == m_CustomCursorBox)
            profiles->SetCustomCursors(m_CustomCursorBox->IsChecked());
        else if (sender == m_AspectBox)
            profiles->SetPreserveAspectRatio(m_AspectBox->IsChecked());
    } else if (gui::IsEvent(name, "pressed")) {
        if (IsSender(sender, "ok_button")) {
            // The changes are already in force through the earlier events, so nothing has to be
            // read from the controls here.
            profiles->Save();
            CloseWindow(*this);
        } else if (IsSender(sender, "cancel_button")) {
            // Runs before the window is closed, because it reads the m_Saved members.
            Restore(true);
            CloseWindow(*this);
        } else if (IsSender(sender, "show_credits_button")) {
            // The options stay open beneath the credits, so changes made before can still be
            // cancelled afterwards.
            ShowModal(CCreditsWindow::Create());
        }
    }
}

} // namespace game
