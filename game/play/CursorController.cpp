/*
 * Shows the hourglass cursor through the GUI's shared cursor manager.
 */
#include "game/play/CursorController.h"

#include "gui/desktop/CursorManager.h"

namespace game {

void CCursorController::ShowBusy()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHourglass);
}

} // namespace game
