#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

namespace game {

// Told when a player's save cannot be read: its OK raises "corrupt_dlg_ok" on the
// window below (the game window).
class CCCorruptProfileDlg : public kt::gui::CWindow {
public:
    static boost::intrusive_ptr<CCCorruptProfileDlg> Create();

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    // Logged as every other box is.
    void OnShow() override;

private:
    CCCorruptProfileDlg();
};

} // namespace game
