#pragma once
#include "gui/Window.h"

namespace game {

// The demo's windows, until the front end's own windows come: the first one's buttons
// show a hidden label, open the controls and gallery windows and close the program; the
// controls window's slider sets the music group's volume; the gallery's table row sets
// its progress bar.
class CDemoWindow : public kt::gui::CWindow {
public:
    void Load(const kt::core::CSettingsGroup& instance, const kt::core::CSettingsGroup& templates) override;
    void OnEvent(const char* name, kt::gui::CWidget* sender) override;

private:
    // A window of the GUI description, modal over this one.
    void OpenWindow(const char* id);

    // The widgets' events while loading are their initial values, not the player's.
    bool m_Loading = false;
};

} // namespace game
