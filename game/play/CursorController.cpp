#include "game/play/CursorController.h"

#include "gui/CursorManager.h"

namespace game {

void CCursorController::ShowBusy()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHourglass);
}

} // namespace game
