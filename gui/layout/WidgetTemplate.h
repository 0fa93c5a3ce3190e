#pragma once
#include "core/settings/SettingsGroup.h"

namespace kt::gui {

class CBaseWidget;

// The template a widget kind takes its look from: the first direct child of templates
// named key (such as "button_template") whose "id" is the instance's value of key. The
// shared empty group stands in when there is none, so every key reads as absent.
core::CSettingsGroupPtr FindTemplate(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates,
                                     const core::CNameString88& key);

// A group a template keeps under a key (such as "insets"): the named object of that
// name, else the first child element of that name; the shared empty group when none.
core::CSettingsGroupPtr FindPart(const core::CSettingsGroup& group, const core::CNameString88& key);

// Builds a window from the GUI description in the settings root: the first "window"
// element anywhere under "GUI" whose "id" is name, with the templates of "GUITemplates";
// then fits its layout. False, with a log line, when the description has no such window.
bool LoadWindowDescription(CBaseWidget& window, const core::CSettingsGroup& settingsRoot,
                           const core::CNameString88& name);

} // namespace kt::gui
