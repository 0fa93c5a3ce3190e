#pragma once

namespace kt::core {
class CSettingsGroup;
}

namespace kt::gui {

// The application's settings root ("game.xml", the GUI description and its templates),
// which the toolkit reads its settings and window descriptions from. The application
// sets it once; the tree lives until the process ends. Null until then.
void SetSettingsRoot(const core::CSettingsGroup* root);
const core::CSettingsGroup* GetSettingsRoot();

} // namespace kt::gui
