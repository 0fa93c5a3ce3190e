/*
 * Links a modal child to its opener, which holds a counted reference while the child points back
 * uncounted.
 */
#include "gui/BaseWindow.h"

namespace kt::gui {

void CBaseWindow::ShowModal(const boost::intrusive_ptr<CBaseWindow>& window)
{
    // Null leaves the present modal child in place.
    if (!window)
        return;
    m_ModalWindow = window;
    window->m_Owner = this;
}

} // namespace kt::gui
