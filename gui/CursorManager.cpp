/*
 * Creates the one cursor manager on first use and never deletes it.
 */
#include "gui/CursorManager.h"

namespace kt::gui {

CCursorManager& CCursorManager::Instance()
{
    static CCursorManager* manager = new CCursorManager();
    return *manager;
}

} // namespace kt::gui
