/*
 * Looks up the settings groups that widgets are built from, and builds a whole window out of them.
 * A window is found by its id first, so a failed lookup leaves the widget untouched.
 */
#include "gui/layout/WidgetTemplate.h"

#include "core/diag/Log.h"
#include "gui/tree/BaseWidget.h"

namespace kt::gui {

core::CSettingsGroupPtr FindTemplate(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates,
                                     const core::CNameString88& key)
{
    // The key serves twice: it names the instance's value that holds the id, and the template
    // element to search for.
    return templates.GetChildWithAttribute(key, "id", instance.GetValue(key).GetText(), false);
}

core::CSettingsGroupPtr FindPart(const core::CSettingsGroup& group, const core::CNameString88& key)
{
    if (core::CSettingsGroupPtr named = group.FindNamedChild(key))
        return named;
    return group.GetChild(key);
}

bool LoadWindowDescription(CBaseWidget& window, const core::CSettingsGroup& settingsRoot,
                           const core::CNameString88& name)
{
    const core::CSettingsGroupPtr instance =
        settingsRoot.GetChild("GUI")->FindChildWithAttribute("window", "id", name.GetText(), true);
    if (!instance) {
        core::CLog::Instance().Print("gui", core::LogError, "window \"%s\" not found in the GUI description",
                                     name.GetText());
        return false;
    }
    // Load builds the layout box that UpdateLayout then fits, so the order matters.
    window.Load(*instance, *settingsRoot.GetChild("GUITemplates"));
    window.UpdateLayout();
    return true;
}

} // namespace kt::gui
