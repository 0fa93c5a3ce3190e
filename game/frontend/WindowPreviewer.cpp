/*
 * Shows the window named on the command line alone, as the modal window of a root window. The
 * constructor and the reload key both go through Reload, which replaces the two settings groups,
 * builds a new window from them and swaps it for the one shown. SetPreviewArguments has to run
 * before construction, because Reload takes the window's id from there.
 */
#include "game/frontend/WindowPreviewer.h"

#include "app/Application.h"
#include "core/settings/SettingsGroup.h"
#include "game/frontend/PreviewArguments.h"
#include "gui/input/KeyMap.h"
#include "gui/desktop/Window.h"

namespace game {

using namespace kt;

namespace {

constexpr int kReloadKey = gui::KeyF1 + 4;

// Every group of that name goes, so the files read next are the only description.
void RemoveGroups(core::CSettingsGroup& settings, const char* name)
{
    // FindChild returns one group at a time, hence the loop; the held pointer keeps the group
    // alive while it is being removed.
    while (const core::CSettingsGroupPtr group = settings.FindChild(name))
        settings.RemoveChild(group.get());
}

} // namespace

CWindowPreviewer::CWindowPreviewer()
{
    Reload();
}

void CWindowPreviewer::Reload()
{
    const gui::CWindowPtr window(new gui::CWindow());
    if (core::CApplication* application = core::GetApplication()) {
        core::CSettingsGroup& settings = application->GetSettings();
        RemoveGroups(settings, "GUI");
        RemoveGroups(settings, "GUITemplates");
        settings.LoadXml("properties/guitemplates.xml");
        settings.LoadXml("properties/gui.xml");
        // A window the description lacks is shown empty.
        const core::CSettingsGroupPtr description = settings.GetChild("GUI")->GetChildWithAttribute(
            "window", "id", GetPreviewArguments().WindowId);
        window->Load(*description, *settings.GetChild("GUITemplates"));
        window->UpdateLayout();
    }
    // The former preview is closed first, so reloading does not stack windows. Without an
    // application the new window is shown with nothing loaded.
    CloseModal();
    ShowModal(window);
    UpdateLayout();
}

bool CWindowPreviewer::OnKeyDown(int key, int modifiers, int keyData, bool pass)
{
    if (key == kReloadKey) {
        Reload();
        return false;
    }
    return CBaseWindow::OnKeyDown(key, modifiers, keyData, pass);
}

} // namespace game
