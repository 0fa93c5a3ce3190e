#pragma once
#include "gui/Window.h"

namespace game {

// The demo's first window, until the front end's own windows come: its buttons show a
// hidden label and close the program.
class CDemoWindow : public kt::gui::CWindow {
public:
    void Load(const kt::core::CSettingsGroup& instance, const kt::core::CSettingsGroup& templates) override;
    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
};

} // namespace game
