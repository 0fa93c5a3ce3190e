#include "sound/AudioManager.h"

namespace kt::sound {

CAudioManager& CAudioManager::Instance()
{
    static CAudioManager* manager = new CAudioManager();
    return *manager;
}

} // namespace kt::sound
