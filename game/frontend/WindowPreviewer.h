#pragma once
#include "gui/desktop/BaseWindow.h"

namespace game {

// The developer's root window in preview mode: one window of the GUI description shown
// alone. F5 reads the GUI files again and rebuilds it, so a window can be edited and
// looked at without playing.
class CWindowPreviewer : public kt::gui::CBaseWindow {
public:
    CWindowPreviewer();

    // The GUI description and its templates read anew, the preview window rebuilt.
    void Reload();

    // F5 reloads (and leaves the key unhandled); other keys as usual.
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
};

} // namespace game
