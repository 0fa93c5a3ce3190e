/*
 * Creates the one input player on first use and never deletes it.
 */
#include "gui/InputPlayer.h"

namespace kt::gui {

CInputPlayer& CInputPlayer::Instance()
{
    static CInputPlayer* player = new CInputPlayer();
    return *player;
}

} // namespace kt::gui
