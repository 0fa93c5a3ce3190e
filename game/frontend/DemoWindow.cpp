/*
 * Runs a small set of windows from their descriptions, one class serving them all: OnEvent tells
 * the widgets apart by id, so a window reacts only to the ids its description holds. Load brings
 * the widgets to their starting state, and OpenWindow loads a further instance of the class and
 * shows it modal over this one. Slider and table events are handled first, and after them only
 * button presses count.
 */
#include "game/frontend/DemoWindow.h"

#include "app/Application.h"
#include "core/diag/Log.h"
#include "gui/ImageBoxWidget.h"
#include "gui/ImageWidget.h"
#include "gui/ProgressBarWidget.h"
#include "gui/SettingsRoot.h"
#include "gui/SliderWidget.h"
#include "gui/TableWidget.h"
#include "gui/Widget.h"
#include "gui/WidgetEvent.h"
#include "gui/WidgetTemplate.h"
#include "sound/AudioManager.h"

#include <cstring>

namespace game {

using namespace kt;

namespace {

constexpr char kMusicGroup[] = "music";

bool Is(const gui::CWidget* widget, const char* id)
{
    // A null widget matches no id, so events without a sender fall through every branch.
    return widget && std::strcmp(widget->GetId().GetText(), id) == 0;
}

} // namespace

void CDemoWindow::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    // Raised around the base Load alone: OnEvent returns at once while it is set, so a slider's
    // initial value cannot overwrite the music group's volume.
    m_Loading = true;
    CWindow::Load(instance, templates);
    m_Loading = false;
    if (const gui::CWidgetPtr label = FindChild("shown_label", true))
        label->AddFlags(gui::WidgetHidden);
    // The slider holds a hundredth of the group's volume: 70 is shown as 0.7, and OnEvent
    // multiplies by 100 on the way back. A missing widget, or one of another kind, casts to null
    // and is skipped.
    if (auto* volume = dynamic_cast<gui::CSliderWidget*>(FindChild("music_volume", true).get()))
        volume->SetValue(sound::CAudioManager::Instance().GetGroupVolume(kMusicGroup) / 100.0f, false);
    if (auto* box = dynamic_cast<gui::CImageBoxWidget*>(FindChild("emblem_box", true).get()))
        box->SetContent(new gui::CImageWidget("demo_emblem"));
}

void CDemoWindow::OpenWindow(const char* id)
{
    const core::CSettingsGroup* settings = gui::GetSettingsRoot();
    if (!settings)
        return;
    // The counted pointer frees the new window on return when its description does not load and
    // ShowModal is skipped.
    const boost::intrusive_ptr<CDemoWindow> window(new CDemoWindow());
    if (gui::LoadWindowDescription(*window, *settings, id))
        ShowModal(window);
}

void CDemoWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (m_Loading)
        return;
    // What a player did, for the record (and for the tests that play recorded input).
    core::CLog::Instance().Print("game", core::LogInfo, "demo window: \"%s\" from \"%s\"", name ? name : "",
                                 sender ? sender->GetId().GetText() : "");
    if (gui::IsEvent(name, "value_changed") && Is(sender, "music_volume")) {
        const float value = static_cast<gui::CSliderWidget*>(sender)->GetValue();
        sound::CAudioManager::Instance().SetGroupVolume(kMusicGroup, value * 100.0f);
        return;
    }
    if (gui::IsEvent(name, "row_selected") && Is(sender, "levels_table")) {
        // Row 0 is the title: the last row fills the bar.
        const auto* table = static_cast<gui::CTableWidget*>(sender);
        auto* bar = dynamic_cast<gui::CProgressBarWidget*>(FindChild("level_progress", true).get());
        // With 5 rows and row 2 selected the bar gets 2 / 4 = 0.5. A table with the title row
        // alone is left out, as it would divide by zero.
        if (bar && table->GetRowCount() > 1)
            bar->SetProgress(static_cast<float>(table->GetSelectedRow()) / static_cast<float>(table->GetRowCount() - 1));
        return;
    }
    if (!gui::IsEvent(name, "pressed"))
        return;
    if (Is(sender, "show_button")) {
        if (const gui::CWidgetPtr label = FindChild("shown_label", true))
            label->ClearFlags(gui::WidgetHidden);
    } else if (Is(sender, "controls_button")) {
        OpenWindow("controls_window");
    } else if (Is(sender, "gallery_button")) {
        OpenWindow("gallery_window");
    } else if (Is(sender, "close_controls") || Is(sender, "close_gallery")) {
        // Closing lets go of this window, whose handler is still running.
        const gui::CBaseWindowPtr self(this);
        // The window was shown modal by its owner, so the owner has to close it; without an owner
        // the press does nothing.
        if (gui::CBaseWindow* owner = GetOwner())
            owner->CloseModal();
    } else if (Is(sender, "close_button")) {
        if (core::CApplication* application = core::GetApplication())
            application->Quit();
    }
}

} // namespace game
